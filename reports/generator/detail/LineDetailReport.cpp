/*
 * Prints one section for each telephone line. LineRange picks either the line in the combo box or
 * every line from 1 to ActiveLines. Gather reads the log once and sorts the period's calls by
 * line. Print_Lines then prints each line's calls and totals on pages of its own, ends the
 * document and shows the preview. Errors go through ErrorTrap, and its step numbers appear in the
 * error box.
 */
#include "reports/generator/detail/LineDetailReport.h"

#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "reports/generator/detail/DetailRow.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/TakenLines.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <QComboBox>

#include <memory>

namespace {

constexpr const char* kTitle = "LINE DETAILS REPORT";

platform::Answer ErrorBox(const RuntimeError& error, int step) {
    return ReportErrorBoxes::Box("Error " + std::to_string(error.number()) + ": " + error.description() +
                                 "\r\nin Form fReport procedure Print_Lines.\r\nThe error occured at line: " +
                                 std::to_string(step) + "\r\nPress Ctrl-C to copy error text to the clipboard.");
}

std::string SectionTitle(int line) { return std::string(kTitle) + " (Line " + std::to_string(line) + ")"; }

}  // namespace

bool LineDetailReport::LineRange(std::int16_t& first, std::int16_t& last) {
    const OptionsPanel& o = report_.Options;
    // On the by-line tab, chkChart is the "All Lines (sorted)" box.
    if (OptionsPanel::Value(o.chkChart) != 0) {
        first = 1;
        last = report_.state.ActiveLines;
        return true;
    }
    const std::string chosen = platform::ToAnsi(o.Combo1->currentText());
    // The combo's starting text "Line #" fails this test, so a line must be picked or typed.
    if (!SubLib::IsAllDigits(chosen)) {
        platform::ShowBox("No line # was selected.\r\nChoose a line # or check the \"All Lines\" option.",
                          platform::Buttons::OK, platform::Icon::Exclamation, report_.state.EditionTitle);
        return false;
    }
    // Nine digits at most keep std::stol within a 32-bit long, so the checks below report a large
    // value, not stol: "40000" and "123456" both raise Overflow.
    const long value = std::stol(chosen.substr(0, 9));
    if (chosen.size() > 5 || value > 32767) throw RuntimeError(6, "fReport", "Overflow");
    first = last = static_cast<std::int16_t>(value);
    return true;
}

bool LineDetailReport::Gather(std::int16_t first, std::int16_t last,
                              std::vector<std::vector<std::string>>& calls) {
    // One list per line of the range, at index n - first; an empty range gives no lists.
    calls.assign(last >= first ? static_cast<std::size_t>(last - first + 1) : 0, {});
    std::unique_ptr<LogFileReader> log;
    ErrorTrap trap(ErrorBox);
    if (!trap.Step(3, [&] { log = std::make_unique<LogFileReader>(report_.state.CallLogPath); }) || !log)
        return false;
    // Every section takes the same period and direction, so one walk
    // serves them all. A line that cannot be read is left out.
    PeriodRule period(report_.FromDate, report_.ToDate);
    return TakenLines::Walk(
        *log, period, report_.state.CallType,
        [&](std::string_view line) {
            // A line on no line belongs to no section.
            const int n = LogColumns::LineNumber(line).value_or(-1);
            if (n >= first && n <= last) calls[static_cast<std::size_t>(n - first)].emplace_back(line);
        },
        [](const RuntimeError& error, std::string_view line) {
            // A bad line that has text is skipped; an error with no line text shows the box as
            // step 4.
            return line.empty() ? ErrorBox(error, 4) : platform::Answer::Ignore;
        });
}

void LineDetailReport::Section(const std::vector<std::string>& calls) {
    std::int64_t seconds = 0;
    for (const std::string& call : calls) seconds += DetailRow::Print(report_, call);
    DetailRow::Totals(report_, static_cast<std::int64_t>(calls.size()), seconds);
}

void LineDetailReport::Print_Lines() {
    TavelPrinter& po = *report_.PO;
    std::int16_t first = 0;
    // first 0 and last -1 form an empty range when LineRange never sets them.
    std::int16_t last = -1;
    bool chosen = false;
    ErrorTrap trap(ErrorBox);
    const bool ready = trap.Run({
        [&] { report_.state.SetDetailColumnStarts(); },
        [&] { chosen = LineRange(first, last); },
    });
    // When no line was chosen, LineRange has already warned, so the return is silent.
    if (!ready || !chosen) {
        if (!ready) RestoreNormalPointer();
        return;
    }
    std::vector<std::vector<std::string>> calls;
    if (!Gather(first, last, calls)) {
        RestoreNormalPointer();
        return;
    }
    for (int n = first; n <= last; ++n) {
        const bool done = trap.Step(5, [&] {
            po.SetTitle(SectionTitle(n));
            Section(calls[static_cast<std::size_t>(n - first)]);
            // The next line's title is set before NewPage so the new page starts under it. After
            // the last section, the title goes back to the plain report title.
            if (n < last) {
                po.SetTitle(SectionTitle(n + 1));
                po.NewPage();
            } else {
                po.SetTitle(kTitle);
            }
        });
        if (!done) {
            RestoreNormalPointer();
            return;
        }
    }
    trap.Run({
        [&] { po.EndDoc(); },
        [&] { po.PreviewReport(); },
    });
}
