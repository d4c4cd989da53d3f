// The report window on each of its tabs, and the calendar, pass the layout
// check in every window font the program chooses: no caption cut, nothing
// outside its frame, no control over another.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "platform/testing/LayoutCheck.h"
#include "reports/generator/calendar/fCalendar.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTab>

#include <gmock/gmock.h>

#include <cstdlib>

namespace {

using ::testing::IsEmpty;

struct Setting {
    const char* product;  // names the window font: 98 "MS Sans Serif" 8, XP "Tahoma" 8, 10 "Segoe UI" 9
    const char* argument;
    const char* hardware;
};

class ReportWindowLayout : public ReportWindowTestBase, public ::testing::WithParamInterface<Setting> {
protected:
    void SetUp() override {
        ReportWindowTestBase::SetUp();
        const std::string store = dir / "machine.ini";
        qvtest::WriteFile(store, std::string("[SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\nProductName=1:") +
                                     GetParam().product + "\r\n");
        ::setenv("QUORVANE_MACHINE_STORE", store.c_str(), 1);
        qvtest::WriteFile(dir / "Quorvane.ini", std::string("[Ports]\r\nActiveLines=12\r\nDrolmHardware=") +
                                                    GetParam().hardware + "\r\n");
        qvtest::WriteFile(dir / "Zentrab.ini", std::string("[Ports]\r\nActiveLines=12\r\nDrolmHardware=") +
                                                   GetParam().hardware + "\r\n");
        platform::userstore::Write(kOskevEdition, "Reports", "Path", dir.path());
    }
    void TearDown() override {
        ::unsetenv("QUORVANE_MACHINE_STORE");
        ReportWindowTestBase::TearDown();
    }
};

// Every tab of the strip shows its whole caption inside the strip.
std::vector<std::string> TabFaults(const MultiRowTabStrip& tabs) {
    std::vector<std::string> faults;
    const int space = tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &tabs);
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect place = tabs.tabRect(i);
        const int need = tabs.fontMetrics().horizontalAdvance(tabs.tabText(i)) + space;
        if (!tabs.rect().contains(place) || place.width() < need || place.height() < tabs.fontMetrics().height())
            faults.push_back(tabs.tabText(i).toStdString());
        for (int j = i + 1; j < tabs.count(); ++j)
            if (place.intersects(tabs.tabRect(j))) faults.push_back(tabs.tabText(i).toStdString() + " overlaps");
    }
    return faults;
}

TEST_P(ReportWindowLayout, EveryTabPassesTheLayoutCheck) {
    fReport& w = Open(GetParam().argument);
    ASSERT_TRUE(w.isVisible());
    for (int tab = 1; tab <= 8; ++tab) {
        SelectTab(tab);
        QApplication::processEvents();
        EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty()) << "tab " << tab;
        EXPECT_THAT(TabFaults(*w.TabStrip), IsEmpty()) << "tab " << tab;
        EXPECT_TRUE(w.rect().contains(w.TabStrip->geometry())) << "tab " << tab;
    }
    // Tab 3's second kind shows the chart box hidden; tab 8 with its box
    // ticked disables the line list: both leave the layout as it is.
    SelectTab(3);
    Panel().Option2->click();
    EXPECT_THAT(platform::testing::LayoutFaults(w), IsEmpty());
    const QSize size = w.size();
    for (int tab = 8; tab >= 1; --tab) SelectTab(tab);
    EXPECT_EQ(w.size(), size) << "the window keeps its size from tab to tab";
}

INSTANTIATE_TEST_SUITE_P(Fonts, ReportWindowLayout,
                         ::testing::Values(Setting{"Windows 10 Pro", "h=Quorvane", "3"},
                                           Setting{"Windows XP", "h=Quorvane", "5"},
                                           Setting{"Windows 98", "", "3"}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             return std::string(info.index == 0 ? "SegoeUI" : info.index == 1 ? "Tahoma" : "MsSansSerifOskev");
                         });

TEST(CalendarLayout, PassesTheLayoutCheckInEveryMonth) {
    for (int month = 1; month <= 12; ++month) {
        fCalendar calendar;
        calendar.SetDate({2024, month, 15});
        calendar.show();
        EXPECT_THAT(platform::testing::LayoutFaults(calendar), IsEmpty()) << month;
    }
}

}  // namespace
