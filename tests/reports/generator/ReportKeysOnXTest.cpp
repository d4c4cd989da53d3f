// The report window's keys on a desktop with a window manager
// (scripts/x-desktop.sh), typed on the X server as a user types them, the
// caret in the name box: each underlined letter presses its button (the
// preview, the help page, the calendar of each end of the period) and
// types nothing into the box.
#include "tests/reports/generator/ReportWindowFixture.h"

#include "tests/support/KeyTable.h"

#include <QLineEdit>

namespace {

class ReportKeysOnX : public ReportWindowTestBase {
protected:
    void SetUp() override {
        QV_REQUIRE_X_DESKTOP();
        ReportWindowTestBase::SetUp();
        UseLog("reports/calllog-detail.txt");
    }

    // The report by name over a period of the log, a name typed.
    QWidget* ByName() {
        Open();
        SelectTab(5);
        SetPeriod("03/01/2024", "03/09/2024");
        Panel().tNameNumber->setText("petra lindqvo");
        closer.shown = 0;
        return keys_.Active(window.get(), Panel().tNameNumber);
    }
    bool Opened(const char* modal) const {
        return keys_.ModalsShown() == std::vector<std::string>{modal};
    }

    qvtest::KeyTable keys_;
};

TEST_F(ReportKeysOnX, EachUnderlinedLetterPressesItsButton) {
    const std::vector<qvtest::KeyRow> rows = {
        {"report window", "alt+p", "show the preview", [&] { return ByName(); }, [&] { return closer.shown == 1; }},
        {"report window", "alt+h", "open its help page", [&] { return ByName(); },
         [&] { return keys_.HelpPages().size() == 1; }},
        {"report window", "alt+f", "open the calendar of the period's start", [&] { return ByName(); },
         [&] { return Opened("fCalendar"); }},
        {"report window", "alt+t", "open the calendar of the period's end", [&] { return ByName(); },
         [&] { return Opened("fCalendar"); }},
    };
    keys_.Check(rows, [&] { window.reset(); });
}

}  // namespace
