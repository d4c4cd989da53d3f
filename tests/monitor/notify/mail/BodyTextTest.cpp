// The body as the server receives it: CR LF lines, none too long, no line
// the server would take for the end of the message.
#include "monitor/notify/mail/BodyText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(MailBody, LongLinesAreCut) {
    const auto cut = SplitLines(mail::PrepareBody(std::string(2000, 'x')).text);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].size(), 998u);
    EXPECT_EQ(cut[1].size(), 998u);
    EXPECT_EQ(cut[2].size(), 4u);

    // Cut after the last blank at or before 998; the blank stays.
    const std::string words = std::string(990, 'a') + " " + std::string(20, 'b');
    const auto at = SplitLines(mail::PrepareBody(words).text);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], std::string(990, 'a') + " ");
    EXPECT_EQ(at[1], std::string(20, 'b'));

    const std::string blank998 = std::string(997, 'a') + " " + "tail";
    EXPECT_EQ(SplitLines(mail::PrepareBody(blank998).text)[0].size(), 998u);
}

TEST(MailBody, LeadingDotsAreDoubled) {
    EXPECT_EQ(mail::PrepareBody(".").text, "..");
    EXPECT_EQ(mail::PrepareBody("a\r\n.\r\nb").text, "a\r\n..\r\nb");
    EXPECT_EQ(mail::PrepareBody("..x").text, "...x");
    // A piece that begins with "." after a cut gets its second "." too,
    // and is cut one shorter so the line sent stays within 998.
    const std::string text = std::string(998, 'a') + "." + std::string(1200, 'b');
    const auto lines = SplitLines(mail::PrepareBody(text).text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 3), "..b");
    EXPECT_EQ(lines[1].size(), 998u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 998u);
}

TEST(MailBody, LineEndsBecomeCrLf) {
    EXPECT_EQ(mail::PrepareBody("").text, "");
    EXPECT_EQ(mail::PrepareBody("one line").text, "one line");
    EXPECT_EQ(mail::PrepareBody("a\rb\rc").text, "a\r\nb\r\nc");
    // A bare LF, or one mixed into CR LF text, never reaches the server:
    // "\n.\n" would otherwise end the message early at some servers.
    EXPECT_EQ(mail::PrepareBody("a\nb").text, "a\r\nb");
    EXPECT_EQ(mail::PrepareBody("Line2\r\nx\n.\nQUIT\r\n").text, "Line2\r\nx\r\n..\r\nQUIT\r\n");
    EXPECT_EQ(mail::PrepareBody("a\r\r\nb").text, "a\r\n\r\nb");
}

TEST(MailBody, EightBitFlag) {
    EXPECT_FALSE(mail::PrepareBody("plain ~").eightBit);
    EXPECT_TRUE(mail::PrepareBody("caf\xE9").eightBit);
}

TEST(MailBody, EmbeddedPictures) {
    std::string body = "<p>Logo: <img src=\"images/LOGO.gif\" alt=x></p> logo.gif outside";
    EXPECT_TRUE(mail::MarkEmbedded(body, "logo.gif"));
    EXPECT_EQ(body, "<p>Logo: <img src=\"cid:logo.gif\" alt=x></p> logo.gif outside");

    std::string bare = "<img src=pic.png>";
    EXPECT_TRUE(mail::MarkEmbedded(bare, "pic.png"));
    EXPECT_EQ(bare, "<img src=cid:pic.png>");

    std::string none = "see pic.png";
    EXPECT_FALSE(mail::MarkEmbedded(none, "pic.png"));
    EXPECT_EQ(none, "see pic.png");

    std::string two = "<img src=\"a.gif\"><img src=\"a.gif\">";
    EXPECT_TRUE(mail::MarkEmbedded(two, "a.gif"));
    EXPECT_EQ(two, "<img src=\"cid:a.gif\"><img src=\"cid:a.gif\">");
}

}  // namespace
