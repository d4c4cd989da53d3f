/*
 * Lets the LAN sharing engine run inside the main window. LanWindow is a child QObject of fMain
 * and acts as the LanHost for its own LanSharing. It reads the roles and share flags from the
 * window's settings and feeds calls from the server into the window's pipeline marked as LAN
 * calls. It adopts the server's phonebook and call log and sends the window's LanSendRequested
 * messages out. InstallLanSharing makes it at the first network start; StartNet and SayGoodbye do
 * nothing until then.
 */
#include "monitor/program/LanWindow.h"

#include "common/DataFolders.h"
#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/core/startup/RunPaths.h"
#include "monitor/devices/lan/NetMessage.h"
#include "monitor/program/EthernetDriverSeams.h"
#include "platform/NetworkShare.h"

#include <sys/stat.h>

namespace program {

namespace keys = settings::keys;

LanWindow::LanWindow(mainwindow::fMain& window, lan::LanSharing::SocketFactory makeSocket)
    : QObject(&window), window_(window), sharing_(*this, std::move(makeSocket)) {
    // With this as the context object, the connection is dropped when the LanWindow is destroyed.
    connect(&window, &mainwindow::fMain::LanSendRequested, this,
            [this](const std::string& kind, const std::string& payload) { sharing_.Send(kind, payload); });
}

LanWindow::~LanWindow() = default;

LanWindow* LanWindow::Of(mainwindow::fMain& window) {
    // An empty name matches any direct LanWindow child; one per window is made by the network
    // start below.
    return window.findChild<LanWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

int LanWindow::NetServer() const { return window_.Settings().NetServer; }
bool LanWindow::NetClient() const { return window_.Settings().NetClient; }
bool LanWindow::SharePhonebook() const { return window_.Settings().SharePhonebook; }
bool LanWindow::ShareLogs() const { return window_.Settings().ShareLogs; }
bool LanWindow::DebugNetwork() const { return window_.Settings().DebugNetwork; }
bool LanWindow::IsEthernet() const { return window_.Unit().IsEthernet; }

void LanWindow::StopSharing() {
    window_.SetShareLogs(false);
    window_.SetSharePhonebook(false);
}

bool LanWindow::Closing() const { return window_.Unloading(); }

std::string LanWindow::DataPath() const { return DataFolders::DataPath(); }
std::string LanWindow::SharedAs() const { return platform::share::SharedAs(window_.Settings().Read(keys::SharedAs)); }
std::string LanWindow::ShareMount() const {
    return platform::share::MountFolder(window_.Settings().Read(keys::ShareMount));
}

void LanWindow::CallReceived(const lan::ReceivedCall& call) {
    window_.CallReceived({call.line, call.number, call.name, call.time, call.inOut}, {true, call.address});
}

void LanWindow::CallComplete(const lan::CompletedCall& call) { Complete(call, false); }
void LanWindow::CallLost(const lan::CompletedCall& call, std::int64_t logMark) { Complete(call, true, logMark); }

std::int64_t LanWindow::CallLogSize() const {
    struct stat st {};
    const std::string& path = window_.Files().CallLogPath;
    // A missing path or a failed stat counts as size 0.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

void LanWindow::Complete(const lan::CompletedCall& call, bool serverLost, std::int64_t logMark) {
    // The first flag marks the call as a LAN call; logMark is 0 for calls completed normally.
    window_.CallComplete({call.line, call.number, call.name, call.time, call.callType, call.duration, call.answered,
                          call.rings, ""},
                         {true, "", serverLost, logMark});
}

void LanWindow::CallStateChange(int line, devices::CallStateCode state) { window_.CallStateChange(line, state, {true, ""}); }

void LanWindow::PhonebookNotice(const std::string& notice) { window_.PhonebookNotice(notice); }
void LanWindow::UsePhonebook(const std::string& path) { window_.OpenPhonebookAt(path); }

void LanWindow::UseCallLog(const std::string& path) {
    // Both paths are set before LogHistory, which reloads from the new log.
    window_.SetCallLogPath(path);
    // The report program is told this log too.
    modMain::SetCallLogPath(path);
    window_.LogHistory();
}

void LanWindow::ShowStatus(const std::string& text) { window_.ShowHeldStatus(text); }

void LanWindow::WriteNetLog(const std::string& text) {
    // The log entry carries the role derived from the server and client settings.
    modMain::WriteNetLog(text, modMain::LanRoleOf(window_.Settings().NetServer, window_.Settings().NetClient));
}

void LanWindow::WriteErrorLog(const std::string& text) { modMain::WriteErrorLog(text); }
void LanWindow::ShowFolderProperties(const std::string& path) { DataFolders::ShowFileProperties(path); }

void LanWindow::SendThroughUnits(const std::string& datagram) {
    // With no Ethernet driver, the datagram is not sent.
    if (window_.EthernetDriver()) window_.EthernetDriver()->Send(datagram);
}

void InstallLanSharing(mainwindow::fMainSeams& seams, lan::LanSharing::SocketFactory makeSocket) {
    // This replaces the seam's earlier network start rather than chaining it; later starts reuse
    // the same LanWindow.
    seams.StartNetwork = [makeSocket](mainwindow::fMain& window) {
        LanWindow* lan = LanWindow::Of(window);
        if (lan == nullptr) lan = new LanWindow(window, makeSocket);
        lan->Sharing().StartNetwork();
        // The unit starts after the sharing's own network start.
        if (window.Unit().IsEthernet) StartEthernetUnit(window);
    };
    seams.SayGoodbye = [](mainwindow::fMain& window) { SayGoodbye(window); };
}

void StartNet(mainwindow::fMain& window) {
    if (LanWindow* lan = LanWindow::Of(window)) lan->Sharing().StartNet();
}

void SayGoodbye(mainwindow::fMain& window) {
    if (LanWindow* lan = LanWindow::Of(window)) lan->Sharing().SayGoodbye();
}

}  // namespace program
