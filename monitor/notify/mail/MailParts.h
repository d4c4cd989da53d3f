#pragma once
// The mail parts of one main window: the mail client of the run
// (fMain.poSendMail), the outbox (fMain.lOutBox) and the sender between
// them, with the client's events handled as the window does: every
// status line shown in the first panel and, with [Debug] SMTP on, every
// status line and failure written to "LogSMTP.txt".
#include "monitor/notify/mail/MailHost.h"
#include "monitor/notify/mail/MailOutbox.h"
#include "monitor/notify/mail/clsSendMail.h"
#include "monitor/notify/mail/modMail.h"

#include <memory>

namespace settings {
class AppSettings;
}

namespace mail {

class MailParts {
public:
    MailParts(settings::AppSettings& settings, MailHost& host,
              std::unique_ptr<platform::StreamSocket> socket = platform::MakeTcpSocket());
    ~MailParts();

    // The e-mail timer's work: sends the outbox when no conversation is
    // open; false when the client was busy and nothing was sent now.
    bool SendWhenIdle();
    // At exit: queued items are dropped and the conversation ended.
    void Release();

    clsSendMail poSendMail;
    modMail mailer;
    MailOutbox lOutBox;

private:
    settings::AppSettings& settings_;
    MailHost& host_;
};

}  // namespace mail
