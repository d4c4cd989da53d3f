/*
 * Queues call notifications as text items and later turns each into a subject and body for
 * modMail::SendMail. MailThis filters by the mailed-lines setting and the schedule, stamps the
 * item with the local date and starts the host's e-mail timer. SendMailFromOutBox, also reached
 * through MailNow, drains the deque front first, and draining_ keeps a nested call from starting a
 * second loop. Exceptions derived from std::exception are shown in message boxes, not passed to
 * the caller.
 */
#include "monitor/notify/mail/MailOutbox.h"

#include "common/LIB.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/notify/mail/MailErrorBox.h"
#include "monitor/notify/mail/modMail.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <cctype>
#include <cstdio>
#include <exception>

namespace mail {
namespace {

namespace keys = settings::keys;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // Resumes searching after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Every "line" in any letter case becomes with.
std::string ReplaceLineWord(const std::string& text, const std::string& with) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Matches four characters case-insensitively anywhere, also inside longer words, so
        // "Line2#" becomes "[L2#".
        if (i + 4 <= text.size() && std::tolower(static_cast<unsigned char>(text[i])) == 'l' &&
            std::tolower(static_cast<unsigned char>(text[i + 1])) == 'i' &&
            std::tolower(static_cast<unsigned char>(text[i + 2])) == 'n' &&
            std::tolower(static_cast<unsigned char>(text[i + 3])) == 'e') {
            out += with;
            i += 4;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string HhMm(int hour, int minute) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

}  // namespace

MailOutbox::MailOutbox(settings::AppSettings& settings, modMail& mailer, MailHost& host)
    : settings_(settings), mailer_(mailer), host_(host) {}

std::string MailOutbox::ItemDateText(int year, int month, int day, int hour, int minute) {
    char text[64];
    // Maps hours 0..23 to 12-hour form: 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // (month + 11) % 12 turns month 1..12 into index 0..11, e.g. March gives "March 05, 2024 -
    // 9:07AM".
    std::snprintf(text, sizeof text, "%s %02d, %04d - %d:%02d%s", kMonthNames[(month + 11) % 12], day, year, hour12,
                  minute, hour < 12 ? "AM" : "PM");
    return text;
}

bool MailOutbox::InSchedule() const {
    const settings::AlertSchedule& s = settings_.Schedule;
    const platform::LocalDateTime now = platform::clock().Now();
    // Compares the current "hh:mm" with the mail window held in the schedule settings.
    return settings::InSchedule(s.MailStart, s.MailEnd, s.MailStartSlot, s.MailEndSlot, HhMm(now.hour, now.minute));
}

void MailOutbox::MailThis(const std::string& line, const std::string& number, const std::string& name) {
    try {
        const std::string lines = settings_.Read(keys::MailOnlyLines);
        // The setting lists mailed lines between bars, e.g. "|1|3|"; line "1" matches, while the
        // bars keep "1" from matching "|13|".
        if (lines.find("|" + line + "|") == std::string::npos) return;
        if (!InSchedule()) return;
        const platform::LocalDateTime now = platform::clock().Now();
        const std::string date = ItemDateText(now.year, now.month, now.day, now.hour, now.minute);
        if (LIB::IsAllDigits(number)) {
            // With "[CID]" in the reply-to setting, a placeholder name of "Unknown Name" is left
            // blank rather than mailed.
            const bool cidSender = settings_.Read(keys::REPLYTO).find("[CID]") != std::string::npos;
            const std::string shown = cidSender && name == "Unknown Name" ? "" : name;
            lOutBox_.push_back("Line" + line + "#;" + shown + ";" + number + ";" + "%DATE%" + date);
        } else {
            lOutBox_.push_back("Line" + line + "#;Unknown Caller" + std::string(";") + "%DATE%" + date);
        }
        host_.EnableTimerEmail();
    } catch (const std::exception& e) {
        platform::ShowBox(e.what(), platform::Buttons::OK, platform::Icon::Critical, "Procedure MailThis:  Line 0");
    }
}

MailOutbox::MailText MailOutbox::TextOfItem(const std::string& item, bool cidIsSubject,
                                            const std::string& subjectSetting) {
    const std::size_t mark = item.find("%DATE%");
    const std::string head = item.substr(0, mark);
    // Text after "%DATE%" (6 characters) is the date; without the marker the whole item is the
    // head and the date is empty.
    const std::string date = mark == std::string::npos ? "" : item.substr(mark + 6);
    if (cidIsSubject) {
        // For the subject, "Line1#;Bob;555;" becomes "[L1]" then fields joined by blanks: "[L1]
        // Bob 555 ".
        const std::string subject = ReplaceAll(ReplaceAll(ReplaceLineWord(head, "[L"), "#", "]"), ";", " ");
        return {subject, date};
    }
    // Otherwise the subject comes from the setting, and the body puts each field on its own line
    // with "#" removed, followed by the date.
    return {subjectSetting, LIB::RemoveChars(ReplaceAll(head, ";", "\r\n"), "#") + date};
}

void MailOutbox::SendMailFromOutBox() {
    // A run already sending (further down the stack) sends what is queued now.
    if (draining_) return;
    draining_ = true;
    while (!lOutBox_.empty()) {
        try {
            const std::string item = lOutBox_.front();
            const MailText text = TextOfItem(item, settings_.CIDisSubject, settings_.SUBJECT);
            // The item is removed before sending, so a send that throws does not resend that item
            // on the next pass.
            lOutBox_.pop_front();
            mailer_.SendMail(text.subject, text.body);
        } catch (const std::exception& e) {
            const platform::Answer answer =
                ShortErrorBox(0, e.what(), "in Module modMain procedure SendMailFromOutBox.", 0);
            // Abort stops this run and leaves the rest queued; Retry loops again with whatever
            // item is first; Ignore drops the first item still queued.
            if (answer == platform::Answer::Abort) break;
            if (answer == platform::Answer::Ignore && !lOutBox_.empty()) lOutBox_.pop_front();
        }
    }
    draining_ = false;
}

void MailOutbox::MailNow() {
    try {
        SendMailFromOutBox();
        const std::string panel = host_.StatusPanelText();
        // A status panel holding "Error" stays visible for 5 seconds before being replaced.
        if (panel.find("Error") != std::string::npos) platform::clock().Sleep(5000);
        host_.SetStatusPanel("Monitoring Calls");
    } catch (const std::exception& e) {
        ShortErrorBox(0, e.what(), "in Module PHONE procedure MailNow.", 0);
    }
}

}  // namespace mail
