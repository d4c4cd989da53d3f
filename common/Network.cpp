/*
 * Shares nothing on the network: ShareDataFolder builds this computer's name from COMPUTERNAME and
 * passes it with the data folder to AddShare, which only writes a line to the start-up log and
 * returns kShareNotCreated. IPPrefix and ShareTypeName are plain text helpers, and CheckShare
 * answers kNotShared without looking at any folder.
 */
#include "common/Network.h"

#include "common/DataFolders.h"

#include <cstdlib>

namespace Network {

void ShareDataFolder() {
    // An unset COMPUTERNAME leaves just "\\" as the computer name, which AddShare sets aside
    // unused anyway.
    const char* computer = std::getenv("COMPUTERNAME");
    AddShare(std::string("\\\\") + (computer != nullptr ? computer : ""), DataFolders::DataPath(),
             DataFolders::kApplicationTitle, std::string(DataFolders::kApplicationTitle) + " Shared Data Folder",
             "");
}

std::int32_t AddShare(const std::string& computer, const std::string& folderPath,
                      const std::string& shareName, const std::string& remark,
                      const std::string& password) {
    (void)computer;
    (void)remark;
    (void)password;
    // Sharing a folder with full rights for everyone is for an
    // administrator to decide and set up, so the program only says so.
    DataFolders::WriteStartupLog("Network share \"" + shareName + "\" of " + folderPath +
                                 " not created: share the data folder as an administrator.");
    return kShareNotCreated;
}

std::string IPPrefix(const std::string& address) {
    std::string parts[3];
    std::size_t start = 0;
    // The loop stops after three parts or once no dot is left: with "10" the first pass takes the
    // whole text and sets start to npos, so parts 1 and 2 stay empty and the result is "10..".
    for (int i = 0; i < 3 && start != std::string::npos; ++i) {
        const auto dot = address.find('.', start);
        parts[i] = address.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        start = dot == std::string::npos ? dot : dot + 1;
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

std::string ShareTypeName(std::uint32_t type) {
    switch (type) {
        case 0: return "Disk drive";
        case 1: return "Print queue";
        case 2: return "Communication device";
        case 3: return "Interprocess communication (IPC)";
        // Only exact values match, so a value that combines a flag with a base type, such as
        // 0x80000003, falls to the default and gives "".
        case 0x40000000u: return "Temporary share";
        case 0x80000000u: return "Special share";
        default: return "";
    }
}

std::int64_t CheckShare() { return kNotShared; }

}  // namespace Network
