#pragma once
// The mail parts behind the main window's seams: the client is made when
// the window loads and released at exit; the alert dispatch queues with
// MailThis; the e-mail timer sends with MailNow.
#include "platform/StreamSocket.h"

#include <functional>
#include <memory>
#include <string>

namespace mainwindow {
class fMain;
struct fMainSeams;
}  // namespace mainwindow

namespace mail {

class MailParts;

// Fills CreateMailClient and ReleaseMailClient.
void InstallMailSeams(mainwindow::fMainSeams& seams);

// The window's mail parts; nullptr before CreateMailClient ran.
MailParts* MailPartsOf(mainwindow::fMain& window);

// The alert dispatch's e-mail step for an incoming call: queues one
// outbox item (line as text, number and name as the caller list shows
// them) and starts the e-mail timer.
void MailThis(mainwindow::fMain& window, const std::string& line, const std::string& number,
              const std::string& name);
// What the e-mail timer's handler runs once the paging timer is off and it
// has stopped itself: true when the outbox was sent, false when the mail
// client was still busy (a running send drains the outbox itself).
bool MailNow(mainwindow::fMain& window);

// The socket the next window's mail client gets (tests hand in a scripted
// server); an empty factory restores the real one.
void SetSocketFactory(std::function<std::unique_ptr<platform::StreamSocket>()> factory);

}  // namespace mail
