#pragma once
// The programs' one set of pictures, drawn for this system: the toolbar's
// buttons with their on and off pictures, the LCD view's icons, and the
// application icons of the three programs (the monitor's is also its tray
// icon). Every picture is drawn from its vector file at the size a window
// asks for, so the set stays sharp and of one style at any size.
#include <string>
#include <vector>

class QIcon;

namespace icons {

// The size the toolbar and the LCD view show their pictures at, in pixels.
inline constexpr int kToolbarPicture = 24;

// A picture of the set by its name as the windows know it ("Logs",
// "SpeechOn", "PageStop", "Handset"...); an empty icon for a name the set
// does not hold.
QIcon Picture(const std::string& name);
bool HasPicture(const std::string& name);
std::vector<std::string> PictureNames();

enum class Program { Monitor, Reports, Wizard };
QIcon ApplicationIcon(Program program);

}  // namespace icons
