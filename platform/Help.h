#pragma once
// Help pages: local HTML pages beside the program, opened through the
// desktop. A missing page shows nothing; a page the desktop cannot open
// (no program to open pages) is named in a box, as soon as the desktop's
// opener says so.
#include <functional>
#include <string>

namespace platform {

// Opens the page of a context number: <program folder>/help/<context>.html.
// Every number is a context of its own, 0 included (0.html). True when the
// page exists and was handed to the desktop (the box comes later when the
// desktop could not open it after all).
bool OpenHelpPage(int context);
// The page a context number opens.
std::string HelpPagePath(int context);

// The pages that belong to no context number.
enum class HelpTopic {
    Default,   // help/index.html: the help's start page
    Contents,  // help/contents.html
    Search,    // help/search.html
};
bool OpenHelpTopic(HelpTopic topic);
std::string HelpTopicPath(HelpTopic topic);

// Gives the message boxes' Help buttons their pages (each program does
// so at its start).
void UseHelpInBoxes();

// What hands an existing page to the desktop (QDesktopServices by
// default). Tests install one that records the path; nullptr restores the
// default.
using HelpOpener = std::function<bool(const std::string& path)>;
void SetHelpOpener(HelpOpener opener);

}  // namespace platform
