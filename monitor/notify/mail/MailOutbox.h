#pragma once
// The notification mails waiting to be sent (the main window's hidden
// outbox list): one item per incoming call on a mailed line within the
// mail schedule, queued quickly inside the call pipeline and sent later,
// oldest first, from the e-mail timer.
//
// Item forms: "Line" + line + "#;" + name + ";" + number + ";%DATE%" +
// date, or "Line" + line + "#;Unknown Caller;%DATE%" + date for a number
// without a digit; date is "mmmm dd, yyyy - h:mmAM".
#include "monitor/notify/mail/MailHost.h"

#include <deque>
#include <string>

namespace settings {
class AppSettings;
}

namespace mail {

class modMail;

class MailOutbox {
public:
    MailOutbox(settings::AppSettings& settings, modMail& mailer, MailHost& host);

    // Queues one item, or nothing (line not mailed, outside the schedule),
    // and starts the e-mail timer.
    void MailThis(const std::string& line, const std::string& number, const std::string& name);
    // Sends every queued item, oldest first, each taken off the list before
    // it is sent (a failed mail is not tried again). An item queued while a
    // mail is being sent is sent by the same run.
    void SendMailFromOutBox();
    // SendMailFromOutBox, then the status panel: a text holding "Error"
    // stays 5 s, then "Monitoring Calls".
    void MailNow();

    const std::deque<std::string>& Items() const { return lOutBox_; }
    void Clear() { lOutBox_.clear(); }
    bool Draining() const { return draining_; }

    // The date text of an item.
    static std::string ItemDateText(int year, int month, int day, int hour, int minute);
    // The subject and body an item is sent with.
    struct MailText {
        std::string subject;
        std::string body;
    };
    static MailText TextOfItem(const std::string& item, bool cidIsSubject, const std::string& subjectSetting);

private:
    bool InSchedule() const;

    settings::AppSettings& settings_;
    modMail& mailer_;
    MailHost& host_;
    std::deque<std::string> lOutBox_;
    bool draining_ = false;
};

}  // namespace mail
