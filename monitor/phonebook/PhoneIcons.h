#pragma once
// The PhoneIcon field: what kind of phone the second and third numbers of
// a contact are. "0" telephone, "1" cell phone, "2" fax, "3" pager.
#include <string>

namespace phonebook {

enum class PhoneKind : char { Telephone = '0', Cell = '1', Fax = '2', Pager = '3' };

// A code character as a kind; anything but "0" to "3" is a telephone.
PhoneKind KindOfCode(char code);

struct PhoneIconCodes {
    PhoneKind second = PhoneKind::Telephone;
    PhoneKind third = PhoneKind::Telephone;
};
// One character gives the second phone's kind (the third is a telephone),
// two give both; any other length gives telephones.
PhoneIconCodes DecodePhoneIcon(const std::string& field);
// The field's text for the two kinds ("31").
std::string EncodePhoneIcon(PhoneIconCodes codes);

// The label of the second (phone 2) or third (phone 3) number on a printed
// contact, by the first or second character of the field: "Phone(2):",
// "Mobile:", "Fax:" or "Pager".
std::string PrintedPhoneLabel(int phone, const std::string& field);

}  // namespace phonebook
