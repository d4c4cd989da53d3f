#pragma once
// The calls the unit saw, as its ledger (tools/office-unit) lists them.
#include <string>
#include <vector>

namespace officeday {

struct LedgerCall {
    std::string id;
    int line = 0;
    bool outgoing = false;
    bool answered = false;   // an incoming call someone answered
    int keptSeconds = 0;     // what the unit keeps: from the answer, or a call out's start
    int wholeSeconds = 0;    // from the first ring or the off-hook
    std::string number;
    std::string date;        // mm/dd/yyyy of its start, local
    std::string time;        // hh:mm of its start, 24 h
    long long startMs = 0, answerMs = 0, endMs = 0;

    // Minutes of the local clock at its start, counted from a fixed day.
    long long StartMinute() const;
    std::string Describe() const;
};

std::vector<LedgerCall> ReadLedger(const std::string& text);
// Minutes from a fixed day to the local date "mm/dd/yyyy" and minute of day.
long long MinuteOf(const std::string& date, int minuteOfDay);
// "00:05", "1:02:03": the call log's form of a length.
std::string LengthText(int seconds);

}  // namespace officeday
