#pragma once
// A call log of many calls of one caller, four an hour from 1 to 11 am on
// every day of February 2024: a report over it fills many pages.
#include <string>

namespace reportstest {

inline std::string FebruaryCallLog() {
    const std::string call = "(555) 123-4567 Petra Lindqvo                            1   In     1:05 Yes   2 \r\n";
    std::string log;
    for (int day = 1; day <= 28; ++day)
        for (int hour = 1; hour <= 11; ++hour)
            for (const char* minute : {"05", "20", "35", "50"})
                log += "02/" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "/2024 " +
                       (hour < 10 ? "0" : "") + std::to_string(hour) + ":" + minute + "am     " + call;
    return log;
}

}  // namespace reportstest
