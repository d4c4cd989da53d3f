#pragma once
// Contacts written as vCards: a new contact as a card of its own (version
// 3.0, what every address-book program reads), and an edited contact as its
// card rewritten in the card's own version, every property the edit did not
// change left byte for byte as it was (photos, groups, labels, anything
// this program does not show).
#include "monitor/phonebook/contacts/Contact.h"

#include <string>
#include <string_view>
#include <vector>

namespace contacts {

// What the contact card edits, UTF-8.
struct ContactDraft {
    struct Number {
        PhoneField field = PhoneField::Business;
        std::string text;
    };
    std::string fullName, company;
    std::vector<Number> numbers;
    ContactAddress address;
    std::string email, notes;
};

// The draft of a contact as it was read: its numbers in card order.
ContactDraft DraftOf(const Contact& contact);

// A new card with a unique identifier (used for the file name too).
std::string NewVCardText(const ContactDraft& draft, const std::string& uid);

// The file's bytes with the card replaced by its edited form. numbers[i]
// of the draft is the card's i-th telephone number (an emptied one is
// removed, further ones are added).
std::string RewriteCard(std::string_view fileBytes, const VCard& card, const ContactDraft& draft);

}  // namespace contacts
