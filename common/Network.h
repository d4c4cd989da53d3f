#pragma once
// Sharing the data folder on the local network. We never create a share:
// a share that grants everyone full rights is an administrator's decision,
// made outside the program. The routines keep their results and log that
// no share was made.
#include <cstdint>
#include <string>

namespace Network {

// Would share DataPath as "Quorvane Verasco"; logs to the start-up log that
// the share was not created. Never reports anything else.
void ShareDataFolder();
// Creates no share; logs the request and returns kShareNotCreated.
std::int32_t AddShare(const std::string& computer, const std::string& folderPath,
                      const std::string& shareName, const std::string& remark,
                      const std::string& password);
inline constexpr std::int32_t kShareNotCreated = 50;  // "not supported"

// The first three dot-separated parts joined by "." (192.168.1.20 gives
// 192.168.1); missing parts are empty ("10" gives "10..").
std::string IPPrefix(const std::string& address);
// 0 "Disk drive", 1 "Print queue", 2 "Communication device", 3
// "Interprocess communication (IPC)", 0x40000000 "Temporary share",
// 0x80000000 "Special share", else "".
std::string ShareTypeName(std::uint32_t type);
// The share type of this computer's per-user application data folder: never
// shared here, so always kNotShared.
std::int64_t CheckShare();
inline constexpr std::int64_t kNotShared = -1;

}  // namespace Network
