#pragma once
// What the report program's parts share for one run: the edition, its
// paths, the mode chosen by the start argument, and the report window's
// values the reports read.
#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* kOwnEdition = "Quorvane Verasco";
inline constexpr const char* kOskevEdition = "Oskev Zentrab";

struct ReportState {
    std::string EditionTitle;
    std::string DataPath;
    std::string CallLogPath;
    std::string IniPath;
    bool HistoryMode = false;
    std::string HistoryNumbers;

    std::int16_t CurrentTab = 1;
    std::string CallType = "In";
    std::string BusyReportKind = "Detailed";
    std::int16_t ActiveLines = 2;
    std::int16_t HardwareModel = 3;
    bool ShowDTMF = false;
    bool PartialMatches = false;

    // X positions in inches of the listing columns: Line, Name, Number,
    // Date, Time, End Time, Call, Minutes, Ans, Ring, DTMF.
    std::array<float, 11> DetailColumns{};
    void SetDetailColumnStarts();

    // A file of the data folder, its name matched case-blind; "" while the
    // data folder is not known, so nothing is looked for or made at the
    // file-system root ("BusyLines.log" of a missing folder is no log).
    std::string DataFile(const std::string& name) const;
};
