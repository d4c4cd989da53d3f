/*
 * Ties the window's mail client to a QObject child of the main window. CreateMailClient makes that
 * child once, and later calls find it again by its object name. The child also serves as the mail
 * parts' host, turning their timer, status-panel and busy-pointer requests into calls on the
 * window.
 */
#include "monitor/notify/mail/window/MailSeams.h"

#include "monitor/mainwindow/fMain.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/mail/MailParts.h"

#include <QApplication>
#include <QObject>
#include <QTimer>

namespace mail {
namespace {

constexpr int kTimerEmailMs = 5000;

// A function-local static, so there is one factory for the process; it is read each time a
// window's client is made and stays empty until SetSocketFactory fills it.
std::function<std::unique_ptr<platform::StreamSocket>()>& Factory() {
    static std::function<std::unique_ptr<platform::StreamSocket>()> factory;
    return factory;
}

}  // namespace

// Lives as a child of the window, so the parts go with it; the window is
// their host.
class MailPartsHolder final : public QObject, private MailHost {
public:
    MailPartsHolder(mainwindow::fMain& window, std::unique_ptr<platform::StreamSocket> socket)
        : QObject(&window), parts(window.EditSettings({}), *this, std::move(socket)), window_(window) {
        // HolderOf looks for this name among direct children only, so the name is what makes
        // CreateMailClient run just once and lets every later lookup find the holder.
        setObjectName("poSendMail");
    }

    MailParts parts;

private:
    void EnableTimerEmail() override { window_.StartEmailTimer(kTimerEmailMs); }
    std::string StatusPanelText() const override { return window_.PanelText(1); }
    void SetStatusPanel(const std::string& text) override { window_.SetPanelText(1, text); }
    // Qt keeps override cursors on a stack, so each busy true needs one later false or the wait
    // cursor stays.
    void SetBusyPointer(bool busy) override {
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    }

    mainwindow::fMain& window_;
};

namespace {

MailPartsHolder* HolderOf(mainwindow::fMain& window) {
    return window.findChild<MailPartsHolder*>("poSendMail", Qt::FindDirectChildrenOnly);
}

}  // namespace

void InstallMailSeams(mainwindow::fMainSeams& seams) {
    seams.CreateMailClient = [](mainwindow::fMain& window) {
        if (HolderOf(window) != nullptr) return;
        // The window becomes the holder's parent and deletes it along with itself; a set factory
        // supplies the socket, otherwise a TCP socket is made.
        new MailPartsHolder(window, Factory() ? Factory()() : platform::MakeTcpSocket());
    };
    seams.ReleaseMailClient = [](mainwindow::fMain& window) {
        // The parts are released but the holder stays, so MailPartsOf still returns them and a
        // second CreateMailClient does nothing.
        if (MailPartsHolder* holder = HolderOf(window)) holder->parts.Release();
    };
}

MailParts* MailPartsOf(mainwindow::fMain& window) {
    MailPartsHolder* holder = HolderOf(window);
    return holder != nullptr ? &holder->parts : nullptr;
}

void MailThis(mainwindow::fMain& window, const std::string& line, const std::string& number,
              const std::string& name) {
    if (MailParts* parts = MailPartsOf(window)) parts->lOutBox.MailThis(line, number, name);
}

bool MailNow(mainwindow::fMain& window) {
    MailParts* parts = MailPartsOf(window);
    return parts != nullptr && parts->SendWhenIdle();
}

void SetSocketFactory(std::function<std::unique_ptr<platform::StreamSocket>()> factory) {
    Factory() = std::move(factory);
}

}  // namespace mail
