#pragma once
// The desktop's opener (xdg-open), which hands an address or a local file
// to the program the desktop names for it. It starts at once whether or
// not such a program exists, and says only by its exit status whether the
// page opened ("no method available" is 3): it is watched until it ends,
// while the window goes on.
#include <functional>

class QUrl;

namespace platform {

// False when no opener could be started (failed does not run then). Else
// true; failed runs on the window thread, later, if the opener ends with a
// failure.
bool StartDesktopOpener(const QUrl& url, std::function<void()> failed);

}  // namespace platform
