/*
 * Runs a report when Preview is clicked. cmdPrintQuery_Click chains numbered steps through an
 * ErrorTrap with &&. It checks the call log and start date, reads the period, clears the chart
 * canvas and makes and sets up a fresh TavelPrinter. It then dispatches on the current tab to one
 * of the report classes, all working on the shared ReportContext. The reports are reached through
 * std::function members set in the constructor. Each call builds a new report object around the
 * same Context.
 */
#include "reports/generator/run/ReportRun.h"

#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/ReportOptions.h"
#include "reports/generator/detail/CallDetailReport.h"
#include "reports/generator/detail/CondensedHistoryReport.h"
#include "reports/generator/detail/LineDetailReport.h"
#include "reports/generator/statistics/BusyLinesReport.h"
#include "reports/generator/statistics/DailySummaryReport.h"
#include "reports/generator/statistics/LineUsageReport.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <optional>

namespace {

void CriticalBox(const std::string& title, const std::string& text) {
    platform::ShowBox(text, platform::Buttons::OK, platform::Icon::Critical, title);
}

void Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

// A share of the screen's height or width in twips, rounded half to even.
std::int32_t ScreenShare(bool height, double share) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    const QSize size = screen->geometry().size();
    return static_cast<std::int32_t>(
        RoundHalfEven((height ? size.height() : size.width()) * ScaleUnits::kTwipsPerPixel * share));
}

}  // namespace

// Gives the locale's short month name, then " DD, YYYY" with a two-digit day and a four-digit
// year.
std::string PeriodDateText(const CalendarDate& date) {
    char dayAndYear[16];
    std::snprintf(dayAndYear, sizeof dayAndYear, " %02d, %04d", date.day, date.year);
    return platform::ToAnsi(QLocale().monthName(date.month, QLocale::ShortFormat)) + dayAndYear;
}

ReportRun::ReportRun(const ReportWindowParts& window, OptionsPanel& options, std::unique_ptr<TavelPrinter>& PO)
    : Context{window.state, options, PO, {}, {}, {}}, Headings(Context), window_(window.form) {
    Process_DailySummary = [this] { DailySummaryReport(Context).Process_DailySummary(); };
    Process_LineUsage = [this] { LineUsageReport(Context).Process_LineUsage(); };
    Print_BusyReport = [this] { BusyLinesReport(Context).Print_BusyReport(); };
    Process_BusySummary = [this] { BusyLinesReport(Context).Process_BusySummary(); };
    Print_Detail_Condensed = [this] { CondensedHistoryReport(Context).Print_Detail_Condensed(); };
    Print_Lines = [this] { LineDetailReport(Context).Print_Lines(); };
    ClearCountTables = [this] { Context.Tables.ClearAfterRun(); };
    // The form is the connection's context, so the connection ends when the form is destroyed.
    QObject::connect(&window.cmdPrintQuery, &QPushButton::clicked, &window.form,
                     [this] { cmdPrintQuery_Click(); });
}

bool ReportRun::CheckCallLog() {
    // Only the file's existence is checked here.
    if (SubLib::FileExists(Context.state.CallLogPath)) return true;
    CriticalBox("Cannot Find the Call Logs File",
                "If you are using a shared log then please make sure the file exists and reset the "
                "path to the proper log folder.");
    return false;
}

bool ReportRun::CheckStartDate() {
    // A blank or all-space start date stops the run. The end date is not checked here.
    if (!Context.Options.period->lFromDate->text().trimmed().isEmpty()) return true;
    CriticalBox("", "Missing Start Date");
    return false;
}

void ReportRun::SetUpEngine(const std::string& periodText) {
    TavelPrinter& po = *Context.PO;
    // Both handlers are installed before BeginDoc starts the document.
    po.OnNewPage = [this](std::int16_t page) { Headings.PO_OnNewPage(page); };
    po.OnPrinterError = [this](bool& resume) { PO_OnPrinterError(resume); };
    po.BeginDoc();
    po.SetScaleMode(ScaleUnits::kInches);
    po.SetOrientation(1);
    po.PreviewSizable = true;
    // The preview takes 96% of the screen's height and 72% of its width, in twips.
    po.SetPreviewWindowHeight(ScreenShare(true, 0.96));
    po.SetPreviewWindowWidth(ScreenShare(false, 0.72));
    po.SetSpacing(1.0);
    po.BottomMargin = 0.5;
    po.SetAutoHeadings(true);
    po.ShowPrintDialog = true;
    po.ShowPreviewFind = false;
    po.ShowProgress = true;
    po.SetAutoNewPage(true);
    po.SetAutoHeadingsFontName("Arial");
    po.SetAutoHeadingsFontSize(10);
    po.SetAutoHeadingsFontAttr(1);
    po.SetSubTitle("Report Period: " + periodText);
    po.CloseButtonCaption = "Close";
    po.ZoomPercent = 100;
    po.SetFont("Arial", 9, 0);
    // The same body start that PO_OnNewPage sets on every page.
    po.Y = 1.4;
}

bool ReportRun::CheckAbandonedFilters() {
    const OptionsPanel& o = Context.Options;
    const int notLasting = OptionsPanel::Value(o.chkNotLasting);
    const int ringCount = OptionsPanel::Value(o.chkRingCount);
    const int unanswered = OptionsPanel::Value(o.chkUnanswered);
    // At least one of the three filters must be chosen.
    if (notLasting == 0 && ringCount == 0 && unanswered == 0) {
        CriticalBox("Missing Filter", "Please Choose One or More Options");
        return false;
    }
    const auto badNumber = [](const QLineEdit* box) {
        const std::string text = platform::ToAnsi(box->text());
        // A box counts as bad if it is empty, holds only spaces, or fails IsAllDigits.
        return text.find_first_not_of(' ') == std::string::npos || !SubLib::IsAllDigits(text);
    };
    if (notLasting == 1 && badNumber(o.txtSeconds)) {
        CriticalBox("Missing Filter (Time In Seconds)", "Please Enter a Valid Numberic Time In Seconds");
        return false;
    }
    if (ringCount == 1 && badNumber(o.txtRings)) {
        CriticalBox("Missing Filter (Rings)", "Please Enter a Valid Numberic Ring Count");
        return false;
    }
    const auto save = [&](const char* key, const std::string& value) {
        ReportOptions::SaveOptions(Context.state.EditionTitle, "Reports", key, value);
    };
    // The settings are saved only after every check has passed.
    save("Select Seconds", std::to_string(notLasting));
    save("Abandoned Seconds", platform::ToAnsi(o.txtSeconds->text()));
    save("Abandoned Rings", platform::ToAnsi(o.txtRings->text()));
    save("Select Rings", std::to_string(ringCount));
    save("Select Answered", std::to_string(unanswered));
    return true;
}

bool ReportRun::CheckSearchText(const char* missing) {
    if (!Context.Options.tNameNumber->text().trimmed().isEmpty()) return true;
    CriticalBox("Missing Search Criteria", missing);
    return false;
}

bool ReportRun::Dispatch() {
    ReportState& state = Context.state;
    TavelPrinter& po = *Context.PO;
    // PartialMatches is set only for this one Print_Detail call, then cleared.
    const auto searchReport = [&](const char* missing, std::int16_t kind) {
        if (!CheckSearchText(missing)) return false;
        state.PartialMatches = OptionsPanel::Value(Context.Options.chkPartial) != 0;
        Hourglass();
        po.SetTitle("CALLER DETAIL REPORT");
        Print_Detail(kind);
        state.PartialMatches = false;
        return true;
    };
    switch (state.CurrentTab) {
        case 1:
            Hourglass();
            po.SetTitle("DAILY CALL ANALYSIS REPORT");
            Process_DailySummary();
            return true;
        case 2:
            Hourglass();
            po.SetTitle("LINE USAGE SUMMARY REPORT");
            Process_LineUsage();
            return true;
        case 3:
            po.SetTitle("ALL LINES BUSY REPORT");
            Hourglass();
            // A BusyReportKind other than the two names prints nothing, yet the run goes on as
            // done.
            if (state.BusyReportKind == "Detailed") Print_BusyReport();
            else if (state.BusyReportKind == "Summary") Process_BusySummary();
            return true;
        case 4:
            if (!CheckAbandonedFilters()) return false;
            Hourglass();
            po.SetTitle("ABANDONED CALLS DETAIL REPORT");
            Print_Detail(1);
            return true;
        case 5: return searchReport("Please Enter a Name", 2);
        case 6: return searchReport("Please Enter a Number", 3);
        case 7: {
            Hourglass();
            // On tab 7 a checked box selects the condensed summary.
            const bool condensed = OptionsPanel::Value(Context.Options.chkChart) == 1;
            po.SetTitle(condensed ? "LOGGED CALLS SUMMARY REPORT" : "LOGGED CALLS DETAIL REPORT");
            if (condensed) Print_Detail_Condensed();
            else Print_Detail(0);
            return true;
        }
        case 8:
            po.SetTitle("LINE DETAILS REPORT");
            Print_Lines();
            return true;
        // Any other tab number prints the caller detail of kind 0.
        default:
            po.SetTitle("CALLER DETAIL REPORT");
            Print_Detail(0);
            return true;
    }
}

void ReportRun::cmdPrintQuery_Click() {
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::Box(ReportErrorBoxes::ShortText(error, "cmdPrintQuery_Click", step));
    });
    const PeriodFrame& period = *Context.Options.period;
    bool goOn = true;
    std::string periodText;
    // Once the run has its engine, an Abort anywhere gives the report up.
    std::optional<ReportErrorBoxes::AbortGivesUp> givingUp;
    // goOn is tested before and after the body, so a check that sets it false stops the chain even
    // when trap.Step returns true. A false from trap.Step also stops it.
    const auto step = [&](int number, const std::function<void()>& body) {
        return goOn && trap.Step(number, body) && goOn;
    };
    // RecordFile::CloseAll always runs first.
    step(1, [] { RecordFile::CloseAll(); }) && step(2, [&] { goOn = CheckCallLog(); }) &&
        step(3, [&] { goOn = CheckStartDate(); }) &&
        step(4, [&] { Context.FromDate = ParseDateMDY(platform::ToAnsi(period.lFromDate->text())); }) &&
        step(5, [&] { Context.ToDate = ParseDateMDY(platform::ToAnsi(period.lToDate->text())); }) &&
        step(6, [&] { periodText = PeriodDateText(Context.FromDate) + " to " + PeriodDateText(Context.ToDate); }) &&
        step(7, [&] { Context.Options.picGraph.Cls(); }) &&
        step(8, [&] {
            // The engine of the run before is released here.
            Context.PO = std::make_unique<TavelPrinter>();
            // Registered right after the engine is made, so an Abort before step 8 gives up
            // nothing. The guard lasts until the click returns.
            givingUp.emplace(*Context.PO);
            SetUpEngine(periodText);
        }) &&
        step(9, [&] { goOn = Dispatch(); }) &&
        step(10, [&] {
            // Reached only when Dispatch returned true, so a refused filter or search leaves the
            // window as it was.
            RestoreNormalPointer();
            ClearCountTables();
            window_.show();
        });
}

void ReportRun::PO_OnPrinterError(bool& resumePrinting) {
    // Retry resumes printing; Cancel sets resumePrinting to false.
    resumePrinting = platform::ShowBox("THE PRINTER IS NOT READY OR NO PRINTER IS INSTALLED.",
                                       platform::Buttons::RetryCancel, platform::Icon::Critical,
                                       "Printer Error") == platform::Answer::Retry;
}

void ReportRun::Print_Detail(std::int16_t kind) {
    // Dispatch passes 0 for call history and any other tab, 1 for abandoned calls, 2 for By Name
    // and 3 for By Tel Number.
    CallDetailReport(Context).Print_Detail(static_cast<DetailKind>(kind));
}
