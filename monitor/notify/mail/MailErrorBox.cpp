/*
 * Builds the short error text (number, description, place, line and two clipboard hints, joined by
 * CR LF) and shows it as a critical box with Abort, Retry and Ignore, returning the user's answer.
 */
#include "monitor/notify/mail/MailErrorBox.h"

namespace mail {

platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& where, int line) {
    const std::string text = "Error " + std::to_string(number) + ": " + description + "\r\n" + where + "\r\n" +
                             "The error occured at line: " + std::to_string(line) + "\r\n" +
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

}  // namespace mail
