// The caller-history mode: started with numbers, the report program prints
// their By Tel Number report from the log's first day to today, previews it
// and closes.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "platform/ProfileFile.h"

#include <QRadioButton>

#include <algorithm>

namespace {

// Starts the report program in caller-history mode through the window fixture and reads back the
// texts of the print file it leaves.
class CallerHistoryTest : public ReportWindowTestBase {
protected:
    // An empty list when no report object was made, as when the log is missing.
    std::vector<std::string> Printed() { return window->PO ? Texts(Decode(PrintFileBytes())) : std::vector<std::string>{}; }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(CallerHistoryTest, PrintsTheNumbersOverTheWholeLogAndCloses) {
    UseLog("reports/calllog-detail.txt");
    // Two numbers in two formats, separated by ';'. The texts below show calls of both.
    Open("5551234567;(555) 444-1212");
    EXPECT_EQ(closer.shown, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(window->lFromDate->text(), "02/28/2024") << "the log's first day";
    EXPECT_EQ(window->lToDate->text(), "03/12/2024") << "today";
    EXPECT_EQ(window->state.CurrentTab, 6);
    // The stored call type becomes InOut, so both directions are listed.
    EXPECT_EQ(platform::userstore::ReadOr(kOwnEdition, "Reports", "CallType", ""), "InOut");
    const std::vector<std::string> texts = Printed();
    EXPECT_TRUE(Has(texts, "CALLER DETAIL REPORT"));
    EXPECT_TRUE(Has(texts, "Report Period: Feb 28, 2024 to Mar 12, 2024"));
    // Either number, both directions, before and after any earlier period.
    EXPECT_TRUE(Has(texts, "02/28/2024"));
    EXPECT_TRUE(Has(texts, "03/10/2024"));
    EXPECT_TRUE(Has(texts, "Oskar Brenn"));
    EXPECT_TRUE(Has(texts, "12:30")) << "the outbound call of the number";
    EXPECT_FALSE(Has(texts, "Outgoing Call")) << "another number";
    // The numbers are matched whole, not as parts.
    EXPECT_FALSE(window->state.PartialMatches);
}

TEST_F(CallerHistoryTest, WithTheDtmfSettingTheRingAndDtmfColumnsStandFurtherLeft) {
    UseLog("reports/calllog-detail.txt");
    Store("DTMF", "1");
    Open("5554441212");
    EXPECT_EQ(closer.shown, 1);
    EXPECT_FLOAT_EQ(window->state.DetailColumns[9], 6.75f);
    EXPECT_FLOAT_EQ(window->state.DetailColumns[10], 6.9f);
    EXPECT_TRUE(Has(Printed(), "1234#"));
}

TEST_F(CallerHistoryTest, AMissingLogClosesAtOnceWithoutAReport) {
    // No UseLog, so there is no log file: no box, no print object, and closer.shown stays 0.
    Open("5551234567");
    EXPECT_EQ(closer.shown, 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(window->PO, nullptr);
}

TEST_F(CallerHistoryTest, AnUndatedFirstLineGivesTodayOnly) {
    // A first line that starts with no date makes the start date today.
    qvtest::WriteFile(dir / "CallLogs.txt", "header line of no date\r\n" + qvtest::DataFile("reports/calllog-detail.txt"));
    Open("5551234567");
    EXPECT_EQ(window->lFromDate->text(), "03/12/2024");
    EXPECT_EQ(closer.shown, 1);
}

TEST_F(CallerHistoryTest, AnEmptyLogAsksAndIgnoreGoesOnWithToday) {
    qvtest::WriteFile(dir / "CallLogs.txt", "");
    // The empty log raises an error box. The queued Ignore lets the run go on with today as the
    // start date.
    boxes.Queue(platform::Answer::Ignore);
    Open("5551234567");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("in Form fReport procedure GetHistory."), std::string::npos);
    EXPECT_EQ(window->lFromDate->text(), "03/12/2024");
    EXPECT_FALSE(window->isVisible());
}

// These units report incoming calls only, so their logs hold no other
// direction: the report keeps the options' "In Calls" and lists them all.
TEST_F(CallerHistoryTest, UnitsWithoutDirectionsHaveTheOptionsDisabled) {
    UseLog("reports/calllog-detail.txt");
    // Hardware type 5 in the program's profile gives a unit without directions.
    platform::profile::WriteString(dir / "Quorvane.ini", "Ports", "DrolmHardware", "5");
    Open("5551234567");
    EXPECT_FALSE(Panel().Option1->isEnabled());
    EXPECT_FALSE(Panel().Option2->isEnabled());
    EXPECT_FALSE(Panel().Option3->isEnabled());
    EXPECT_EQ(closer.shown, 1);
    const std::vector<std::string> texts = Printed();
    EXPECT_TRUE(Has(texts, "02/28/2024"));
    EXPECT_TRUE(Has(texts, "03/10/2024"));
}

}  // namespace
