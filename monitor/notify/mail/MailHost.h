#pragma once
// What the mail parts need of the window they run in: the e-mail timer,
// the first status-bar panel and the busy mouse pointer. The main window's
// mail seams are the one host of the program; a test is a host of its own.
#include <string>

namespace mail {

class MailHost {
public:
    MailHost() = default;
    MailHost(const MailHost&) = delete;
    MailHost& operator=(const MailHost&) = delete;
    virtual ~MailHost() = default;

    virtual void EnableTimerEmail() = 0;
    virtual std::string StatusPanelText() const = 0;
    virtual void SetStatusPanel(const std::string& text) = 0;
    virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace mail
