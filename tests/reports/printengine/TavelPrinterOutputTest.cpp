// The engine's output calls: positions, cuts, fonts, word wrap, headings
// and what happens when the print file is closed behind the engine.
#include "reports/printengine/Declares.h"
#include "reports/printengine/MeasureSurface.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/TextMetrics.h"
#include "tests/reports/printengine/EngineFixture.h"

#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

// Every output test starts with Arial 10 set, so the widths measured here match the engine's.
class OutputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine.SetFont("Arial", 10, 0);
    }
    // Surface widths are in twips; dividing by 1440 gives inches.
    double Inches(const std::string& text) { return engine.Surface().TextWidth(text) / 1440.0; }
    // The text height times the 1.3 spacing is narrowed to float before the division. The tests
    // compare the engine's line advances with this value exactly.
    double LineInches() { return static_cast<float>(engine.Surface().TextHeight() * 1.3) / 1440.0; }
    std::vector<PrintFileCommand> Texts() { return TextsOf(Commands()); }
};

TEST_F(OutputTest, CentredTextStartsHalfTheRestOfThePageIn) {
    engine.TextOut(-1, "Centre");
    const auto t = Texts();
    ASSERT_EQ(t.size(), 1u);
    // X of -1 centres: with an 8.5-inch page, the text starts at half of what its width leaves. X
    // then stands at the text's end.
    EXPECT_DOUBLE_EQ(t[0].X, (8.5 - Inches("Centre")) / 2);
    EXPECT_DOUBLE_EQ(engine.X, t[0].X + Inches("Centre"));
}

TEST_F(OutputTest, LongTextIsCutInTheFileButAdvancesByItsWholeWidth) {
    const std::string text(300, 'W');
    engine.TextOut(0.5, text);
    // Only the first 230 characters are stored, but X advances by the width of all 300.
    EXPECT_EQ(Texts()[0].Text, text.substr(0, 230));
    EXPECT_DOUBLE_EQ(engine.X, 0.5 + Inches(text));
    EXPECT_GT(Inches(text), Inches(text.substr(0, 230)));
}

TEST_F(OutputTest, TextAboveTheTopMarginLandsOnIt) {
    engine.SetTopMargin(1.25);
    engine.Y = 0.2;
    engine.TextOut(1, "a");
    engine.TextOut(0.5, "b");
    const auto t = Texts();
    // Y 0.2 is above the 1.25 margin, so the first text lands on the margin. The second text stays
    // on that line although it starts further left.
    EXPECT_EQ(t[0].Y, 1.25);
    EXPECT_EQ(t[1].Y, 1.25);  // same line, may start left of the first
    EXPECT_EQ(engine.Y, 1.25);
}

TEST_F(OutputTest, FontAttributesBecomeTheThreeBooleans) {
    // The expected values show attribute 5 as bold and italic, without underline.
    engine.SetFont("Arial", 10, 5);
    const auto font = Commands().back();
    EXPECT_EQ(font.Cmd, "SETFONT");
    EXPECT_TRUE(font.Bold);
    EXPECT_TRUE(font.Italic);
    EXPECT_FALSE(font.Underline);
    EXPECT_EQ(engine.Surface().font(), (FontSpec{"Arial", 10, true, true, false}));
}

TEST_F(OutputTest, RefusedFontSizeShowsTheSetFontBox) {
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Queue(platform::Answer::Abort);
    // Size 0 is refused, and the queued Abort answers the error box.
    engine.SetFont("Arial", 0, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_NE(boxes.shown()[0].text.find("in Class Module TavelPrinter procedure SetFont."),
              std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find("press Ctrl-V to paste error into email for support."),
              std::string::npos);
}

TEST_F(OutputTest, PictureStoresHeightBeforeWidth) {
    // The expected values show the last two arguments as width 2 and height 3.
    engine.ImageOut("chart.bmp", 1, 2, 2, 3);
    const auto c = Commands().back();
    EXPECT_EQ(c.Height, 3);
    EXPECT_EQ(c.Width, 2);
}

TEST_F(OutputTest, SetFontReopensAFileClosedBehindTheEngine) {
    engine.TextOut(1, "before");
    // Closes the print file without the engine knowing. SetFont reopens it, and the fixture's
    // SETFONT plus "before" stay as records 0 and 1.
    RecordFile::CloseAll();
    engine.SetFont("Arial", 12, 1);
    engine.TextOut(1, "after");
    const auto c = Commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[2].Cmd, "SETFONT");
    EXPECT_EQ(c[3].Text, "after");
}

TEST_F(OutputTest, TextIntoAClosedFileNamesTheFileAndEndsTheProgram) {
    platform::testing::ScriptedMessageBoxes boxes;
    int ended = 0;
    Declares::EndProgram = [&] { ++ended; };
    RecordFile::CloseAll();
    // TextOut does not reopen the file. It shows a box naming the print file's path and calls
    // EndProgram once. EndProgram is reset so later tests do not call this counter.
    engine.TextOut(1, "lost");
    Declares::EndProgram = nullptr;
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Cannot Write the Print File");
    EXPECT_NE(boxes.shown()[0].text.find(engine.PrintFile()), std::string::npos);
    EXPECT_EQ(ended, 1);
}

// Word wrap: the widths come from the measuring service, so the cases give
// ranges in multiples of measured widths rather than fixed inches.
TEST_F(OutputTest, MemoWrapsWordsWithTheirBlanks) {
    // Room for "alpha beta " and a little more, so "gamma" goes to the next line.
    const double fits = Inches("alpha beta ") + 0.01;
    engine.Y = 1;
    engine.MemoOut(1, 1 + fits, "alpha beta gamma");
    const auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Text, "alpha beta");  // trailing blank lost in the file only
    EXPECT_EQ(t[1].Text, "gamma");
    EXPECT_DOUBLE_EQ(t[1].Y - t[0].Y, LineInches());
    // Two lines mean one advance, and MemoHeight counts advances, not lines.
    EXPECT_DOUBLE_EQ(engine.MemoHeight(1, 1 + fits, "alpha beta gamma"), LineInches());
}

TEST_F(OutputTest, MemoLineBreaksAndParagraphs) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one\r\ntwo", {"one", "two"}},
        {"word\r\n\r\n", {"word", "", ""}},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so its file holds only this memo's texts.
        TavelPrinter memo;
        memo.BeginDoc();
        memo.SetScaleMode(5);
        memo.MemoOut(1, 7, c.text);
        memo.EndDoc();
        std::vector<std::string> lines;
        for (const auto& t : TextsOf(DecodeCommands(qvtest::ReadFile(memo.PrintFile()))))
            lines.push_back(t.Text);
        // CRLF ends a line, so "word" followed by two CRLFs gives "word" and two empty lines.
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(OutputTest, MemoWordWiderThanTheSpaceStandsAloneAfterAnEmptyLine) {
    // The word does not fit in 0.1 inch, so an empty line is written before it and the word then
    // stands alone.
    engine.MemoOut(1, 1.1, "Extraordinarily");
    const auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Text, "");
    EXPECT_EQ(t[1].Text, "Extraordinarily");
}

TEST_F(OutputTest, MemoHeightCountsTheAdvancesBetweenThreeLines) {
    const double width = Inches("aaaa ") + 0.01;
    // Three lines of one word each give two advances.
    EXPECT_DOUBLE_EQ(engine.MemoHeight(0, width, "aaaa bbbb cccc"), 2 * LineInches());
}

TEST(TavelPrinterHeadings, PageTextEndsHalfAnInchFromTheRightEdge) {
    platform::testing::FakeClock clock;
    // A fixed clock, so the date heading can be checked. The clock is cleared after EndDoc.
    clock.Set(2024, 3, 7, 9, 30, 0);
    platform::SetClock(&clock);
    TavelPrinter engine;
    engine.BeginDoc();
    engine.SetScaleMode(5);
    engine.SetAutoHeadings(true);
    engine.SetAutoHeadingsFontName("Arial");
    engine.SetAutoHeadingsFontSize(12);
    engine.SetTitle("Daily Call Statistics");
    engine.SetSubTitle("  For 03/01/2024  ");
    engine.TextOut(1, "body");
    engine.EndDoc();
    platform::SetClock(nullptr);

    const auto texts = TextsOf(DecodeCommands(qvtest::ReadFile(engine.PrintFile())));
    // Date, title, page number, subtitle and body.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].Text, "Date: 3/7/2024");
    EXPECT_EQ(texts[0].X, 0.5);
    EXPECT_EQ(texts[0].Y, 0.5);
    const FontSpec heading{"Arial", 12};
    EXPECT_DOUBLE_EQ(texts[2].X,
                     (12240 - TextMetrics::WidthTwips(heading, "Page: 1") - 720) / 1440.0);
    // The subtitle keeps its leading blanks and loses its trailing ones.
    EXPECT_EQ(texts[3].Text, "  For 03/01/2024");
    EXPECT_GT(texts[4].Y, texts[3].Y);  // the body starts below the subtitle
}

}  // namespace
