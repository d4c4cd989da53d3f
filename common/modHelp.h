#pragma once
// The program's help: local HTML pages opened through the desktop (see
// platform/Help.h). A missing page shows nothing, a page the desktop cannot
// open is named in a box (platform/Help.h); the caller goes on.
#include <optional>

namespace modHelp {

// The contents page.
void ShowHelpContents();
// With a number: the topic of that context number (0 is a context like any
// other, not the contents). Without one: the default topic. Returns 1 when
// a page was handed to the desktop, else 0.
int ShowHelpContext(std::optional<int> context = std::nullopt);
// The search page.
void ShowHelpSearch();

}  // namespace modHelp
