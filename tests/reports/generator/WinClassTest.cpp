// The registry read of the report program: the errors it raises carry the
// system's numbers (OLE_E_NOCACHE for a value that cannot be read,
// OLE_E_BLANK for a type it does not read) and its texts.
#include "reports/generator/WinClass.h"

#include "common/RuntimeError.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The fixture writes a machine store whose sections are named as registry key paths and whose
// values carry a type number before the colon. The tests read type 1 back as a string and type 4
// as a 32-bit number, and type 7 as a type that is not read. QUORVANE_MACHINE_STORE points
// WinClass at this file, and TearDown unsets it so later tests never see a store whose folder is
// gone.
class WinClassRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        qvtest::WriteFile(dir / "machine.ini",
                          "[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
                          "ProductName=1:Windows Server 2008 R2\r\nBuild=4:7601\r\nList=7:a b\r\n");
        ::setenv("QUORVANE_MACHINE_STORE", (dir / "machine.ini").c_str(), 1);
    }
    void TearDown() override { ::unsetenv("QUORVANE_MACHINE_STORE"); }
    qvtest::TempDir dir;
};

// The trailing backslash lets a value name be appended to form the full path that ReadValue takes.
constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\";

TEST_F(WinClassRegistry, ValuesOfTheReadableTypes) {
    EXPECT_EQ(std::get<std::string>(WinClass::ReadValue(std::string(kKey) + "ProductName")),
              "Windows Server 2008 R2");
    EXPECT_EQ(std::get<std::int32_t>(WinClass::ReadValue(std::string(kKey) + "Build")), 7601);
    // The class comes from the stored product name, and it matches the entry for "Windows Server
    // 2008 R2" in the ProductNames table.
    EXPECT_EQ(WinClass::GetWinClass(), 6);
}

TEST_F(WinClassRegistry, ErrorsCarryTheSystemsNumbers) {
    const struct {
        const char* value;
        // A 64-bit field holds the numbers because 0x8004000x does not fit a signed 32-bit
        // literal.
        std::int64_t number;
        const char* text;
    } cases[] = {
        {"Missing", 0x80040006, "Unable to read registry value '"},
        {"List", 0x80040007, "Unsupported data type in registry value '"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(kKey) + c.value;
        try {
            WinClass::ReadValue(path);
            // ADD_FAILURE rather than FAIL, so the loop still tries the other case.
            ADD_FAILURE() << c.value << " was read";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), c.number) << c.value;
            // The description ends with the full path in single quotes after the fixed text.
            EXPECT_EQ(error.description(), c.text + path + "'");
        }
    }
}

}  // namespace
