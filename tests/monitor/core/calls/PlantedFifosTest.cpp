// Every file the three programs read from the group-shared data folder,
// with a FIFO (or a folder) another user put under its name: the reader
// gives what it gives for a missing file, at once. A FIFO nobody writes
// would hold a plain open until someone does, and with it the program.
#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/calls/GetAreaName.h"
#include "monitor/core/history/CallLogRewrite.h"
#include "monitor/core/history/HistoryScan.h"
#include "monitor/core/history/LoggedCalls.h"
#include "monitor/phonebook/DbError.h"
#include "monitor/phonebook/DbFile.h"
#include "monitor/phonebook/dialing/AreaCodeRules.h"
#include "monitor/phonebook/dialing/SpeedDB.h"
#include "platform/ProfileFile.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/walker/LogWalker.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"
#include "wizard/WizardSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

// One reader of one file in the data folder. The reader label names the test case, and read turns
// each reader's result into text, so one check covers readers that return different types.
struct PlantedName {
    const char* reader;
    const char* name;  // the file's name in the data folder
    // What the reader gives for the file at path, as text.
    std::function<std::string(const std::string& path)> read;
};

// With this, gtest prints a case by its reader label instead of its raw bytes.
void PrintTo(const PlantedName& c, std::ostream* os) { *os << c.reader; }

// What a call that reports its failure by throwing gave.
template <typename Error>
std::string Failure(const std::function<std::string()>& run) {
    // Only an Error thrown by run becomes "error" followed by its number; any other exception goes
    // on up.
    try {
        return run();
    } catch (const Error& e) {
        return "error " + std::to_string(static_cast<int>(e.number()));
    }
}

// Several readers read CallLogs.txt, each in its own way. The block-list reader ignores the path
// and finds its file itself; the area-code readers take the folder, so they get the path's parent.
std::vector<PlantedName> Readers() {
    const CalendarDate firstDay{2026, 1, 1};
    return {
        {"settings file", "Quorvane.ini",
         [](const std::string& p) { return platform::profile::ReadString(p, "Ports", "HardwareName", "none", 255); }},
        {"block list", "block.txt",
         [](const std::string&) { return LIB::SearchBlockFile("5551234567") ? "blocked" : "not blocked"; }},
        {"area-code places", "NPA.txt",
         [](const std::string& p) { return calls::GetAreaName("2125551234", fs::path(p).parent_path().string()); }},
        {"logged calls of a download", "CallLogs.txt",
         [](const std::string& p) {
             // Only the error field of the result is compared.
             return std::to_string(history::ReadLogLinesBetween(p, CalendarDate{2026, 1, 1}, CalendarDate{2026, 12, 31}).error);
         }},
        {"call history", "CallLogs.txt",
         [firstDay](const std::string& p) {
             return std::to_string(static_cast<int>(history::ScanHistory(p, firstDay, true).status));
         }},
        {"call-log rewrite", "CallLogs.txt",
         [](const std::string& p) {
             // The callback returns std::nullopt for every line it is given; only the error number
             // is compared.
             const auto result = history::RewriteCallLog(p, [](const std::string&) { return std::nullopt; });
             return std::to_string(result.errorNumber);
         }},
        {"phonebook", "contacts.dat",
         [](const std::string& p) {
             // A planted name must end in a DbError, given as its number, or in a path that names
             // what was opened.
             return Failure<phonebook::DbError>([&] { return phonebook::DbFile::Open(p).path(); });
         }},
        {"speed dialer", "SpeedDB.dat",
         [](const std::string& p) { return dialing::SpeedDB(p).Read() ? "entries" : "no entries"; }},
        {"area-code rules", "areacodes.dat",
         [](const std::string& p) {
             const dialing::AreaCodeRules rules(fs::path(p).parent_path().string());
             return rules.IsLocalExchange("555123") ? "local" : "long distance";
         }},
        {"report's call log", "CallLogs.txt",
         [](const std::string& p) {
             // Only the first line is asked for; a RuntimeError becomes its error number.
             return Failure<RuntimeError>([&] { return LogFileReader(p).NextLine() ? "a line" : "no line"; });
         }},
        {"report period's first date", "CallLogs.txt",
         [](const std::string& p) { return Failure<RuntimeError>([&] { return FirstLine(p).value_or("none"); }); }},
    };
}

class PlantedFifos : public ::testing::TestWithParam<PlantedName> {};

// The data folder is created first, so the planted name has a folder to go in. The read is passed
// to the helper as a callable, so the helper decides when it runs.
TEST_P(PlantedFifos, AFifoOrAFolderUnderTheNameReadsAsAMissingFile) {
    const PlantedName& c = GetParam();
    fs::create_directories(DataFolders::DataPath());
    const std::string path = DataFolders::DataPath() + "/" + c.name;
    qvtest::ExpectReadAsMissing(path, [&] { return c.read(path); });
}

// gtest needs test names made only of letters, digits and underscores, so every other character of
// the label is dropped; "call-log rewrite" becomes "calllogrewrite".
INSTANTIATE_TEST_SUITE_P(Readers, PlantedFifos, ::testing::ValuesIn(Readers()),
                         [](const ::testing::TestParamInfo<PlantedName>& info) {
                             std::string name;
                             for (const char* c = info.param.reader; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The writers that start from the file's bytes refuse a FIFO (it is no
// file of settings), leave it where it is and never wait on it.
TEST(PlantedFifosRewrite, WritersThatReadTheFileFirstRefuseAFifoAndLeaveIt) {
    const std::string folder = DataFolders::DataPath();
    fs::create_directories(folder);
    // Quorvane.ini appears twice, for two different writers, and once more as quorvane.ini, for
    // the wizard's writer.
    const struct {
        const char* name;
        std::function<bool(const std::string& path)> write;  // true when written
    } writers[] = {
        {"Quorvane.ini",
         [](const std::string& p) { return platform::profile::WriteString(p, "Ports", "ActiveLines", "8"); }},
        {"quorvane.ini",
         [](const std::string& p) { return wizard::WriteWizardSettings(p, {{"Ports", "ActiveLines", "8"}}); }},
        {"SpeedDB.dat", [](const std::string& p) { return dialing::SpeedDB(p).CreateWhenEmpty(); }},
        {"areacodes.dat",
         [folder](const std::string&) {
             // Learn reports its failure only by throwing RuntimeError, which is turned into false
             // here.
             try {
                 dialing::AreaCodeRules(folder).Learn("555", "123");
                 return true;
             } catch (const RuntimeError&) {
                 return false;
             }
         }},
        {"Quorvane.ini",
         [](const std::string& p) {
             // TidyIniFile returns nothing, so success means a regular file now sits at the name.
             // lstat is used so the FIFO is examined itself, not opened.
             DataFolders::TidyIniFile(p);
             struct stat st {};
             return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
         }},
    };
    // For each writer a FIFO is planted, the write must fail, and lstat must still find the FIFO
    // at the name, never opened.
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string path = folder + "/" + w.name;
        // The PlantedFifo can report afterwards whether anyone opened it.
        const qvtest::PlantedFifo fifo(path);
        ASSERT_TRUE(fifo.planted());
        EXPECT_FALSE(w.write(path));
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(fifo.NeverOpened());
        std::error_code ignored;
        // The name is removed so the next writer, which may use the same name, plants its own
        // FIFO. The error_code overload keeps a failed removal from throwing.
        fs::remove(path, ignored);
    }
}

}  // namespace
