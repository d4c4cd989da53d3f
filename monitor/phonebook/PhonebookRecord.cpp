/*
 * Keeps the contact file's field table and the order of the number fields as function-local
 * statics, built on first call and returned by reference, and reads the fourth phone number out of
 * PrevCall.
 */
#include "monitor/phonebook/PhonebookRecord.h"

namespace phonebook {

// The array order is the order the file is created with; flag fields carry width 0, since only
// text fields have a width.
const std::array<PhonebookRecord::Field, 23>& PhonebookRecord::Fields() {
    static const std::array<Field, 23> fields{{
        {"First", 0, 20},    {"Last", 0, 20},      {"Company", 0, 40},   {"PrimaryID", 7, 0},
        {"Address", 0, 50},  {"City", 0, 15},      {"State", 0, 2},      {"PostalCode", 0, 10},
        {"Country", 0, 10},  {"Phone1", 0, 14},    {"Phone2", 0, 14},    {"Phone3", 0, 14},
        {"PhoneIcon", 0, 2}, {"Email", 0, 30},     {"URL", 0, 35},       {"NumCalls", 0, 4},
        {"LastCall", 0, 14}, {"PrevCall", 0, 14},  {"BlockPage", 7, 0},  {"WaveFile", 0, 16},
        {"Notes", 0, 700},   {"Spare1", 7, 0},     {"Spare2", 7, 0},
    }};
    return fields;
}

const std::vector<std::string>& PhonebookRecord::NumberFields() {
    static const std::vector<std::string> fields{"Phone1", "Phone2", "Phone3", "PrevCall"};
    return fields;
}

// Any '/' in PrevCall makes the result empty; a value with none, such as "5551234", comes back
// unchanged.
std::string PhonebookRecord::FourthNumber(const std::string& prevCall) {
    return prevCall.find('/') == std::string::npos ? prevCall : std::string();
}

}  // namespace phonebook
