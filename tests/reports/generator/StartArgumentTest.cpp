// The start argument: edition, caller-history mode, host window and the
// edition's paths.
#include "reports/generator/StartArgument.h"

#include "common/RuntimeError.h"
#include "platform/UserStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One start argument and what parsing it must leave: the edition title, the caller-history mode,
// the history numbers, and the host handle given to the callback, which stays empty when the
// callback is never called.
struct Case {
    const char* argument;
    const char* edition;
    bool history;
    const char* numbers;
    std::optional<std::int32_t> host;
};

TEST(StartArgument, ChoosesEditionModeAndHost) {
    // Rows of this table: an empty argument gives the other firm's edition; "h=" with digits keeps
    // the own edition and hands those digits to the callback as the host; "Plimbo" alone picks the
    // other edition, while "Quorvane" alone or after it picks the own one. Numbers without a comma
    // turn history mode on and are kept whole, even when joined by ';'. With commas,
    // "h=4242,5551234" gives host 4242 and number 5551234; two plain parts keep the second and
    // three keep the first.
    const Case cases[] = {
        {"", kOskevEdition, false, "", std::nullopt},
        {"h=132456", kOwnEdition, false, "", 132456},
        {"h=Quorvane", kOwnEdition, false, "", std::nullopt},
        {"h=Plimbo", kOskevEdition, false, "", std::nullopt},
        {"h=Plimbo Quorvane", kOwnEdition, false, "", std::nullopt},
        {"5551234", kOwnEdition, true, "5551234", std::nullopt},
        {"5551234;5559876", kOwnEdition, true, "5551234;5559876", std::nullopt},
        {"h=4242,5551234", kOwnEdition, true, "5551234", 4242},
        {"5551234,5559876", kOwnEdition, true, "5559876", std::nullopt},
        {"5551234,5559876,5550000", kOwnEdition, true, "5551234", std::nullopt},
    };
    for (const Case& c : cases) {
        ReportState state;
        std::optional<std::int32_t> host;
        // The lambda writes host only if ParseEdition calls it, so a row whose host is nullopt
        // proves the callback was never called.
        ParseEdition(c.argument, state, [&](std::int32_t h) { host = h; });
        // Each expectation streams the argument so a failure names its row.
        EXPECT_EQ(state.EditionTitle, c.edition) << c.argument;
        EXPECT_EQ(state.HistoryMode, c.history) << c.argument;
        EXPECT_EQ(state.HistoryNumbers, c.numbers) << c.argument;
        EXPECT_EQ(host, c.host) << c.argument;
    }
}

// A lower-case product name is not taken as a product, so it is read as a handle and parsing
// raises RuntimeError number 13; the edition already set stays the own one after the throw.
TEST(StartArgument, LowerCaseProductIsTakenAsAHandleAndFails) {
    ReportState state;
    try {
        ParseEdition("h=quorvane", state, nullptr);
        // This is reached only when ParseEdition returns without throwing.
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(state.EditionTitle, kOwnEdition);
}

// ParseStartArgument takes DataPath and CallLogPath from the own edition's "Reports" section of
// the user store, and IniPath is DataPath joined with "Quorvane.ini". The other edition reads none
// of them, so its DataPath is empty and its IniPath is "/Zentrab.ini".
TEST(StartArgument, EachEditionReadsItsOwnPathsAndSettingsFile) {
    platform::userstore::Write(kOwnEdition, "Reports", "Path", "/data/qv");
    platform::userstore::Write(kOwnEdition, "Reports", "Logs", "/data/qv/CallLogs.txt");
    ReportState own;
    ParseStartArgument("h=Quorvane", own, nullptr);
    EXPECT_EQ(own.DataPath, "/data/qv");
    EXPECT_EQ(own.CallLogPath, "/data/qv/CallLogs.txt");
    EXPECT_EQ(own.IniPath, "/data/qv/Quorvane.ini");

    ReportState oskev;
    ParseStartArgument("", oskev, nullptr);
    EXPECT_EQ(oskev.DataPath, "");  // the monitor's paths are not seen
    EXPECT_EQ(oskev.IniPath, "/Zentrab.ini");
}

}  // namespace
