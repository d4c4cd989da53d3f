// Base64 of the stored mail password: 76-column lines ended by CR LF.
#include "common/LIB.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64Encode, ShortTexts) {
    EXPECT_EQ(LIB::Base64Encode("abc"), "YWJj\r\n");
    EXPECT_EQ(LIB::Base64Encode("a"), "YQ==\r\n");
    EXPECT_EQ(LIB::Base64Encode("ab"), "YWI=\r\n");
    EXPECT_EQ(LIB::Base64Encode("secret!"), "c2VjcmV0IQ==\r\n");
    EXPECT_EQ(LIB::Base64Encode(""), "");
    EXPECT_EQ(LIB::Base64Encode("   "), "");
    // Leading and trailing blanks of a real text are encoded.
    EXPECT_EQ(LIB::Base64Encode(" a"), "IGE=\r\n");
    // Bytes above 127 are the text's own single bytes.
    EXPECT_EQ(LIB::Base64Encode("\xE9"), "6Q==\r\n");
}

TEST(Base64Encode, LinesOf76) {
    const std::string line57(57, 'x');
    const std::string one = LIB::Base64Encode(line57);
    ASSERT_EQ(one.size(), 78u);
    EXPECT_EQ(one.substr(76), "\r\n");
    EXPECT_EQ(one.find("\r\n"), 76u);

    const std::string two = LIB::Base64Encode(line57 + "x");
    EXPECT_EQ(two.find("\r\n"), 76u);
    EXPECT_EQ(two.substr(78), "eA==\r\n");

    // n bytes give 4 * ceil(n / 3) characters plus 2 per line.
    for (std::size_t n : {1u, 56u, 57u, 58u, 114u, 115u, 300u}) {
        const std::string out = LIB::EncodeBase64Bytes(std::string(n, 'q'));
        const std::size_t chars = 4 * ((n + 2) / 3);
        const std::size_t lines = (chars + 75) / 76;
        EXPECT_EQ(out.size(), chars + 2 * lines) << n;
        EXPECT_EQ(out.substr(out.size() - 2), "\r\n") << n;
    }
}

TEST(Base64Encode, EmptyBytesGiveOnlyTheLineEnd) {
    EXPECT_EQ(LIB::EncodeBase64Bytes(""), "\r\n");
    EXPECT_EQ(LIB::EncodeBase64Bytes(std::string("\0", 1)), "AA==\r\n");
}

TEST(Base64Decode, Table) {
    EXPECT_EQ(LIB::Base64Decode("YWJj"), "abc");
    EXPECT_EQ(LIB::Base64Decode("YWJj\r\n"), "");
    EXPECT_EQ(LIB::Base64Decode("YQ"), std::string("a\0\0", 3));
    EXPECT_EQ(LIB::Base64Decode("YQ=="), "a");
    EXPECT_EQ(LIB::Base64Decode("YWI="), "ab");
    EXPECT_EQ(LIB::Base64Decode("c2VjcmV0IQ=="), "secret!");
    EXPECT_EQ(LIB::Base64Decode(""), "");
    EXPECT_EQ(LIB::Base64Decode("Y"), std::string("`\0\0", 3));
    EXPECT_EQ(LIB::Base64Decode("=AAA"), "");
    EXPECT_EQ(LIB::Base64Decode("Y=AA"), "");
    EXPECT_EQ(LIB::Base64Decode("YW J"), "");
    EXPECT_EQ(LIB::Base64Decode("YWJj!"), "");
}

TEST(Base64, RoundTripOfEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string encoded = LIB::Base64Encode(all);
    // Stored values never carry the line ends of the encoder.
    std::string joined;
    for (const char c : encoded)
        if (c != '\r' && c != '\n') joined.push_back(c);
    EXPECT_EQ(LIB::Base64Decode(joined), all);
}

}  // namespace
