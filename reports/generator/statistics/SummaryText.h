#pragma once
// The texts and values the statistics reports share: counts with their
// sign place, durations, day names, the day and hour of a logged call, and
// the labels under the bars of an hour chart.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SummaryText {

// A count as the summaries write it: one blank (the sign place) before the
// digits, no separators.
std::string Count(std::int64_t value);
// "m:ss" below an hour, "h:mm:ss" from an hour (hours unpadded).
std::string Duration(std::int64_t seconds);
// The user's locale's name of a day of the week, 1 Sunday to 7 Saturday:
// in full ("Sunday") or short ("Sun").
std::string WeekdayName(int day, bool full);
// The day of the week (1 Sunday to 7 Saturday) of an "mm/dd/yyyy" date; a
// text that is no date raises the RuntimeError of the date parse.
int DayOfWeek(const std::string& date);
// The hour of the day (0-23) of a call time "Hh:Nnam/pm"; a text that is
// no time of day raises RuntimeError 13.
int HourOfDay(std::string_view time);
// 24 labels: " " under the even hours, "1AM", "3AM" ... "11PM" under the
// odd ones.
std::vector<std::string> HourChartLabels();

}  // namespace SummaryText
