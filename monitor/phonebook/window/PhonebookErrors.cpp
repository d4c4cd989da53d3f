/*
 * Builds the text of the phonebook window's error boxes and shows each through platform::ShowBox
 * with the critical icon and the title "Error". The long and short boxes hand the user's Abort,
 * Retry or Ignore answer back to the caller, which decides what to do with it. The save box offers
 * only OK and writes the same text to the error log before showing it. The delete box is the short
 * box with its procedure name fixed.
 */
#include "monitor/phonebook/window/PhonebookErrors.h"

#include "monitor/core/logs/DiagnosticLogs.h"
#include "monitor/core/logs/NowText.h"

namespace phonebookwindow {

// Our code has no line numbers to report; the line stays 0 where the
// layout has one.
platform::Answer LongErrorBox(int number, const std::string& description, const std::string& procedure) {
    // The date is taken when the box is built, so a box shown again after a retry carries the new
    // time.
    const std::string text = "Error: " + std::to_string(number) + "\r\n"
                             "Description: " + description + "\r\n"
                             "Module Name: Phonebook\r\n"
                             "Procedure Name: " + procedure + ".\r\n"
                             "Date: " + modMain::NowText() + "\r\n"
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

void SaveErrorBox(int number, const std::string& description) {
    const std::string text = "Error " + std::to_string(number) + ": " + description +
                             " in Phonebook.cUpdate_Click.\r\nThe error occured at line: 0\r\n\r\n";
    // Logged before the box is shown, so the log holds the error even while the box waits for OK.
    modMain::WriteErrorLog(text);
    platform::ShowBox(text, platform::Buttons::OK, platform::Icon::Critical, "Error");
}

platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& procedure) {
    const std::string text = "Error " + std::to_string(number) + ": " + description + "\r\nin Phonebook." + procedure +
                             ".\r\nThe error occured at line: 0";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

platform::Answer DeleteErrorBox(int number, const std::string& description) {
    // Passes the answer on unchanged, so the delete caller gets Abort, Retry or Ignore like any
    // short box.
    return ShortErrorBox(number, description, "cDelete_Click");
}

}  // namespace phonebookwindow
