#pragma once
// The texts a unit sends, in its model's form: the records of a call as it
// happens, a kept call as a download sends it, the answer to the properties
// query. Records go without their line end.
#include "tools/office-unit/UnitCall.h"
#include "tools/office-unit/UnitModels.h"

#include <ctime>
#include <string>
#include <vector>

namespace officeunit {

// What happens on a line: the records each moment of a call brings.
enum class CallMoment { Start, Answer, End };

// The records of the call at the moment; at is the unit's clock then.
std::vector<std::string> MomentRecords(const UnitModel& model, const UnitCall& call, CallMoment moment,
                                       const std::tm& at);

// The kept call as the n-th record (from 1) of a download; started is the
// unit's clock when the call began.
std::string KeptRecord(const UnitModel& model, const UnitCall& call, int n, const std::tm& started);

// The answer to "V": the firmware, the toggle letters, the first line the
// unit watches and its line count.
std::string PropertiesReply(const std::string& toggles, int lines);

}  // namespace officeunit
