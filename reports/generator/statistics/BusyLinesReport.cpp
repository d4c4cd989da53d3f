/*
 * Prints the all-lines-busy listing or summary from the comma-separated records of BusyLines.log.
 * WalkRecords opens that log, walks the records that PeriodRule lets through for the run's From
 * and To dates, and hands each record, split into fields, to a callback. The listing prints one
 * row per record and keeps running totals. The summary counts each record into the shared
 * CallMatrix (per day of the week) and HourMatrix (per hour) through Build_BusyMatrix, then prints
 * both tables and an hour chart. Every printing step runs under an ErrorTrap whose box names the
 * procedure, and an aborted walk restores the pointer and prints nothing more.
 */
#include "reports/generator/statistics/BusyLinesReport.h"

#include "reports/generator/chart/ChartFile.h"
#include "reports/generator/chart/ReportChart.h"
#include "reports/generator/detail/DetailCells.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/statistics/HourTable.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/TakenLines.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <functional>
#include <memory>

namespace {

// Indexes into report_.state.DetailColumns: Print_BusyReport sets these x positions and
// ListingTotals reads them back.
enum Column { Line, Name, Number, Date, Time, EndTime, Call, Minutes, Ans, Ring, DTMF };

// Right edges of the day-of-week table's columns: the weekday label, the number of periods and
// their total time.
constexpr double kLabelX = 2.0;
constexpr double kOccurredX = 3.125;
constexpr double kDurationX = 4.375;

// Splits on every comma with no quoting, so "a,,b" gives "a", "" and "b". A line with no comma
// gives one field, so the result is never empty.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.emplace_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// A record with too few fields raises RuntimeError 9 here, inside the walk, instead of reading
// past the vector.
const std::string& Field(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size()) throw RuntimeError(9, "fReport", "Subscript out of range");
    return fields[index];
}

// A stored time "Hh:Nnam/pm" as "h:mmAM"; one that is no time of day
// raises RuntimeError 13.
std::string BusyTimeText(const std::string& stored) {
    if (!CallTimeOfDay(stored)) throw RuntimeError(13, "fReport", "Type mismatch");
    return TimeCellText(stored);
}

}  // namespace

// After trimming, the field may hold an optional sign and then digits only; an empty field or a
// bare sign raises 13. The value > 1e11 test before each multiply keeps the running value from
// overflowing. Example: "-3600" gives -3600, which becomes 82800 once 86400 is added; "+90" gives
// 90.
std::int64_t BusySeconds(const std::string& field) {
    const std::string_view text = LogColumns::Trim(field);
    std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (at == text.size()) throw RuntimeError(13, "fReport", "Type mismatch");
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9' || value > 100000000000LL)
            throw RuntimeError(13, "fReport", "Type mismatch");
        value = value * 10 + (text[at] - '0');
    }
    if (text[0] == '-') value = -value;
    return value < 0 ? value + 86400 : value;
}

bool BusyLinesReport::WalkRecords(const char* procedure,
                                  const std::function<void(const std::vector<std::string>&)>& take) {
    // One box answers both a failed open and a failed record; the record's text is not shown.
    const auto box = [procedure](const RuntimeError& error, std::string_view) {
        return ReportErrorBoxes::ShortBox(error, procedure, 0);
    };
    std::unique_ptr<LogFileReader> log;
    // Retry reopens the log and Abort ends the report with false. Any other answer returns true
    // without walking, so the report still prints, with nothing counted.
    for (;;) {
        try {
            // No busy period has ended yet while the file is missing.
            log = std::make_unique<LogFileReader>(report_.state.DataFile("BusyLines.log"), true);
            break;
        } catch (const RuntimeError& error) {
            const platform::Answer answer = box(error, {});
            if (answer == platform::Answer::Retry) continue;
            if (answer == platform::Answer::Abort) return false;
            return true;
        }
    }
    PeriodRule period(report_.FromDate, report_.ToDate);
    // The walk passes an empty call type, and the same box answers for a record whose fields or
    // values fail.
    return TakenLines::Walk(*log, period, "", [&](std::string_view line) { take(Fields(line)); }, box);
}

void BusyLinesReport::Print_BusyReport() {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    // These positions stay in the shared DetailColumns after the report. Date is a left edge; the
    // others are right edges for RightAlignX.
    auto& at = report_.state.DetailColumns;
    at[Date] = 2.25f;
    at[Time] = 3.65f;
    at[EndTime] = 4.55f;
    at[Minutes] = 5.3f;
    at[Line] = 5.9f;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    std::int64_t periods = 0;
    std::int64_t totalSeconds = 0;
    const bool walked = WalkRecords("Print_BusyReport", [&](const std::vector<std::string>& f) {
        // Every value is read before anything is printed, so a record that
        // cannot be read leaves no half row.
        const std::int64_t seconds = BusySeconds(Field(f, 3));
        const std::string start = BusyTimeText(Field(f, 1));
        const std::string end = BusyTimeText(Field(f, 2));
        const std::string& lines = Field(f, 4);
        periods += 1;
        totalSeconds += seconds;
        // f[0] needs no check, because Field(f, 4) above has already proved five fields.
        po.TextOut(at[Date], f[0]);
        right(at[Time], start);
        right(at[EndTime], end);
        right(at[Minutes], SummaryText::Duration(seconds));
        right(at[Line], lines);
        po.NewLine();
    });
    // An aborted walk ends here, without EndDoc or a preview.
    if (!walked) {
        RestoreNormalPointer();
        return;
    }
    ErrorTrap trap([](const RuntimeError& error, int) {
        return ReportErrorBoxes::ShortBox(error, "Print_BusyReport", 0);
    });
    // Totals, EndDoc and the preview run as separate trap steps, in that order.
    trap.Run({
        [&] { ListingTotals(periods, totalSeconds); },
        [&] { po.EndDoc(); },
        [&] { po.PreviewReport(); },
    });
}

// Puts the heads and totals under the End Time and Minutes columns, two lines below the last row.
// The total time uses SecondsToHMS instead of the rows' Duration text.
void BusyLinesReport::ListingTotals(std::int64_t periods, std::int64_t seconds) {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    const auto& at = report_.state.DetailColumns;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    h.SetHeadingFont();
    po.NewLine();
    po.NewLine();
    right(at[EndTime], "Occurrences");
    right(at[Minutes], "Duration");
    h.SetBodyFont();
    po.NewLine();
    right(at[EndTime], std::to_string(periods));
    right(at[Minutes], SubLib::SecondsToHMS(seconds));
}

void BusyLinesReport::Process_BusySummary() {
    // Makes a fresh 7x2 table for each summary: rows are days 1-7, column 1 holds the periods and
    // column 2 their seconds.
    report_.Tables.CallMatrix = CountTable(1, 7, 2);
    const bool walked = WalkRecords("Process_BusySummary", [&](const std::vector<std::string>& f) {
        // f[0] always exists because Fields never returns an empty vector. The date is the
        // record's first field and the start time its second.
        Build_BusyMatrix(f[0], BusyTimeText(Field(f, 1)), BusySeconds(Field(f, 3)));
    });
    if (!walked) {
        RestoreNormalPointer();
        return;
    }
    Print_BusySummary();
}

void BusyLinesReport::Build_BusyMatrix(const std::string& date, const std::string& startTime,
                                       std::int64_t seconds) {
    CountTables& t = report_.Tables;
    int day = 0;
    int hour = 0;
    ErrorTrap trap([](const RuntimeError& error, int) {
        return ReportErrorBoxes::ShortBox(error, "Build_BusyMatrix", 0);
    });
    // The day picks the CallMatrix row and the HourMatrix column 1-7. Column 8 counts all days and
    // column 9 adds up seconds, so one period adds 1 to (day,1), its seconds to (day,2), and 1 to
    // both (hour,day) and (hour,8).
    trap.Run({
        [&] { day = SummaryText::DayOfWeek(std::string(LogColumns::Trim(date))); },
        [&] { hour = SummaryText::HourOfDay(startTime); },
        [&] {
            t.CallMatrix.at(day, 1) += 1;
            t.CallMatrix.at(day, 2) += seconds;
            t.HourMatrix.at(hour, day) += 1;
            t.HourMatrix.at(hour, 8) += 1;
            t.HourMatrix.at(hour, 9) += seconds;
        },
    });
}

// Sums the seven days before printing, so the Totals row needs no second pass; the -1 x centres
// the title.
void BusyLinesReport::DayOfWeekTable() {
    TavelPrinter& po = *report_.PO;
    PageHeadings h(report_);
    const CountTable& m = report_.Tables.CallMatrix;
    const auto right = [&](double x, const std::string& text) { po.TextOut(h.RightAlignX(x, text), text); };
    std::int64_t periods = 0;
    std::int64_t seconds = 0;
    for (int day = 1; day <= 7; ++day) {
        periods += m.at(day, 1);
        seconds += m.at(day, 2);
    }
    po.TextOut(-1, "All Lines Busy Day Of Week Summary");
    h.SetHeadingFont();
    // The 0.03 nudges add a small gap below the title and below the heads.
    po.Y += 0.03;
    po.NewLine();
    right(kOccurredX, "Occurred");
    right(kDurationX, "Duration");
    h.SetBodyFont();
    po.Y += 0.03;
    for (int day = 1; day <= 7; ++day) {
        po.NewLine();
        right(kLabelX, SummaryText::WeekdayName(day, true));
        right(kOccurredX, SummaryText::Count(m.at(day, 1)));
        right(kDurationX, SummaryText::Duration(m.at(day, 2)));
    }
    po.Y += 0.03;
    po.NewLine();
    h.SetHeadingFont();
    right(kLabelX, "Totals");
    right(kOccurredX, SummaryText::Count(periods));
    right(kDurationX, SummaryText::Duration(seconds));
}

void BusyLinesReport::Print_BusySummary() {
    TavelPrinter& po = *report_.PO;
    const CountTable& hours = report_.Tables.HourMatrix;
    std::int64_t largest = 0;
    std::string chartFile;
    ErrorTrap trap([](const RuntimeError& error, int) {
        return ReportErrorBoxes::ShortBox(error, "Print_BusySummary", 0);
    });
    const bool done = trap.Run({
        [&] { DayOfWeekTable(); },
        [&] {
            for (int i = 0; i < 3; ++i) po.NewLine();
            // Every period adds 1 to both its day column and column 8, so the largest of columns
            // 1-8 that Print returns is the tallest all-days bar; the chart scales to it.
            largest = HourTable::Print(report_, hours, "All Lines Busy Time Of Day Summary", true);
        },
        [&] {
            // The chart file exists only once this step is reached. It is deleted below whether or
            // not the run finished.
            chartFile = ReportChart::Place(report_, SummaryText::HourChartLabels(), HourTable::AllDays(hours),
                                           largest, 1.25, false);
        },
        [&] { po.EndDoc(); },
        [&] { po.PreviewReport(); },
        [&] { po.DestroyReport(); },
    });
    if (!done) RestoreNormalPointer();
    ChartFile::Delete(chartFile);
}
