// The printed contact's layout on a canvas of fixed-width characters: which
// lines are printed, their labels, the value column and the notes' breaks.
#include "monitor/phonebook/RecordSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phonebook {
namespace {

// Every character 0.1 inch wide, every line 0.2 inch high, an 8 x 10 page.
class FixedCanvas final : public SheetCanvas {
public:
    // One DrawText call as it was made, so a test can check positions and fonts after the sheet is
    // drawn.
    struct Drawn {
        double x, y;
        std::string text;
        SheetFont font;
    };
    double Width() const override { return 8.0; }
    double Height() const override { return 10.0; }
    // Ten characters an inch whatever the font, so a length in characters turns straight into
    // inches: 20 characters are 2.0.
    double TextWidth(std::string_view text, const SheetFont&) override { return text.size() / 10.0; }
    double LineHeight(const SheetFont&) override { return 0.2; }
    // Half a character's width, so print column 80 falls at 4.0 inches.
    double ColumnWidth(const SheetFont&) override { return 0.05; }
    void DrawText(double x, double y, std::string_view text, const SheetFont& font) override {
        drawn.push_back({x, y, std::string(text), font});
    }
    // Only the left edge, the width and the point size are kept; no test checks a rule's height on
    // the page.
    void DrawRule(double x, double, double width, const SheetFont& font) override {
        rules.push_back({x, width, font.points});
    }
    void NewPage() override { ++pages; }

    // The label and its value on each line, "label|value" (a value alone
    // as "|value").
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Drawn& d = drawn[i];
            // A text at x 0 followed by a text at the same y is a label and its value, joined by
            // "|". Any other text stands alone and gets a leading "|" when it starts in the value
            // column, as the address's second line does.
            if (d.x == 0 && i + 1 < drawn.size() && drawn[i + 1].y == d.y) {
                lines.push_back(d.text + "|" + drawn[++i].text);
            } else {
                lines.push_back((d.x == kSheetValueColumn ? "|" : "") + d.text);
            }
        }
        return lines;
    }

    std::vector<Drawn> drawn;
    struct Rule {
        double x, width, points;
    };
    std::vector<Rule> rules;
    int pages = 0;
};

RecordSheetFields Petra() {
    RecordSheetFields r;
    r.first = "Petra";
    r.last = "Lindqvo";
    r.phone1 = "5551234567";
    return r;
}

// Only city and postal code are set: the name line still prints, with a single blank as its value,
// the other empty fields print nothing, and the postal code follows the city after three blanks
// when there is no state. The NOTES heading prints even with no notes.
TEST(RecordSheet, EmptyValuesAreLeftOutButTheNameLineAlwaysStands) {
    RecordSheetFields r;
    r.city = "Springfield";
    r.postalCode = "62701";
    FixedCanvas canvas;
    DrawRecordSheet(r, "Saturday, March 14, 2026", canvas);
    EXPECT_EQ(canvas.Lines(), (std::vector<std::string>{"Saturday, March 14, 2026", "Name:| ",
                                                        "City/State:|Springfield   62701", "NOTES:"}));
}

// The address is trimmed and split at its CRLF, the second part alone in the value column.
// Ten-digit numbers print as "(555) 123-4567", and phoneIcon "31" labels the second phone Pager
// and the third Mobile.
TEST(RecordSheet, FieldsInOrderWithTheirLabelsAndTheAddressLinesInTheValueColumn) {
    RecordSheetFields r = Petra();
    r.company = "Acme";
    r.address = " 1 Elm St \r\nFloor 2";
    r.city = "Springfield";
    r.state = "IL";
    r.country = "USA";
    r.phone2 = "5552223333";
    r.phone3 = "5554445555";
    r.phoneIcon = "31";
    r.email = "petra@example.com";
    r.url = "www.example.com";
    r.notes = "Call after noon";
    FixedCanvas canvas;
    DrawRecordSheet(r, "Saturday, March 14, 2026", canvas);
    EXPECT_EQ(canvas.Lines(),
              (std::vector<std::string>{"Saturday, March 14, 2026", "Name:|Petra Lindqvo", "Company:|Acme",
                                        "Address:|1 Elm St", "|Floor 2", "City/State:|Springfield  IL",
                                        "Country:|USA", "Phone(1):|(555) 123-4567", "Pager|(555) 222-3333",
                                        "Mobile:|(555) 444-5555", "Email:|petra@example.com",
                                        "Web Site:|www.example.com", "NOTES:", "Call after noon"}));
    // The heading at print column 80, bold and underlined; two blank lines below.
    const auto& heading = canvas.drawn.front();
    // 80 columns of 0.05 inch each: 4.0 inches from the left edge.
    EXPECT_DOUBLE_EQ(heading.x, 80 * 0.05);
    EXPECT_TRUE(heading.font.bold && heading.font.underline);
    // The first line after the heading sits 0.6 inch down, three lines of 0.2 inch: the heading's
    // own line and the two blank ones.
    EXPECT_DOUBLE_EQ(canvas.drawn[1].y, 0.6);
    EXPECT_EQ(heading.font.family, "Times New Roman");
    // The rule: 100 blanks at 20 points, then the notes heading in bold.
    ASSERT_EQ(canvas.rules.size(), 1u);
    // 100 blanks at 0.1 inch each give a 10-inch rule.
    EXPECT_DOUBLE_EQ(canvas.rules[0].width, 10.0);
    EXPECT_EQ(canvas.rules[0].points, 20);
    // With a single note line, the second-to-last text drawn is the notes heading.
    EXPECT_TRUE(canvas.drawn[canvas.drawn.size() - 2].font.bold);
    // The whole sheet fits on the 10-inch page, so NewPage is never called.
    EXPECT_EQ(canvas.pages, 0);
}

// With an empty heading the lines start at the name, so lines[2] and lines[3] are the second and
// third phones. A missing code or one outside 1-3 keeps the numbered label, as "2x" does for the
// third phone.
TEST(RecordSheet, PhoneLabelsFollowTheStoredKinds) {
    const struct {
        const char* icons;
        const char* second;
        const char* third;
    } cases[] = {
        {"", "Phone(2):", "Phone(3):"}, {"0", "Phone(2):", "Phone(3):"}, {"9", "Phone(2):", "Phone(3):"},
        {"12", "Mobile:", "Fax:"},      {"31", "Pager", "Mobile:"},      {"2x", "Fax:", "Phone(3):"},
    };
    for (const auto& c : cases) {
        RecordSheetFields r = Petra();
        r.phone2 = "5552223333";
        r.phone3 = "5554445555";
        r.phoneIcon = c.icons;
        FixedCanvas canvas;
        DrawRecordSheet(r, "", canvas);
        const auto lines = canvas.Lines();
        EXPECT_EQ(lines[2], std::string(c.second) + "|(555) 222-3333") << c.icons;
        EXPECT_EQ(lines[3], std::string(c.third) + "|(555) 444-5555") << c.icons;
    }
}

// 50 characters are 5 inches. Started at column 80 (4 inches), the heading would end at 9 inches,
// past the 8-inch page, so it starts at 8 - 5 = 3 instead.
TEST(RecordSheet, HeadingThatWouldRunOffThePageEndsAtItsEdge) {
    FixedCanvas canvas;
    DrawRecordSheet(Petra(), std::string(50, 'x'), canvas);
    EXPECT_DOUBLE_EQ(canvas.drawn.front().x, 3.0);
}

// The same ten-characters-an-inch measure as FixedCanvas, for calling WrapNotes without a canvas.
double Fixed(std::string_view text) { return text.size() / 10.0; }

TEST(RecordSheet, NotesBreakAtTheLastBlankThatFitsOrAtTheWidth) {
    // 2 inches: 20 characters a line.
    EXPECT_EQ(WrapNotes(std::string(45, 'a'), 2.0, Fixed),
              (std::vector<std::string>{std::string(20, 'a'), std::string(20, 'a'), std::string(5, 'a')}));
    // "the quick brown fox" is 19 characters, and adding " jumps" would pass 20, so the line
    // breaks at that blank and the blank itself is dropped. A run without blanks, like the 45 a's
    // above, breaks hard at 20, 20 and 5.
    EXPECT_EQ(WrapNotes("the quick brown fox jumps over the lazy dog", 2.0, Fixed),
              (std::vector<std::string>{"the quick brown fox", "jumps over the lazy", "dog"}));
    // A blank only at the very start does not count as a break.
    EXPECT_EQ(WrapNotes(" " + std::string(25, 'b'), 2.0, Fixed),
              (std::vector<std::string>{" " + std::string(19, 'b'), std::string(6, 'b')}));
    // Each paragraph starts a line; empty ones stay.
    EXPECT_EQ(WrapNotes("one\r\n\r\ntwo", 2.0, Fixed), (std::vector<std::string>{"one", "", "two"}));
    // A line of exactly 20 characters fits the 2-inch width and is not broken.
    EXPECT_EQ(WrapNotes("exactly twenty chars", 2.0, Fixed), (std::vector<std::string>{"exactly twenty chars"}));
}

// The notes are 8 - 1.25 = 6.75 inches wide, 67 whole characters. 300 characters make four full
// lines (268) and a last line of 32, so the fifth line from the end is the first line of notes.
TEST(RecordSheet, NotesOfThreeHundredCharactersWrapToTheNotesWidth) {
    RecordSheetFields r = Petra();
    r.notes = std::string(300, 'n');
    FixedCanvas canvas;
    DrawRecordSheet(r, "", canvas);
    // 8 inches less 1.25: 67 characters a line.
    const auto lines = canvas.Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[lines.size() - 5], std::string(67, 'n'));
    EXPECT_EQ(lines.back(), std::string(300 - 4 * 67, 'n'));
}

// Sixty note lines of 0.2 inch take 12 inches, more than the 10-inch page, and the test expects
// exactly one new page.
TEST(RecordSheet, ALongSheetGoesOnOnANewPage) {
    RecordSheetFields r = Petra();
    for (int i = 0; i < 60; ++i) r.notes += "line\r\n";
    FixedCanvas canvas;
    DrawRecordSheet(r, "", canvas);
    EXPECT_EQ(canvas.pages, 1);
}

}  // namespace
}  // namespace phonebook
