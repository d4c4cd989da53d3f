/*
 * Sets the report window up for a caller history and runs it. ErrorTrap runs the steps in order:
 * To becomes today, the DTMF option is read, the listing columns are laid out, and From is found
 * from the log's first date. Both directions are then chosen, the window moves to the By Tel
 * Number tab with the numbers, and Preview is pressed. When the log file is missing, the later
 * steps skip their work.
 */
#include "reports/generator/history/CallerHistory.h"

#include "common/HardwareModel.h"
#include "platform/AnsiText.h"
#include "platform/EventPump.h"
#include "reports/generator/ReportOptions.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/SubLib.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace CallerHistory {

namespace {

constexpr int kByNumberTab = 6;

void DirectionBoth(ReportState& state, OptionsPanel& o) {
    if (!hardware::AbilitiesOf(state.HardwareModel).lineStates) {
        // These units report no direction: every call is listed.
        for (QRadioButton* option : {o.Option1, o.Option2, o.Option3}) option->setEnabled(false);
    } else {
        o.Option3->setChecked(true);
        // Setting the option in code runs no click handler of its own.
        o.Option3_Click();
    }
    // CallType is InOut either way, so both directions are listed.
    state.CallType = "InOut";
}

void ByNumberTab(const ReportWindowParts& window, OptionsPanel& o, const std::string& numbers) {
    // CurrentTab is set before the tab strip moves, so TabStrip_Click sees the same tab and
    // returns, and SetupTab runs once, here.
    window.state.CurrentTab = kByNumberTab;
    window.TabStrip.setCurrentIndex(kByNumberTab - 1);
    o.SetupTab();
    o.chkPartial->setEnabled(true);
    window.state.PartialMatches = false;
    o.Label1->setText("Number");
    o.chkChart->setEnabled(false);
    // The numbers go in after SetupTab, because its LoadTabValues clears the box.
    o.tNameNumber->setText(platform::FromAnsi(numbers));
}

}  // namespace

std::int16_t GetHistory(const ReportWindowParts& window, OptionsPanel& options, ReportRun& run,
                        const std::string& numbers) {
    ReportState& state = window.state;
    QLabel* fromDate = options.period->lFromDate;
    QLabel* toDate = options.period->lToDate;
    const auto today = [] { return platform::FromAnsi(TodaysDate().ToMDY()); };
    bool logMissing = false;
    std::optional<std::string> first;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return platform::ShowBox(ReportErrorBoxes::ShortText(error, "GetHistory", step),
                                 platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
    });
    const bool ran = trap.Run({
        [&] { toDate->setText(today()); },
        [&] {
            state.ShowDTMF = ToLong(ReportOptions::GetOptions(state.EditionTitle, "Reports", "DTMF", "0")) != 0;
        },
        [&] {
            // Line, Name, Number, Date, Time, Call, Minutes, Ans, Ring, DTMF.
            auto& at = state.DetailColumns;
            // order skips entry 5 of DetailColumns, and each start is the previous start plus the
            // previous width. Without DTMF, Line is at 0.5, Name at 1.0, Number at 4.25 and DTMF
            // at 7.65; with DTMF the Name width is 2.5, so Number is at 3.5.
            const int order[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
            const float widths[] = {0.5f, state.ShowDTMF ? 2.5f : 3.25f, 0.25f, 1.2f, 0.15f, 0.85f, 0.25f, 0.55f, 0.15f};
            at[0] = 0.5f;
            for (int i = 1; i < 10; ++i) at[order[i]] = at[order[i - 1]] + widths[i - 1];
        },
        [&] { logMissing = !SubLib::FileExists(state.CallLogPath); },
        [&] {
            if (logMissing) return;
            // The first line decides before the From date is touched, so
            // Ignore on an empty log leaves the period at today.
            fromDate->setText(today());
            first = FirstLine(state.CallLogPath);
            // An empty log raises error 62 in this step.
            if (!first) throw RuntimeError(62, "fReport", "Input past end of file");
            fromDate->setText(platform::FromAnsi(FirstLogDate(first, TodaysDate().ToMDY())));
        },
        [&] {
            if (logMissing) return;
            toDate->setText(today());
            DirectionBoth(state, options);
        },
        [&] {
            if (!logMissing) ByNumberTab(window, options, numbers);
        },
        [&] {
            if (logMissing) return;
            // Preview runs with the options set above; files are closed and pending events handled
            // before the window closes.
            run.cmdPrintQuery_Click();
            RecordFile::CloseAll();
            platform::PumpPendingMessages();
        },
    });
    // The window closes only when every step ran; otherwise it stays open and the normal pointer
    // comes back.
    if (ran) window.form.close();
    else RestoreNormalPointer();
    return 0;
}

}  // namespace CallerHistory
