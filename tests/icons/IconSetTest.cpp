// The set's pictures as a window gets them: drawn from their vector files
// at whatever size the window asks for, as sharp as at any other size,
// and greyed by the style for a disabled control.
#include "icons/IconSet.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The file drawn straight at that size.
QImage FileDrawn(const QString& file, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(file).render(&painter);
    return image;
}

QImage Drawn(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

struct PictureCase {
    const char* name;  // of the set, or an application's icon
    QIcon (*icon)();
    const char* file;
    int side;

    friend void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name << " at " << c.side; }
};

QIcon Handset() { return icons::Picture("Handset"); }
QIcon SpeechOn() { return icons::Picture("SpeechOn"); }
QIcon Monitor() { return icons::ApplicationIcon(icons::Program::Monitor); }

class IconSet : public ::testing::TestWithParam<PictureCase> {};

TEST_P(IconSet, APictureIsDrawnAtTheSizeAskedAsItsFileDrawsItAndGreyedWhenDisabled) {
    const PictureCase& c = GetParam();
    const QIcon icon = c.icon();
    const QPixmap normal = icon.pixmap(c.side);
    EXPECT_EQ(normal.size(), QSize(c.side, c.side));
    EXPECT_TRUE(Drawn(normal) == FileDrawn(c.file, c.side)) << "not drawn from its file at that size";

    QStyleOption option;
    option.palette = QApplication::palette();
    const QPixmap greyed = QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
    const QPixmap disabled = icon.pixmap(c.side, QIcon::Disabled);
    EXPECT_TRUE(Drawn(disabled) == Drawn(greyed)) << "a disabled control's picture is not the style's greyed one";
    EXPECT_FALSE(Drawn(disabled) == Drawn(normal));
}

// The toolbar's and the LCD view's size, a menu's, and sizes between and
// beyond those a desktop usually asks for.
INSTANTIATE_TEST_SUITE_P(
    Sizes, IconSet,
    ::testing::Values(PictureCase{"Handset", Handset, ":/qv-icons/set/Handset.svg", 24},
                      PictureCase{"SpeechOn", SpeechOn, ":/qv-icons/set/SpeechOn.svg", 16},
                      PictureCase{"SpeechOn", SpeechOn, ":/qv-icons/set/SpeechOn.svg", 40},
                      PictureCase{"Monitor", Monitor, ":/qv-icons/apps/quorvane-drolm.svg", 20},
                      PictureCase{"Monitor", Monitor, ":/qv-icons/apps/quorvane-drolm.svg", 128}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        return std::string(info.param.name) + "At" + std::to_string(info.param.side);
    });

}  // namespace
