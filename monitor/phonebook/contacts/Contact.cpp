/*
 * Turns a parsed vCard into a Contact: names from N and FN plus a file-as name, the company from
 * ORG, the TEL numbers with their fields, the address chosen for mailing, and the first EMAIL and
 * NOTE. CallerName and CallerAddress then make from a Contact the single name text and address
 * text a caller is shown with.
 */
#include "monitor/phonebook/contacts/Contact.h"

#include <algorithm>

namespace contacts {
namespace {

// Strips blanks, tabs, CR and LF from both ends.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Part(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? Trim(parts[index]) : "";
}

// Empty parts are skipped, so there are no doubled or dangling separators.
std::string Joined(std::initializer_list<std::string> parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

ContactAddress AddressOf(const VCardProperty& adr) {
    // Post office box; extended address; street; locality; region; code; country.
    const std::vector<std::string> p = adr.Components();
    ContactAddress a;
    a.street = Part(p, 2);
    // With no street, the extended address is used, then the post office box.
    if (a.street.empty()) a.street = Part(p, 1);
    if (a.street.empty()) a.street = Part(p, 0);
    a.city = Part(p, 3);
    a.state = Part(p, 4);
    a.zip = Part(p, 5);
    a.country = Part(p, 6);
    return a;
}

}  // namespace

const VCardProperty* MailingAddressProperty(const VCard& card) {
    const std::vector<const VCardProperty*> addresses = card.All("ADR");
    // A "pref" address anywhere beats every "postal" one; within each pass, the first one in card
    // order wins.
    for (const char* wanted : {"pref", "postal"})
        for (const VCardProperty* a : addresses)
            if (a->Types().count(wanted)) return a;
    return addresses.empty() ? nullptr : addresses.front();
}

std::vector<ContactNumber> TelephoneNumbers(const std::vector<const VCardProperty*>& tels) {
    const std::size_t taken = std::min(tels.size(), kMaxNumbers);
    std::vector<std::set<std::string>> types;
    // Only the numbers taken are classified, so fields[i] belongs to tels[i].
    for (std::size_t i = 0; i < taken; ++i) types.push_back(tels[i]->Types());
    const std::vector<std::vector<PhoneField>> fields = ClassifyNumbers(types);
    std::vector<ContactNumber> numbers;
    for (std::size_t i = 0; i < taken; ++i) {
        std::string text = Trim(tels[i]->Text());
        // A "tel:" address shows as the number it holds.
        if (text.size() > 4 && (text.compare(0, 4, "tel:") == 0 || text.compare(0, 4, "TEL:") == 0)) text.erase(0, 4);
        std::string digits = NumberDigits(text);
        numbers.push_back({fields[i], std::move(text), std::move(digits)});
    }
    return numbers;
}

Contact ContactOf(const VCard& card) {
    Contact c;
    if (const VCardProperty* n = card.First("N")) {
        // Family; given; additional; prefixes; suffixes.
        const std::vector<std::string> p = n->Components();
        c.family = Part(p, 0);
        c.given = Part(p, 1);
        // Both parts give "Family, Given"; with only one of them, that part alone.
        if (!c.family.empty() && !c.given.empty()) c.fileAs = c.family + ", " + c.given;
        else c.fileAs = c.family.empty() ? c.given : c.family;
        if (const VCardProperty* fn = card.First("FN")) c.fullName = Trim(fn->Text());
        // The parts are joined as prefixes, given, additional, family, suffixes, with the empty
        // ones dropped.
        if (c.fullName.empty()) c.fullName = Joined({Part(p, 3), c.given, Part(p, 2), c.family, Part(p, 4)}, " ");
    } else if (const VCardProperty* fn = card.First("FN")) {
        c.fullName = Trim(fn->Text());
    }
    if (const VCardProperty* fileAs = card.First("X-EVOLUTION-FILE-AS")) {
        const std::string text = Trim(fileAs->Text());
        // A non-empty X-EVOLUTION-FILE-AS replaces the file-as name made from N.
        if (!text.empty()) c.fileAs = text;
    }
    if (const VCardProperty* org = card.First("ORG")) c.company = Part(org->Components(), 0);

    c.numbers = TelephoneNumbers(card.All("TEL"));
    if (const VCardProperty* adr = MailingAddressProperty(card)) c.mailing = AddressOf(*adr);
    if (const VCardProperty* email = card.First("EMAIL")) c.email = Trim(email->Text());
    // The note is kept untrimmed, unlike the other texts.
    if (const VCardProperty* note = card.First("NOTE")) c.notes = note->Text();
    return c;
}

std::string CallerName(const Contact& contact) {
    if (!contact.fullName.empty()) return contact.fullName;
    if (!contact.company.empty()) return contact.company;
    std::string fileAs = contact.fileAs;
    // "Family, Given" becomes "Family  Given", with two blanks.
    std::replace(fileAs.begin(), fileAs.end(), ',', ' ');
    return fileAs;
}

std::string CallerAddress(const ContactAddress& address) {
    if (address.Empty()) return "";
    const std::string cityState = Trim(address.city + " " + address.state);
    // An address with only a zip or country is not Empty, yet it gives "" here.
    return address.street.empty() ? cityState : address.street + "\r\n" + cityState;
}

}  // namespace contacts
