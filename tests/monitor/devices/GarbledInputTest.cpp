// Garbled, truncated and overlong input (and every input the fuzzers ever
// crashed on) goes through the receive path of every model without harm.
#include "monitor/devices/CallID.h"
#include "monitor/devices/UnitModel.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "monitor/devices/testing/DeviceTestSupport.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<std::string> Fixtures() {
    std::vector<std::string> names = {"devices/garbled-records.bin"};
    const std::filesystem::path crashes =
        std::filesystem::path(qvtest::SourceFolder()) / "tests/data/devices/fuzz-crashes";
    if (std::filesystem::is_directory(crashes))
        for (const auto& entry : std::filesystem::directory_iterator(crashes))
            names.push_back("devices/fuzz-crashes/" + entry.path().filename().string());
    return names;
}

TEST(GarbledInput, EveryModelSurvivesAndKeepsItsLinesUsable) {
    for (const std::string& name : Fixtures()) {
        const std::string bytes = qvtest::DataFile(name);
        for (int model = 0; model <= 7; ++model) {
            platform::testing::FakeClock clock;
            platform::testing::ScriptedMessageBoxes boxes;
            devtest::RecordingEvents events;
            devtest::RecordingHost host;
            auto link = std::make_unique<devtest::FakeSerialLink>();
            devtest::FakeSerialLink* port = link.get();
            devices::CallID driver(4, std::move(link));
            driver.SetEvents(&events);
            driver.SetHost(&host);
            driver.SetHardware(model);
            port->Receive(bytes);
            for (int line = 1; line <= 4; ++line) {
                const auto& state = driver.lines().At(line);
                EXPECT_TRUE(state.Status == "Idle" || state.Status == "In" || state.Status == "Out")
                    << name << " model " << model;
            }
            // A sound record still gets through afterwards (the port may
            // have been closed by a line number that is too high).
            if (driver.PortOpen() && model == devices::model::kRochelle) {
                events.log.clear();
                port->Receive("\r1,5551234567,BOB,2\r");
                EXPECT_EQ(events.log.size(), 1u) << name;
            }
        }
    }
}

}  // namespace
