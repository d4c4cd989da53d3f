/*
 * Prints one row per phone number for the period's calls. Gather walks the log's period lines of
 * the chosen call type and turns each into a fixed-width entry. The entries are joined in a
 * cFastCat and sorted by SortTheFile. Print_Detail_Condensed then splits the sorted text into
 * CRLF-separated entries and merges neighbouring entries with the same number into a Group. Each
 * Group is printed when the number changes, and at the end, before the document is ended and
 * previewed.
 */
#include "reports/generator/detail/CondensedHistoryReport.h"

#include "common/cFastCat.h"
#include "reports/generator/run/PageHeadings.h"
#include "reports/generator/statistics/SummaryText.h"
#include "reports/generator/walker/LogColumns.h"
#include "reports/generator/walker/LogWalker.h"
#include "reports/generator/walker/PeriodRule.h"
#include "reports/generator/walker/SortTheFile.h"
#include "reports/generator/walker/TakenLines.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

enum Column { Line, Name, Number, Date, Time, EndTime, Call, Minutes, Ans, Ring, DTMF };

// Entry layout: the number fills places 0 to 18, a comma, the name fills 20 to 59, a comma, and
// the duration fills 61 to 68, so kNameAt is 20 and kDurationAt is 61.
constexpr std::size_t kNumberWidth = 19;
constexpr std::size_t kNameWidth = 40;
constexpr std::size_t kDurationWidth = 8;
constexpr std::size_t kNameAt = kNumberWidth + 1;
constexpr std::size_t kDurationAt = kNameAt + kNameWidth + 1;

// The field is cut to width or padded with spaces; "12345" at width 8 becomes "12345   ".
void AppendPadded(std::string& out, std::string_view field, std::size_t width) {
    out.append(field.substr(0, width));
    out.append(width - std::min(width, field.size()), ' ');
}

std::string FieldOf(std::string_view entry, std::size_t at, std::size_t width) {
    // An entry too short to reach the field gives an empty string, and substr stops at the entry's
    // end.
    return std::string(LogColumns::Trim(entry.size() > at ? entry.substr(at, width) : std::string_view()));
}

}  // namespace

std::string CondensedEntry(std::string_view line) {
    using LogColumns::Mid;
    std::string entry;
    // 61 + 8 + 2 bytes holds the entry together with its CRLF.
    entry.reserve(kDurationAt + kDurationWidth + 2);
    AppendPadded(entry, Mid(line, 19, kNumberWidth), kNumberWidth);
    entry += ',';
    AppendPadded(entry, Mid(line, 39, kNameWidth), kNameWidth);
    entry += ',';
    AppendPadded(entry, Mid(line, 87, kDurationWidth), kDurationWidth);
    return entry + "\r\n";
}

bool CondensedHistoryReport::Gather(std::string& sorted) {
    std::unique_ptr<LogFileReader> log;
    try {
        log = std::make_unique<LogFileReader>(report_.state.CallLogPath);
    } catch (const RuntimeError&) {
        return false;
    }
    cFastCat builder;
    builder.PageSize(4096);
    builder.PageCount(99999);
    builder.ClearBuffer();
    PeriodRule period(report_.FromDate, report_.ToDate);
    // A line that cannot be read is left out; the walk goes on, and stops
    // only when the program is ending.
    const bool walked = TakenLines::Walk(
        *log, period, report_.state.CallType, [&](std::string_view line) { builder.Append(CondensedEntry(line)); },
        [](const RuntimeError&, std::string_view) { return platform::Answer::Ignore; });
    // When the walk fails or the period took no line, the report stops without ending or
    // previewing the document.
    if (!walked || !period.Taking()) return false;
    sorted = SortTheFile(builder);
    return true;
}

void CondensedHistoryReport::Row(const Group& group) {
    TavelPrinter& po = *report_.PO;
    const PageHeadings h(report_);
    const auto& at = report_.state.DetailColumns;
    const std::string duration = SummaryText::Duration(group.seconds);
    po.TextOut(at[Name], group.name);
    // The number and the duration are right-aligned against their column positions, while the name
    // and the call count start at theirs.
    po.TextOut(h.RightAlignX(at[Number], group.number), group.number);
    po.TextOut(at[Call], std::to_string(group.calls));
    po.TextOut(h.RightAlignX(at[Minutes], duration), duration);
    po.NewLine();
}

void CondensedHistoryReport::Print_Detail_Condensed() {
    // The columns stand here whatever another report left behind.
    auto& at = report_.state.DetailColumns;
    // These are set before each run so that no column position left by another report carries
    // over.
    at[Number] = 2.0f;
    at[Name] = 3.0f;
    at[Call] = 5.5f;
    at[Minutes] = 7.0f;
    std::string sorted;
    if (!Gather(sorted)) return;

    std::optional<Group> group;
    std::size_t from = 0;
    while (from < sorted.size()) {
        std::size_t end = sorted.find("\r\n", from);
        if (end == std::string::npos) end = sorted.size();
        const std::string_view entry(sorted.data() + from, end - from);
        // For the last entry without a CRLF, from goes past the end and stops the loop.
        from = end + 2;
        // The empty piece after the final CRLF is skipped.
        if (LogColumns::Trim(entry).empty()) continue;
        std::string number = FieldOf(entry, 0, kNumberWidth);
        std::string name = FieldOf(entry, kNameAt, kNameWidth);
        const std::int64_t seconds = SubLib::DurationToSeconds(FieldOf(entry, kDurationAt, kDurationWidth));
        // Sorting puts all entries for a number together, so merging neighbours is enough; the
        // group keeps the name from its last entry, the greatest in sort order.
        if (group && group->number == number) {
            group->calls += 1;
            group->seconds += seconds;
            group->name = std::move(name);
            continue;
        }
        // A new number closes the previous group, which is printed before the new group starts.
        if (group) Row(*group);
        group = Group{std::move(number), std::move(name), 1, seconds};
    }
    // A period whose calls all went the other way prints no row.
    if (group) Row(*group);
    try {
        report_.PO->EndDoc();
        report_.PO->PreviewReport();
    } catch (const RuntimeError&) {
        // The report runs with its errors passed over.
    }
}
