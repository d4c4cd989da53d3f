#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QFont>

#include <cctype>
#include <string>

namespace platform {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "Segoe UI" is wider per point than the others: its 9 points take the
// room of 8 points of the interface family. Every other design font is
// drawn at its own size (Arial and its kin are metric-compatible).
double MatchingPoints(std::string_view family, double points) {
    if (SameName(family, "Segoe UI")) return points * 8.0 / 9.0;
    return points;
}

}  // namespace

QFont InterfaceFont() { return DesignFont("MS Sans Serif", kInterfacePoints); }

QFont DesignFont(std::string_view family, double points, bool bold) {
    QFont font(QString::fromLatin1(kInterfaceFamily));
    // Where the family is missing, a font of the same metrics stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(MatchingPoints(family, points > 0 ? points : kInterfacePoints));
    font.setBold(bold);
    return font;
}

void UseInterfaceFont() { QApplication::setFont(InterfaceFont()); }

}  // namespace platform
