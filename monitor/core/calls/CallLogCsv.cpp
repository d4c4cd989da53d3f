#include "monitor/core/calls/CallLogCsv.h"

#include "common/cFastCat.h"
#include "monitor/core/calls/TextFit.h"
#include "platform/ReplacingFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calls {
namespace {

// The builder's settings, as its other user sets them; each block of rows
// stays far below what the pages hold.
constexpr std::int32_t kPageBytes = 4096;
constexpr std::int32_t kPageCount = 99999;
// Rows gathered before a write.
constexpr int kRowsPerWrite = 101;

// Characters first .. last (1-based) of the line, trimmed of blanks;
// whatever of them the line has.
std::string Column(const std::string& line, std::size_t first, std::size_t last) {
    if (line.size() < first) return "";
    return TrimBlanks(line.substr(first - 1, last - first + 1));
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A spreadsheet opens a field that begins with "=", "+", "-" or "@" as a
// formula, and the log's text comes from strangers (the caller's name and
// number from the line, the LAN, or whoever writes a shared log): such a
// field is written with a leading apostrophe, which spreadsheets take for
// "this is text". The number columns (line, duration, rings, and the
// dates and times) keep a sign followed by digits as it is: "-1" is a
// number, not a formula.
bool OpensAsFormula(const std::string& field) {
    return !field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos;
}

bool SignedNumber(const std::string& field) {
    if (field.empty() || (field.front() != '-' && field.front() != '+')) return false;
    return std::all_of(field.begin() + 1, field.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.' || c == '/';
    });
}

std::string TextField(const std::string& text) { return CsvField(OpensAsFormula(text) ? "'" + text : text); }

std::string NumberField(const std::string& text) { return SignedNumber(text) ? CsvField(text) : TextField(text); }

std::vector<std::string> SplitAtSlash(const std::string& text) {
    std::vector<std::string> parts{""};
    for (char c : text) {
        if (c == '/') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The whole log in one read; a log that is no regular file (a folder, a
// fifo) is refused rather than read as empty or waited on.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = "the call log is not a file";
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// A log that may exist but cannot be looked at counts as there: its read
// then says what is wrong.
bool LogExists(const std::string& path) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    return exists || (ec && ec != std::errc::no_such_file_or_directory);
}

}  // namespace

std::string CsvDate(const std::string& date) {
    const std::vector<std::string> parts = SplitAtSlash(date);
    if (parts.size() != 3) return date;
    return parts[2] + "-" + parts[0] + "-" + parts[1];
}

std::string CsvRowOfLogLine(const std::string& line) {
    return TextField(Column(line, 84, 86)) + "," + NumberField(CsvDate(Column(line, 1, 10))) + "," +
           NumberField(Column(line, 12, 18)) + "," + TextField(Column(line, 20, 37)) + "," +
           TextField(Column(line, 39, 72)) + "," + NumberField(Column(line, 80, 82)) + "," +
           NumberField(Column(line, 88, 94)) + "," + TextField(Column(line, 96, 98)) + "," +
           NumberField(Column(line, 100, 102));
}

CsvExport ExportCallLogCsv(const std::string& logPath, const std::string& csvPath, std::string& error,
                           const std::function<void()>& pump) {
    if (!LogExists(logPath)) return CsvExport::NoLog;
    if (pump) pump();
    std::string log;
    if (!ReadWholeFile(logPath, log, error)) return CsvExport::Failed;

    platform::ReplacingFile file(csvPath);
    if (!file.ok()) {
        error = file.error();
        return CsvExport::Failed;
    }
    cFastCat rows;
    rows.PageSize(kPageBytes);
    rows.PageCount(kPageCount);
    rows.ClearBuffer();
    rows.Append(kCallLogCsvHeader);
    const auto flush = [&] {
        const bool written = file.Write(rows.Value());
        rows.ClearBuffer();
        return written;
    };
    int gathered = 0;
    for (std::size_t at = 0; at < log.size();) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.Append("\r\n" + CsvRowOfLogLine(line));
        at = end + 1;
        if (++gathered == kRowsPerWrite) {
            gathered = 0;
            if (!flush()) break;
        }
    }
    const bool written = file.ok() && flush() && file.Commit();
    rows.Reset();
    if (written) return CsvExport::Written;
    error = file.error();
    return CsvExport::Failed;
}

}  // namespace calls
