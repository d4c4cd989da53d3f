// The log walker, the loading of a log, the period and direction rules and
// the ordinal sort.
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/SortTheFile.h"

#include "common/RuntimeError.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Resets the walker first and then reads until it answers no line. Each call therefore gives the
// whole walk of the first length characters, wherever an earlier walk left the walker. The reset
// is passed an empty text and zero length.
std::vector<std::string> Walk(LogWalker& walker, const std::string& text, std::size_t length) {
    std::vector<std::string> lines;
    walker.GetRecord({}, 0, LogWalker::kReset);
    while (const auto line = walker.GetRecord(text, length, LogWalker::kRead)) lines.emplace_back(*line);
    return lines;
}

// A fresh walker over the whole text. The reader tests below take their expected lines from this
// walk.
std::vector<std::string> Walk(const std::string& text) {
    LogWalker walker;
    return Walk(walker, text, text.size());
}

using Lines = std::vector<std::string>;

// Each line comes back trimmed of blanks, and empty or blank lines are dropped. Text after the
// last line feed is never answered: in "a\r\nb" only "a" comes back.
TEST(LogWalker, AnswersTrimmedLinesUpToTheLastLineBreak) {
    const struct {
        const char* name;
        std::string text;
        Lines expected;
    } cases[] = {
        {"empty log", "", {}},
        {"two lines", "a b\r\nc\r\n", {"a b", "c"}},
        {"last line without a line break", "a\r\nb", {"a"}},
        {"blanks around a line", "   a  \r\nb\r\n", {"a", "b"}},
        // One stray blank line must not hide every later call.
        {"empty line", "a\r\n\r\nb\r\n", {"a", "b"}},
        {"blank line", "a\r\n    \r\nb\r\n", {"a", "b"}},
        {"line feed at the very start", "\na\r\n", {"a"}},
        // A line ended by a line feed alone keeps its last character.
        {"line feed alone", "ab\ncd\r\n", {"ab", "cd"}},
        {"only line breaks", "\r\n\r\n\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.text), c.expected) << c.name;
}

// Only the first length characters count. With 6 the text ends just after "b\r\n"; with 5 it ends
// at "b\r", so "b" has no line feed and is dropped. A length past the end gives all three lines.
// The walker is reused, and Walk's reset keeps each result independent of the last.
TEST(LogWalker, UsesOnlyTheGivenLength) {
    LogWalker walker;
    const std::string text = "a\r\nb\r\nc\r\n";
    EXPECT_EQ(Walk(walker, text, 6), (Lines{"a", "b"}));
    EXPECT_EQ(Walk(walker, text, 5), (Lines{"a"}));
    EXPECT_EQ(Walk(walker, text, 1000), (Lines{"a", "b", "c"}));
}

TEST(LogWalker, EveryWalkStartsAtTheFirstLineAfterAReset) {
    LogWalker walker;
    const std::string text = "a\r\nb\r\nc\r\n";
    // Reads go on from where the previous read stopped, so the second read gives "b".
    walker.GetRecord({}, 0, LogWalker::kReset);
    EXPECT_EQ(walker.GetRecord(text, text.size(), LogWalker::kRead), "a");
    EXPECT_EQ(walker.GetRecord(text, text.size(), LogWalker::kRead), "b");
    // The walk ended early by a reader's own rule; the next one resets.
    EXPECT_EQ(walker.GetRecord({}, 0, LogWalker::kReset), std::nullopt);
    EXPECT_EQ(walker.GetRecord(text, text.size(), LogWalker::kRead), "a");
    // After "Done" the walker is back at the start without a reset.
    Walk(walker, text, text.size());
    EXPECT_EQ(walker.GetRecord(text, text.size(), LogWalker::kRead), "a");
}

// Reads through LogFileReader until NextLine gives nothing. With missingIsEmpty true, a missing
// path gives no lines instead of raising error 53, as the tests below show.
std::vector<std::string> ReadAll(const std::string& path, bool missingIsEmpty = false) {
    LogFileReader reader(path, missingIsEmpty);
    std::vector<std::string> lines;
    while (const auto line = reader.NextLine()) lines.emplace_back(*line);
    return lines;
}

// Each text is written to disk and read back. The expected lines are the text walk's, except that
// a line longer than kLongestLogLine is cut to kLongestLogLine + 1 characters, the length the
// reader answers.
TEST(LogFileReader, GivesTheLinesTheTextWalkGives) {
    qvtest::TempDir dir;
    const std::string log = dir / "CallLogs.txt";
    // Lines that cross the reader's block boundary, and one longer than a
    // whole block, which the reader gives as its beginning only.
    std::string big;
    for (int i = 0; big.size() < 3u << 20; ++i) big += std::string(97 + i % 13, 'a' + i % 26) + "\r\n";
    // Then a 3 MB line of 'x', a padded "last" and a trailing "unfinished" with no line break,
    // which neither the walk nor the reader answers.
    big += std::string(3u << 20, 'x') + "\r\n" + "  last  \r\n" + "unfinished";
    const std::string texts[] = {"", "a b\r\nc\r\n", "a\r\nb", "a\r\n\r\n   \r\nb\r\n", "ab\ncd\r\n", big};
    for (const std::string& text : texts) {
        qvtest::WriteFile(log, text);
        Lines expected = Walk(text);
        for (std::string& line : expected)
            if (line.size() > kLongestLogLine) line.resize(kLongestLogLine + 1);
        EXPECT_EQ(ReadAll(log), expected) << text.size();
    }
    // The log still holds the big text, so the last line answered is the trimmed "last". This
    // shows the 3 MB line did not swallow the lines after it.
    EXPECT_EQ(ReadAll(log).back(), "last");
}

// The log is made read-only before reading. The reader must still open it, and afterwards the
// file's mode and bytes must be unchanged.
TEST(LogFileReader, ReadsOnlyAndCreatesNothing) {
    qvtest::TempDir dir;
    const std::string log = dir / "CallLogs.txt";
    std::string bytes = "01/02/2024 x\r\n";
    // A line of raw bytes, one of them zero, must come back byte for byte as one line.
    bytes += std::string("\x00\xE9\x80\xFF", 4) + "\r\n";
    qvtest::WriteFile(log, bytes);
    ::chmod(log.c_str(), 0444);
    EXPECT_EQ(ReadAll(log), (Lines{"01/02/2024 x", std::string("\x00\xE9\x80\xFF", 4)}));
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(qvtest::ReadFile(log), bytes);

    // BusyLines.log is never written here. With missingIsEmpty both it and an empty path give no
    // lines, and the stat afterwards shows the reader created no file.
    const std::string busy = dir / "BusyLines.log";
    EXPECT_EQ(ReadAll(busy, true), Lines{});
    EXPECT_EQ(ReadAll("", true), Lines{});
    EXPECT_NE(::stat(busy.c_str(), &st), 0) << "a missing log is not created";
    // Without the flag the constructor throws RuntimeError number 53. FAIL marks the test failed
    // if it returns instead.
    try {
        LogFileReader missing(busy);
        FAIL() << "a missing call log raises";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    // A folder (or a FIFO) is no log: it is taken for a missing one.
    try {
        LogFileReader folder(dir.path());
        FAIL() << "a folder is no log";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

// --- rules

std::string CallLine(const std::string& date, const std::string& direction = "In") {
    // Builds a call line in fixed columns: date, time, number, 40 blanks for a name, the line, and
    // the direction padded to three characters, then a duration. "In" gets one pad blank and "Out"
    // none, so the direction column stays put.
    std::string line = date + " 09:05am     (555) 123-4567 " + std::string(40, ' ') + " 1   ";
    line += direction + std::string(3 - direction.size(), ' ') + "    0:10       1 ";
    return line;
}

// A date before From is skipped until some line has been taken; after that an earlier date is
// taken too. A date after To gives End at once, even before anything was taken. With To before
// From, 03/01 is before From (skip) and 03/05 is after To (end).
TEST(PeriodRule, TakesFromTheFirstLineOfThePeriodAndEndsAfterIt) {
    const CalendarDate from{2024, 3, 1}, to{2024, 3, 9};
    const struct {
        const char* name;
        CalendarDate from, to;
        std::vector<std::string> dates;
        std::string verdicts;  // T take, S skip, E end (and nothing read after it)
    } cases[] = {
        {"before, on From, inside, on To, after", from, to,
         {"02/29/2024", "03/01/2024", "03/05/2024", "03/09/2024", "03/10/2024"}, "STTTE"},
        {"an earlier date after the period began is taken", from, to,
         {"03/02/2024", "02/15/2024", "03/03/2024"}, "TTT"},
        {"an earlier date before it began is skipped", from, to, {"02/15/2024", "02/16/2024"}, "SS"},
        {"a later date ends the walk, even before the period", from, to, {"01/05/2025", "03/05/2024"}, "E"},
        {"To before From takes nothing", {2024, 3, 9}, {2024, 3, 1},
         {"03/01/2024", "03/05/2024", "03/09/2024"}, "SE"},
        {"month 13 of the line rolls into January", {2025, 1, 1}, {2025, 1, 31}, {"13/01/2024"}, "T"},
    };
    for (const auto& c : cases) {
        // A fresh rule for each case, since the rule keeps whether its period has begun.
        PeriodRule rule(c.from, c.to);
        std::string verdicts;
        for (const std::string& date : c.dates) {
            const PeriodRule::Verdict v = rule.Check(CallLine(date));
            verdicts += v == PeriodRule::Verdict::Take ? 'T' : v == PeriodRule::Verdict::Skip ? 'S' : 'E';
            // Stops at End so that the verdict string shows nothing read after it.
            if (v == PeriodRule::Verdict::End) break;
        }
        EXPECT_EQ(verdicts, c.verdicts) << c.name;
    }
}

// A line without a readable date throws RuntimeError, whether before the period or after lines
// were taken. The rule goes on answering afterwards: 03/02 is still taken and 03/10 ends the walk.
TEST(PeriodRule, ALineWithoutADateRaises) {
    PeriodRule rule({2024, 3, 1}, {2024, 3, 9});
    for (const char* line : {"garbled", "ab/cd/efgh rest", ""}) EXPECT_THROW(rule.Check(line), RuntimeError) << line;
    // Between lines of one day, and after them.
    EXPECT_EQ(rule.Check(CallLine("03/02/2024")), PeriodRule::Verdict::Take);
    EXPECT_THROW(rule.Check("03/02/20x4 rest"), RuntimeError);
    EXPECT_EQ(rule.Check(CallLine("03/02/2024")), PeriodRule::Verdict::Take);
    EXPECT_THROW(rule.Check(""), RuntimeError);
    EXPECT_EQ(rule.Check(CallLine("03/10/2024")), PeriodRule::Verdict::End);
}

// The choice is compared exactly and case-sensitively, so "in" fails against "In". "InOut" and an
// empty choice pass both directions, and an unknown choice passes none.
TEST(DirectionRule, ChoiceAgainstTheLinesDirection) {
    const struct {
        const char* choice;
        const char* direction;
        bool passes;
    } cases[] = {
        {"In", "In", true},     {"In", "Out", false},    {"Out", "Out", true}, {"Out", "In", false},
        {"InOut", "In", true},  {"InOut", "Out", true},  {"", "Out", true},    {"in", "In", false},
        {"xyz", "In", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionPasses(CallLine("03/01/2024", c.direction), c.choice), c.passes)
            << c.choice << " / " << c.direction;
    EXPECT_FALSE(DirectionPasses("03/01/2024 short line", "In")) << "no direction column";
}

// --- sort

std::string SortOf(const std::vector<std::string>& lines) {
    // Appends each line with its CRLF to a cFastCat set to page size 4096 and 99 pages, then sorts
    // the builder's contents.
    cFastCat builder;
    builder.PageSize(4096);
    builder.PageCount(99);
    for (const std::string& line : lines) builder.Append(line + "\r\n");
    return SortTheFile(builder);
}

TEST(SortTheFile, OrdinalOrderEveryLineEndedByCrLf) {
    // An empty builder sorts to a single line break.
    EXPECT_EQ(SortOf({}), "\r\n");
    EXPECT_EQ(SortOf({"b", "a"}), "a\r\nb\r\n");
    // Byte order, not numeric or case-blind: "Z" before "a", "10" before "9", a prefix before its
    // longer line, and duplicates kept.
    EXPECT_EQ(SortOf({"a", "Z"}), "Z\r\na\r\n");
    EXPECT_EQ(SortOf({"9", "10"}), "10\r\n9\r\n");
    EXPECT_EQ(SortOf({"ab", "a"}), "a\r\nab\r\n");
    EXPECT_EQ(SortOf({"b", "a", "b", "a"}), "a\r\na\r\nb\r\nb\r\n");
    // Bytes above 127 sort after every plain character.
    EXPECT_EQ(SortOf({"\xE9t\xE9", "zoo"}), "zoo\r\n\xE9t\xE9\r\n");
    // A text that does not end with a line break gets one.
    EXPECT_EQ(SortLines("b\r\na"), "a\r\nb\r\n");
}

// Values (i*7919)%1000 for i below 500, for example 919 for i = 1 and 838 for i = 2. std::sort on
// the strings gives the same character order. Joining them with CRLF also checks that no line was
// lost or added.
TEST(SortTheFile, ManyLinesComeOutInOrderAndNoneIsLost) {
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) lines.push_back(std::to_string((i * 7919) % 1000));
    const std::string sorted = SortOf(lines);
    std::vector<std::string> expected = lines;
    std::sort(expected.begin(), expected.end());
    std::string joined;
    for (const auto& l : expected) joined += l + "\r\n";
    EXPECT_EQ(sorted, joined);
}

}  // namespace
