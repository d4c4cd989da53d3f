#pragma once
// The phonebook's counters of a caller: the date of the last call and the
// number of calls, kept in the matched record by the call pipeline and by
// the processing of stored calls.
#include "monitor/phonebook/Database.h"

#include <string>

namespace calls {

// The current record's LastCall becomes date ("mm/dd/yyyy") and its
// NumCalls one more ("1" when it holds no number; the four-character field
// stops at 9999). Throws DbError as the database does.
void CountCall(phonebook::Database& db, const std::string& date);

}  // namespace calls
