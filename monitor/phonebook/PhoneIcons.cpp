/*
 * Maps the PhoneIcon field's code characters to phone kinds and back, and picks the printed label
 * from them. Unknown codes and missing characters count as a telephone.
 */
#include "monitor/phonebook/PhoneIcons.h"

namespace phonebook {

PhoneKind KindOfCode(char code) {
    // The enum's values are the code characters themselves, so a valid code converts by a cast.
    return code >= '0' && code <= '3' ? static_cast<PhoneKind>(code) : PhoneKind::Telephone;
}

PhoneIconCodes DecodePhoneIcon(const std::string& field) {
    if (field.size() == 1) return {KindOfCode(field[0]), PhoneKind::Telephone};
    if (field.size() == 2) return {KindOfCode(field[0]), KindOfCode(field[1])};
    return {};
}

std::string EncodePhoneIcon(PhoneIconCodes codes) {
    return {static_cast<char>(codes.second), static_cast<char>(codes.third)};
}

std::string PrintedPhoneLabel(int phone, const std::string& field) {
    // Phone 3 reads the second character and any other phone the first; a missing character is
    // '0', so phone 3 with field "1" prints "Phone(3):".
    const std::size_t at = phone == 3 ? 1 : 0;
    const char code = at < field.size() ? field[at] : '0';
    switch (KindOfCode(code)) {
    case PhoneKind::Cell: return "Mobile:";
    case PhoneKind::Fax: return "Fax:";
    // The pager's label has no colon on the printed sheet.
    case PhoneKind::Pager: return "Pager";
    case PhoneKind::Telephone: break;
    }
    return "Phone(" + std::to_string(phone) + "):";
}

}  // namespace phonebook
