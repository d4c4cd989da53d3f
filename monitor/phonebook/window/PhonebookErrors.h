#pragma once
// The phonebook window's error boxes: the long one of its loading and
// listing, the short ones of Save, Delete and the links.
#include "platform/MessageBoxes.h"

#include <string>

namespace phonebookwindow {

// "Error: ", "Description: ", "Module Name: Phonebook", "Procedure Name: "
// procedure ".", the date and the lines on copying the text; Abort, Retry
// (the caller runs the step again) or Ignore.
platform::Answer LongErrorBox(int number, const std::string& description, const std::string& procedure);

// Save failed: the error goes to the error log and into an OK box titled
// "Error".
void SaveErrorBox(int number, const std::string& description);

// "Error n: " description, "in Phonebook." procedure ".", the line; Abort,
// Retry (the caller runs the step again) or Ignore.
platform::Answer ShortErrorBox(int number, const std::string& description, const std::string& procedure);

// Delete failed: the short box of cDelete_Click.
platform::Answer DeleteErrorBox(int number, const std::string& description);

}  // namespace phonebookwindow
