/*
 * Installs a proxy of the desktop style that changes only the toolbar extension buttons' icons,
 * taking them from the set's pictures; every other standard icon comes from the wrapped style.
 */
#include "icons/PictureStyle.h"

#include "icons/IconSet.h"

#include <QApplication>
#include <QProxyStyle>

namespace icons {
namespace {

class PictureStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton) return Picture("More");
        if (which == SP_ToolBarVerticalExtensionButton) return Picture("MoreDown");
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void UsePictureStyle() { QApplication::setStyle(new PictureStyle); }

}  // namespace icons
