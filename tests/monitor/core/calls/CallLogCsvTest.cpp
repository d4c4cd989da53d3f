// The call log's export to "CallLogs.csv": the rows against a golden file
// written by hand from the log's columns, the blocks of rows, the ends of
// a log, and the failures that must leave the previous export in place.
#include "monitor/core/calls/CallLogCsv.h"

#include "monitor/core/calls/CallLogLine.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace calls {
namespace {

std::string ExportOf(const std::string& log, CsvExport expected = CsvExport::Written) {
    qvtest::TempDir folder;
    const std::string csv = folder / "CallLogs.csv";
    std::string error;
    EXPECT_EQ(ExportCallLogCsv(log, csv, error), expected) << error;
    return expected == CsvExport::Written ? qvtest::ReadFile(csv) : "";
}

TEST(CallLogCsv, GoldenExportOfALogEndingInALineBreak) {
    // Dates turned round, a 40-character name cut to 34, a comma and quotes
    // in names, an outgoing call, an empty line, DTMF digits left out, a
    // date that is not mm/dd/yyyy, and no CR LF after the last row.
    EXPECT_EQ(ExportOf(qvtest::SourceFolder() + "/tests/data/calls/export/CallLogs.txt"),
              qvtest::DataFile("calls/export/CallLogs.csv"));
}

TEST(CallLogCsv, ALastLineWithoutLineBreakIsTheLastRow) {
    EXPECT_EQ(ExportOf(qvtest::SourceFolder() + "/tests/data/calls/export/CallLogs-open-end.txt"),
              qvtest::DataFile("calls/export/CallLogs-open-end.csv"));
}

TEST(CallLogCsv, FieldsAndDates) {
    struct Case {
        const char* date;
        const char* csv;
    };
    for (const Case& c : {Case{"12/14/2026", "2026-12-14"}, Case{"1/2/2027", "2027-1-2"}, Case{"12/14", "12/14"},
                          Case{"garbled", "garbled"}, Case{"1/2/3/4", "1/2/3/4"}, Case{"", ""}})
        EXPECT_EQ(CsvDate(c.date), c.csv) << c.date;
    EXPECT_EQ(CsvRowOfLogLine(""), ",,,,,,,,");
    // A line cut short keeps what it has.
    EXPECT_EQ(CsvRowOfLogLine("12/14/2026 09:05am     (555) 123-4567 Pe"), ",2026-12-14,09:05am,(555) 123-4567,Pe,,,,");
}

// What a caller (or whoever writes the shared log) puts in a text field
// never opens as a formula in a spreadsheet; the number columns keep their
// signs.
TEST(CallLogCsv, ATextFieldThatWouldOpenAsAFormulaBeginsWithAnApostrophe) {
    struct Case {
        const char* name;
        const char* number;
        const char* row;  // what follows the type, date and time
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\")", "(555) 123-4567", "(555) 123-4567,\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1 Caller", "(555) 123-4567", "(555) 123-4567,'+1 Caller"},
        {"-Smith", "(555) 123-4567", "(555) 123-4567,'-Smith"},
        {"@SUM(A1)", "(555) 123-4567", "(555) 123-4567,'@SUM(A1)"},
        {"=1+2,3", "(555) 123-4567", "(555) 123-4567,\"'=1+2,3\""},
        {"-5", "(555) 123-4567", "(555) 123-4567,'-5"},
        {"Lee = Ann", "(555) 123-4567", "(555) 123-4567,Lee = Ann"},
        {"Smith-Jones", "(555) 123-4567", "(555) 123-4567,Smith-Jones"},
        {"'Quoted'", "(555) 123-4567", "(555) 123-4567,'Quoted'"},
        {"Lee", "+15551234567", "'+15551234567,Lee"},
        {"Lee", "-", "'-,Lee"},
        {"Lee", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0,Lee"},
        {"Lee", "Private", "Private,Lee"},
    };
    for (const Case& c : cases) {
        const CallLogLine line{"12/14/2026", "09:05am", c.number, c.name, 1, "In", "01:42", true, "2", ""};
        EXPECT_EQ(CsvRowOfLogLine(line.Text()), std::string("In,2026-12-14,09:05am,") + c.row + ",1,01:42,Yes,2")
            << c.name << " / " << c.number;
    }
    // The number columns of a line another program wrote: a sign and
    // digits stay a number; anything else is text, and guarded as text is.
    const struct {
        const char* duration;
        const char* rings;
        const char* row;
    } numbers[] = {
        {"-0:05", " -1", "-0:05,Yes,-1"},
        {"   -12", " +3", "-12,Yes,+3"},
        {"  =1+2", " @A", "'=1+2,Yes,'@A"},
        {"  -1+2", " -x", "'-1+2,Yes,'-x"},
    };
    for (const auto& n : numbers) {
        std::string text = CallLogLine{"12/14/2026", "09:05am", "(555) 123-4567", "Lee", 1, "In", "", true, "", ""}.Text();
        text.replace(87, 7, std::string(7 - std::string(n.duration).size(), ' ') + n.duration);
        text.replace(99, 3, std::string(3 - std::string(n.rings).size(), ' ') + n.rings);
        EXPECT_EQ(CsvRowOfLogLine(text), std::string("In,2026-12-14,09:05am,(555) 123-4567,Lee,1,") + n.row) << n.duration;
    }
}

TEST(CallLogCsv, ManyCallsAreWrittenInBlocksInFileOrder) {
    qvtest::TempDir folder;
    std::string log;
    std::string expected = kCallLogCsvHeader;
    for (int i = 0; i < 1234; ++i) {
        CallLogLine line{"12/14/2026", "09:05am", "(555) 123-4567", "Caller " + std::to_string(i), 1 + i % 8,
                         "In", "01:42", i % 2 == 0, std::to_string(i % 10), ""};
        log += line.Text() + "\r\n";
        expected += "\r\nIn,2026-12-14,09:05am,(555) 123-4567,Caller " + std::to_string(i) + "," +
                    std::to_string(1 + i % 8) + ",01:42," + (i % 2 == 0 ? "Yes" : "") + "," + std::to_string(i % 10);
    }
    qvtest::WriteFile(folder / "CallLogs.txt", log);
    EXPECT_EQ(ExportOf(folder / "CallLogs.txt"), expected);
}

TEST(CallLogCsv, NoLogWritesNothing) {
    qvtest::TempDir folder;
    std::string error;
    int pumps = 0;
    EXPECT_EQ(ExportCallLogCsv(folder / "CallLogs.txt", folder / "CallLogs.csv", error, [&] { ++pumps; }),
              CsvExport::NoLog);
    EXPECT_EQ(pumps, 0);
    struct stat info {};
    EXPECT_NE(::stat((folder / "CallLogs.csv").c_str(), &info), 0);
}

TEST(CallLogCsv, FailuresKeepThePreviousExport) {
    qvtest::TempDir folder;
    const std::string csv = folder / "CallLogs.csv";
    qvtest::WriteFile(csv, "previous");
    std::string error;
    // A log that is a folder is no log to read.
    ::mkdir((folder / "log-folder").c_str(), 0755);
    EXPECT_EQ(ExportCallLogCsv(folder / "log-folder", csv, error), CsvExport::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(qvtest::ReadFile(csv), "previous");
    // A target folder that is gone.
    qvtest::WriteFile(folder / "CallLogs.txt", "12/14/2026 09:05am\r\n");
    error.clear();
    EXPECT_EQ(ExportCallLogCsv(folder / "CallLogs.txt", folder / "gone/CallLogs.csv", error), CsvExport::Failed);
    EXPECT_FALSE(error.empty());
    // A folder in the export's place cannot be replaced by the file.
    ::mkdir((folder / "taken.csv").c_str(), 0755);
    error.clear();
    EXPECT_EQ(ExportCallLogCsv(folder / "CallLogs.txt", folder / "taken.csv", error), CsvExport::Failed);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace calls
