#pragma once
// The fifteen telephone fields a contact's numbers are searched in, by the
// names the search-field file ("Outlook.dat") keeps, and which of them a
// vCard telephone number fills, by its TYPE values.
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace contacts {

enum class PhoneField {
    Assistant, Business, Business2, BusinessFax, Callback, CompanyMain, Car, Home, Home2, HomeFax,
    Mobile, OtherFax, Other, Pager, Primary
};
inline constexpr std::size_t kPhoneFieldCount = 15;

struct PhoneFieldInfo {
    PhoneField field;
    const char* caption;   // "Business Phone"
    const char* property;  // "BusinessTelephoneNumber"
};
// In the options dialog's order (index 0 to 14).
const std::array<PhoneFieldInfo, kPhoneFieldCount>& PhoneFields();
std::optional<PhoneField> PhoneFieldByProperty(const std::string& property);
const PhoneFieldInfo& InfoOf(PhoneField field);

// The TYPE values a number of this field is written with (lower case).
std::vector<std::string> TypesOf(PhoneField field);

// The fields of each of a card's numbers, given the TYPE values of every
// number in card order: the second and later home or work numbers are the
// "2" fields, a preferred number is also the primary one.
std::vector<std::vector<PhoneField>> ClassifyNumbers(const std::vector<std::set<std::string>>& types);

// The digits a number is matched by: those of its text up to an extension
// ("x", "ext", "#", ";", ","), and of a "tel:" address without its
// parameters.
std::string NumberDigits(const std::string& value);
// The digits a caller's number and a card's number meet on: a North
// American number without its country code 1, as phones and address books
// store it ("+1 (555) 020-0001") and as units send it ("5550200001") alike;
// any other number as it is.
std::string_view MatchDigits(std::string_view digits);

}  // namespace contacts
