/*
 * Reads the ledger the unit prints into LedgerCall records and puts their dates and lengths in the
 * forms the checks compare. Fields splits each line on tabs and ReadLedger keeps only lines with
 * exactly twelve fields. MinuteOf turns a local date and minute of day into minutes from
 * 1970-01-01 through DaysFromCivil, so starts across midnight or a month's end compare as plain
 * numbers. LengthText writes lengths as the call log does.
 */
#include "tests/monitor/program/office/UnitLedger.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace officeday {
namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
    // Years start in March, so January and February belong to the year before and a leap day falls
    // at a year's end.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yoe = year - era * 400;
    // Day of the year from March 1: March 1 gives (0 + 2) / 5 + 0 = 0, and February 29 gives (153
    // * 11 + 2) / 5 + 28 = 365.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 traces to year 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080
    // - 719468 = 0.
    return static_cast<long long>(era) * 146097 + doe - 719468;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Every tab ends a field, so empty fields are kept; a line without tabs yields a single field.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

long long MinuteOf(const std::string& date, int minuteOfDay) {
    int month = 0, day = 0, year = 0;
    // A date that does not parse as three numbers gives -1; "01/02/1970" with 90 gives 1 * 1440 +
    // 90 = 1530.
    if (std::sscanf(date.c_str(), "%d/%d/%d", &month, &day, &year) != 3) return -1;
    return DaysFromCivil(year, month, day) * 1440 + minuteOfDay;
}

std::string LengthText(int seconds) {
    char text[16];
    // 3723 s gives "1:02:03" with the hours unpadded; 65 s gives "01:05".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

long long LedgerCall::StartMinute() const {
    int hour = 0, minute = 0;
    // An unparsable time leaves hour and minute at 0, giving the day's first minute.
    std::sscanf(time.c_str(), "%d:%d", &hour, &minute);
    return MinuteOf(date, hour * 60 + minute);
}

std::string LedgerCall::Describe() const {
    std::string text = id + ": line " + std::to_string(line) + (outgoing ? " out " : " in ") + number + " " + date +
                       " " + time + ", " + (outgoing ? "" : answered ? "answered, " : "not answered, ") +
                       LengthText(keptSeconds);
    // An unanswered call shows its kept length and, in brackets, how long it rang.
    if (!outgoing && !answered) text += " (rang " + LengthText(wholeSeconds) + ")";
    return text;
}

std::vector<LedgerCall> ReadLedger(const std::string& text) {
    std::vector<LedgerCall> calls;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Fields(line);
        // Lines with any other field count, such as blank ones, are skipped; atoi and atoll read
        // non-numbers as 0.
        if (f.size() != 12) continue;
        LedgerCall call;
        call.id = f[0];
        call.line = std::atoi(f[1].c_str());
        call.outgoing = f[2] == "out";
        call.answered = f[3] == "1";
        call.keptSeconds = std::atoi(f[4].c_str());
        call.wholeSeconds = std::atoi(f[5].c_str());
        call.number = f[6];
        call.date = f[7];
        call.time = f[8];
        call.startMs = std::atoll(f[9].c_str());
        call.answerMs = std::atoll(f[10].c_str());
        call.endMs = std::atoll(f[11].c_str());
        calls.push_back(call);
    }
    return calls;
}

}  // namespace officeday
