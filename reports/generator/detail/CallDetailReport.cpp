/*
 * Prints one of the call detail reports from the call log. Print_Detail runs its setup under an
 * ErrorTrap: it reads the options, lays out the columns, reads the search text and opens the log.
 * It then walks the log lines through the period rule, the call direction and a DetailFilter, and
 * prints each line that passes through Row. Row counts the line and adds up its seconds for
 * Footer. The footer, EndDoc and preview each run with their errors swallowed, so a failure in one
 * does not stop the next.
 */
#include "reports/generator/detail/CallDetailReport.h"

#include "platform/AnsiText.h"
#include "reports/generator/ProgramEnd.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/detail/DetailRow.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>
#include <optional>

namespace {

enum Column { Line, Name, Number, Date, Time, EndTime, Call, Minutes, Ans, Ring, DTMF };

// The CurrentTab value at which the abandoned-call options apply.
constexpr int kAbandonedTab = 4;

// Values outside the 16-bit range raise RuntimeError 6; "40000" overflows, while "300" gives 300.
std::int16_t ToInteger(const std::string& text) {
    const std::int32_t value = ToLong(text);
    if (value < -32768 || value > 32767) throw RuntimeError(6, "fReport", "Overflow");
    return static_cast<std::int16_t>(value);
}

}  // namespace

void CallDetailReport::TakeOptions(DetailKind) {
    const OptionsPanel& o = report_.Options;
    std::string& callType = report_.state.CallType;
    // On the abandoned tab the three tests come from the checkboxes, and a limit is only parsed
    // when its test is on. When neither direction button is checked, CallType keeps its earlier
    // value.
    if (report_.state.CurrentTab == kAbandonedTab) {
        abandoned_.duration = OptionsPanel::Value(o.chkNotLasting) != 0;
        abandoned_.rings = OptionsPanel::Value(o.chkRingCount) != 0;
        abandoned_.unanswered = OptionsPanel::Value(o.chkUnanswered) != 0;
        if (abandoned_.duration) abandoned_.secondsLimit = ToInteger(platform::ToAnsi(o.txtSeconds->text()));
        if (abandoned_.rings) abandoned_.ringLimit = ToInteger(platform::ToAnsi(o.txtRings->text()));
        if (o.oInOut[0]->isChecked()) callType = "In";
        else if (o.oInOut[1]->isChecked()) callType = "Out";
        return;
    }
    // The same holds here: with no button checked, CallType stays as it was.
    if (o.Option1->isChecked()) callType = "In";
    else if (o.Option2->isChecked()) callType = "Out";
    else if (o.Option3->isChecked()) callType = "InOut";
}

void CallDetailReport::SetColumns() {
    // Ring and DTMF keep the places they were given before.
    auto& at = report_.state.DetailColumns;
    // Each column starts where the previous one started plus its width. With ShowDTMF this gives
    // Name 1.0, Number 3.5, Date 3.75, Time 4.95, Call 5.1, Minutes 5.95 and Ans 6.2; without DTMF
    // the Name column is 0.75 wider, pushing the later columns right.
    const double widths[] = {0.5, report_.state.ShowDTMF ? 2.5 : 3.25, 0.25, 1.2, 0.15, 0.85, 0.25};
    const Column order[] = {Line, Name, Number, Date, Time, Call, Minutes, Ans};
    at[Line] = 0.5f;
    for (int i = 1; i < 8; ++i) at[order[i]] = static_cast<float>(at[order[i - 1]] + widths[i - 1]);
}

void CallDetailReport::Row(std::string_view line) {
    listed_ += 1;
    // DetailRow::Print returns the row's seconds, which feed the totals line.
    totalSeconds_ += DetailRow::Print(report_, line);
}

void CallDetailReport::Footer(DetailKind kind, std::int64_t inScope) {
    if (kind == DetailKind::Abandoned) {
        TavelPrinter& po = *report_.PO;
        PageHeadings headings(report_);
        const auto& at = report_.state.DetailColumns;
        po.NewLine();
        po.NewLine();
        // The share is rounded half to even: 3 of 8 is 37.5, giving 38, and 1 of 8 is 12.5, giving
        // 12. With no listed or in-scope calls it is 0.
        const std::int64_t percent =
            listed_ > 0 && inScope > 0
                ? static_cast<std::int64_t>(RoundHalfEven(static_cast<double>(listed_) / inScope * 100))
                : 0;
        const std::string label = "Total Abandoned Calls:  ";
        headings.SetHeadingFont();
        // The label is right-aligned against the Time column in the heading font, and the count
        // follows at the print position where the label ended.
        po.TextOut(headings.RightAlignX(at[Time], label), label);
        headings.SetBodyFont();
        po.TextOut(po.X, std::to_string(listed_) + " of " + std::to_string(inScope) + "  (" +
                             std::to_string(percent) + "%)");
        return;
    }
    DetailRow::Totals(report_, listed_, totalSeconds_);
}

void CallDetailReport::Print_Detail(DetailKind kind) {
    std::string searchBox;
    std::unique_ptr<LogFileReader> log;
    // A failing setup step shows the long error box for Print_Detail with that step's number.
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::LongBox(error, "Print_Detail", step);
    });
    const bool ready = trap.Run({
        [&] { TakeOptions(kind); },
        [&] { SetColumns(); },
        [&] { searchBox = platform::ToAnsi(report_.Options.tNameNumber->text()); },
        [&] { log = std::make_unique<LogFileReader>(report_.state.CallLogPath); },
    });
    if (!ready) return;

    DetailFilter filter(kind, report_.state.CallType, searchBox, report_.state.PartialMatches, abandoned_);
    PeriodRule period(report_.FromDate, report_.ToDate);
    // The walk only starts when the log was opened.
    for (bool walking = log != nullptr; walking;) {
        // When the program is ending, the report leaves without ending or previewing the document.
        if (ProgramEnd::Ending()) {
            RestoreNormalPointer();
            return;
        }
        std::optional<std::string_view> line;
        try {
            line = log->NextLine();
        } catch (const RuntimeError& error) {
            // On a read error, Retry reads again, Ignore stops the walk but still prints the
            // footer and preview, and any other answer leaves at once.
            const platform::Answer answer = ReportErrorBoxes::LongBox(error, "Print_Detail", 5);
            if (answer == platform::Answer::Retry) continue;
            if (answer != platform::Answer::Ignore) {
                RestoreNormalPointer();
                return;
            }
            break;
        }
        if (!line) break;
        try {
            const PeriodRule::Verdict verdict = period.Check(*line);
            // An End verdict stops the walk after this line; an End or skipped line is not
            // printed.
            if (verdict == PeriodRule::Verdict::End) walking = false;
            if (verdict != PeriodRule::Verdict::Take) continue;
            if (!DirectionPasses(*line, report_.state.CallType)) continue;
            if (!filter.Passes(*line)) continue;
            Row(*line);
        } catch (const RuntimeError&) {
            // A line that cannot be read is left out; the others still count.
        }
    }
    // What goes wrong after the listing does not hold the preview back.
    const auto quietly = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const RuntimeError&) {
        }
    };
    // The footer's percentage is based on the number of calls the filter found in scope.
    quietly([&] { Footer(kind, filter.callsInScope()); });
    quietly([&] { report_.PO->EndDoc(); });
    quietly([&] { report_.PO->PreviewReport(); });
}
