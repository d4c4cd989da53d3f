#pragma once
// LAN sharing as the main window holds it: lan::LanSharing with the window
// as its host, kept as a child of the window from the network start of
// its load to its end. The server's calls run through the window's own
// pipeline as LAN calls; the status texts go through the one status
// holder; the server's phonebook and call log replace the window's; the
// messages the window's pipeline and phonebook send go to the clients.
#include "monitor/devices/lan/LanHost.h"
#include "monitor/devices/lan/LanSharing.h"

#include <QObject>

namespace mainwindow {
class fMain;
struct fMainSeams;
}  // namespace mainwindow

namespace program {

class LanWindow final : public QObject, private lan::LanHost {
    Q_OBJECT
public:
    LanWindow(mainwindow::fMain& window, lan::LanSharing::SocketFactory makeSocket);
    ~LanWindow() override;

    // The window's LAN sharing; null before its network start.
    static LanWindow* Of(mainwindow::fMain& window);

    lan::LanSharing& Sharing() { return sharing_; }

private:
    int NetServer() const override;
    bool NetClient() const override;
    bool SharePhonebook() const override;
    bool ShareLogs() const override;
    bool DebugNetwork() const override;
    bool IsEthernet() const override;
    void StopSharing() override;
    bool Closing() const override;
    std::string DataPath() const override;
    std::string SharedAs() const override;
    std::string ShareMount() const override;
    void CallReceived(const lan::ReceivedCall& call) override;
    void CallComplete(const lan::CompletedCall& call) override;
    void CallStateChange(int line, devices::CallStateCode state) override;
    void CallLost(const lan::CompletedCall& call, std::int64_t logMark) override;
    std::int64_t CallLogSize() const override;
    void PhonebookNotice(const std::string& notice) override;
    void UsePhonebook(const std::string& path) override;
    void UseCallLog(const std::string& path) override;
    void ShowStatus(const std::string& text) override;
    void WriteNetLog(const std::string& text) override;
    void WriteErrorLog(const std::string& text) override;
    void ShowFolderProperties(const std::string& path) override;
    void SendThroughUnits(const std::string& datagram) override;
    void Complete(const lan::CompletedCall& call, bool serverLost, std::int64_t logMark = 0);

    mainwindow::fMain& window_;
    lan::LanSharing sharing_;
};

// The real LAN parts behind the main window's seams: the network start of
// its load (on a PC with an Ethernet unit: the unit's start) and the
// server's goodbye at its unload. makeSocket gives each LAN socket (the
// real one when empty).
void InstallLanSharing(mainwindow::fMainSeams& seams, lan::LanSharing::SocketFactory makeSocket = {});

// For the settings dialog: the LAN sockets reopened for the roles it set
// on a PC without an Ethernet unit, and the goodbye of a PC whose roles it
// cleared.
void StartNet(mainwindow::fMain& window);
void SayGoodbye(mainwindow::fMain& window);

}  // namespace program
