// The driver's events reach the window here. What a received call, a line
// state and a completion do to the views, the log and the alerts is the
// call pipeline's; until it is in place the events change nothing.
#include "monitor/core/mainwindow/fMain.h"

namespace mainwindow {

void fMain::CallReceived(int& /*CoLine*/, std::string& /*PhoneNumber*/, std::string& /*CallerName*/,
                         std::string& /*TimeOfCall*/, std::string& /*InOut*/) {}

void fMain::CallComplete(int& /*CoLine*/, std::string& /*PhoneNumber*/, std::string& /*CallerName*/,
                         std::string& /*TimeOfCall*/, std::string& /*CallType*/, std::int32_t& /*Duration*/,
                         int& /*ANSWERED*/, std::string& /*Rings*/, std::string& /*IVR*/) {}

void fMain::RingDetected(int& /*CoLine*/, int& /*Ringing*/) {}

void fMain::StateChange(int& CoLine, int& StateCode) { CallStateChange(CoLine, StateCode); }

void fMain::CallStateChange(int& /*CoLine*/, int& /*StateCode*/) {}

void fMain::CallLogs(std::string& /*LogArray*/) {}

void fMain::Timer1_Timer() {}

}  // namespace mainwindow
