#include "monitor/devices/DriverHost.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/devices/DriverEvents.h"
#include "platform/Folders.h"

#include <cstdio>

namespace devices {

void AppendDataLog(const std::string& fileName, const std::string& text) {
    const std::string path = platform::folders::ResolveCaseBlind(DataFolders::DataPath(), fileName);
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return;
    const std::string entry = text + "\r\n";
    std::fwrite(entry.data(), 1, entry.size(), file);
    std::fclose(file);
}

void DriverHost::WriteErrorLog(const std::string& text) { AppendDataLog("ErrorLog.txt", text); }

void DriverHost::WriteDeviceLog(const std::string& text, bool message) {
    AppendDataLog(message ? "LogDownload.txt" : "LogRawData.txt", LIB::TimeStamp() + "  " + text);
}

DriverHost& DefaultDriverHost() {
    static DriverHost host;
    return host;
}

DriverEvents& NoDriverEvents() {
    static DriverEvents none;
    return none;
}

}  // namespace devices
