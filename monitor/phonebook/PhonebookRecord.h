#pragma once
// One contact of the phonebook: the fields of "contacts.dat", in the order
// the file is created with, and the fields a caller's number is matched in.
#include "monitor/phonebook/DbFileLayout.h"

#include <array>
#include <string>
#include <vector>

namespace phonebook {

struct PhonebookRecord {
    struct Field {
        const char* name;
        int typeCode;  // 0 text, 7 flag
        int width;     // text only
    };
    static const std::array<Field, 23>& Fields();
    // Phone1, Phone2, Phone3, PrevCall: a caller's number is looked for in
    // this order, and the first field that holds it decides.
    static const std::vector<std::string>& NumberFields();
    // The fourth phone number from PrevCall: empty when the field holds a
    // date an older use of it left there.
    static std::string FourthNumber(const std::string& prevCall);
};

}  // namespace phonebook
