#pragma once
// Web and mail addresses handed to the desktop's browser or mail program.
// Only http, https and mailto addresses are opened: an address taken from
// stored or received text can never start a program or open a local file.
// The desktop gets the address as one argument, never through a shell.
#include <functional>
#include <string>

namespace platform {

// What runs when the desktop could not open an address it was handed (no
// browser or mail program): on the window thread, once the desktop's
// opener has ended and said so.
using OpenFailed = std::function<void()>;

// url: an absolute, percent-encoded address. False when its scheme is not
// one of the three or no opener could start. True when it was handed to
// the desktop; failed (when given) runs later if the desktop could not
// open it after all.
bool OpenUrl(const std::string& url, OpenFailed failed = {});
// The schemes OpenUrl accepts, compared without regard to case.
bool IsOpenableUrl(const std::string& url);

// What hands an accepted address to the desktop (QDesktopServices by
// default). Tests install one that records it; nullptr restores the
// default.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

// Shows a folder of this PC in the desktop's file browser. False when the
// path is no folder or no opener could start; failed (when given) runs
// later if the desktop could not show it after all. Tests install an
// opener that records the path; nullptr restores the default.
bool OpenFolder(const std::string& path, OpenFailed failed = {});
using FolderOpener = std::function<bool(const std::string& path)>;
void SetFolderOpener(FolderOpener opener);
// OpenFolder, and the exclamation box text (Windows-1252) with its title
// when the folder was not shown, at once or once the desktop tells: a
// desktop without a file browser says nothing itself.
void OpenFolderOrSay(const std::string& path, const std::string& text, const std::string& title);

// Opens a file of this PC in the program the desktop names for its kind (a
// text editor for a text file). False when the path is no file or no
// opener could start; failed (when given) runs later if the desktop could
// not open it after all.
bool OpenFile(const std::string& path, OpenFailed failed = {});

}  // namespace platform
