// The per-user store: verbatim values, missing told apart from empty,
// case-blind names, and writers in two processes that lose nothing.
#include "platform/MachineStore.h"
#include "platform/UserStore.h"

#include "tests/support/TestEnv.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;

namespace {

// The title picks the store. A different title reads a separate store, as CaseBlindNames checks.
const char* const kTitle = "Quorvane Verasco";

// Read returns nothing for an absent key, but returns a present empty string after "" is written.
// ReadOr falls back to its default only when the key is absent, never when the value is empty.
TEST(UserStore, MissingIsNotEmpty) {
    EXPECT_FALSE(userstore::Read(kTitle, "Reports", "Path"));
    EXPECT_EQ(userstore::ReadOr(kTitle, "Reports", "Path", "def"), "def");
    ASSERT_TRUE(userstore::Write(kTitle, "Reports", "Path", ""));
    ASSERT_TRUE(userstore::Read(kTitle, "Reports", "Path"));
    EXPECT_EQ(*userstore::Read(kTitle, "Reports", "Path"), "");
    EXPECT_EQ(userstore::ReadOr(kTitle, "Reports", "Path", "def"), "");
    ASSERT_TRUE(userstore::Delete(kTitle, "Reports", "Path"));
    EXPECT_FALSE(userstore::Read(kTitle, "Reports", "Path"));
    // Deleting a key that is already gone still reports success.
    EXPECT_TRUE(userstore::Delete(kTitle, "Reports", "Path"));  // nothing to do is no failure
}

TEST(UserStore, ValuesVerbatim) {
    // Each value mimics some part of the settings syntax: surrounding blanks, extra '=' signs,
    // backslashes, a real line break, an escape-like "\n", a section header, a comment marker, a
    // lone tab, raw high bytes and a trailing backslash. Every one must round-trip unchanged.
    const std::vector<std::string> values = {
        "  blanks around  ", "a=b=c", "C:\\Data\\x", "line1\r\nline2", "\\n is not a line break",
        "[Section]", "; not a comment", "\t", "\xE9t\xE9", "trailing\\",
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(userstore::Write(kTitle, "Options", "k" + std::to_string(i), values[i]));
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(userstore::ReadOr(kTitle, "Options", "k" + std::to_string(i), "?"), values[i]) << i;
    // The key count must equal the value count, so no value, such as the one holding a line break,
    // was split into extra entries.
    EXPECT_EQ(userstore::Keys(kTitle, "Options").size(), values.size());
}

// Title, section and key all match regardless of case. A write under a different case updates the
// existing key, and Keys keeps the first spelling, "Mask".
TEST(UserStore, CaseBlindNames) {
    ASSERT_TRUE(userstore::Write(kTitle, "International", "Mask", "@@@-@@@@"));
    EXPECT_EQ(userstore::ReadOr(kTitle, "INTERNATIONAL", "mask", ""), "@@@-@@@@");
    EXPECT_EQ(userstore::ReadOr("quorvane verasco", "international", "MASK", ""), "@@@-@@@@");
    ASSERT_TRUE(userstore::Write(kTitle, "international", "MASK", "x"));
    EXPECT_EQ(userstore::Keys(kTitle, "International"), std::vector<std::string>{"Mask"});
    EXPECT_EQ(userstore::ReadOr(kTitle, "International", "Mask", ""), "x");
    // Another title is another store.
    EXPECT_FALSE(userstore::Read("Zentrab", "International", "Mask"));
}

// Sections are listed in the order they were made, and EnsureSection lists a section with no keys.
// The store file lives under the test's home. DeleteSection matches "reports" regardless of case
// and leaves "Screen" untouched.
TEST(UserStore, SectionsAndFile) {
    ASSERT_TRUE(userstore::Write("Sections Test", "Reports", "Path", "/data"));
    ASSERT_TRUE(userstore::Write("Sections Test", "Screen", "Left", "10"));
    ASSERT_TRUE(userstore::EnsureSection("Sections Test", "Empty"));
    EXPECT_EQ(userstore::Sections("Sections Test"), (std::vector<std::string>{"Reports", "Screen", "Empty"}));
    EXPECT_EQ(userstore::StorePath("Sections Test"),
              qvtest::ProcessRoot() + "/home/.config/Quorvane/Sections Test.ini");
    ASSERT_TRUE(userstore::DeleteSection("Sections Test", "reports"));
    EXPECT_FALSE(userstore::Read("Sections Test", "Reports", "Path"));
    EXPECT_EQ(userstore::ReadOr("Sections Test", "Screen", "Left", ""), "10");
}

// Two helper processes each write 150 keys ("a0"…"a149" and "b0"…"b149"), each holding its index,
// into one store at the same time. Finding all 300 shows that neither writer's rewrite dropped the
// other's keys.
TEST(UserStore, TwoProcessesWritingAtOnceLoseNothing) {
    const QString helper = QString::fromStdString(qvtest::BinFolder() + "/platform_test_helper");
    constexpr int kCount = 150;
    QProcess a, b;
    a.start(helper, {"userstore", "Shared", "a", QString::number(kCount)});
    b.start(helper, {"userstore", "Shared", "b", QString::number(kCount)});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    EXPECT_EQ(userstore::Keys("Shared", "Keys").size(), 2u * kCount);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(userstore::ReadOr("Shared", "Keys", "a" + std::to_string(i), "?"), std::to_string(i));
        EXPECT_EQ(userstore::ReadOr("Shared", "Keys", "b" + std::to_string(i), "?"), std::to_string(i));
    }
}

// Skipped under root, which reads any file. Mode 0200 makes the store unreadable, so Write must
// fail rather than start a new file and lose "Keep". After 0600 is restored, "Keep" is still "me"
// and "Other" was never written.
TEST(UserStore, UnreadableStoreIsNeverReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ASSERT_TRUE(userstore::Write(kTitle, "Options", "Keep", "me"));
    const std::string path = userstore::StorePath(kTitle);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    EXPECT_FALSE(userstore::Write(kTitle, "Options", "Other", "x"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(userstore::ReadOr(kTitle, "Options", "Keep", ""), "me");
    EXPECT_FALSE(userstore::Read(kTitle, "Options", "Other"));
}

// The machine store's file comes from the environment. A doubled backslash in the file reads as
// one, so "a\\b" in the file gives a\b. Section and key match regardless of case, and a missing
// file has no sections. With the variable unset, the path falls back to a fixed one under /etc.
TEST(MachineStore, ReadOnlyFileFromTheEnvironment) {
    qvtest::TempDir dir;
    const std::string path = dir / "machine.ini";
    qvtest::WriteFile(path, "[SOFTWARE\\X]\r\nName=a\\\\b\r\n");
    ::setenv("QUORVANE_MACHINE_STORE", path.c_str(), 1);
    EXPECT_EQ(machinestore::StorePath(), path);
    EXPECT_EQ(machinestore::Read("software\\x", "NAME"), std::optional<std::string>("a\\b"));
    EXPECT_FALSE(machinestore::Read("software\\x", "Other"));
    EXPECT_EQ(machinestore::Sections(), std::vector<std::string>{"SOFTWARE\\X"});
    ::setenv("QUORVANE_MACHINE_STORE", (dir / "missing.ini").c_str(), 1);
    EXPECT_TRUE(machinestore::Sections().empty());
    ::unsetenv("QUORVANE_MACHINE_STORE");
    EXPECT_EQ(machinestore::StorePath(), "/etc/quorvane/machine-registry.ini");
}

}  // namespace
