#pragma once
// What the mail parts need of the main window: the e-mail timer, the
// first status-bar panel and the busy mouse pointer. Each may be left
// empty (nothing happens then).
#include <functional>
#include <string>

namespace mail {

struct MailHost {
    std::function<void()> EnableTimerEmail;
    std::function<std::string()> StatusPanelText;
    std::function<void(const std::string&)> SetStatusPanel;
    std::function<void(bool busy)> SetBusyPointer;
};

}  // namespace mail
