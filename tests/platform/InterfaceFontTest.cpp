// The interface font draws text at the widths the windows were drawn for.
#include "platform/InterfaceFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// The average width of a letter, as the desktop measures its dialog units.
double AverageLetterWidth(const QFont& font) {
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetricsF(font).horizontalAdvance(alphabet) / alphabet.size();
}

TEST(InterfaceFont, IsInstalledAndAsWideAsTheDesignFont) {
    const QFont font = platform::InterfaceFont();
    // Another family would lay every window out at other widths.
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(platform::kInterfaceFamily))
        << "install fonts-liberation2 (scripts/install-deps.sh)";
    // The design fonts come to 6 px a letter at 96 dpi; the desktop's
    // default sans font is about 7.4.
    EXPECT_GE(AverageLetterWidth(font), 5.8);
    EXPECT_LE(AverageLetterWidth(font), 6.6);
    // The caption of a label drawn 1845 twips (123 px) wide fits it.
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(QStringLiteral("Number of phone lines:")), 123);
}

TEST(InterfaceFont, DesignFontsKeepTheirWidths) {
    struct Case {
        const char* family;
        double points;
        double expected;
    };
    for (const Case& c : {Case{"MS Sans Serif", 8, 8}, Case{"Microsoft Sans Serif", 8.25, 8.25},
                          Case{"Tahoma", 8, 8}, Case{"Segoe UI", 9, 8}, Case{"Arial", 12, 12},
                          Case{"Arial Unicode MS", 48, 48}, Case{"segoe ui", 18, 16}}) {
        const QFont font = platform::DesignFont(c.family, c.points);
        EXPECT_EQ(font.family(), QString::fromLatin1(platform::kInterfaceFamily)) << c.family;
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.expected) << c.family << " " << c.points;
    }
    EXPECT_TRUE(platform::DesignFont("Arial", 12, true).bold());
    EXPECT_FALSE(platform::DesignFont("Arial", 12).bold());
}

TEST(InterfaceFont, BecomesTheApplicationsDefault) {
    const QFont before = QApplication::font();
    platform::UseInterfaceFont();
    EXPECT_EQ(QApplication::font().family(), QString::fromLatin1(platform::kInterfaceFamily));
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), platform::kInterfacePoints);
    QApplication::setFont(before);
}

}  // namespace
