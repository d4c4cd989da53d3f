#pragma once
// Help pages: local HTML pages beside the program, opened through the
// desktop. A missing page shows nothing.
#include <string>

namespace platform {

// context 0 means the help's start page.
void OpenHelpPage(int context);
// The page a context number opens: <program folder>/help/<context>.html,
// or <program folder>/help/index.html for 0.
std::string HelpPagePath(int context);

}  // namespace platform
