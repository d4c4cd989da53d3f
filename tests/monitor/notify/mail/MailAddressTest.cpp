// Which addresses and host names pass, and what may stand in a command.
#include "monitor/notify/mail/MailAddress.h"

#include <gtest/gtest.h>

namespace {

// One input for IsValidDomain and whether it should pass.
struct DomainCase {
    const char* text;
    bool valid;
};

TEST(MailAddress, DomainTest) {
    const DomainCase cases[] = {
        {"example.com", true},
        {"EXAMPLE.CO", true},
        {"mail.example.co.uk", true},
        // Top-level names the older list did not know are real ones.
        {"example.photography", true},
        {"example.io", true},
        {"shop.xn--p1ai", true},
        {"example.om", true},
        {"example.c", false},   // no one-letter top-level name
        {"localhost", false},   // one label
        {"", false},
        {"   ", false},
        {" example.com ", true},  // trimmed
        {"-bad.com", false},
        {"bad-.com", false},
        {"a..com", false},
        {"example.com.", false},
        {"exa mple.com", false},
        {"exa_mple.com", false},
        {"example.123", false},
        {"10.0.0.1", true},
        {"239.255.255.255", true},
        {"240.0.0.1", false},
        {"10.0.0.256", false},
        {"10.0.0", false},
        {"10.0.0.1.5", false},
    };
    // The streamed text names the case that failed.
    for (const DomainCase& c : cases) EXPECT_EQ(mail::IsValidDomain(c.text), c.valid) << c.text;
    // 63 is the longest label accepted; 64 is refused.
    EXPECT_TRUE(mail::IsValidDomain(std::string(63, 'a') + ".com"));
    EXPECT_FALSE(mail::IsValidDomain(std::string(64, 'a') + ".com"));
}

// Only the part after a single "@" is judged: a second "@", no "@" or a one-label domain fails,
// and an IPv4 domain passes.
TEST(MailAddress, AddressTest) {
    EXPECT_TRUE(mail::IsValidEmailAddress("mary@example.com"));
    EXPECT_TRUE(mail::IsValidEmailAddress("@example.com"));  // the local part is not examined
    EXPECT_FALSE(mail::IsValidEmailAddress("a@b@example.com"));
    EXPECT_FALSE(mail::IsValidEmailAddress("mary.example.com"));
    EXPECT_FALSE(mail::IsValidEmailAddress("mary@example"));
    EXPECT_TRUE(mail::IsValidEmailAddress("ops@10.0.0.1"));
}

// HasAtextLocalPart refuses a comma, a doubled or leading dot, an empty local part, an 8-bit byte
// and quotes. DotAtomOf drops the characters not allowed, then merges and trims the dots. So
// "Smith,.John" becomes "Smith.John", and a text of only 8-bit bytes becomes empty.
TEST(MailAddress, SenderLocalPartIsADotAtom) {
    EXPECT_TRUE(mail::HasAtextLocalPart("L2.Mary.Jones.5551234567@example.com"));
    EXPECT_TRUE(mail::HasAtextLocalPart("o'brien+calls@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart("Smith,.John@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart("a..b@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart(".a@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart("@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart("Ren\xE9@example.com"));
    EXPECT_FALSE(mail::HasAtextLocalPart("\"quoted\"@example.com"));

    EXPECT_EQ(mail::DotAtomOf("L2.Smith,.John.5551234567"), "L2.Smith.John.5551234567");
    EXPECT_EQ(mail::DotAtomOf("..Ren\xE9..Jr..."), "Ren.Jr");
    EXPECT_EQ(mail::DotAtomOf("\xE9\xE8"), "");
}

// IsCommandSafe refuses an empty text and anything with CR LF, a blank, a ">" or a NUL. The last
// is built with an explicit length of 15 so the NUL stays in the string. DomainPartFrom keeps the
// "@" and gives an empty text when there is none.
TEST(MailAddress, CommandSafety) {
    EXPECT_TRUE(mail::IsCommandSafe("mary@example.com"));
    EXPECT_FALSE(mail::IsCommandSafe(""));
    EXPECT_FALSE(mail::IsCommandSafe("mary@example.com>\r\nRCPT TO:<evil@example.com"));
    EXPECT_FALSE(mail::IsCommandSafe("mary@exa mple.com"));
    EXPECT_FALSE(mail::IsCommandSafe("a>b@example.com"));
    EXPECT_FALSE(mail::IsCommandSafe(std::string("a\0@example.com", 15)));
    EXPECT_EQ(mail::DomainPartFrom("mary@example.com"), "@example.com");
    EXPECT_EQ(mail::DomainPartFrom("mary"), "");
}

}  // namespace
