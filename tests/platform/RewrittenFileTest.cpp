// A file read and written anew in a folder other users share: what is
// replaced is only ever the file that was read, with that file's mode.
#include "platform/RewrittenFile.h"

#include "tests/support/PlantedFiles.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

TEST(RewrittenFile, ARewriteStartsFromNothingOnlyWhereNothingHasTheName) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "file", "old");
    fs::create_directory(dir / "folder");
    const qvtest::PlantedFifo fifo(dir / "fifo");
    ASSERT_TRUE(fifo.planted());
    EXPECT_EQ(platform::RewrittenFile(dir / "file").Read(), "old");
    EXPECT_EQ(platform::RewrittenFile(dir / "missing").Read(), "");
    for (const char* name : {"fifo", "folder"}) {
        platform::RewrittenFile file(dir / name);
        EXPECT_FALSE(file.ok()) << name;
        EXPECT_EQ(file.Read(), std::nullopt) << name;
        EXPECT_FALSE(file.Replace("new")) << name;
        EXPECT_EQ(errno, ENOENT) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fifo.NeverOpened());
}

// Between the read and the rename another user of the folder puts
// something else at the name: it stays, and the rewrite fails as for a
// file that is gone.
TEST(RewrittenFile, WhatCameToTheNameAfterTheReadIsNeverReplaced) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    const std::string planted = dir / "planted";
    struct Case {
        const char* name;
        const char* before;  // nullptr: nothing at the name when it was read
        std::function<void()> swap;
    };
    const Case cases[] = {
        {"a file renamed over the one read", "[A]\r\n",
         [&] {
             qvtest::WriteFile(planted, "theirs");
             fs::rename(planted, path);
         }},
        {"a link in place of the file read", "[A]\r\n",
         [&] {
             fs::remove(path);
             fs::create_symlink(dir / "elsewhere", path);
         }},
        {"the file read removed", "[A]\r\n", [&] { fs::remove(path); }},
        {"a file where nothing was", nullptr, [&] { qvtest::WriteFile(path, "theirs"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove(path, ignored);
        if (c.before) qvtest::WriteFile(path, c.before);
        platform::RewrittenFile file(path);
        ASSERT_EQ(file.Read(), c.before ? c.before : "");
        c.swap();
        errno = 0;
        EXPECT_FALSE(file.Replace("[A]\r\nk=1\r\n"));
        EXPECT_EQ(errno, ENOENT);
        if (fs::is_regular_file(fs::symlink_status(path))) EXPECT_EQ(qvtest::ReadFile(path), "theirs");
        EXPECT_FALSE(fs::exists(dir / "elsewhere"));
        std::size_t entries = 0;  // no temporary file left beside it
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
        EXPECT_LE(entries, 1u);
    }
}

// The mode of the file read, not of whatever the name holds at the rename;
// and a file of another user hands on no more than the folder gives a new
// file: no bits for everyone else, no set-user-ID.
TEST(RewrittenFile, TheReplacementTakesTheModeOfTheFileRead) {
    qvtest::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 02775), 0);
    const std::string path = dir / "Quorvane.ini";
    const struct {
        mode_t mode;
        bool othersFile;
        mode_t replaced;
    } cases[] = {{0664, false, 0664}, {0600, false, 0600}, {0666, false, 0666}, {0640, false, 0640},
                 {0664, true, 0664},  {0666, true, 0664},  {04666, true, 0664}, {0640, true, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.othersFile ? " of another user" : ""));
        if (c.othersFile && !qvtest::SecondUserSkipReason().empty()) continue;
        qvtest::WriteFile(path, "[A]\r\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.othersFile) ASSERT_EQ(::chown(path.c_str(), qvtest::kOtherUser, qvtest::kOfficeGroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);  // chown drops set-user-ID
        platform::RewrittenFile file(path);
        ASSERT_TRUE(file.Read());
        ASSERT_TRUE(file.Replace("[A]\r\nk=1\r\n"));
        EXPECT_EQ(qvtest::ModeOf(path), c.replaced);
        EXPECT_EQ(qvtest::ReadFile(path), "[A]\r\nk=1\r\n");
        fs::remove(path);
    }
}

// Our own link to our own file is followed, its target replaced and the
// link kept; a new file where nothing was gets its folder's bits.
TEST(RewrittenFile, OurOwnLinkIsFollowedAndANewFileTakesItsFoldersBits) {
    qvtest::TempDir dir;
    const std::string real = dir / "real.ini", link = dir / "Quorvane.ini";
    qvtest::WriteFile(real, "[A]\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);
    platform::RewrittenFile file(link);
    EXPECT_EQ(file.Read(), "[A]\r\n");
    ASSERT_TRUE(file.Replace("[A]\r\nk=2\r\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(qvtest::ReadFile(real), "[A]\r\nk=2\r\n");
    EXPECT_EQ(qvtest::ModeOf(real), 0640u);

    ASSERT_EQ(::chmod(dir.path().c_str(), 02770), 0);
    ASSERT_TRUE(platform::ReplaceFileAtomically(dir / "new.ini", "[B]\r\n"));
    EXPECT_EQ(qvtest::ModeOf(dir / "new.ini"), 0660u);
}

}  // namespace
