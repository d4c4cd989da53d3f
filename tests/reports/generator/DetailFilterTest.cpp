// What a call detail report lists of a call-log line, and the cells it
// cuts from it.
#include "reports/generator/detail/DetailCells.h"
#include "reports/generator/detail/DetailFilter.h"

#include "common/RuntimeError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A call with defaults for every column: an unanswered inbound call of ten seconds and two rings.
// Each setter returns *this, so the cases chain them.
struct Call {
    std::string number = "(555) 123-4567";
    std::string name = "Petra Lindqvo";
    std::string direction = "In";
    std::string duration = "0:10";
    bool answered = false;
    std::string rings = "2";
    std::string digits;

    Call& Number(std::string v) { number = std::move(v); return *this; }
    Call& Name(std::string v) { name = std::move(v); return *this; }
    Call& Direction(std::string v) { direction = std::move(v); return *this; }
    Call& Duration(std::string v) { duration = std::move(v); return *this; }
    Call& Answered() { answered = true; return *this; }
    Call& Rings(std::string v) { rings = std::move(v); return *this; }
    Call& Digits(std::string v) { digits = std::move(v); return *this; }
};

// Pads on the left to width. Longer text is kept whole and shifts every later column.
std::string Right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
std::string Left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A call-log line in its fixed columns.
std::string LineOf(const Call& c) {
    return "03/01/2024 09:05am" + Right(c.number, 19) + " " + Left(c.name, 40) + " " + Left("1", 3) + " " +
           Left(c.direction, 3) + " " + Right(c.duration, 7) + " " + (c.answered ? "Yes" : "   ") + " " +
           Right(c.rings, 3) + " " + c.digits;
}

TEST(DetailFilter, AbandonedCallsByTheirTests) {
    // By the names and the cases, the second and fourth fields are the ring test and its limit,
    // and the third and fifth the duration test and its seconds.
    AbandonedTests all{true, true, true, 3, 10};
    AbandonedTests durationOnly{false, false, true, 0, 10};
    AbandonedTests ringsOnly{false, true, false, 3, 0};
    const struct {
        const char* name;
        std::string direction;
        AbandonedTests tests;
        Call call;
        bool listed;
    } cases[] = {
        {"short call is listed", "In", durationOnly, Call{}.Duration("0:09"), true},
        {"call of the limit is not", "In", durationOnly, Call{}.Duration("0:10"), false},
        {"call of an hour is not", "In", durationOnly, Call{}.Duration("1:00:05"), false},
        {"answered inbound call", "In", all, Call{}.Duration("0:05").Answered(), false},
        {"no ring count with the ring test", "In", all, Call{}.Duration("0:05").Rings(""), false},
        {"more rings than the limit", "In", ringsOnly, Call{}.Rings("4"), false},
        {"as many rings as the limit", "In", ringsOnly, Call{}.Rings("3"), true},
        {"outbound: answer and ring tests do not apply", "Out", all,
         Call{}.Direction("Out").Duration("0:05").Answered().Rings(""), true},
        {"outbound: the duration test does", "Out", all, Call{}.Direction("Out").Duration("0:30").Rings(""), false},
    };
    // A call is listed only when its duration is below the limit: 0:09 passes against 10 seconds,
    // 0:10 does not, and 1:00:05 is read as over an hour.
    for (const auto& c : cases) {
        DetailFilter filter(DetailKind::Abandoned, c.direction, "", false, c.tests);
        EXPECT_EQ(filter.Passes(LineOf(c.call)), c.listed) << c.name;
        // Each fresh filter counts the one line it saw as in scope, listed or not.
        EXPECT_EQ(filter.callsInScope(), 1) << c.name;
    }
    DetailFilter filter(DetailKind::Abandoned, "In", "", false, all);
    // A ring count that is not a number throws rather than being skipped.
    EXPECT_THROW(filter.Passes(LineOf(Call{}.Rings("ab"))), RuntimeError) << "a ring count that is no number";
}

TEST(DetailFilter, ByName) {
    const struct {
        const char* search;
        bool partial;
        const char* name;
        bool listed;
    } cases[] = {
        {"petra lindqvo", false, "Petra Lindqvo", true},
        {"  petra lindqvo ", false, "PETRA LINDQVO", true},
        {"PETRA LINDQVO", false, "petra lindqvo", true},
        {"petra", false, "Petra Lindqvo", false},
        {"petra lindqvo", false, "Petra Lindqvoss", false},
        {"LINDQ", true, "Petra Lindqvist", true},
        {"lindq", true, "PETRA LINDQVO", true},
        {"lindx", true, "Petra Lindqvo", false},
        {"\xC9MILE", false, "\xE9mile Varga", false},
        {"\xC9mile varga", false, "\xE9MILE VARGA", true},
    };
    // Names match whole and without regard to case, with blanks trimmed from the search; partial
    // searches match any part. The last two cases show the case fold pairing the bytes 0xC9 and
    // 0xE9, and "\xC9MILE" fails only because it is not the whole name.
    for (const auto& c : cases) {
        DetailFilter filter(DetailKind::ByName, "InOut", c.search, c.partial);
        EXPECT_EQ(filter.Passes(LineOf(Call{}.Name(c.name))), c.listed) << c.search << " / " << c.name;
    }
}

TEST(DetailFilter, ByNumber) {
    const struct {
        const char* search;
        bool partial;
        const char* number;
        bool listed;
    } cases[] = {
        {"555-123-4567;(555) 444 1212", false, "(555) 123-4567", true},
        {"555-123-4567;(555) 444 1212", false, "555-444-1212", true},
        {"555-123-4567;(555) 444 1212", false, "(555) 444-1213", false},
        {"5551234567", false, "1-555-123-4567", false},
        {"1234", true, "(555) 123-4567", true},
        {"1234", true, "(555) 444-1212", false},
        {"555;444", true, "(555) 444-1212", false},
        {"", false, "Private", false},
    };
    // Searches are split at ';' and compared as digits, so a leading 1 makes no match. A partial
    // "555;444" lists nothing, so partial search does not split at ';'. An empty search does not
    // list "Private".
    for (const auto& c : cases) {
        DetailFilter filter(DetailKind::ByNumber, "InOut", c.search, c.partial);
        EXPECT_EQ(filter.Passes(LineOf(Call{}.Number(c.number))), c.listed) << c.search << " / " << c.number;
    }
    // Only columns 20-37 count: a number filling all 19 places loses its first.
    DetailFilter filter(DetailKind::ByNumber, "InOut", "55533377889999", false);
    // Dropping column 19's "1" leaves "-555-333-7788-9999", whose digits are the search.
    EXPECT_TRUE(filter.Passes(LineOf(Call{}.Number("1-555-333-7788-9999"))));
}

TEST(DetailCells, CellsOfALine) {
    // The second argument turns the DTMF cell on; with false it stays empty even when the line has
    // digits.
    const DetailCells cells = DetailCells::Cut(
        LineOf(Call{}.Name("Oskar Brenn").Duration("1:00:05").Answered().Rings("3").Digits("1234#")),
        true);
    const auto& c = cells.text;
    EXPECT_EQ(c[DetailCells::Line], "1");
    EXPECT_EQ(c[DetailCells::Name], "Oskar Brenn");
    EXPECT_EQ(c[DetailCells::Number], "(555) 123-4567");
    EXPECT_EQ(c[DetailCells::Date], "03/01/2024");
    EXPECT_EQ(c[DetailCells::Time], "9:05AM");
    EXPECT_EQ(c[DetailCells::Call], "In");
    EXPECT_EQ(c[DetailCells::Minutes], "1:00:05");
    EXPECT_EQ(c[DetailCells::Ans], "Yes");
    EXPECT_EQ(c[DetailCells::Ring], "3");
    EXPECT_EQ(c[DetailCells::DTMF], "1234#");
    EXPECT_EQ(DetailCells::Cut(LineOf(Call{}.Digits("1234#")), false).text[DetailCells::DTMF], "");
    // An outgoing call's line ends after its duration once trimmed.
    const DetailCells out = DetailCells::Cut("03/01/2024 09:05am     (555) 123-4567 Outgoing Call" +
                                                 std::string(27, ' ') + " 1   Out    0:57",
                                             true);
    EXPECT_EQ(out.text[DetailCells::Minutes], "0:57");
    EXPECT_EQ(out.text[DetailCells::Ans], "");
    EXPECT_EQ(out.text[DetailCells::Ring], "");
    EXPECT_EQ(out.text[DetailCells::DTMF], "");
}

TEST(DetailCells, TimeOfDay) {
    const std::pair<const char*, const char*> cases[] = {
        {"09:05am", "9:05AM"}, {"12:00pm", "12:00PM"}, {"12:30am", "12:30AM"}, {"11:59pm", "11:59PM"},
        {"01:00PM", "1:00PM"}, {"21:15  ", "9:15PM"},  {"00:05  ", "12:05AM"}, {"13:05pm", "13:05pm"},
        {"9:5am  ", "9:5am  "}, {"noon   ", "noon   "}, {"", ""},
    };
    // A valid 12-hour time loses its leading zero and gets an upper-case suffix. A 24-hour time
    // without a suffix is converted: 21:15 gives 9:15PM and 00:05 gives 12:05AM. 13:05pm, 9:5am,
    // noon and the empty text come back unchanged.
    for (const auto& [time, cell] : cases) EXPECT_EQ(TimeCellText(time), cell) << time;
}

}  // namespace
