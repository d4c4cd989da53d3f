// The real monitor, run by a member of the data folder's group, with its
// call log made unwritable by another member: a FIFO or a folder put where
// the file was, or the file his own and read-only. A call that ends then is
// shown, and its line waits: a box says once a run that the call log
// cannot be written and why, the line lands as soon as the log can take it
// again, and a line still waiting when the monitor ends is kept whole in
// the start-up log.
//
// The unit is played by the test on a pseudo-terminal, so each call comes
// once the log is as the test wants it.
#include "tests/monitor/program/PtyUnit.h"
#include "tests/support/MonitorSandbox.h"
#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The user who runs the monitor; the log's other owner is qvtest::kOtherUser.
constexpr uid_t kMonitorUser = 47101;

bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int waited = 0; !done() && waited < ms; waited += 50) QThread::msleep(50);
    return done();
}

std::string Call(int line, const std::string& number, const std::string& name) {
    const std::string l = std::to_string(line);
    return "$0" + l + " R S 0000 G A1 03/14 10:30 PM\r\n$0" + l + " I S 0000 G A1 03/14 10:30 PM " + number + " " +
           name + "\r\n$0" + l + " F S 0000 G A1 03/14 10:30 PM\r\n";
}

std::string CallEnd(int line, const std::string& number) {
    const std::string l = std::to_string(line);
    return "$0" + l + " N E 0000 G A1 03/14 10:31 PM\r\n$0" + l + " I E 0125 G A3 03/14 10:31 PM " + number + "\r\n";
}

struct Spoiled {
    const char* label;
    // Puts it where the log was, as the other user does: made beside it
    // and renamed over it.
    std::function<void(const std::string& log)> spoil;
    // Why the box says the log cannot be written.
    const char* reason;
    // Gives the log back (the other user takes it away again, or opens it).
    std::function<void(const std::string& log)> mend;
};

void PrintTo(const Spoiled& s, std::ostream* os) { *os << s.label; }

void RenameOver(const std::string& made, const std::string& log) { ASSERT_EQ(::rename(made.c_str(), log.c_str()), 0); }

std::vector<Spoiled> Kinds() {
    return {
        {"fifo",
         [](const std::string& log) {
             ASSERT_EQ(::mkfifo((log + ".fifo").c_str(), 0664), 0);
             ASSERT_EQ(::lchown((log + ".fifo").c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
             RenameOver(log + ".fifo", log);
         },
         "A FIFO (a named pipe) stands where the file belongs.",
         [](const std::string& log) { fs::remove(log); }},
        {"folder",
         [](const std::string& log) {
             fs::create_directory(log + ".dir");
             ASSERT_EQ(::chown((log + ".dir").c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
             fs::remove_all(log);
             RenameOver(log + ".dir", log);
         },
         "A folder stands where the file belongs.", [](const std::string& log) { fs::remove_all(log); }},
        {"read_only_file_of_another_user",
         [](const std::string& log) {
             const std::string made = log + ".theirs";
             qvtest::WriteFile(made, fs::exists(log) ? qvtest::ReadFile(log) : "");
             ASSERT_EQ(::chown(made.c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
             ASSERT_EQ(::chmod(made.c_str(), 0444), 0);
             RenameOver(made, log);
         },
         "The file belongs to user 47103 and may not be written by this user.",
         [](const std::string& log) { ASSERT_EQ(::chmod(log.c_str(), 0664), 0); }},
    };
}

// The monitor's process as the group member who runs it.
void BecomeMonitorUser() {
    const gid_t groups[] = {qvtest::kOfficeGroup};
    if (::setgroups(1, groups) != 0 || ::setgid(qvtest::kOfficeGroup) != 0 || ::setuid(kMonitorUser) != 0) ::_exit(90);
}

bool GiveTo(const std::string& root, uid_t uid) {
    bool given = ::chown(root.c_str(), uid, qvtest::kOfficeGroup) == 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        given = ::lchown(entry.path().c_str(), uid, qvtest::kOfficeGroup) == 0 && given;
    return given;
}

// The log holds text; nothing but a regular file is read (a FIFO would
// hold the test).
bool LogHolds(const std::string& log, const std::string& text) {
    return fs::is_regular_file(fs::symlink_status(log)) && qvtest::FileHolds(log, text);
}

// The boxes the monitor showed that say text, one a line.
std::vector<std::string> BoxesSaying(const std::string& log, const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(fs::exists(log) ? qvtest::ReadFile(log) : "");
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

class UnwritableCallLogProgram : public ::testing::TestWithParam<Spoiled> {};

TEST_P(UnwritableCallLogProgram, TheCallsLineWaitsIsSaidOnceLandsWhenItCanAndIsKeptAtTheEnd) {
    if (const std::string why = qvtest::SecondUserSkipReason(); !why.empty()) GTEST_SKIP() << why;
    const Spoiled& kind = GetParam();
    qvtest::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const qvtest::MonitorSandbox sandbox(dir);
    qvtest::WriteFile(sandbox.Data() + "/Quorvane.ini", qvtest::kAttachedWhozzSettings);
    ASSERT_TRUE(GiveTo(dir.path(), kMonitorUser));
    ASSERT_TRUE(qvtest::ShareWithOfficeGroup(sandbox.Data()));
    const std::string callLog = sandbox.Data() + "/CallLogs.txt", startupLog = sandbox.Data() + "/StartupLog.txt";
    const std::string boxes = dir / "boxes.log";
    programtest::PtyUnit unit;
    ASSERT_FALSE(unit.path().empty());
    ASSERT_EQ(::chown(unit.path().c_str(), kMonitorUser, qvtest::kOfficeGroup), 0);

    QProcess monitor;
    ASSERT_TRUE(sandbox.StartOnPort(monitor, unit.path(), BecomeMonitorUser));
    // Initialised (the clock set) and past the start of its phonebook.
    ASSERT_TRUE(unit.WaitForReceived("Z", 30000));
    ASSERT_TRUE(unit.WaitForReceived("\r", 5000));
    ASSERT_TRUE(WaitFor([&] { return fs::exists(sandbox.Data() + "/contacts.dat"); }, 10000));

    // The first call ends while the log cannot be written: it is shown, and
    // a box says why its line is not in the log.
    kind.spoil(callLog);
    unit.Send(Call(1, "5552220001", "FIRST CALLER"));
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("\tFirst Caller\t") != std::string::npos; }, 20000))
        << sandbox.Rows();
    unit.Send(CallEnd(1, "5552220001"));
    const std::string said = "The call log cannot be written:";
    EXPECT_TRUE(WaitFor([&] { return !BoxesSaying(boxes, said).empty(); }, 20000))
        << "no box said the call log cannot be written: " << (fs::exists(boxes) ? qvtest::ReadFile(boxes) : "");
    const std::vector<std::string> box = BoxesSaying(boxes, said);
    if (!box.empty()) {
        EXPECT_NE(box[0].find(callLog), std::string::npos) << box[0];
        EXPECT_NE(box[0].find(kind.reason), std::string::npos) << box[0];
    }

    // Given back, the log takes the line that waited.
    kind.mend(callLog);
    EXPECT_TRUE(WaitFor([&] { return LogHolds(callLog, "First Caller"); }, 20000))
        << "the line that waited did not land once the log could be written";

    // Taken away again, the next call's line waits until the monitor ends,
    // and is kept whole in the start-up log then; the box is not shown again.
    kind.spoil(callLog);
    unit.Send(Call(2, "5552220002", "SECOND CALLER"));
    ASSERT_TRUE(WaitFor([&] { return sandbox.Rows().find("\tSecond Caller\t") != std::string::npos; }, 20000));
    unit.Send(CallEnd(2, "5552220002"));
    const std::string second = "(555) 222-0002 Second Caller";
    // The row is completed (logged again, with its duration) as the line is
    // handed to the log.
    const auto completed = [&] {
        const std::string rows = sandbox.Rows();
        const std::size_t row = rows.find("\tSecond Caller\t");
        return row != std::string::npos && rows.find("\tSecond Caller\t", row + 1) != std::string::npos;
    };
    ASSERT_TRUE(WaitFor(completed, 20000)) << sandbox.Rows();
    monitor.terminate();
    const bool ended = monitor.waitForFinished(15000);
    if (!ended) monitor.kill();
    monitor.waitForFinished();
    EXPECT_TRUE(ended) << "SIGTERM did not end the monitor within 15 s";

    EXPECT_EQ(BoxesSaying(boxes, said).size(), 1u) << "the box is said once a run";
    const std::string kept = fs::exists(startupLog) ? qvtest::ReadFile(startupLog) : "";
    const std::size_t at = kept.find("Not written to " + callLog + " before the program ended, Error ");
    ASSERT_NE(at, std::string::npos) << kept;
    const std::string entry = kept.substr(at, kept.find("\r\n", at) - at);
    const std::string line = entry.substr(entry.find("]: ") + 3);
    EXPECT_EQ(line.size(), 103u) << "not the whole line: " << entry;
    EXPECT_NE(line.find(second), std::string::npos) << entry;
    EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1), "//") << entry;
    EXPECT_FALSE(LogHolds(callLog, "Second Caller"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnwritableCallLogProgram, ::testing::ValuesIn(Kinds()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
