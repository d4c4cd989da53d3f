#pragma once
// The call log as "CallLogs.csv": a header and one row of nine fields per
// log line, taken by position from the fixed columns, for spreadsheets.
//
// Rows stay as plain as the columns allow: a field is quoted (with its own
// quotes doubled) only when it holds a comma, a quote or a line break, so
// "Acme, Inc." stays one field. A text field that begins with "=", "+",
// "-" or "@" (a name a stranger chose, which a spreadsheet would run as a
// formula) gets a leading apostrophe; the number columns keep a sign
// followed by digits ("-1") as they are. Lines are separated by CR LF and
// the file does not end with one.
#include <functional>
#include <string>

namespace calls {

inline constexpr const char* kCallLogCsvName = "CallLogs.csv";
inline constexpr const char* kCallLogCsvHeader = "Type,Date,Time,Number,Name,Line,Duration,Answered,Rings";

// One row from a log line without its CR LF. DTMF digits past the rings
// are left out; an empty line gives eight commas.
std::string CsvRowOfLogLine(const std::string& line);

// "mm/dd/yyyy" as "yyyy-mm-dd"; a text of other than three "/" parts
// unchanged.
std::string CsvDate(const std::string& date);

enum class CsvExport { NoLog, Written, Failed };

// Writes the export of the log at logPath to csvPath: read in one piece,
// written in blocks of rows through a paged string builder into a
// temporary file that replaces csvPath only when complete. NoLog (and
// nothing written) when the log does not exist; Failed with error telling
// why, csvPath then as it was. A text after the last line feed is a last
// row too. pump runs once before the log is read.
CsvExport ExportCallLogCsv(const std::string& logPath, const std::string& csvPath, std::string& error,
                           const std::function<void()>& pump = {});

}  // namespace calls
