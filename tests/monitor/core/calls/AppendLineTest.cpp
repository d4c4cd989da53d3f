// Appending to logs that other processes and PCs append to as well.
#include "common/DataFolders.h"
#include "monitor/core/calls/AppendLine.h"
#include "monitor/core/calls/CallLogFile.h"
#include "platform/AppendFile.h"
#include "tests/monitor/core/calls/SampleCall.h"
#include "tests/support/FileLocks.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(AppendLine, CreatesTheFileAndEndsEveryLineWithCrLf) {
    qvtest::TempDir dir;
    EXPECT_TRUE(calls::AppendLine(dir / "log.txt", "first").written);
    EXPECT_TRUE(calls::AppendLine(dir / "log.txt", "second").written);
    EXPECT_EQ(qvtest::ReadFile(dir / "log.txt"), "first\r\nsecond\r\n");
}

TEST(AppendLine, ReportsWhyALineCouldNotBeWritten) {
    qvtest::TempDir dir;
    const calls::AppendResult missing = calls::AppendLine(dir / "no/such/log.txt", "x");
    EXPECT_FALSE(missing.written);
    EXPECT_EQ(missing.errorNumber, 76);
    EXPECT_EQ(missing.description, "Path not found");
    EXPECT_EQ(calls::AppendLine("", "x").errorNumber, 76);
    EXPECT_EQ(calls::AppendLine(dir.path(), "x").errorNumber, 75);
    if (::geteuid() != 0) {
        qvtest::WriteFile(dir / "ro.txt", "kept\r\n");
        ::chmod((dir / "ro.txt").c_str(), 0444);
        EXPECT_EQ(calls::AppendLine(dir / "ro.txt", "x").errorNumber, 70);
        EXPECT_EQ(qvtest::ReadFile(dir / "ro.txt"), "kept\r\n");
    }
}

// Runs body in a child process and gives its id; the child never returns
// into the test framework.
template <typename Body>
pid_t InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    return pid;
}

bool Finished(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using qvtest::HoldWholeFileLock;

TEST(AppendLine, WaitsWhileAnotherWriterHoldsTheLog) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const int holder = HoldWholeFileLock(path);
    ASSERT_GE(holder, 0);

    const pid_t child = InChild([&] {
        ::close(holder);  // the child's copy would keep our lock alive
        if (!calls::AppendLine(path, "from the other PC").written) ::_exit(1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(qvtest::ReadFile(path), "") << "wrote while the log was locked";
    ::close(holder);
    EXPECT_TRUE(Finished(child));
    EXPECT_EQ(qvtest::ReadFile(path), "from the other PC\r\n");
}

// A lock held past the usual wait (a rewrite of a large shared log) is
// waited for, and said to be: nothing goes into the file meanwhile.
TEST(AppendLine, ALockHeldPastTheUsualWaitIsWaitedForAndSaidToBe) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const int holder = HoldWholeFileLock(path);
    ASSERT_GE(holder, 0);
    std::vector<bool> notices;
    platform::SetLongLockWaitNotice([&](bool waiting) { notices.push_back(waiting); });
    std::thread writer([&] { EXPECT_TRUE(calls::AppendLine(path, "after the rewrite").written); });
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_EQ(qvtest::ReadFile(path), "") << "wrote while the log was locked";
    ::close(holder);
    writer.join();
    platform::SetLongLockWaitNotice(nullptr);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(qvtest::ReadFile(path), "after the rewrite\r\n");
}

TEST(AppendLine, TwoProcessesAppendingAtOnceNeverInterleave) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    constexpr int kLines = 300;
    // Long lines, so a torn write would show.
    const std::string a = "A" + std::string(4000, 'a');
    const std::string b = "B" + std::string(4000, 'b');
    auto writer = [&](const std::string& text) {
        return InChild([&] {
            for (int i = 0; i < kLines; ++i)
                if (!calls::AppendLine(path, text).written) ::_exit(1);
        });
    };
    const pid_t first = writer(a);
    const pid_t second = writer(b);
    EXPECT_TRUE(Finished(first));
    EXPECT_TRUE(Finished(second));

    std::istringstream in(qvtest::ReadFile(path));
    int as = 0, bs = 0;
    for (std::string line; std::getline(in, line, '\n');) {
        ASSERT_TRUE(line == a + "\r" || line == b + "\r") << "torn line of " << line.size() << " bytes";
        (line[0] == 'A' ? as : bs)++;
    }
    EXPECT_EQ(as, kLines);
    EXPECT_EQ(bs, kLines);
}

// A call's line for a log another PC is rewriting neither holds the program
// up nor goes into the file about to be replaced: it waits, the program
// says so, and the lines land in order in the file that replaced it once
// the rewrite lets go.
TEST(AppendLine, ACallsLineWaitsForARewriteOfTheLogAndLandsInTheLogThatRemains) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    qvtest::WriteFile(path, "old\r\n");
    const int rewrite = HoldWholeFileLock(path);
    ASSERT_GE(rewrite, 0);
    std::vector<bool> notices;
    platform::SetLongLockWaitNotice([&](bool waiting) { notices.push_back(waiting); });
    const auto line = callstest::SampleCall;

    const calls::AppendResult first = calls::AppendCallLogLine(path, line("First"), false);
    const calls::AppendResult second = calls::AppendCallLogLine(path, line("Second"), false);
    EXPECT_TRUE(first.waiting && !first.written);
    EXPECT_TRUE(second.waiting && !second.written);
    EXPECT_EQ(notices, std::vector<bool>{true});
    EXPECT_TRUE(qvtest::HoldsFor([&] { return qvtest::ReadFile(path) == "old\r\n"; }, 600))
        << "wrote while the log was locked";

    qvtest::WriteFile(path + ".new", "rewritten\r\n");
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
    ::close(rewrite);
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadFile(path).find("Second") != std::string::npos; }, 5000));
    platform::SetLongLockWaitNotice(nullptr);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(qvtest::ReadFile(path), "rewritten\r\n" + line("First").Text() + "\r\n" + line("Second").Text() + "\r\n");
}

// A call every PC sharing the log heard is written by the first to lock
// the log: each of the others, asked under the lock, finds it there, also
// after waiting for the first one's write.
TEST(AppendLine, ALineTheLogHoldsAlreadyIsNotWrittenAgain) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const auto line = callstest::SampleCall;
    const auto holds = [](const std::string& text) {
        return [text](int fd) {
            std::string bytes(4096, '\0');
            const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
            return n > 0 && bytes.substr(0, static_cast<std::size_t>(n)).find(text) != std::string::npos;
        };
    };
    const calls::AppendResult alone = calls::AppendCallLogLine(path, line("First"), false, holds("First"));
    EXPECT_TRUE(alone.written && !alone.alreadyLogged);
    const calls::AppendResult again = calls::AppendCallLogLine(path, line("First"), false, holds("First"));
    EXPECT_TRUE(again.alreadyLogged && !again.written && !again.waiting);

    const int other = HoldWholeFileLock(path);
    ASSERT_GE(other, 0);
    std::vector<std::string> startupLog;
    DataFolders::SetStartupLog([&](const std::string& text) { startupLog.push_back(text); });
    ASSERT_TRUE(calls::AppendCallLogLine(path, line("Second"), true, holds("Second")).waiting);
    qvtest::WriteFile(path, qvtest::ReadFile(path) + line("Second").Text() + "\r\n");
    ::close(other);
    EXPECT_TRUE(qvtest::WaitFor([] { return platform::AppendsWaiting() == 0; }, 5000));
    DataFolders::SetStartupLog(nullptr);
    EXPECT_EQ(qvtest::ReadFile(path), line("First").Text() + "\r\n" + line("Second").Text() + "\r\n");
    EXPECT_TRUE(startupLog.empty()) << startupLog.front();
}

// The program ends while another still holds the log: the call that waited
// for it is not lost without a word, its line is in the start-up log.
TEST(AppendLine, ACallsLineStillWaitingWhenTheProgramEndsGoesToTheStartupLog) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    const int rewrite = HoldWholeFileLock(path);
    ASSERT_GE(rewrite, 0);
    std::vector<std::string> startupLog;
    DataFolders::SetStartupLog([&](const std::string& line) { startupLog.push_back(line); });
    ASSERT_TRUE(calls::AppendCallLogLine(path, callstest::SampleCall("Waiting"), false).waiting);

    EXPECT_FALSE(platform::FinishWaitingAppends(300));
    ::close(rewrite);
    DataFolders::SetStartupLog(nullptr);
    EXPECT_EQ(startupLog, std::vector<std::string>{"Not written to " + path +
                                                   " before the program ended, another program holding it: " +
                                                   callstest::SampleCall("Waiting").Text()});
    EXPECT_EQ(platform::AppendsWaiting(), 0u);
    EXPECT_EQ(qvtest::ReadFile(path), "");
}

// A log that cannot be written at all (a folder in its place) keeps the
// lines waiting, each told why; the program's end does not wait for what
// would not change, and keeps every line whole in the start-up log.
TEST(AppendLine, ACallsLineForALogThatCannotBeWrittenWaitsAndIsKeptAtTheEnd) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    std::filesystem::create_directory(path);
    std::vector<std::string> startupLog;
    DataFolders::SetStartupLog([&](const std::string& line) { startupLog.push_back(line); });
    for (const char* name : {"First", "Second"}) {
        const calls::AppendResult result = calls::AppendCallLogLine(path, callstest::SampleCall(name), false);
        EXPECT_TRUE(result.waiting && !result.written) << name;
        EXPECT_EQ(result.errorNumber, 75) << name;
        EXPECT_EQ(result.description, "Path/File access error") << name;
    }
    EXPECT_EQ(platform::AppendsWaiting(), 2u);
    EXPECT_TRUE(startupLog.empty());

    EXPECT_FALSE(platform::FinishWaitingAppends(120000));
    DataFolders::SetStartupLog(nullptr);
    const std::string kept = "Not written to " + path + " before the program ended, Error 75 [Path/File access error]: ";
    EXPECT_EQ(startupLog, (std::vector<std::string>{kept + callstest::SampleCall("First").Text(),
                                                    kept + callstest::SampleCall("Second").Text()}));
    EXPECT_EQ(platform::AppendsWaiting(), 0u);
}

}  // namespace
