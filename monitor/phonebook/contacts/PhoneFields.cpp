/*
 * Maps vCard TEL type parameters to a fixed set of phone fields and back, and reduces number text
 * to the digits the index compares. ClassifyNumbers walks a card's numbers in order and shares
 * work and home counters across them. So the first work and home numbers become Business and Home,
 * and later ones become Business2 and Home2; a "pref" type adds Primary. PhoneFields holds each
 * field's label and property name. InfoOf indexes that table by the field's numeric value, so it
 * relies on the rows being in the enum's order.
 */
#include "monitor/phonebook/contacts/PhoneFields.h"

#include <algorithm>
#include <cctype>

namespace contacts {
namespace {

bool Any(const std::set<std::string>& types, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return types.count(n) != 0; });
}

// The checks run in priority order: pager first, then fax split by home or work, then mobile, and
// so on. {"work","cell"} gives Mobile and does not advance the work counter; {"home","fax"} gives
// HomeFax.
PhoneField Kind(const std::set<std::string>& t, int& work, int& home) {
    if (Any(t, {"pager"})) return PhoneField::Pager;
    if (Any(t, {"fax"})) {
        if (Any(t, {"home"})) return PhoneField::HomeFax;
        if (Any(t, {"work"})) return PhoneField::BusinessFax;
        return PhoneField::OtherFax;
    }
    if (Any(t, {"cell", "mobile", "iphone"})) return PhoneField::Mobile;
    if (Any(t, {"car"})) return PhoneField::Car;
    if (Any(t, {"x-assistant", "assistant", "x-evolution-assistant"})) return PhoneField::Assistant;
    if (Any(t, {"x-callback", "callback", "x-evolution-callback"})) return PhoneField::Callback;
    if (Any(t, {"x-company", "company", "main", "x-evolution-company"})) return PhoneField::CompanyMain;
    // Only numbers that reach this line count, so the third work number is Business2 as well.
    if (Any(t, {"work"})) return work++ == 0 ? PhoneField::Business : PhoneField::Business2;
    if (Any(t, {"home"})) return home++ == 0 ? PhoneField::Home : PhoneField::Home2;
    return PhoneField::Other;
}

}  // namespace

const std::array<PhoneFieldInfo, kPhoneFieldCount>& PhoneFields() {
    static const std::array<PhoneFieldInfo, kPhoneFieldCount> fields{{
        {PhoneField::Assistant, "Assistant Phone", "AssistantTelephoneNumber"},
        {PhoneField::Business, "Business Phone", "BusinessTelephoneNumber"},
        {PhoneField::Business2, "Business 2", "Business2TelephoneNumber"},
        {PhoneField::BusinessFax, "Business Fax", "BusinessFaxNumber"},
        {PhoneField::Callback, "Callback Phone", "CallbackTelephoneNumber"},
        {PhoneField::CompanyMain, "Company Main Phone", "CompanyMainTelephoneNumber"},
        {PhoneField::Car, "Car Phone", "CarTelephoneNumber"},
        {PhoneField::Home, "Home Phone", "HomeTelephoneNumber"},
        {PhoneField::Home2, "Home Phone 2", "Home2TelephoneNumber"},
        {PhoneField::HomeFax, "Home Fax", "HomeFaxNumber"},
        {PhoneField::Mobile, "Mobile Phone", "MobileTelephoneNumber"},
        {PhoneField::OtherFax, "Other Fax", "OtherFaxNumber"},
        {PhoneField::Other, "Other Phone", "OtherTelephoneNumber"},
        {PhoneField::Pager, "Pager", "PagerNumber"},
        {PhoneField::Primary, "Primary Phone", "PrimaryTelephoneNumber"},
    }};
    return fields;
}

std::optional<PhoneField> PhoneFieldByProperty(const std::string& property) {
    for (const PhoneFieldInfo& info : PhoneFields())
        if (property == info.property) return info.field;
    return std::nullopt;
}

// The table is indexed directly by the enum value, with no search.
const PhoneFieldInfo& InfoOf(PhoneField field) { return PhoneFields()[static_cast<std::size_t>(field)]; }

std::vector<std::string> TypesOf(PhoneField field) {
    switch (field) {
        case PhoneField::Assistant: return {"x-assistant"};
        // Business2 and Home2 write the same types as Business and Home. When a card is read back,
        // the order of its numbers decides which field each one gets.
        case PhoneField::Business: case PhoneField::Business2: return {"work", "voice"};
        case PhoneField::BusinessFax: return {"work", "fax"};
        case PhoneField::Callback: return {"x-callback"};
        case PhoneField::CompanyMain: return {"x-company"};
        case PhoneField::Car: return {"car"};
        case PhoneField::Home: case PhoneField::Home2: return {"home", "voice"};
        case PhoneField::HomeFax: return {"home", "fax"};
        case PhoneField::Mobile: return {"cell"};
        case PhoneField::OtherFax: return {"fax"};
        case PhoneField::Other: return {"voice"};
        case PhoneField::Pager: return {"pager"};
        case PhoneField::Primary: return {"voice", "pref"};
    }
    return {};
}

std::vector<std::vector<PhoneField>> ClassifyNumbers(const std::vector<std::set<std::string>>& types) {
    std::vector<std::vector<PhoneField>> fields;
    int work = 0, home = 0;
    for (const std::set<std::string>& t : types) {
        std::vector<PhoneField> of{Kind(t, work, home)};
        // For example, {"cell","pref"} gives {Mobile, Primary}, and the number is then listed
        // under both fields.
        if (t.count("pref") && of.front() != PhoneField::Primary) of.push_back(PhoneField::Primary);
        fields.push_back(std::move(of));
    }
    return fields;
}

std::string NumberDigits(const std::string& value) {
    std::string_view text = value;
    // A case-blind "tel:" prefix, as in URI-style values, is removed first.
    if (text.size() >= 4 && std::tolower(static_cast<unsigned char>(text[0])) == 't' &&
        std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
        std::tolower(static_cast<unsigned char>(text[2])) == 'l' && text[3] == ':')
        text.remove_prefix(4);
    std::string digits;
    for (const char c : text) {
        // Reading stops at the first extension or dial-string mark: "tel:+1-555-0100;ext=12" gives
        // "15550100", and "555 0100 x12" gives "5550100".
        if (c == 'x' || c == 'X' || c == 'e' || c == 'E' || c == '#' || c == ';' || c == ',') break;
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

std::string_view MatchDigits(std::string_view digits) {
    // For example, "15551230100" (eleven digits with a leading 1) becomes "5551230100"; ten
    // digits, or eleven not starting with 1, pass unchanged.
    if (digits.size() == 11 && digits.front() == '1') digits.remove_prefix(1);
    return digits;
}

}  // namespace contacts
