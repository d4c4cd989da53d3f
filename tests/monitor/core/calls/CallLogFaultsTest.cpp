// The call log and the busy-lines log under a full disk, a file-size
// limit and links planted in the shared data folder.
#include "monitor/core/calls/BusyLinesRecord.h"
#include "monitor/core/calls/CallLogFile.h"
#include "platform/AppendFile.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/monitor/core/calls/SampleCall.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace {

calls::CallLogLine Call(const std::string& name) { return callstest::SampleCall(name); }

const std::string kFirst = Call("Lee Ann").Text() + "\r\n";

// Runs body in a child process; its exit code, or -signal when a signal
// ended it.
template <typename Body>
int ExitCodeInChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(CallLogFaults, LineOverTheFileSizeLimitIsCutBackAndTheMonitorLives) {
    qvtest::TempDir dir;
    const std::string path = dir / "CallLogs.txt";
    qvtest::WriteFile(path, kFirst);
    const std::string before = qvtest::ReadFile(path);
    const int code = ExitCodeInChild([&] {
        platform::IgnoreFileSizeSignal();
        // Room for one more byte only: the next line is cut short.
        const rlimit limit{before.size() + 1, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        const calls::AppendResult result = calls::AppendCallLogLine(path, Call("Kim Bo"), false);
        if (result.written) return 3;
        return result.errorNumber == 61 && result.description == "Disk full" ? 0 : 4;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadFile(path), before) << "a cut-short line was left in the log";
    // With room again the next line lands whole after the first.
    ASSERT_TRUE(calls::AppendCallLogLine(path, Call("Kim Bo"), false).written);
    EXPECT_EQ(qvtest::ReadFile(path), before + Call("Kim Bo").Text() + "\r\n");
}

TEST(CallLogFaults, FullDiskLeavesNoTornLine) {
    // A small file system of our own: a tmpfs in a mount namespace of the
    // child, so nothing outside the test sees it.
    qvtest::TempDir dir;
    const std::string mountPoint = dir / "small";
    std::filesystem::create_directory(mountPoint);
    const int code = ExitCodeInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0) return 10;
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) return 10;
        const std::string path = mountPoint + "/CallLogs.txt";
        qvtest::WriteFile(path, kFirst);
        const std::string before = qvtest::ReadFile(path);
        // Fill the rest of the disk so that less than a line fits.
        const std::string filler = mountPoint + "/filler";
        {
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
            const std::string block(512, 'f');
            while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {}
            while (::write(fd, "f", 1) == 1) {}
            ::close(fd);
        }
        // Give back one page: the lines that fit in it land whole, the
        // one that no longer fits not at all.
        const auto size = std::filesystem::file_size(filler);
        if (::truncate(filler.c_str(), static_cast<off_t>(size) - 4096) != 0) return 11;
        int failures = 0;
        for (int i = 0; i < 200; ++i) {
            const calls::AppendResult result = calls::AppendCallLogLine(path, Call("Kim Bo"), false);
            if (!result.written) {
                if (result.errorNumber != 61) return 12;
                ++failures;
            }
        }
        if (failures == 0) return 13;
        // Every line in the log is whole.
        const std::string text = qvtest::ReadFile(path);
        if (text.size() % kFirst.size() != 0 || text.substr(0, before.size()) != before) return 14;
        return 0;
    });
    if (code == 10) GTEST_SKIP() << "no small tmpfs can be mounted here (needs root and mount namespaces)";
    EXPECT_EQ(code, 0);
}

TEST(CallLogFaults, LinkPlantedAsALogIsRefusedAndItsTargetKept) {
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    qvtest::TempDir victim;
    const std::string profile = victim / ".profile";
    qvtest::WriteFile(profile, "export PATH\n");

    ASSERT_EQ(::symlink(profile.c_str(), (dir / "CallLogs.txt").c_str()), 0);
    const calls::AppendResult result = calls::AppendCallLogLine(dir / "CallLogs.txt", Call("Kim Bo"), false);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.errorNumber, 75);
    EXPECT_EQ(result.description, "Path/File access error");
    // The line waits, never through the link; at the end it is kept aside.
    EXPECT_TRUE(result.waiting);
    platform::FinishWaitingAppends(0);

    // The busy-lines log reports it in its error box, as any failed append.
    ASSERT_EQ(::symlink(profile.c_str(), (dir / "BusyLines.log").c_str()), 0);
    boxes.Queue(platform::Answer::Abort);
    EXPECT_FALSE(calls::BusyLinesLog(dir.path(), clock.Now(), clock.TickMs(), 4));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 75: Path/File access error\r\nin Form fMain procedure BusyLinesLog.\r\n"
              "The error occured at line: 5");

    EXPECT_EQ(qvtest::ReadFile(profile), "export PATH\n");
}

}  // namespace
