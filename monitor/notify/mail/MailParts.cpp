/*
 * Owns the mail client, the mailer and the outbox of one window and wires the client's status and
 * failure events to the host panel and the SMTP log. Members are built in declaration order, so
 * poSendMail exists before mailer takes it and mailer before lOutBox. The host's e-mail timer
 * calls SendWhenIdle, and Release is called at exit before destruction.
 */
#include "monitor/notify/mail/MailParts.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/settings/AppSettings.h"

namespace mail {
namespace {

std::string OnOneLine(std::string text) {
    // Multi-line server replies are shown on the single status panel with each CR LF turned into a
    // blank.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

}  // namespace

MailParts::MailParts(settings::AppSettings& settings, MailHost& host, std::unique_ptr<platform::StreamSocket> socket)
    : poSendMail(std::move(socket)),
      mailer(settings, poSendMail, host),
      lOutBox(settings, mailer, host),
      settings_(settings),
      host_(host) {
    // The handlers capture this, so they must not outlive the MailParts object; the destructor
    // aborts the client they belong to.
    poSendMail.Events.Status = [this](const std::string& status) {
        if (settings_.DebugSMTP) modMain::WriteSMTPLog(status);
        host_.SetStatusPanel(OnOneLine(status));
    };
    poSendMail.Events.SendFailed = [this](const std::string& explanation) {
        if (settings_.DebugSMTP) modMain::WriteSMTPLog(explanation);
    };
}

// Goes with the main window: nothing may run any more, so the connection
// is only closed (Release ended the conversation at exit).
MailParts::~MailParts() { poSendMail.Abort(); }

bool MailParts::SendWhenIdle() {
    // Sends only with the socket closed, the client idle and no drain in progress, so a timer tick
    // during a send does not start a second conversation.
    if (!poSendMail.SocketClosed() || poSendMail.Busy() || lOutBox.Draining()) return false;
    lOutBox.MailNow();
    return true;
}

void MailParts::Release() {
    lOutBox.Clear();
    // A client mid-conversation is aborted; an idle one is disconnected.
    if (poSendMail.Busy()) poSendMail.Abort();
    else poSendMail.Disconnect();
}

}  // namespace mail
