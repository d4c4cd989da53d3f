// Where the single-instance locks live when the system gives no per-user
// runtime folder: a folder of the user's own, never anybody else's, and
// never through a planted link. And how a later copy reaches the running
// one.
#include "platform/Process.h"
#include "platform/SingleInstance.h"

#include "tests/support/TestEnv.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

using platform::SingleInstance;

namespace {

// No XDG_RUNTIME_DIR; the temporary folder and the home are the test's.
class NoRuntimeFolder : public ::testing::Test {
protected:
    NoRuntimeFolder() {
        saved_ = std::getenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", temp.path().c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::chmod(temp.path().c_str(), 01777);  // a shared temporary folder
    }
    ~NoRuntimeFolder() override {
        if (saved_) ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        ::unsetenv("TMPDIR");
        ::unsetenv("XDG_CACHE_HOME");
    }
    std::string OwnFolder() const { return temp / ("quorvane-" + std::to_string(::geteuid())); }

    qvtest::TempDir temp;
    qvtest::TempDir home;

private:
    std::optional<std::string> saved_;
};

TEST_F(NoRuntimeFolder, LockLivesInAPrivateFolderOfTheUsersOwn) {
    // What another user leaves at the old shared place stops nobody.
    qvtest::WriteFile(temp / "DrolmMut.lock", "");
    const int held = ::open((temp / "DrolmMut.lock").c_str(), O_RDWR);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    {
        SingleInstance first("DrolmMut");
        EXPECT_TRUE(first.Acquired());
        EXPECT_TRUE(std::filesystem::exists(OwnFolder() + "/DrolmMut.lock"));
        EXPECT_EQ(qvtest::ModeOf(OwnFolder()), 0700u);
        SingleInstance second("DrolmMut");
        EXPECT_FALSE(second.Acquired());
    }
    ::close(held);
}

TEST_F(NoRuntimeFolder, PlantedLinksAreNeverFollowed) {
    qvtest::TempDir elsewhere;
    // The user's folder name taken by a link, then the lock's own name.
    std::filesystem::create_directory_symlink(elsewhere.path(), OwnFolder());
    {
        SingleInstance lock("DrolmMut");
        EXPECT_TRUE(lock.Acquired());
        EXPECT_FALSE(std::filesystem::exists(elsewhere / "DrolmMut.lock"));
    }
    std::filesystem::remove(OwnFolder());
    std::filesystem::create_directory(OwnFolder());
    ::chmod(OwnFolder().c_str(), 0700);
    std::filesystem::create_symlink(elsewhere / "target", OwnFolder() + "/Reports.lock");
    {
        SingleInstance lock("Reports");
        EXPECT_TRUE(lock.Acquired());
        SingleInstance again("Reports");
        EXPECT_FALSE(again.Acquired());  // still one copy only, from the next folder
    }
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "target"));
}

TEST_F(NoRuntimeFolder, AnotherUsersFolderAtTheNameIsNotUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user owns";
    std::filesystem::create_directory(OwnFolder());
    ASSERT_EQ(::chown(OwnFolder().c_str(), 47121, 47121), 0);
    ::chmod(OwnFolder().c_str(), 0777);
    {
        SingleInstance lock("Wizard");
        EXPECT_TRUE(lock.Acquired());
        SingleInstance again("Wizard");
        EXPECT_FALSE(again.Acquired());
    }
    EXPECT_FALSE(std::filesystem::exists(OwnFolder() + "/Wizard.lock"));
    EXPECT_TRUE(std::filesystem::exists(home / "cache/quorvane-locks/Wizard.lock"));
}

}  // namespace

// A later copy knocks at the running one, which comes to the front.
namespace {

std::string HelperProgram() { return qvtest::BinFolder() + "/platform_test_helper"; }
int Knock(const std::string& name) { return platform::StartAndWait(HelperProgram(), {"knock", name}).exitCode; }

TEST(LaterStart, EachLaterCopyReachesTheRunningOneEvenWhileItIsBusy) {
    SingleInstance running("Reports");
    ASSERT_TRUE(running.Acquired());
    int shown = 0;
    running.OnLaterStart([&] { ++shown; });
    // The running copy handles no event while the later one starts and ends.
    EXPECT_EQ(Knock("Reports"), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return shown == 1; }, 5000));
    EXPECT_EQ(Knock("Reports"), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return shown == 2; }, 5000));
    EXPECT_EQ(Knock("Wizard"), 1);  // another program's copy runs alone
}

TEST(LaterStart, ACopyThatDoesNotListenLetsTheLaterOneEndAtOnce) {
    SingleInstance running("Wizard");
    ASSERT_TRUE(running.Acquired());
    EXPECT_EQ(Knock("Wizard"), 2);
}

// What a copy killed while it listened leaves behind, in a runtime folder
// of any depth (deeper than a socket address can name, too).
class LaterStartInFolder : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        saved_ = std::getenv("XDG_RUNTIME_DIR");
        folder_ = qvtest::ProcessRoot() + "/run-" + std::string(static_cast<std::size_t>(GetParam()), 'd');
        std::filesystem::create_directories(folder_);
        ::chmod(folder_.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    std::string folder_;
    std::optional<std::string> saved_;
};

TEST_P(LaterStartInFolder, TheNextRunningCopyListensPastWhatAKilledOneLeft) {
    {
        SingleInstance killed("Reports");
        killed.OnLaterStart([] {});
        // Killed: no destructor runs, the socket's name stays.
        ASSERT_EQ(::link((folder_ + "/Reports.sock").c_str(), (folder_ + "/left.sock").c_str()), 0);
    }
    ASSERT_EQ(::rename((folder_ + "/left.sock").c_str(), (folder_ + "/Reports.sock").c_str()), 0);
    SingleInstance running("Reports");
    ASSERT_TRUE(running.Acquired());
    EXPECT_EQ(Knock("Reports"), 2);  // nobody listens at what was left
    int shown = 0;
    running.OnLaterStart([&] { ++shown; });
    EXPECT_EQ(Knock("Reports"), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return shown == 1; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(, LaterStartInFolder, ::testing::Values(1, 120),
                         [](const auto& info) { return info.param > 1 ? "Deep" : "Shallow"; });

}  // namespace
