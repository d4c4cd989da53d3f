// The settings file, read and written with the semantics of the files the
// Windows programs wrote.
#include "platform/ProfileFile.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

using namespace platform;

namespace {

// Each test works on a fresh copy of the data file in a temporary folder, so writes never touch
// the data file itself.
class WindowsLayout : public ::testing::Test {
protected:
    void SetUp() override { qvtest::WriteFile(path, qvtest::DataFile("platform/windows-layout.ini")); }
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
};

struct IntCase {
    const char* section;
    const char* key;
    int def;
    int expected;
};

TEST_F(WindowsLayout, IntegerReads) {
    // The Quoted value reads as 0 with default 8: like "abc", it has no leading digit.
    const std::vector<IntCase> cases = {
        {"Ports", "DrolmHardware", 0, 3},  // " 3"
        {"ports", "DROLMHARDWARE", 0, 3},  // sections and keys case-blind
        {"Ports", "ActiveLines", 4, -1},
        {"Ports", "DrolmPort", 1, 5},      // "5s": the leading digits
        {"Ports", "Speed", 9, 0},          // "abc": no digit is 0
        {"Ports", "Empty", 4, 4},          // an empty value is the default
        {"Ports", "Missing", 4, 4},
        {"NoSuchSection", "DrolmHardware", 7, 7},
        {"Options", "Quoted", 8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile::ReadInt(path, c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;
}

TEST_F(WindowsLayout, TextReads) {
    // Blanks around the key and the value are dropped. The size counts a terminating byte: 4 keeps
    // three characters, while 1 and 0 keep none.
    EXPECT_EQ(profile::ReadString(path, "Ports", "padded", "x", 255), "two words");
    EXPECT_EQ(profile::ReadString(path, "Ports", "Padded", "x", 4), "two");
    EXPECT_EQ(profile::ReadString(path, "Ports", "Padded", "x", 1), "");
    EXPECT_EQ(profile::ReadString(path, "Ports", "Padded", "x", 0), "");
    EXPECT_EQ(profile::ReadString(path, "Ports", "Empty", "x", 255), "");
    // Surrounding quotes are removed and the blanks inside them kept. A lone opening quote (Half)
    // is kept as text, and only the first "=" splits key from value.
    EXPECT_EQ(profile::ReadString(path, "options", "QUOTED", "x", 255), "  inside  ");
    EXPECT_EQ(profile::ReadString(path, "Options", "Single", "", 255), "x");
    EXPECT_EQ(profile::ReadString(path, "Options", "Half", "", 255), "\"open");
    EXPECT_EQ(profile::ReadString(path, "Options", "Equals", "", 255), "a=b");
    EXPECT_EQ(profile::ReadString(path, "Options", "MixedCaseKey", "", 255), "Yes");
    // Section names may contain blanks, and they match case-blind like keys.
    EXPECT_EQ(profile::ReadString(path, "caller id", "mask", "", 255), "(@@@) @@@-@@@@");
    // A default's trailing blanks are dropped: " " reads as "".
    EXPECT_EQ(profile::ReadString(path, "Ports", "Missing", " ", 50), "");
    // Only trailing blanks of a default are dropped; leading ones stay. The size limit cuts a
    // default too: "abcdef" with size 4 gives "abc".
    EXPECT_EQ(profile::ReadString(path, "Ports", "Missing", " a b ", 50), " a b");
    EXPECT_EQ(profile::ReadString(path, "Ports", "Missing", "abcdef", 4), "abc");
}

TEST_F(WindowsLayout, WriteKeepsEverythingElse) {
    // Only that line's value changes. The key keeps the spelling the file had, ActiveLines, not
    // the one passed in.
    ASSERT_TRUE(profile::WriteString(path, "PORTS", "activelines", std::string("8")));
    std::string expected = qvtest::DataFile("platform/windows-layout.ini");
    // 14 is the length of "ActiveLines=-1".
    expected.replace(expected.find("ActiveLines=-1"), 14, "ActiveLines=8");
    EXPECT_EQ(qvtest::ReadFile(path), expected);
    EXPECT_EQ(profile::ReadInt(path, "Ports", "ActiveLines", 0), 8);
}

TEST_F(WindowsLayout, NewKeysAndSections) {
    ASSERT_TRUE(profile::WriteString(path, "Ports", "NewKey", std::string("1")));
    ASSERT_TRUE(profile::WriteString(path, "Debug", "LogRaw", std::string("0")));
    // An empty value is written as "Blank=" and reads back as "", not as the default.
    ASSERT_TRUE(profile::WriteString(path, "Ports", "Blank", std::string("")));
    const std::string text = qvtest::ReadFile(path);
    // A new key joins its section before the blank line that ends it.
    EXPECT_NE(text.find("  Padded  =   two words   \r\nNewKey=1\r\nBlank=\r\n\r\n[OPTIONS]"), std::string::npos);
    // A section the file lacks is added at its end, with the name spelled as given.
    EXPECT_NE(text.find("[Debug]\r\nLogRaw=0\r\n"), std::string::npos);
    EXPECT_EQ(profile::ReadString(path, "Ports", "Blank", "d", 10), "");
    EXPECT_EQ(profile::ReadInt(path, "debug", "lograw", 5), 0);
    // Every line ends with CR LF, none with a lone LF.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r');
}

TEST_F(WindowsLayout, DeletingKeysAndSections) {
    // nullopt deletes the key, so the default comes back; the other keys stay.
    ASSERT_TRUE(profile::WriteString(path, "ports", "DROLMPORT", std::nullopt));
    EXPECT_EQ(profile::ReadInt(path, "Ports", "DrolmPort", 1), 1);
    EXPECT_EQ(profile::ReadInt(path, "Ports", "DrolmHardware", 0), 3);
    const std::string before = qvtest::ReadFile(path);
    // Deleting a key that is not there leaves the file byte for byte as it was.
    ASSERT_TRUE(profile::WriteString(path, "Ports", "NotThere", std::nullopt));
    EXPECT_EQ(qvtest::ReadFile(path), before);
    // DeleteSection removes only the named section; "Caller ID", which follows it, survives.
    ASSERT_TRUE(profile::DeleteSection(path, "options"));
    EXPECT_EQ(profile::ReadString(path, "Options", "Quoted", "gone", 20), "gone");
    EXPECT_EQ(profile::ReadString(path, "Caller ID", "Mask", "", 20), "(@@@) @@@-@@@@");
}

// With no file, reads give the default (" " shortened to ""). A write makes the file with just its
// section and key in CR LF. Deleting from a missing file reports success without creating it.
TEST(ProfileFile, MissingFile) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    EXPECT_EQ(profile::ReadInt(path, "Ports", "ActiveLines", 4), 4);
    EXPECT_EQ(profile::ReadString(path, "Ports", "HardwareName", " ", 50), "");
    ASSERT_TRUE(profile::WriteString(path, "Ports", "ActiveLines", std::string("2")));
    EXPECT_EQ(qvtest::ReadFile(path), "[Ports]\r\nActiveLines=2\r\n");
    EXPECT_TRUE(profile::WriteString(dir / "other.ini", "a", "b", std::nullopt));
    EXPECT_FALSE(std::filesystem::exists(dir / "other.ini"));
}

TEST(ProfileFile, LfOnlyAndNoFinalLineEnd) {
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    // LF-only lines and no final line end. The rewrite below turns every line end into CR LF and
    // adds one at the end, leaving "j = 2" as it was.
    qvtest::WriteFile(path, "[A]\nk=1\nj = 2");
    EXPECT_EQ(profile::ReadInt(path, "a", "K", 0), 1);
    EXPECT_EQ(profile::ReadInt(path, "a", "j", 0), 2);
    ASSERT_TRUE(profile::WriteString(path, "A", "k", std::string("3")));
    EXPECT_EQ(qvtest::ReadFile(path), "[A]\r\nk=3\r\nj = 2\r\n");
}

TEST(ProfileFile, FirstOfTwinSectionsAndKeysWins) {
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    // K=2 is a twin of k, and [a] a twin of [A]. Only the first of each counts, so m in the second
    // section is never seen and reads as 0.
    qvtest::WriteFile(path, "[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\nm=4\r\n");
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 0), 1);
    EXPECT_EQ(profile::ReadInt(path, "A", "m", 0), 0);
}

// A file laid out by hand (line feeds only, blank lines, comments) keeps
// its layout through a write of the value a key already holds.
TEST(ProfileFile, WritingTheValueAKeyHoldsLeavesTheFileAsItIs) {
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    const std::string text = "; mine\n[A]\nk = 1\n\n\n[B]\nm=\n";
    qvtest::WriteFile(path, text);
    // Writing the value already held changes nothing on disk, line feeds included.
    EXPECT_TRUE(profile::WriteString(path, "a", "K", std::string("1")));
    EXPECT_TRUE(profile::WriteString(path, "B", "m", std::string("")));
    EXPECT_EQ(qvtest::ReadFile(path), text);
    // A real change rewrites the whole file in CR LF. The key side keeps its blank ("k ") while
    // the value follows "=" directly.
    EXPECT_TRUE(profile::WriteString(path, "A", "k", std::string("2")));
    EXPECT_EQ(qvtest::ReadFile(path), "; mine\r\n[A]\r\nk =2\r\n\r\n\r\n[B]\r\nm=\r\n");
}

TEST(ProfileFile, RewriteKeepsModeAndLink) {
    qvtest::TempDir dir;
    const std::string real = dir / "real.ini";
    const std::string link = dir / "Quorvane.ini";
    qvtest::WriteFile(real, "[A]\r\nk=1\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0664), 0);
    std::filesystem::create_symlink(real, link);
    // The write goes through the link to its target. The link stays a link, and the target keeps
    // mode 0664.
    ASSERT_TRUE(profile::WriteString(link, "A", "k", std::string("2")));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(qvtest::ReadFile(real), "[A]\r\nk=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    // No temporary file is left beside it.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Two entries: real.ini and the link.
    EXPECT_EQ(entries, 2u);
}

// umask 077 alone would give 0600. The new file instead takes its folder's read and write bits:
// 02775 & 0666 = 0664, and 0700 & 0666 = 0600.
TEST(ProfileFile, NewFileTakesItsFoldersBitsWhateverTheUmask) {
    const struct {
        mode_t folder;
        mode_t file;
    } cases[] = {{02775, 0664}, {02770, 0660}, {0755, 0644}, {0700, 0600}};
    const mode_t old = ::umask(077);
    for (const auto& c : cases) {
        qvtest::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), c.folder), 0);
        ASSERT_TRUE(profile::WriteString(dir / "q.ini", "A", "k", std::string("1")));
        struct stat st {};
        ASSERT_EQ(::stat((dir / "q.ini").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.file) << std::oct << c.folder;
    }
    ::umask(old);
}

TEST(ProfileFile, LinkIsFollowedOnlyWhenItAndItsTargetAreTheUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link or a file to another user";
    // An owner other than root, used for both cases below.
    const uid_t stranger = 47111;
    qvtest::TempDir dir;
    const std::string victim = dir / "victim-profile";
    const std::string ini = dir / "Quorvane.ini";
    for (const bool strangersLink : {true, false}) {
        qvtest::WriteFile(victim, "export PATH\n");
        std::filesystem::remove(ini);
        std::filesystem::create_symlink(victim, ini);
        // A link another user planted, or our link to another user's file.
        if (strangersLink) ASSERT_EQ(::lchown(ini.c_str(), stranger, stranger), 0);
        else ASSERT_EQ(::chown(victim.c_str(), stranger, stranger), 0);
        // Whether the link or its target belongs to the stranger, the write is refused, the
        // target's text is unchanged and the link is not replaced.
        EXPECT_FALSE(profile::WriteString(ini, "Ports", "ActiveLines", std::string("4"))) << strangersLink;
        EXPECT_EQ(qvtest::ReadFile(victim), "export PATH\n");
        EXPECT_TRUE(std::filesystem::is_symlink(ini));
        // The target is given back to root before the next round rewrites it.
        ASSERT_EQ(::chown(victim.c_str(), 0, 0), 0);
    }
}

TEST(ProfileFile, ByteOrderMarkIsSkippedOnReadAndKeptOnRewrite) {
    qvtest::TempDir dir;
    const std::string path = dir / "Quorvane.ini";
    const std::string fixture = qvtest::DataFile("platform/bom-settings.ini");
    // The fixture starts with the UTF-8 byte order mark.
    ASSERT_EQ(fixture.substr(0, 3), "\xEF\xBB\xBF");
    qvtest::WriteFile(path, fixture);
    EXPECT_EQ(profile::ReadInt(path, "Ports", "ActiveLines", 0), 8);
    EXPECT_EQ(profile::ReadString(path, "Ports", "HardwareName", "", 50), "Whozz Calling 4 or 8");
    ASSERT_TRUE(profile::WriteString(path, "Options", "Speech", std::string("1")));
    const std::string rewritten = qvtest::ReadFile(path);
    // The rewrite keeps every byte of the fixture, mark included, and adds the new section after
    // it.
    EXPECT_EQ(rewritten.substr(0, fixture.size()), fixture);
    EXPECT_EQ(rewritten.substr(fixture.size()), "[Options]\r\nSpeech=1\r\n");
    EXPECT_EQ(profile::ReadInt(path, "Ports", "ActiveLines", 0), 8);
}

TEST(ProfileFile, EachReadSeesTheFileAsItIsNow) {
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    qvtest::WriteFile(path, "[A]\r\nk=1\r\n");
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 0), 1);
    // Another program edits it in place (same size), or renames a new one in.
    qvtest::WriteFile(path, "[A]\r\nk=2\r\n");
    struct stat st {};
    ::stat(path.c_str(), &st);
    // The new content has the same size as the old, and the modification time is moved one second
    // on.
    const timespec later[2] = {st.st_atim, {st.st_mtim.tv_sec + 1, st.st_mtim.tv_nsec}};
    ::utimensat(AT_FDCWD, path.c_str(), later, 0);
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 0), 2);
    qvtest::WriteFile(dir / "new.ini", "[A]\r\nk=3\r\n");
    ASSERT_EQ(::rename((dir / "new.ini").c_str(), path.c_str()), 0);
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 0), 3);
    ASSERT_TRUE(profile::WriteString(path, "A", "k", std::string("4")));
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 0), 4);
    std::filesystem::remove(path);
    // Once the file is removed, reads fall back to the default.
    EXPECT_EQ(profile::ReadInt(path, "A", "k", 9), 9);
}

TEST(ProfileFile, UnreadableFileIsNeverReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    qvtest::WriteFile(path, "[A]\r\nk=1\r\nkeep=me\r\n");
    // Mode 0200 makes the file writable but not readable. Neither WriteString nor DeleteSection
    // replaces it, and once it is readable again its content is unchanged.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_FALSE(profile::WriteString(path, "A", "k", std::string("2")));
    EXPECT_FALSE(profile::DeleteSection(path, "A"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(qvtest::ReadFile(path), "[A]\r\nk=1\r\nkeep=me\r\n");
}

// A value past the int range must not crash; its result is not checked. "-2147483648" reads as
// INT32_MIN, and a lone "-" reads as 0, not as the default.
TEST(ProfileFile, BigNumbersDoNotCrash) {
    qvtest::TempDir dir;
    const std::string path = dir / "q.ini";
    qvtest::WriteFile(path, "[A]\r\nbig=99999999999999999999\r\nneg=-2147483648\r\nminus=-\r\n");
    EXPECT_EQ(profile::ReadInt(path, "A", "neg", 0), INT32_MIN);
    EXPECT_EQ(profile::ReadInt(path, "A", "minus", 5), 0);
    (void)profile::ReadInt(path, "A", "big", 0);
}

}  // namespace
