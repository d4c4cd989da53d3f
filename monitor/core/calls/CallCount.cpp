/*
 * Updates the matched phonebook record's call counters, turning the stored NumCalls text into the
 * next count.
 */
#include "monitor/core/calls/CallCount.h"

#include "common/LIB.h"

#include <cstdlib>

namespace calls {
namespace {

std::string NextCount(const std::string& stored) {
    if (!LIB::IsPhoneNumber(stored)) return "1";
    const long long value = std::strtoll(LIB::DigitsOnly(stored).c_str(), nullptr, 10);
    // A stored 9998 becomes 9999, 9999 stays 9999, and a negative value also becomes 9999.
    return std::to_string(value < 0 || value >= 9999 ? 9999 : value + 1);
}

}  // namespace

void CountCall(phonebook::Database& db, const std::string& date) {
    db.SetField("LastCall", date);
    db.SetField("NumCalls", NextCount(db.Field("NumCalls")));
}

}  // namespace calls
