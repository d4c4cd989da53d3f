// Each line's state between the start and the end of a call: the
// line-status rows, the line panels, the elapsed times and the periods in
// which every line was busy at once.
#include "monitor/mainwindow/fMain.h"

#include "common/DataFolders.h"
#include "common/LIB.h"
#include "monitor/core/calls/BusyLinesRecord.h"
#include "monitor/core/calls/CallTimeText.h"
#include "monitor/mainwindow/LcdView.h"
#include "monitor/mainwindow/LineStatusGrid.h"
#include "monitor/devices/LineCallState.h"
#include "monitor/devices/lan/NetMessage.h"

#include <QStatusBar>
#include <QTimer>

namespace mainwindow {

namespace {

// Grid columns of each line's row; column 0 is left alone here.
constexpr int kNameColumn = 1;
constexpr int kNumberColumn = 2;
constexpr int kTimeColumn = 3;
constexpr const char* kAllIdle = "All Lines Idle";

// A positive count is appended, e.g. 3 gives "RING 3"; zero or less gives "RING " with its
// trailing blank.
std::string RingText(int rings) { return "RING " + (rings > 0 ? std::to_string(rings) : std::string()); }

}  // namespace

// An invalid line number is ignored rather than indexing past the array.
void fMain::ForgetMatch(int line) {
    if (IsValidLine(line)) lines_.LineMatched[static_cast<std::size_t>(line)] = false;
}

// Only hardware that reports line states gets the one-second tick. A running timer is left alone,
// since starting it again would reset its phase.
void fMain::StartTimer1() {
    if (HasLineStates(unit_.DrolmHardware) && !Timer1->isActive()) Timer1->start(1000);
}

// Filtered or invalid lines are dropped before the LAN message, so neither the timer nor the
// network sees them.
void fMain::CallStateChange(int CoLine, devices::CallStateCode StateCode, const CallOrigin& origin) {
    if (FilteredOut(CoLine) || !IsValidLine(CoLine)) return;
    StartTimer1();
    SendNet(origin, "LINSTATE", lan::LineStatePayload({CoLine, StateCode}));
    const auto at = static_cast<std::size_t>(CoLine);
    const int row = CoLine - 1;
    const bool panels = unit_.ActiveLines <= 15;
    const std::int32_t now = platform::clock().Now().SecondsSinceMidnight();
    const std::int64_t tick = platform::clock().TickMs();
    const bool known = StateCode == devices::kStateIdle || StateCode == devices::kStateRinging ||
                       StateCode == devices::kStateAnswered || StateCode == devices::kStateOutbound;
    // An unknown code has already been sent over the LAN and has started the timer, but leaves the
    // line's state unchanged.
    if (!known) return;
    // Read before the overwrite below, so only the first ring of a call from idle starts its
    // clock.
    const bool wasIdle = lines_.LineState[at] == devices::kStateIdle;
    lines_.LineState[at] = StateCode;
    switch (StateCode) {
    case devices::kStateRinging:
        if (wasIdle) {
            lines_.LineStartTime[at] = now;
            lines_.LineStartTick[at] = tick;
            // Row 0 may still read "All Lines Idle" from Timer1_Timer; the first ring replaces it.
            if (grid1->Cell(row, kNameColumn) == kAllIdle) grid1->SetCell(row, kNameColumn, "Idle");
            grid1->setRowHidden(row, false);
        }
        // Timer1_Timer skips cells holding "RING", so the ring count stays until the call is
        // answered.
        grid1->SetCell(row, kTimeColumn, RingText(lines_.LineRings[at]));
        if (panels) SetPanelText(CoLine + 1, "Ring");
        break;
    case devices::kStateAnswered:
        // Answering restarts the clock, so the shown time counts talk time, not ringing time.
        lines_.LineStartTime[at] = now;
        lines_.LineStartTick[at] = tick;
        grid1->SetCell(row, kTimeColumn, LIB::FormatDuration(0, true));
        if (panels) SetPanelText(CoLine + 1, "In Use");
        break;
    case devices::kStateOutbound:
        lines_.LineStartTime[at] = now;
        lines_.LineStartTick[at] = tick;
        if (panels) SetPanelText(CoLine + 1, "In Use");
        grid1->SetCell(row, kNameColumn, "In Use");
        grid1->SetCell(row, kNumberColumn, "Outbound");
        grid1->setRowHidden(row, false);
        // Only an outbound call checks for all lines busy; a ringing or answered line still counts
        // as busy when that check runs.
        CheckAllLinesBusy();
        break;
    case devices::kStateIdle:
        if (panels) SetPanelText(CoLine + 1, "Idle");
        grid1->SetCell(row, kNameColumn, "Idle");
        grid1->SetCell(row, kNumberColumn, "");
        grid1->SetCell(row, kTimeColumn, "");
        grid1->setRowHidden(row, true);
        // A line going idle ends any all-busy period and logs it.
        if (lines_.AllLinesBusy) BusyLinesLog();
        break;
    case devices::kStateRingStopped:  // not known: the line is left as it is
        break;
    }
}

// With 4 active lines and 3 busy, busy is 3, not 4, so the flag clears and no period is open.
void fMain::CheckAllLinesBusy() {
    // The lines' states decide, not the rows shown: a row can be shown for
    // a line that is idle again, and a caller may be named "Idle".
    int busy = 0;
    for (int line = 1; line <= unit_.ActiveLines; ++line)
        if (lines_.LineState[static_cast<std::size_t>(line)] != devices::kStateIdle) ++busy;
    if (busy != unit_.ActiveLines) {
        lines_.AllLinesBusy = false;
        return;
    }
    // A period already open keeps its original start.
    if (lines_.AllLinesBusy) return;
    lines_.BusyStart = platform::clock().Now();
    lines_.BusyStartText = calls::FormatCallTime(lines_.BusyStart);
    // Fractional seconds since midnight, e.g. 10:00:05.250 gives 36000 + 5 + 0.25 = 36005.25.
    lines_.BusyStartSeconds = lines_.BusyStart.SecondsSinceMidnight() + lines_.BusyStart.millisecond / 1000.0;
    lines_.BusyStartTick = platform::clock().TickMs();
    lines_.AllLinesBusy = true;
}

void fMain::BusyLinesLog() {
    // Cleared before the write, so a second line going idle does not log the same period again.
    lines_.AllLinesBusy = false;
    calls::BusyLinesLog(DataFolders::DataPath(), lines_.BusyStart, lines_.BusyStartTick, unit_.ActiveLines);
}

void fMain::Timer1_Timer() {
    // Without line states nothing here applies, so the timer stops itself.
    if (!HasLineStates(unit_.DrolmHardware)) {
        Timer1->stop();
        return;
    }
    // Refreshes the idle LCD text once per tick while no call is shown.
    if (pLCD->NameText() == "No Calls") ShowLcdIdle();
    // While the grid is hidden, allIdle is never worked out, so the timer keeps running.
    if (grid1->isHidden()) return;
    const std::int64_t tick = platform::clock().TickMs();
    bool allIdle = true;
    // The cell updates are batched; both returns above come first, so this is always paired with
    // the re-enable at the end.
    grid1->setUpdatesEnabled(false);
    for (int line = 1; line <= unit_.ActiveLines; ++line) {
        const auto at = static_cast<std::size_t>(line);
        if (lines_.LineState[at] == devices::kStateIdle) continue;
        allIdle = false;
        if (grid1->Cell(line - 1, kTimeColumn).find("RING") != std::string::npos) continue;
        // Whole seconds from the tick, e.g. 125400 - 60000 = 65400 ms gives 65.
        const auto elapsed = static_cast<std::int32_t>((tick - lines_.LineStartTick[at]) / 1000);
        grid1->SetCell(line - 1, kTimeColumn, LIB::FormatDuration(elapsed, true));
    }
    // With all lines idle, only row 0 stays, showing "All Lines Idle", and the timer stops until
    // StartTimer1 runs again.
    if (allIdle) {
        grid1->SetCell(0, kNameColumn, kAllIdle);
        for (int row = 1; row < unit_.ActiveLines; ++row) grid1->setRowHidden(row, true);
        grid1->setRowHidden(0, false);
        Timer1->stop();
    } else if (grid1->Cell(0, kTimeColumn).empty()) {
        grid1->setRowHidden(0, true);
    }
    grid1->setUpdatesEnabled(true);
}

}  // namespace mainwindow
