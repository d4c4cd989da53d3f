// What the e-mail and web icons open: only web pages and new mail, never
// another kind of address, and nothing a stored text could smuggle in.
#include "monitor/phonebook/window/ContactLinks.h"

#include "PhonebookWindowFixture.h"
#include "platform/Desktop.h"

#include <QLineEdit>

namespace phonebookwindow {
namespace {

TEST(ContactLinks, WebAddressesOpenOnlyAsHttpOrHttps) {
    const struct {
        const char* stored;
        const char* opened;  // "" when refused
    } cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  https://example.com/a b  ", "https://example.com/a%20b"},
        {"HTTP://Example.com/x?y=1", "http://example.com/x?y=1"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.com/", ""},
        {"smb://server/share", ""},
        {"", ""},
        {"http://", ""},
    };
    // value_or("") turns a refused address (nullopt) into the "" the table expects, and streaming
    // c.stored names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(WebAddressUrl(c.stored).value_or(""), c.opened) << c.stored;
}

// '+', '?', '=', '/' and '&' come out percent-encoded, so text after the address stays part of the
// address and cannot add mailto fields. A non-ASCII byte comes out as two percent-encoded bytes. A
// CR/LF or a blank text is refused.
TEST(ContactLinks, MailAddressesAreEncodedSoTheyAddNothing) {
    const struct {
        const char* stored;
        const char* opened;
    } cases[] = {
        {"petra@example.com", "mailto:petra@example.com"},
        {" a.b+c@example.com ", "mailto:a.b%2Bc@example.com"},
        {"x@y.com?attach=/etc/passwd&subject=hi", "mailto:x@y.com%3Fattach%3D%2Fetc%2Fpasswd%26subject%3Dhi"},
        {"M\xFCller@example.de", "mailto:M%C3%BCller@example.de"},
        {"a\r\nb@example.com", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MailtoUrl(c.stored).value_or(""), c.opened) << c.stored;
}

// The scheme check sits in OpenUrl itself, ahead of the opener: file:, unknown schemes and an
// empty "mailto:" never reach the recording lambda and return false.
TEST(ContactLinks, TheDesktopOpensOnlyTheThreeSchemes) {
    std::vector<std::string> opened;
    platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(platform::OpenUrl("https://example.com/"));
    EXPECT_TRUE(platform::OpenUrl("mailto:a@example.com"));
    EXPECT_FALSE(platform::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform::OpenUrl("x-scheme-handler:run"));
    EXPECT_FALSE(platform::OpenUrl("mailto:"));
    // The opener is cleared before `opened` is compared, because the lambda holds `opened` by
    // reference and must not outlive it.
    platform::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/", "mailto:a@example.com"}));
}

using testing::PhonebookWindowTest;

// Image1 opens the mail link and Image2 the web link. Each reads its field at click time: once
// tURL holds a file: URL and tMail is cleared, neither click opens anything, so only the first two
// URLs are recorded.
TEST_F(PhonebookWindowTest, TheIconsOpenTheContactsLinks) {
    Contact({{"First", "Petra"}, {"Last", "Lindqvo"}, {"Phone1", "5551234567"}, {"Email", "petra@example.com"},
             {"URL", "www.example.com/petra"}});
    std::vector<std::string> opened;
    platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Phonebook& w = Open();
    w.Image1_Click();
    w.Image2_Click();
    w.tURL->setText("file:///etc/passwd");
    w.Image2_Click();
    w.tMail->clear();
    w.Image1_Click();
    platform::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:petra@example.com", "http://www.example.com/petra"}));
}

}  // namespace
}  // namespace phonebookwindow
