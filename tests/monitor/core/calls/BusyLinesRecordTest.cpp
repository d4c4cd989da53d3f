// All-lines-busy periods in "BusyLines.log".
#include "monitor/core/calls/BusyLinesRecord.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every date in these tests falls in 2026; the milliseconds default to zero.
platform::LocalDateTime At(int month, int day, int hour, int minute, int second, int ms = 0) {
    return {2026, month, day, hour, minute, second, ms, 0};
}

TEST(BusyLinesRecord, FormsTheRecordOfAPeriod) {
    struct Case {
        platform::LocalDateTime start, end;
        std::int64_t elapsedMs;
        int lines;
        const char* expected;
    };
    // A record is the end date, start and end times as 12-hour hh:mm with am or pm, the length in
    // whole seconds, and the line count. The length comes from elapsedMs, not from the two times,
    // and is rounded to the nearest second: 9400 gives 9 and 1500 gives 2. In the daylight-saving
    // row, the clock times lie 1:01:05 apart, yet the length is 65.
    const std::vector<Case> cases{
        {At(3, 14, 10, 0, 0), At(3, 14, 10, 2, 5), 125000, 4, "03/14/2026,10:00am,10:02am,125,4"},
        {At(3, 14, 9, 5, 0), At(3, 14, 9, 7, 5), 125000, 4, "03/14/2026,09:05am,09:07am,125,4"},
        {At(3, 14, 12, 0, 0), At(3, 14, 13, 0, 0), 3600000, 2, "03/14/2026,12:00pm,01:00pm,3600,2"},
        {At(3, 14, 10, 0, 0, 700), At(3, 14, 10, 0, 10, 100), 9400, 8, "03/14/2026,10:00am,10:00am,9,8"},
        {At(3, 14, 10, 0, 0), At(3, 14, 10, 0, 1), 1500, 4, "03/14/2026,10:00am,10:00am,2,4"},
        // Across midnight and a daylight-saving change the length stays
        // true; the record is dated the day the period ended.
        {At(3, 14, 23, 59, 30), At(3, 15, 0, 0, 35), 65000, 4, "03/15/2026,11:59pm,12:00am,65,4"},
        {At(3, 8, 1, 59, 30), At(3, 8, 3, 0, 35), 65000, 4, "03/08/2026,01:59am,03:00am,65,4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calls::BusyLinesRecord::ForPeriod(c.start, c.end, c.elapsedMs, c.lines).Text(), c.expected);
}

// BusyLinesLog takes the folder, the start time and the start tick. It measures the length as the
// clock's current tick minus that start tick: advancing 125000 ms gives 125 seconds.
TEST(BusyLinesLog, AppendsToTheDataFoldersLogAtTheEndOfThePeriod) {
    platform::testing::FakeClock clock;
    qvtest::TempDir data;
    clock.Set(2026, 3, 14, 10, 0, 0);
    std::int64_t start = clock.TickMs();
    clock.Advance(125000);
    EXPECT_TRUE(calls::BusyLinesLog(data.path(), At(3, 14, 10, 0, 0), start, 4));
    // The second period crosses midnight, so its line is dated 03/15. The file must equal the
    // two-line reference file.
    clock.Set(2026, 3, 14, 23, 59, 30);
    start = clock.TickMs();
    clock.Advance(65000);
    EXPECT_TRUE(calls::BusyLinesLog(data.path(), At(3, 14, 23, 59, 30), start, 4));
    EXPECT_EQ(qvtest::ReadFile(data / "BusyLines.log"), qvtest::DataFile("calls/BusyLines.log"));
}

// The folder "gone" does not exist, so the append fails with error 76. One Abort/Retry/Ignore box
// is shown, and Abort makes BusyLinesLog return false.
TEST(BusyLinesLog, AFailureAsksAndAbortGivesTheRecordUp) {
    platform::testing::FakeClock clock;
    platform::testing::ScriptedMessageBoxes boxes;
    qvtest::TempDir dir;
    boxes.Queue(platform::Answer::Abort);
    EXPECT_FALSE(calls::BusyLinesLog(dir / "gone", At(12, 15, 9, 0, 0), clock.TickMs(), 4));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(boxes.shown()[0].text,
              "Error 76: Path not found\r\nin Form fMain procedure BusyLinesLog.\r\n"
              "The error occured at line: 5");
}

// Answers Retry once the folder is back, as a user would who fixed it.
class FixThenRetry final : public platform::MessageBoxService {
public:
    // Registers itself as the message-box service for its whole lifetime, so it must outlive the
    // BusyLinesLog call. The destructor restores no service.
    explicit FixThenRetry(std::string folder) : folder_(std::move(folder)) { platform::SetMessageBoxes(this); }
    ~FixThenRetry() override { platform::SetMessageBoxes(nullptr); }
    // Creates the missing folder before answering Retry, so the retried append succeeds.
    platform::Answer Show(const platform::BoxRequest&) override {
        ++shown;
        std::filesystem::create_directory(folder_);
        return platform::Answer::Retry;
    }
    int shown = 0;

private:
    std::string folder_;
};

TEST(BusyLinesLog, RetryWritesTheRecordOnceTheFolderIsThere) {
    platform::testing::FakeClock clock;
    qvtest::TempDir dir;
    FixThenRetry boxes(dir / "data");
    clock.Set(2026, 3, 14, 10, 2, 5);
    // The start tick is set 125000 ms before the current tick, so the record shows 125 seconds
    // after exactly one box.
    EXPECT_TRUE(calls::BusyLinesLog(dir / "data", At(3, 14, 10, 0, 0), clock.TickMs() - 125000, 4));
    EXPECT_EQ(boxes.shown, 1);
    EXPECT_EQ(qvtest::ReadFile(dir / "data/BusyLines.log"), "03/14/2026,10:00am,10:02am,125,4\r\n");
}

}  // namespace
