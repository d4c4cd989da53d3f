// Base64, UUEncode and header words as a mail server and reader take them.
#include "monitor/notify/mail/MailEncoding.h"

#include <gtest/gtest.h>

namespace {

using mail::Base64Lines;
using mail::Base64SingleLine;
using mail::DecodeBase64String;
using mail::EncodeHeaderWord;
using mail::UUEncodeLine;

TEST(MailBase64, LinesOf76AndSingleLine) {
    EXPECT_EQ(Base64Lines(""), "");
    EXPECT_EQ(Base64Lines("abc"), "YWJj\r\n");
    EXPECT_EQ(Base64Lines("ab"), "YWI=\r\n");
    const std::string bytes(100, 'x');
    const std::string lines = Base64Lines(bytes);
    EXPECT_EQ(lines.find("\r\n"), 76u);
    // The login answer and the settings file take one line, however long.
    const std::string single = Base64SingleLine(bytes);
    EXPECT_EQ(single.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(single.size(), 136u);
    EXPECT_EQ(DecodeBase64String(single), bytes);
    EXPECT_EQ(Base64SingleLine("user@example.com"), "dXNlckBleGFtcGxlLmNvbQ==");
}

TEST(MailBase64, DecodeRefusesForeignCharacters) {
    EXPECT_EQ(DecodeBase64String("VXNlcm5hbWU6"), "Username:");
    EXPECT_EQ(DecodeBase64String("UGFzc3dvcmQ6"), "Password:");
    EXPECT_EQ(DecodeBase64String("YW Jj"), "");     // a blank
    EXPECT_EQ(DecodeBase64String("YWJj\r\n"), "");  // a line end
    EXPECT_EQ(DecodeBase64String("YQ=="), "a");
}

TEST(MailUUEncode, LineForms) {
    // Length character, groups of four, the last group one character more
    // than its bytes, then "==" or "=".
    EXPECT_EQ(UUEncodeLine("Cat"), "#0V%T");
    EXPECT_EQ(UUEncodeLine("Ca"), "\"0V$=");
    EXPECT_EQ(UUEncodeLine("C"), "!0P==");
    EXPECT_EQ(UUEncodeLine(std::string(3, '\0')), "#````");
    EXPECT_EQ(UUEncodeLine(""), "`");
    const std::string line45 = UUEncodeLine(std::string(45, 'A'));
    EXPECT_EQ(line45.size(), 61u);
    EXPECT_EQ(line45[0], 'M');
    EXPECT_EQ(UUEncodeLine(std::string(63, 'A')).size(), 85u);
    EXPECT_EQ(UUEncodeLine(std::string(64, 'A')), "");
}

TEST(MailHeaderWords, PlainQuotedAndEncoded) {
    EXPECT_EQ(EncodeHeaderWord("Caller", false), "Caller");
    EXPECT_EQ(EncodeHeaderWord("Mary Jones", true), "\"Mary Jones\"");
    // A quote inside cannot end the quoted name early.
    EXPECT_EQ(EncodeHeaderWord("a\" <x@y.com>", true), "\"a\\\" <x@y.com>\"");
    EXPECT_EQ(EncodeHeaderWord("Ren\xE9", false), "=?ISO-8859-1?B?UmVu6Q==?=");
    // 42 characters a word, words folded onto the next line with a TAB.
    const std::string long8bit = std::string(42, 'a') + "\xE9";
    EXPECT_EQ(EncodeHeaderWord(long8bit, true),
              "=?ISO-8859-1?B?" + Base64SingleLine(std::string(42, 'a')) + "?=\r\n\t=?ISO-8859-1?B?6Q==?=");
}

TEST(MailHeaderWords, Controls) {
    EXPECT_TRUE(mail::HasControl("a\nb"));
    EXPECT_TRUE(mail::HasControl(std::string("a\0b", 3)));
    EXPECT_FALSE(mail::HasControl("Ren\xE9 Smith"));
    EXPECT_TRUE(mail::HasEightBit("\x7F"));
    EXPECT_FALSE(mail::HasEightBit("~"));
}

}  // namespace
