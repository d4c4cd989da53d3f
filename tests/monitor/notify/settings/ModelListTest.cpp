// The model list, what a model decides and the serial port list.
#include "monitor/notify/settings/ModelList.h"
#include "monitor/notify/settings/SerialPortList.h"
#include "platform/testing/TableProbe.h"

#include <gmock/gmock.h>

namespace settingsdialog {
namespace {

using platform::PortState;

TEST(ModelList, RunningUnitSelectsItsEntry) {
    const auto& entries = ModelEntries();
    // The eleven entries include separator rows, so an entry's index is not the model code.
    ASSERT_EQ(entries.size(), 11u);
    // The same code 4 picks a different entry depending on whether the unit is Ethernet or serial.
    EXPECT_STREQ(entries[RunningModelEntry(4, true)].text, "Whozz Calling 4/8 Deluxe (Ethernet)");
    EXPECT_STREQ(entries[RunningModelEntry(4, false)].text, "Whozz Calling 4/8 Deluxe (Serial)");
    EXPECT_STREQ(entries[RunningModelEntry(6, false)].text, "TCI");
    // Code 0 on a serial unit: the second separator.
    EXPECT_EQ(RunningModelEntry(0, false), 7);
    // A code with no entry for that kind of connection gives -1, as 7 does on serial and 1 does on
    // Ethernet.
    EXPECT_EQ(RunningModelEntry(7, false), -1);
    EXPECT_EQ(RunningModelEntry(1, true), -1);
}

TEST(ModelList, RulesPerCode) {
    const struct {
        int code;
        bool properties, blocking, downloadAndErase, callEnd;
    } cases[] = {
        {1, false, false, true, true}, {2, false, false, true, true}, {3, true, false, true, true},
        {4, true, true, false, true},  {5, false, false, false, false}, {6, false, false, false, false},
        {7, true, true, true, true},
    };
    // Each row is checked field by field; the streamed code names the failing row.
    for (const auto& c : cases) {
        const ModelRules r = RulesOf(c.code);
        EXPECT_EQ(r.properties, c.properties) << c.code;
        EXPECT_EQ(r.blocking, c.blocking) << c.code;
        EXPECT_EQ(r.downloadAndErase, c.downloadAndErase) << c.code;
        EXPECT_EQ(r.callEnd, c.callEnd) << c.code;
    }
}

TEST(SerialPortList, BusyPortsAreMarkedAndTheOwnPortIsFree) {
    platform::testing::TableProbe probe({{1, PortState::Free},
                                         {2, PortState::Busy},
                                         {3, PortState::Busy},
                                         {5, PortState::NoPermission},
                                         {16, PortState::Free},
                                         {17, PortState::Free}});
    // Port 3 is busy but is the program's own port (the second argument), so its entry has no Busy
    // mark. Port n is shown as /dev/ttyS(n-1), and port 17 does not appear.
    const std::vector<std::string> entries = PortEntries(probe, 3);
    EXPECT_THAT(entries, ::testing::ElementsAre("1 - /dev/ttyS0", "2 - /dev/ttyS1 - Busy", "3 - /dev/ttyS2",
                                                "5 - /dev/ttyS4 - No Permission", "16 - /dev/ttyS15"));
    // The result is a position in the list, not a port number: port 3 is entry 2.
    EXPECT_EQ(PortEntryToSelect(entries, 3), 2);
    // A busy port's entry says it is not free: nothing is selected.
    EXPECT_EQ(PortEntryToSelect(entries, 2), -1);
    // Port 4 has no entry at all, so the result is -1 as well.
    EXPECT_EQ(PortEntryToSelect(entries, 4), -1);
}

}  // namespace
}  // namespace settingsdialog
