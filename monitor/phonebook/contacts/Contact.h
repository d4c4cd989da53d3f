#pragma once
// What the monitor needs of one vCard: the names a caller is named by, the
// numbers by telephone field, the mailing address and the rest the contact
// card shows. Texts are UTF-8, as in the file; the caller's name and
// address go to the rest of the system through ToAnsi.
#include "monitor/phonebook/contacts/PhoneFields.h"
#include "monitor/phonebook/contacts/VCard.h"

#include <string>
#include <vector>

namespace contacts {

struct ContactNumber {
    std::vector<PhoneField> fields;  // the first is its kind
    std::string text;                // as written ("+1 (555) 123-4567")
    std::string digits;              // what a caller's number is matched with
};

struct ContactAddress {
    std::string street, city, state, zip, country;
    bool Empty() const { return street.empty() && city.empty() && state.empty() && zip.empty() && country.empty(); }
};

struct Contact {
    std::string fullName;  // FN, else composed from N
    std::string company;   // ORG's first part
    std::string fileAs;    // X-EVOLUTION-FILE-AS, else "Family, Given" from N
    std::string given, family;
    std::vector<ContactNumber> numbers;
    ContactAddress mailing;  // the preferred address, else the postal one, else the first
    std::string email;
    std::string notes;
};

Contact ContactOf(const VCard& card);
// The property that is the contact's mailing address (the preferred one,
// else the postal one, else the first), or nullptr: the one read, and the
// one an edited address replaces.
const VCardProperty* MailingAddressProperty(const VCard& card);
// A contact holds a number for each of its telephone fields' worth; a
// card's numbers after that many are not taken (a card of a million of them
// is no address book's, and each one taken costs every lookup).
inline constexpr std::size_t kMaxNumbers = kPhoneFieldCount;
// A card's numbers from its telephone properties, in card order, the first
// kMaxNumbers of them.
std::vector<ContactNumber> TelephoneNumbers(const std::vector<const VCardProperty*>& tels);

// The caller's name: the full name, else the company, else the file-as name
// with each "," a blank; "" when the contact has none of them.
std::string CallerName(const Contact& contact);
// Street, CR LF (only with a street), then city and state; "" when the
// contact has no mailing address.
std::string CallerAddress(const ContactAddress& address);

}  // namespace contacts
