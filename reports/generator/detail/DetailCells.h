#pragma once
// The ten cells one call-log line gives a listing row, cut from its fixed
// columns: Line, Name, Number, Date, Time, Call, Minutes, Ans, Ring, DTMF.
#include <array>
#include <optional>
#include <string>
#include <string_view>

struct DetailCells {
    enum Cell { Line, Name, Number, Date, Time, Call, Minutes, Ans, Ring, DTMF, kCount };
    std::array<std::string, kCount> text;

    // Only columns 20-37 of the number are read, so a number that fills all
    // 19 places of its field loses its first character. The DTMF cell is
    // empty unless showDTMF is set and the line runs past column 103.
    static DetailCells Cut(std::string_view line, bool showDTMF);
};

struct TimeOfDay {
    int hour = 0;  // 0-23
    int minute = 0;
};
// The time of day of a call time "Hh:Nnam/pm" (also "hh:mm" on a 24-hour
// clock); nothing when the text is no time of day.
std::optional<TimeOfDay> CallTimeOfDay(std::string_view time);

// A call time "Hh:Nnam/pm" as "h:mm" with AM or PM straight after it
// ("09:05am" gives "9:05AM"); a text that is no time of day stays as it is.
std::string TimeCellText(std::string_view time);
