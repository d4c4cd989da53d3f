// Starting programs: no shell, each argument passed as it is; the lock of
// a single instance held by the kernel and never inherited.
#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace platform;

namespace {

// The helper program built beside the tests; its first argument picks its action, such as args,
// exit, lock, knock or fds.
std::string Helper() { return qvtest::BinFolder() + "/platform_test_helper"; }

TEST(Process, ArgumentsPassUntouched) {
    qvtest::TempDir dir;
    const std::string out = dir / "args.txt";
    // Each argument holds something a shell would act on: a blank, a semicolon, command
    // substitution, a glob, quotes, an empty string. The helper writes them back one per line,
    // exactly as given.
    const std::vector<std::string> args = {"args", out, "a b;c", "$(touch x)", "*", "'q'", "\"", "", "h=123"};
    const StartResult r = StartAndWait(Helper(), args);
    ASSERT_TRUE(r.started) << r.errorText;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(qvtest::ReadFile(out), "a b;c\n$(touch x)\n*\n'q'\n\"\n\nh=123\n");
    // Had a shell run the command line, "$(touch x)" would have made x in the working folder.
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST(Process, ExitCodeAndMissingProgram) {
    EXPECT_EQ(StartAndWait(Helper(), {"exit", "7"}).exitCode, 7);
    const StartResult missing = StartAndWait("/no/such/program", {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.errorText.empty());
    // StartDetached reports a missing program at once, with this exact text.
    const StartResult detached = StartDetached("/no/such/program", {"x"});
    EXPECT_FALSE(detached.started);
    EXPECT_EQ(detached.errorText, "File not found: /no/such/program");
}

TEST(Process, DetachedStartReturnsAtOnce) {
    qvtest::TempDir dir;
    const std::string out = dir / "args.txt";
    ASSERT_TRUE(StartDetached(Helper(), {"args", out, "one two"}).started);
    // Polls up to 200 times, 10 ms apart (two seconds in all), for the detached child to write its
    // file.
    for (int i = 0; i < 200 && qvtest::ReadFile(out) != "one two\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(qvtest::ReadFile(out), "one two\n");
}

TEST(SingleInstance, SecondCopyFindsTheLockTaken) {
    {
        SingleInstance first("DrolmMut");
        ASSERT_TRUE(first.Acquired());
        // Even within one process, a second holder of the same name is refused. A child asking for
        // it exits 1, while a different name is free.
        SingleInstance second("DrolmMut");  // a second open in the same process
        EXPECT_FALSE(second.Acquired());
        EXPECT_EQ(StartAndWait(Helper(), {"lock", "DrolmMut"}).exitCode, 1);
        SingleInstance other("Reports");
        EXPECT_TRUE(other.Acquired());
    }
    // The lock was freed when the first holder left scope, so the name can be taken again.
    SingleInstance again("DrolmMut");
    EXPECT_TRUE(again.Acquired());
    EXPECT_EQ(StartAndWait(Helper(), {"lock", "Other"}).exitCode, 0);
}

TEST(SingleInstance, LockIsNotInherited) {
    SingleInstance held("DrolmMut");
    ASSERT_TRUE(held.Acquired());
    const std::string lockFile = folders::RuntimeFolder() + "/DrolmMut.lock";
    // In fds mode the helper exits 1 if any of its descriptors points at the lock file, so 0 shows
    // that the child did not inherit it.
    EXPECT_EQ(StartAndWait(Helper(), {"fds", lockFile}).exitCode, 0);
}

TEST(SingleInstance, RuntimeFolderMadeWhenMissing) {
    // The folder does not exist yet; SingleInstance creates it. A "/" in the name becomes "_" in
    // the lock file name.
    const std::string folder = qvtest::ProcessRoot() + "/run-missing";
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    {
        SingleInstance a("a/b");
        EXPECT_TRUE(a.Acquired());
        EXPECT_TRUE(std::filesystem::exists(folder + "/a_b.lock"));
        SingleInstance b("a/b");
        EXPECT_FALSE(b.Acquired());
    }
    ::setenv("XDG_RUNTIME_DIR", (qvtest::ProcessRoot() + "/run").c_str(), 1);
}

}  // namespace
