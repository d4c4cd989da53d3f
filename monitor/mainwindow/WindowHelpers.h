#pragma once
// Small services the monitor's windows share: the system colours, the
// colour dialog, the interface font every form takes, the desktop's colour
// count, the white backgrounds of framed controls, coloured slider
// backgrounds and the row of flag icons.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>

class QColor;
class QString;
class QSlider;
class QWidget;

namespace mainwindow {

// A colour value of 0 or more is an RGB value (red + 256 * green + 65536 *
// blue) and comes back unchanged; a value with the top bit set names a
// system colour by its low byte, which is looked up.
std::int32_t TranslateColor(std::int32_t value);
// The RGB value of a system colour index (15 button face, 5 window...).
std::int32_t SystemColour(int index);
QColor ToQColor(std::int32_t rgb);

// The desktop's colour dialog, starting on colour (an RGB value or a system
// colour); true, with colour the chosen RGB value, when the user confirms.
// Its 16 custom colours start white and keep the user's choices for the
// run. The desktop's dialog has no variants, so flags change nothing.
bool ShowColorDialog(QWidget* owner, int flags, std::int32_t& colour);

// The desktop's box that asks for one line of text, starting with answer;
// nullopt when the user cancels. A long prompt wraps in a box of a normal
// width instead of widening it; "\r" and "\r\n" in it are line breaks. A
// box given a place (at, not null) has its frame's corner there; the others
// are centred on their owner.
std::optional<QString> AskText(QWidget* owner, const QString& title, const QString& prompt, const QString& answer,
                               QPoint at = QPoint());

// A slider drawn on a background of its own colour (an RGB value or a
// system colour), as the settings dialog's volume and speed sliders are.
void ColourSliderBackground(QSlider* slider, std::int32_t colour);

// Left edges in twips of the form's flag icons, right to left: the first
// at 970, each next 260 further left.
std::vector<int> FlagIconLefts(int count);
// Lays out the form's visible controls tagged "Flag" by FlagIconLefts, in
// the order the form made them; their tops stay.
void ArrangeFlagIcons(QWidget* form);

// The interface font by the version code: 8 and above (and 6 or 7 when the
// font is installed) "Segoe UI" 9, 6 or 7 without it "Tahoma" 8, older
// "MS Sans Serif" 8. List views take "Arial Unicode MS" unless the chosen
// font is "Segoe UI".
struct FormFont {
    std::string name;
    int size = 8;
};
FormFont FormFontFor(int winVer, bool segoeInstalled);
// Applies the interface font to the form and its controls; menus, toolbars,
// sliders and spin buttons keep their own.
void SetFormFont(QWidget* form);
// True when a font of that name is installed (compared ignoring case); the
// name and size come back as the font system ended with.
bool FontExists(std::string& name, std::int16_t& size);

// Planes times 2 to the power of the bits per pixel of the desktop.
double GetColorDepth();

// Gives every framed control (and whatever sits in a frame, or in a
// container named "picContainer") a white background; buttons keep theirs.
void ColorChildControls(QWidget* form);

}  // namespace mainwindow
