/*
 * Opens the help pages through the platform layer: the contents, the search page, a
 * context-numbered page or the default topic.
 */
#include "common/modHelp.h"

#include "platform/Help.h"

namespace modHelp {

void ShowHelpContents() { platform::OpenHelpTopic(platform::HelpTopic::Contents); }

int ShowHelpContext(std::optional<int> context) {
    const bool opened = context ? platform::OpenHelpPage(*context)
                                : platform::OpenHelpTopic(platform::HelpTopic::Default);
    return opened ? 1 : 0;
}

void ShowHelpSearch() { platform::OpenHelpTopic(platform::HelpTopic::Search); }

}  // namespace modHelp
