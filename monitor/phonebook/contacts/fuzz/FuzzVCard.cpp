// Any bytes as a contacts file: the reader must never read outside them,
// loop or crash, every card and property must lie inside the file, a card
// rewritten with an edit must read back as a card again, and the index's
// scan of the telephone lines alone, and a lookup's read of a card, must
// give each card the numbers the whole read gives it.
#include "monitor/phonebook/contacts/Contact.h"
#include "monitor/phonebook/contacts/VCard.h"
#include "monitor/phonebook/contacts/VCardWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto cards = contacts::ParseVCards(bytes);
    const auto scanned = contacts::ScanTelephones(bytes, contacts::kMaxNumbers);
    const auto lookedUp = contacts::ParseVCards(bytes, contacts::kMaxNumbers);
    if (scanned.size() != cards.size() || lookedUp.size() != cards.size()) __builtin_trap();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        std::vector<const contacts::VCardProperty*> tels;
        for (const contacts::VCardProperty& tel : scanned[i].tels) tels.push_back(&tel);
        const auto fromScan = contacts::TelephoneNumbers(tels);
        const auto fromCard = contacts::ContactOf(cards[i]).numbers;
        const auto fromLookup = contacts::ContactOf(lookedUp[i]).numbers;
        if (scanned[i].begin != cards[i].begin || fromScan.size() != fromCard.size() ||
            fromLookup.size() != fromCard.size())
            __builtin_trap();
        for (std::size_t n = 0; n < fromScan.size(); ++n)
            if (fromScan[n].digits != fromCard[n].digits || fromScan[n].fields != fromCard[n].fields ||
                fromLookup[n].digits != fromCard[n].digits || fromLookup[n].fields != fromCard[n].fields)
                __builtin_trap();
    }
    for (const contacts::VCard& card : cards) {
        if (card.begin > card.end || card.end > size) __builtin_trap();
        for (const contacts::VCardProperty& p : card.properties)
            if (p.begin > p.end || p.end > card.end || p.begin < card.begin) __builtin_trap();
        const contacts::Contact contact = contacts::ContactOf(card);
        contacts::ContactDraft draft = contacts::DraftOf(contact);
        draft.fullName += " X";
        draft.notes = "line one\nline two; with, marks";
        draft.numbers.push_back({contacts::PhoneField::Mobile, "+1 555 0100"});
        const std::string rewritten = contacts::RewriteCard(bytes, card, draft);
        if (contacts::ParseVCards(rewritten).size() < cards.size()) __builtin_trap();
    }
    return 0;
}
