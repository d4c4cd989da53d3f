#pragma once
// A caller's displayed name split into the first and last name that a new
// contact made from the call starts with.
#include <string>

namespace phonebook {

struct CallerNameParts {
    std::string first;
    std::string last;
};

enum class NameSplit {
    // "John Q Public" gives "John Q" and "Public": with two blanks or more
    // the first name runs to the second blank. The phonebook lookups of the
    // caller list, the LCD view and the pop-up split this way.
    AtSecondBlankOfThree,
    // Always at the first blank: "John" and "Q Public" (the notes window).
    AtFirstBlank,
};

// A name without a blank is the last name alone (empty when it has fewer
// than two characters) and the first name is a single blank; both parts
// come back without surrounding blanks otherwise.
CallerNameParts SplitCallerName(const std::string& name, NameSplit rule);

}  // namespace phonebook
