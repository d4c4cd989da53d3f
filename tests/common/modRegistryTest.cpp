/*
 * Tests the registry layer: ParsePath splits a path into root, sub-key, value name and computer by
 * part number, and ParseRoot maps the root to a RootKey. OpenKey, QueryValue, CloseKey, GetValue,
 * SetValue, DeleteEntry, EntryExists, CreateKey and EnumKey act on those paths. Each call has a
 * quiet form that returns an empty, zero or default result, and a Form::Raising form that throws
 * RuntimeError with a number and a description. The Registry fixture points QUORVANE_MACHINE_STORE
 * at an ini file, so HKLM reads come from that file and are never written. HKCU keeps what is
 * written, while remote paths and the other roots hold nothing.
 */
#include "common/modRegistry.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace modRegistry;

namespace {

// One table row: a path and the four parts ParsePath should give for it, with an empty string
// where the path has no such part.
struct PartCase {
    const char* path;
    const char* root;
    const char* subKey;
    const char* value;
    const char* computer;
};

// Root names match in any case, in full or abbreviated, and part 1 always gives the full name. A
// trailing backslash leaves the value name empty. A single segment after the root is a value name
// with an empty sub-key. A leading "\\PC7\" gives the computer "PC7" without its backslashes.
TEST(ParsePath, Table) {
    const std::vector<PartCase> cases = {
        {"\\\\PC7\\HKLM\\SOFTWARE\\X\\Name", "HKEY_LOCAL_MACHINE", "SOFTWARE\\X", "Name", "PC7"},
        {"hkcu\\A\\B", "HKEY_CURRENT_USER", "A", "B", ""},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProductName",
         "HKEY_LOCAL_MACHINE", "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName", ""},
        {"HKCU\\Software\\App\\", "HKEY_CURRENT_USER", "Software\\App", "", ""},
        {"HKCU\\Name", "HKEY_CURRENT_USER", "", "Name", ""},
        {"HKCR\\.txt\\", "HKEY_CLASSES_ROOT", ".txt", "", ""},
        {"hkey_users\\x", "HKEY_USERS", "", "x", ""},
        {"HKPD\\x", "HKEY_PERFORMANCE_DATA", "", "x", ""},
        {"HkCc\\x", "HKEY_CURRENT_CONFIG", "", "x", ""},
        {"HKDD\\x", "HKEY_DYN_DATA", "", "x", ""},
    };
    for (const auto& c : cases) {
        // Only part 1 is asked for in the raising form; every row has a valid root, so it is
        // expected not to throw.
        EXPECT_EQ(ParsePath(c.path, 1, Form::Raising), c.root) << c.path;
        EXPECT_EQ(ParsePath(c.path, 2), c.subKey) << c.path;
        EXPECT_EQ(ParsePath(c.path, 3), c.value) << c.path;
        EXPECT_EQ(ParsePath(c.path, 4), c.computer) << c.path;
    }
    EXPECT_EQ(ParseRoot("\\\\PC7\\HKLM\\SOFTWARE\\X\\Name"), RootKey::LocalMachine);
    EXPECT_EQ(ParseRoot("hkcu\\A\\B"), RootKey::CurrentUser);
    // Checks the enumerator's underlying number rather than its name: HKCR maps to 0x80000000, the
    // Windows predefined handle value of HKEY_CLASSES_ROOT.
    EXPECT_EQ(static_cast<std::uint32_t>(ParseRoot("HKCR\\x")), 0x80000000u);
}

// Passes only if call throws a RuntimeError carrying both number and text. A call that returns
// normally is recorded as a failure. Any other exception type escapes and fails the test.
void ExpectError(const std::function<void()>& call, std::int64_t number, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "no error, expected " << text;
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), number) << text;
        EXPECT_EQ(e.description(), text);
    }
}

// "HKEY_LOCAL" is neither a full nor an abbreviated root name, so it raises 0x80040001.
TEST(ParsePath, Errors) {
    const std::string bad = "HKEY_LOCAL\\SOFTWARE\\X";
    ExpectError([&] { ParsePath(bad, 1, Form::Raising); }, 0x80040001,
                "Invalid root in registry key '" + bad + "'");
    ExpectError([&] { ParseRoot(bad, Form::Raising); }, 0x80040001,
                "Invalid root in registry key '" + bad + "'");
    // Part numbers 0 and 5 lie just outside the valid range 1 to 4; both give error 5.
    ExpectError([&] { ParsePath("HKCU\\x", 5, Form::Raising); }, 5, "Invalid procedure call or argument");
    ExpectError([&] { ParsePath("HKCU\\x", 0, Form::Raising); }, 5, "Invalid procedure call or argument");
    // The quiet form gives the empty result.
    EXPECT_EQ(ParsePath(bad, 1), "");
    EXPECT_EQ(ParseRoot(bad), RootKey::None);
    EXPECT_EQ(ParsePath("HKCU\\x", 7), "");
    EXPECT_EQ(ParsePath("", 3), "");
    EXPECT_EQ(ParsePath("", 1), "");
}

// SetUp overwrites any existing value of the variable, and TearDown removes it so tests outside
// this fixture do not see the store.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string store = qvtest::SourceFolder() + "/tests/data/common/machine-registry.ini";
        ::setenv("QUORVANE_MACHINE_STORE", store.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("QUORVANE_MACHINE_STORE"); }
};

// Each failure has its own number: 0x80040003 for a remote computer, 0x80040002 for a key that
// cannot be opened, 0x80040001 for a bad root. The quiet form gives handle 0 instead.
TEST_F(Registry, OpenKeyErrors) {
    const std::string remote = "\\\\PC7\\HKLM\\SOFTWARE\\X\\Name";
    ExpectError([&] { OpenKey(remote, KEY_QUERY_VALUE, Form::Raising); }, 0x80040003,
                "Unable to connect to remote computer '\\\\PC7'");
    EXPECT_EQ(OpenKey(remote, KEY_QUERY_VALUE), 0);
    const std::string missing = "HKLM\\SOFTWARE\\Nothing\\Here";
    ExpectError([&] { OpenKey(missing, KEY_QUERY_VALUE, Form::Raising); }, 0x80040002,
                "Unable to open registry key '" + missing + "'");
    // HKCR holds no keys here, so even a well-formed key under it cannot be opened.
    ExpectError([&] { OpenKey("HKCR\\.txt\\", KEY_READ, Form::Raising); }, 0x80040002,
                "Unable to open registry key 'HKCR\\.txt\\'");
    ExpectError([&] { OpenKey("HKXX\\a\\b", KEY_READ, Form::Raising); }, 0x80040001,
                "Invalid root in registry key 'HKXX\\a\\b'");
    // The machine store is read-only.
    const std::string product = "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProductName";
    // Asking for write access to the machine store fails quietly with handle 0.
    EXPECT_EQ(OpenKey(product, KEY_WRITE), 0);
    const KeyHandle key = OpenKey(product, KEY_QUERY_VALUE, Form::Raising);
    ASSERT_NE(key, 0);
    const auto raw = QueryValue(key, "ProductName");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, REG_SZ);
    // The raw data keeps its terminating NUL: "Windows 10 Pro" is 14 characters, so 15 bytes.
    EXPECT_EQ(raw->data, std::string("Windows 10 Pro\0", 15));
    EXPECT_EQ(CloseKey(key, Form::Raising), 0);
    // Closing a handle that is already closed returns 6 instead of 0 in the quiet form.
    EXPECT_EQ(CloseKey(key), 6);
}

TEST_F(Registry, MachineValues) {
    const std::string base = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";
    // Value names match in any case. The returned type follows the stored data, not the default:
    // CurrentBuild comes back as the string "19045" even with an int default.
    EXPECT_EQ(GetValue(base + "ProductName", std::string("")), Value(std::string("Windows 10 Pro")));
    EXPECT_EQ(GetValue(base + "productname", std::string("")), Value(std::string("Windows 10 Pro")));
    EXPECT_EQ(GetValue(base + "CurrentBuild", 0), Value(std::string("19045")));
    EXPECT_EQ(GetValue(base + "InstallDate", 0), Value(std::int32_t{1700000000}));
    EXPECT_EQ(GetValue(base + "Flags", 0), Value(std::int32_t{513}));
    EXPECT_EQ(GetValue(base + "Missing", std::string("def")), Value(std::string("def")));
    // A value that exists but is empty gives "", not the default. A path ending in a backslash
    // reads the key's default value.
    EXPECT_EQ(GetValue("HKLM\\SOFTWARE\\Quorvane\\Empty", std::string("def")), Value(std::string("")));
    EXPECT_EQ(GetValue("HKLM\\SOFTWARE\\Quorvane\\", std::string("def")), Value(std::string("default text")));
    // Odd exists (EntryExists is true for it below), yet GetValue gives the default for it.
    EXPECT_EQ(GetValue("HKLM\\SOFTWARE\\Quorvane\\Odd", std::string("def")), Value(std::string("def")));
    EXPECT_EQ(GetValue("HKLM\\SOFTWARE\\NotThere\\x", std::int32_t{7}), Value(std::int32_t{7}));
    // With a computer name, the result is the empty string, not the default "r" passed in.
    EXPECT_EQ(GetValue("\\\\PC\\HKLM\\SOFTWARE\\Quorvane\\Empty", std::string("r")), Value(std::string("")));

    // Nothing is ever written there.
    ExpectError([&] { SetValue("HKLM\\SOFTWARE\\Quorvane\\New", std::string("x"), REG_SZ, Form::Raising); },
                0x80040005, "Unable to create registry key 'HKLM\\SOFTWARE\\Quorvane\\New'");
    // Deleting a value raises 0x8004000C, a key 0x8004000A, and a key's default value 0x8004000B.
    // In the last case the message names the path with "(Default)" appended.
    ExpectError([&] { DeleteEntry("HKLM\\SOFTWARE\\Quorvane\\Empty", false, Form::Raising); }, 0x8004000C,
                "Unable to delete registry value 'HKLM\\SOFTWARE\\Quorvane\\Empty'");
    ExpectError([&] { DeleteEntry("HKLM\\SOFTWARE\\Quorvane\\", false, Form::Raising); }, 0x8004000A,
                "Unable to delete registry key 'HKLM\\SOFTWARE\\Quorvane\\'");
    ExpectError([&] { DeleteEntry("HKLM\\SOFTWARE\\Quorvane\\", true, Form::Raising); }, 0x8004000B,
                "Unable to delete registry key default value 'HKLM\\SOFTWARE\\Quorvane\\(Default)'");
    // The failed deletes left the store unchanged.
    EXPECT_EQ(GetValue("HKLM\\SOFTWARE\\Quorvane\\Empty", std::string("def")), Value(std::string("")));
    EXPECT_TRUE(EntryExists("HKLM\\SOFTWARE\\Quorvane\\"));
    EXPECT_TRUE(EntryExists("HKLM\\SOFTWARE\\"));
    EXPECT_TRUE(EntryExists("HKLM\\SOFTWARE\\Quorvane\\Odd"));
    EXPECT_FALSE(EntryExists("HKLM\\SOFTWARE\\Quorvane\\Nope"));
    // A remote path is never reported as existing.
    EXPECT_FALSE(EntryExists("\\\\PC\\HKLM\\SOFTWARE\\Quorvane\\Odd"));
}

TEST_F(Registry, UserValuesRoundTrip) {
    const std::string key = "HKCU\\Software\\Quorvane\\Test\\";
    SetValue(key + "Text", std::string(" two  words "), REG_SZ);
    SetValue(key + "Expand", std::string("%HOME%/x"), REG_EXPAND_SZ);
    SetValue(key + "Number", std::int32_t{-5}, REG_DWORD);
    SetValue(key + "Binary", std::int32_t{-1}, REG_BINARY);
    SetValue(key + "Empty", std::string(""), REG_SZ);
    // A key path ending in a backslash sets that key's default value.
    SetValue(key, std::string("the default"), REG_SZ);

    EXPECT_EQ(GetValue(key + "Text", std::string("")), Value(std::string(" two  words ")));
    EXPECT_EQ(GetValue(key + "expand", std::string("")), Value(std::string("%HOME%/x")));  // never expanded
    EXPECT_EQ(GetValue(key + "Number", 0), Value(std::int32_t{-5}));
    // Written as REG_BINARY, -1 keeps two bytes, 0xFFFF, which read back as 65535.
    EXPECT_EQ(GetValue(key + "Binary", 0), Value(std::int32_t{65535}));  // written as two bytes
    EXPECT_EQ(GetValue(key + "Empty", std::string("def")), Value(std::string("")));
    EXPECT_EQ(GetValue(key, std::string("def")), Value(std::string("the default")));
    // Root, key and value names all match in any case.
    EXPECT_EQ(GetValue("hkey_current_user\\SOFTWARE\\quorvane\\TEST\\TEXT", std::string("")),
              Value(std::string(" two  words ")));

    // Type 7 is rejected with error 5. The quiet form writes nothing, as the EntryExists check
    // that follows shows.
    ExpectError([&] { SetValue(key + "Bad", std::string("x"), 7, Form::Raising); }, 5,
                "Invalid procedure call or argument");
    SetValue(key + "Bad", std::string("x"), 7);
    EXPECT_FALSE(EntryExists(key + "Bad"));

    EXPECT_TRUE(EntryExists(key + "Text"));
    DeleteEntry(key + "Text", false);
    EXPECT_FALSE(EntryExists(key + "Text"));
    // Once the value is gone, deleting it again raises the value-delete error.
    ExpectError([&] { DeleteEntry(key + "Text", false, Form::Raising); }, 0x8004000C,
                "Unable to delete registry value '" + key + "Text'");
    // With true, the trailing-backslash path deletes only the default value, so the next read
    // falls back to the default passed in.
    DeleteEntry(key, true);
    EXPECT_EQ(GetValue(key, std::string("def")), Value(std::string("def")));
}

// Reading a value under a missing HKCU key creates the key but not the value.
TEST_F(Registry, ReadingCreatesTheMissingUserKey) {
    EXPECT_FALSE(EntryExists("HKCU\\Software\\Fresh\\"));
    EXPECT_EQ(GetValue("HKCU\\Software\\Fresh\\Value", std::string("d")), Value(std::string("d")));
    EXPECT_TRUE(EntryExists("HKCU\\Software\\Fresh\\"));
    EXPECT_FALSE(EntryExists("HKCU\\Software\\Fresh\\Value"));
}

TEST_F(Registry, EnumKey) {
    const std::string key = "HKCU\\Software\\Enum\\";
    CreateKey(key + "b");
    CreateKey(key + "A\\Deeper");
    SetValue(key + "y", std::string("1"), REG_SZ);
    SetValue(key + "x", std::string("2"), REG_SZ);
    SetValue(key, std::string("default"), REG_SZ);

    // Sub-keys come first, each ending in a backslash, then value names. Mode 11 leaves out the
    // default value, mode 9 lists only sub-keys, and mode 10 only values. Mode 10 also accepts a
    // key path without a trailing backslash.
    EXPECT_EQ(EnumKey(key, 11), (std::vector<std::string>{"A\\", "b\\", "x", "y"}));
    EXPECT_EQ(EnumKey(key, 9), (std::vector<std::string>{"A\\", "b\\"}));
    EXPECT_EQ(EnumKey("HKCU\\Software\\Enum", 10), (std::vector<std::string>{"x", "y"}));
    // Mode 14 lists the default value as "" ahead of the named values.
    EXPECT_EQ(EnumKey(key, 14), (std::vector<std::string>{"", "x", "y"}));
    EXPECT_EQ(EnumKey(key, 8).size(), 4u);
    EXPECT_EQ(EnumKey(key, 0).size(), 4u);
    EXPECT_TRUE(EnumKey(key + "b", 0).empty());  // neither sub-keys nor values: "0"
    // Modes 16 and 5 raise error 5; quietly, they give an empty list.
    ExpectError([&] { EnumKey(key, 16, Form::Raising); }, 5, "Invalid procedure call or argument");
    ExpectError([&] { EnumKey(key, 5, Form::Raising); }, 5, "Invalid procedure call or argument");
    EXPECT_TRUE(EnumKey(key, 16).empty());

    // Deleting a key takes its sub-keys with it; a value path deletes one value.
    DeleteEntry(key + "y", false);
    EXPECT_EQ(EnumKey(key, 10), (std::vector<std::string>{"x"}));
    // Deleting a key removes its whole subtree, down to A\Deeper, but leaves the parent key in
    // place.
    DeleteEntry(key, false);
    EXPECT_FALSE(EntryExists(key));
    EXPECT_FALSE(EntryExists(key + "A\\Deeper\\"));
    EXPECT_TRUE(EntryExists("HKCU\\Software\\"));
    // The root itself is never deleted.
    ExpectError([&] { DeleteEntry("HKCU\\", false, Form::Raising); }, 0x8004000A,
                "Unable to delete registry key 'HKCU\\'");
}

// HKCR cannot take a new key. Reading under HKUS gives the default rather than an error.
TEST_F(Registry, OtherRootsHoldNothing) {
    ExpectError([&] { CreateKey("HKCR\\.qv\\", Form::Raising); }, 0x80040005,
                "Unable to create registry key 'HKCR\\.qv\\'");
    EXPECT_EQ(GetValue("HKUS\\x\\y", std::string("d")), Value(std::string("d")));
    EXPECT_TRUE(EnumKey("HKCC\\", 0).empty());
    // EnumKey's raising form reports a failure to create the key it lists, 0x80040005.
    ExpectError([&] { EnumKey("HKCC\\", 0, Form::Raising); }, 0x80040005,
                "Unable to create registry key 'HKCC\\'");
}

}  // namespace
