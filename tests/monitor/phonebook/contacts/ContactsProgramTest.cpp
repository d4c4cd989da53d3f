// The real monitor, started as a user starts it, looking callers up in a
// contacts folder searched with its sub-folders: links that lead back to
// the folder, a big folder moved in just before a call, a card replaced by
// a FIFO. Calls come from the unit simulator, on a serial port or, as an
// Ethernet unit, on a host of a private network.
#include "tests/monitor/devices/SimulatedUnit.h"
#include "tests/monitor/phonebook/contacts/CardFolder.h"
#include "tests/monitor/mainwindow/CallLogColumns.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/NetLab.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include <sys/stat.h>

namespace {

using mainwindow::testing::LogTail;
using ::testing::ElementsAre;

const std::string kPetraCard =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Petra Lindqvo\r\nN:Lindqvo;Petra;;;\r\nTEL;TYPE=WORK:(555) 123-4567\r\nEND:VCARD\r\n";

// A big folder: one card a file, each client with a number of its own.
void WriteClientCards(const std::string& folder, int count) {
    for (int i = 0; i < count; ++i)
        qvtest::WriteFile(folder + "/" + std::to_string(i) + ".vcf",
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Client " + std::to_string(i) + "\r\nTEL;TYPE=WORK:" +
                              std::to_string(5557000000LL + i) + "\r\nEND:VCARD\r\n");
}

// Ends the monitor as the system does at logout; true when it ended within 10 s.
bool EndsOnSigterm(QProcess& monitor) {
    monitor.terminate();
    const bool ended = monitor.waitForFinished(10000);
    if (!ended) monitor.kill();
    monitor.waitForFinished();
    return ended;
}

TEST(ContactsProgram, LinksBackToTheContactsFolderHoldNeitherTheCallNorTheExit) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    const std::string folder = dir / "data/contacts";
    std::filesystem::create_directories(folder + "/Family");
    qvtest::WriteFile(folder + "/Family/petra.vcf", kPetraCard);
    qvtest::WriteFile(folder + "/anna.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berg\r\nEND:VCARD\r\n");
    std::filesystem::create_directory_symlink(".", folder + "/x");
    std::filesystem::create_directory_symlink(".", folder + "/y");
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      std::string(qvtest::kAttachedWhozzSettings) +
                      "[PhoneBook]\r\nUseOutLook=1\r\nSearchSubFolders=1\r\n");
    devtest::SimulatedUnit unit(dir.path(), 4, qvtest::SourceFolder() + "/tests/data/devices/unit-calls/whozz48.sim", 1);
    ASSERT_FALSE(unit.path().empty());

    QProcess monitor;

    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    for (int i = 0; i < 200 && !qvtest::FileHolds(callLog, "Petra Lindqvo"); ++i) QThread::msleep(100);
    const std::string rows = sandbox.Rows();
    const bool logged = qvtest::FileHolds(callLog, "Petra Lindqvo");
    const bool ended = EndsOnSigterm(monitor);
    EXPECT_TRUE(logged) << "the call was not logged within 20 s";
    EXPECT_NE(rows.find("Petra Lindqvo"), std::string::npos) << rows;
    EXPECT_TRUE(ended) << "SIGTERM did not end the monitor within 10 s";
}

// The caller's name as the call log's line holds it: the column after the
// time stamp and the number, its padding trimmed.
std::string LoggedName(const std::string& line) {
    std::string name = line.size() > 38 ? line.substr(38, 40) : "";
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// The monitor started with the cards in its contacts folder (file name and
// text) and the [PhoneBook] keys given, and a call from each number played
// one after another on line 1 of the unit on its serial port, each named
// "CALLER NAME" by the unit: the names the call log gives them, in order,
// and whether SIGTERM then ended the monitor.
struct NamedCalls {
    std::vector<std::string> names;
    std::string rows;
    bool ended = false;
};
NamedCalls NameCalls(const std::vector<std::pair<std::string, std::string>>& cards, const std::string& phonebookKeys,
                     const std::vector<std::string>& numbers) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    const std::string folder = dir / "data/contacts";
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : cards) qvtest::WriteFile(folder + "/" + name, text);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", std::string(qvtest::kAttachedWhozzSettings) +
                                                            "[PhoneBook]\r\nUseOutLook=1\r\n" + phonebookKeys);
    std::string script = "wait Z\nwait \\r\ndelay 300\n";
    for (const std::string& number : numbers)
        script += "ring 1\ncall 1 " + number + " CALLER NAME\ndelay 300\nhangup 1\ndelay 300\n";
    qvtest::WriteFile(dir / "calls.txt", script);
    devtest::SimulatedUnit unit(dir.path(), 4, dir / "calls.txt", 1);
    NamedCalls result;
    if (unit.path().empty()) return result;
    QProcess monitor;
    if (!sandbox.StartOnPort(monitor, unit.path())) return result;
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    const auto lines = [&] {
        return std::filesystem::exists(callLog) ? qvtest::CrLfLines(qvtest::ReadFile(callLog))
                                                : std::vector<std::string>{};
    };
    qvtest::WaitFor([&] { return lines().size() >= numbers.size(); }, 60000);
    for (const std::string& line : lines()) result.names.push_back(LoggedName(line));
    result.rows = sandbox.Rows();
    result.ended = EndsOnSigterm(monitor);
    return result;
}

std::string Card(const std::string& version, const std::string& fullName, const std::string& tel) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\nFN:" + fullName + "\r\n" + tel + "\r\nEND:VCARD\r\n";
}

// Names in letters Windows-1252 lacks are shown and logged with their
// closest letters, as the phonebook import writes them; the letters it has
// stay as they are.
TEST(ContactsProgram, ACallerNamedFromACardInLettersTheCodePageLacksGetsTheClosestLetters) {
    const NamedCalls calls = NameCalls(
        {{"lukasz.vcf", Card("3.0", "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82kiewski", "TEL;TYPE=WORK:5550300001")},
         {"antonin.vcf", Card("4.0", "Anton\xC3\xADn Dvo\xC5\x99\xC3\xA1k", "TEL;TYPE=work:5550300002")},
         {"nikos.vcf", Card("3.0", "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82 \xCE\xA0\xCE\xB1\xCF\x80\xCE\xB1\xCE\xB4\xCF\x8C\xCF\x80\xCE\xBF\xCF\x85\xCE\xBB\xCE\xBF\xCF\x82",
                             "TEL;TYPE=WORK:5550300003")}},
        "", {"5550300001", "5550300002", "5550300003"});
    EXPECT_THAT(calls.names, ElementsAre("Lukasz Z\xF3lkiewski", "Anton\xEDn Dvor\xE1k", "Nikos Papadopoulos"));
    EXPECT_NE(calls.rows.find("Nikos Papadopoulos"), std::string::npos) << calls.rows;
    EXPECT_NE(calls.rows.find("Lukasz Z\xF3lkiewski"), std::string::npos) << calls.rows;
    EXPECT_NE(calls.rows.find("Anton\xEDn Dvor\xE1k"), std::string::npos) << calls.rows;
    EXPECT_TRUE(calls.ended) << "SIGTERM did not end the monitor within 10 s";
}

// A folder that mixes the forms phones, address books and people write
// North American numbers in: each caller is named from its card, with or
// without the country code on either side, whatever "Prefix Country Code"
// says.
TEST(ContactsProgram, ANorthAmericanCallerMatchesItsCardWithOrWithoutTheCountryCodeUnderEitherSetting) {
    const std::vector<std::pair<std::string, std::string>> cards = {
        {"ava.vcf", Card("3.0", "Ava Plus", "TEL;TYPE=WORK:+1 (555) 020-0001")},
        {"ben.vcf", Card("4.0", "Ben Uri", "TEL;VALUE=uri;TYPE=work:tel:+1-555-020-0009")},
        {"cy.vcf", Card("3.0", "Cy Bare", "TEL;TYPE=WORK:(555) 020-0002")},
        {"di.vcf", Card("4.0", "Di Bare Uri", "TEL;VALUE=uri;TYPE=home:tel:555-020-0003")},
        {"ed.vcf", Card("3.0", "Ed Trunk", "TEL;TYPE=CELL:1-555-020-0004")},
        {"fay.vcf", Card("3.0", "Fay Dotted", "TEL;TYPE=HOME:+1.555.020.0005")},
    };
    struct Row {
        const char* caller;
        const char* name;
    };
    const std::vector<Row> rows = {
        {"5550200001", "Ava Plus"},  {"5550200009", "Ben Uri"},    {"5550200002", "Cy Bare"},
        {"5550200003", "Di Bare Uri"}, {"5550200004", "Ed Trunk"}, {"5550200005", "Fay Dotted"},
        // A unit that sends the code too.
        {"15550200002", "Cy Bare"},  {"15550200001", "Ava Plus"},
        // Only the code is optional.
        {"5550200006", "Caller Name"},
    };
    std::vector<std::string> numbers, names;
    for (const Row& row : rows) {
        numbers.push_back(row.caller);
        names.push_back(row.name);
    }
    for (const char* setting : {"AddCountryCode=0\r\n", "AddCountryCode=1\r\n"}) {
        SCOPED_TRACE(setting);
        const NamedCalls calls = NameCalls(cards, setting, numbers);
        EXPECT_EQ(calls.names, names);
        EXPECT_TRUE(calls.ended) << "SIGTERM did not end the monitor within 10 s";
    }
}

// One card of a million numbers (16 MB), or ten of 300,000: the calls that
// come while the monitor reads them are logged, named from the cards, and
// SIGTERM then ends the monitor.
TEST(ContactsProgram, CardsOfAMillionNumbersHoldNeitherTheCallsNorTheExit) {
    struct Case {
        int cards, numbers;
    };
    for (const Case& c : {Case{1, 1000000}, Case{10, 300000}}) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards of " + std::to_string(c.numbers) + " numbers");
        std::vector<std::pair<std::string, std::string>> cards = {{"petra.vcf", kPetraCard}};
        for (int i = 0; i < c.cards; ++i)
            cards.emplace_back("crowded-" + std::to_string(i) + ".vcf", qvbench::CrowdedCard(i, c.numbers));
        // Its first number names the card's caller; its last, after the
        // numbers a contact holds, nobody.
        const NamedCalls calls = NameCalls(
            cards, "", {qvbench::CrowdedNumber(0, 0), "5551234567", qvbench::CrowdedNumber(c.cards - 1, c.numbers - 1)});
        EXPECT_THAT(calls.names, ElementsAre("Crowded 0", "Petra Lindqvo", "Caller Name"));
        EXPECT_TRUE(calls.ended) << "SIGTERM did not end the monitor within 10 s";
    }
}

// A folder of 30,000 cards in place when the monitor starts, the caller's
// among them, and a call of 0.3 s as soon as the unit is set up: the call
// is named from the folder and logged with its own length, however the
// reading of the folder stood when it came.
TEST(ContactsProgram, ACallJustAfterAStartWithABigFolderIsNamedAndKeepsItsOwnLength) {
    qvtest::TempDir dir;
    qvtest::MonitorSandbox sandbox(dir);
    const std::string folder = dir / "data/contacts";
    std::filesystem::create_directories(folder);
    WriteClientCards(folder, 30000);
    qvtest::WriteFile(folder + "/petra.vcf", kPetraCard);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini",
                      std::string(qvtest::kAttachedWhozzSettings) + "[PhoneBook]\r\nUseOutLook=1\r\n");
    qvtest::WriteFile(dir / "calls.txt",
                      "wait Z\nwait \\r\ndelay 300\nring 1\ncall 1 5551234567 CALLER NAME\ndelay 300\nhangup 1\n");
    devtest::SimulatedUnit unit(dir.path(), 4, dir / "calls.txt", 1);
    ASSERT_FALSE(unit.path().empty());

    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path()));
    const std::string callLog = sandbox.Data() + "/CallLogs.txt";
    const bool logged = qvtest::WaitFor([&] { return qvtest::FileHolds(callLog, "\r\n"); }, 120000);
    EXPECT_TRUE(EndsOnSigterm(monitor)) << "SIGTERM did not end the monitor within 10 s";
    ASSERT_TRUE(logged) << "the call was not logged within 120 s: " << unit.ReceivedText();
    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(callLog));
    ASSERT_EQ(lines.size(), 1u);
    // Up to the duration column.
    const std::string tail = LogTail("(555) 123-4567", "Petra Lindqvo", "1", "In", "00:00", "", "");
    EXPECT_EQ(lines[0].substr(18, 76), tail.substr(0, 76)) << lines[0];
    EXPECT_NE(sandbox.Rows().find("Petra Lindqvo"), std::string::npos) << sandbox.Rows();
}

// The monitor on the first host of a private network with contacts chosen,
// an Ethernet unit on the second that answers its start; each call a
// simulator of its own plays from the second host when the test asks.
class ContactsOnEthernet : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        lab_ = qvtest::NetLab::Make(2, why);
        if (!lab_) GTEST_SKIP() << why;
        sandbox_ = std::make_unique<qvtest::MonitorSandbox>(dir_);
        folder_ = dir_ / "data/contacts";
        std::filesystem::create_directories(folder_);
        qvtest::WriteFile(folder_ + "/petra.vcf", kPetraCard);
        qvtest::WriteFile(sandbox_->Data() + "/Quorvane.ini",
                          "[Ports]\r\nDrolmHardware=3\r\nHardwareName=Whozz Calling 2 Ethernet\r\nActiveLines=4\r\n"
                          "DownLoad=1\r\n[PhoneBook]\r\nUseOutLook=1\r\nSearchSubFolders=1\r\n");
    }

    // The unit found and set up. A call that comes while the monitor sets the
    // unit up is lost, and its last toggle goes out a moment before it is
    // done: the request for the unit's stored calls comes only after.
    void Start() {
        QProcess& unit = lab_->Start(1, qvtest::BinFolder() + "/unit-sim",
                                     {"--ethernet", "--model", "3", "--lines", "2", "--to",
                                      QString::fromStdString(lab_->Address(0)), "--log",
                                      QString::fromStdString(dir_ / "bytes.log")});
        ASSERT_TRUE(unit.waitForReadyRead(5000)) << unit.readAllStandardError().toStdString();
        monitor_ = &lab_->Start(0, sandbox_->Program(), {}, sandbox_->Environment(), QProcess::ForwardedChannels);
        ASSERT_TRUE(monitor_->waitForStarted(5000));
        ASSERT_TRUE(qvtest::WaitFor(
            [&] {
                return std::filesystem::exists(dir_ / "bytes.log") &&
                       qvtest::SimulatorReceived(dir_ / "bytes.log").find("^^Id-F") != std::string::npos;
            },
            60000))
            << "the monitor did not initialise the unit";
    }

    // Plays the script's calls from the unit, to their end.
    void PlayCalls(const std::string& script) {
        qvtest::WriteFile(dir_ / "call.txt", script);
        std::string output;
        ASSERT_EQ(lab_->Run(1,
                            {QString::fromStdString(qvtest::BinFolder() + "/unit-sim"), "--ethernet", "--silent",
                             "--model", "3", "--lines", "2", "--to", QString::fromStdString(lab_->Address(0)),
                             "--script", QString::fromStdString(dir_ / "call.txt"), "--exit-after-script"},
                            &output, 30000),
                  0)
            << output;
    }

    std::string CallLog() const { return sandbox_->Data() + "/CallLogs.txt"; }
    bool WaitForLogLines(std::size_t count, int ms) const {
        return qvtest::WaitFor(
            [&] {
                return std::filesystem::exists(CallLog()) &&
                       qvtest::CrLfLines(qvtest::ReadFile(CallLog())).size() >= count;
            },
            ms);
    }

    qvtest::TempDir dir_;
    std::unique_ptr<qvtest::NetLab> lab_;
    std::unique_ptr<qvtest::MonitorSandbox> sandbox_;
    std::string folder_;
    QProcess* monitor_ = nullptr;
};

// A call of 0.3 s comes while a folder of 20,000 cards, moved into the
// contacts folder just before, is read: the call is named from what was
// read before (its caller's card), and is logged with its own length, not
// with the time it waited.
TEST_F(ContactsOnEthernet, ACallHeldUpWhileABigFolderIsReadIsLoggedWithItsOwnLength) {
    const std::string big = dir_ / "Archive";
    std::filesystem::create_directory(big);
    WriteClientCards(big, 20000);
    ASSERT_NO_FATAL_FAILURE(Start());
    std::filesystem::rename(big, folder_ + "/Archive");
    ASSERT_NO_FATAL_FAILURE(PlayCalls("ring 1\ncall 1 5551234567 CALLER NAME\ndelay 300\nhangup 1\n"));
    const bool logged = WaitForLogLines(1, 120000);
    const std::string rows = sandbox_->Rows();
    EXPECT_TRUE(EndsOnSigterm(*monitor_)) << "SIGTERM did not end the monitor within 10 s";
    ASSERT_TRUE(logged) << "the call was not logged within 120 s";
    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(CallLog()));
    ASSERT_EQ(lines.size(), 1u);
    // Up to the duration column.
    const std::string tail = LogTail("(555) 123-4567", "Petra Lindqvo", "1", "In", "00:00", "", "");
    EXPECT_EQ(lines[0].substr(18, 76), tail.substr(0, 76)) << lines[0];
    EXPECT_NE(rows.find("Petra Lindqvo"), std::string::npos) << rows;
}

// A card replaced by a FIFO of the same name (anyone who shares the folder
// can make one) is skipped at the next call, which is logged without the
// card's name, and SIGTERM still ends the monitor.
TEST_F(ContactsOnEthernet, ACardReplacedByAFifoHoldsNeitherTheNextCallNorTheExit) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(PlayCalls("ring 1\ncall 1 5551234567 CALLER NAME\ndelay 300\nhangup 1\n"));
    ASSERT_TRUE(WaitForLogLines(1, 60000)) << "the first call was not logged within 60 s";
    const std::string fifo = folder_ + "/.petra-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(std::rename(fifo.c_str(), (folder_ + "/petra.vcf").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(PlayCalls("ring 2\ncall 2 5551234567 CALLER NAME\ndelay 300\nhangup 2\n"));
    const bool logged = WaitForLogLines(2, 60000);
    EXPECT_TRUE(EndsOnSigterm(*monitor_)) << "SIGTERM did not end the monitor within 10 s";
    ASSERT_TRUE(logged) << "the second call was not logged within 60 s";
    const std::vector<std::string> lines = qvtest::CrLfLines(qvtest::ReadFile(CallLog()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(18, 60), LogTail("(555) 123-4567", "Petra Lindqvo", "1", "In", "", "", "").substr(0, 60));
    EXPECT_EQ(lines[1].substr(18, 60), LogTail("(555) 123-4567", "Caller Name", "2", "In", "", "", "").substr(0, 60));
}

}  // namespace
