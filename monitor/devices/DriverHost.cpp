/*
 * The default host's two logs go to modMain's writers; the default host and the silent listener
 * are each one function-local static, made on first use and shared.
 */
#include "monitor/devices/DriverHost.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/devices/DriverEvents.h"

namespace devices {

void DriverHost::WriteErrorLog(const std::string& text) { modMain::WriteErrorLog(text); }

void DriverHost::WriteDeviceLog(const std::string& text, bool message) { modMain::WriteDeviceLog(text, message); }

DriverHost& DefaultDriverHost() {
    static DriverHost host;
    return host;
}

DriverEvents& NoDriverEvents() {
    static DriverEvents none;
    return none;
}

}  // namespace devices
