#pragma once
// One walk over a log with the rules every report applies: the period and,
// for the call log, the direction choice. Each line that passes goes to the
// report; what a line that cannot be handled costs is the report's answer.
#include "common/RuntimeError.h"
#include "platform/MessageBoxes.h"

#include <functional>
#include <string>
#include <string_view>

class LogFileReader;
class PeriodRule;

namespace TakenLines {

// The answer to an error raised while a line was handled: Retry handles
// the line again, Ignore skips it, Abort ends the walk.
using OnError = std::function<platform::Answer(const RuntimeError& error, std::string_view line)>;

// Walks the log from where it stands to its end, or to the first line
// dated after the period. callType "" passes every direction (the busy log
// has none). An error of the period rule or of take goes to onError; a read
// that fails goes there with an empty line, and anything but Retry ends the
// walk. False when the walk was aborted, or stopped because the program is
// ending (ProgramEnd::Ending): a big log is not walked to its end first.
bool Walk(LogFileReader& log, PeriodRule& period, const std::string& callType,
          const std::function<void(std::string_view line)>& take, const OnError& onError);

}  // namespace TakenLines
