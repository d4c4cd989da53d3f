/*
 * Checks the conversion between single-byte Windows-1252 text and QString. Each byte maps to one
 * character and back, the bytes 0x80 to 0x9F map to their Windows-1252 characters, and characters
 * the code page lacks become question marks.
 */
#include "platform/AnsiText.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(AnsiText, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const QString text = FromAnsi(all);
    // One QChar per byte, so 256 bytes give exactly 256 characters.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToAnsi(text), all);
}

TEST(AnsiText, Windows1252Characters) {
    EXPECT_EQ(FromAnsi("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(FromAnsi("\x93quoted\x94"), QString::fromUtf8("\u201Cquoted\u201D"));
    EXPECT_EQ(FromAnsi("caf\xE9"), QString::fromUtf8("caf\u00E9"));
    EXPECT_EQ(FromAnsi("\x81"), QString(QChar(0x81)));  // unassigned: the control of that value
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u20AC \u2122 \u0178")), "\x80 \x99 \x9F");
}

TEST(AnsiText, OutsideTheCodePageBecomesQuestionMarks) {
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\u0416")), "?");
    // The emoji takes two QChars, a surrogate pair, yet yields a single '?', so the conversion
    // works on whole code points.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\U0001F600b")), "a?b");
    EXPECT_EQ(ToAnsi(QString(QChar(0x0080))), "?");  // the C1 control 0x80 is the euro's byte
    EXPECT_EQ(ToAnsi(QString()), "");
}

}  // namespace
