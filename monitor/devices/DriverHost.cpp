#include "monitor/devices/DriverHost.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/devices/DriverEvents.h"
#include "platform/AppendFile.h"
#include "platform/Folders.h"

namespace devices {

void AppendDataLog(const std::string& fileName, const std::string& text) {
    // Whole entries, never through a link planted in the shared folder.
    platform::AppendWhole(platform::folders::ResolveCaseBlind(DataFolders::DataPath(), fileName), text + "\r\n");
}

void DriverHost::WriteErrorLog(const std::string& text) { modMain::AppendErrorLog(DataFolders::DataPath(), text); }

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
