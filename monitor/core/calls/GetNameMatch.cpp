#include "monitor/core/calls/GetNameMatch.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"

#include <charconv>

namespace calls {
namespace {

// A flag field read as a number; "" reads as 0, text that is no number
// gives nullopt.
std::optional<long> FlagValue(const std::string& text) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return 0;
    long value = 0;
    const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (err != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

std::string ContactName(phonebook::Database& phonebook) {
    if (FlagValue(phonebook.Field("PrimaryID")) == 1L) return TrimBlanks(phonebook.Field("Company"));
    return TrimBlanks(phonebook.Field("First") + " " + phonebook.Field("Last"));
}

std::string ContactAddress(phonebook::Database& phonebook) {
    const std::string street = phonebook.Field("Address");
    const std::string cityState = TrimBlanks(phonebook.Field("City") + " " + phonebook.Field("State"));
    return street.empty() ? cityState : street + "\r\n" + cityState;
}

std::string OutlookMatch(int coLine, const std::string& number, const std::string& name,
                         const std::string& inOut, CallerMatch& match, NameMatchServices& services) {
    if (!services.outlookContact) return name;
    match.searched = true;
    const std::string contact = services.outlookContact(number, inOut, coLine, match);
    match.matched = !contact.empty();
    return contact.empty() ? name : contact;
}

// The phonebook part; throws DbError when the database fails under it.
std::string PhonebookMatch(int coLine, const std::string& number, const std::string& name,
                           const std::string& inOut, bool fromNet, CallerMatch& match,
                           const NameMatchOptions& options, NameMatchServices& services) {
    phonebook::Database& db = *services.phonebook;
    if (!DBmodule::MatchNumber(db, number)) {
        match.searched = true;
        match.recordNo = 0;
        match.address.clear();
        return name;
    }

    const std::int32_t record = static_cast<std::int32_t>(db.CurrentRecord());
    const std::string result = ContactName(db);
    // A flag that is no number is taken as set: better one silent call
    // than alerts the contact asked not to get.
    const bool noNotify = FlagValue(db.Field("BlockPage")).value_or(1) == 1;
    const std::string address = ContactAddress(db);

    match.searched = true;
    match.matched = true;
    match.recordNo = record;
    match.noNotify = noNotify;
    if (!(fromNet && address.empty())) match.address = address;
    const bool popHere = !options.popOnlyOneLine || options.popLine == coLine;
    if (inOut == "In" && options.popContact && popHere) {
        match.popped = true;
        if (services.popRecord) services.popRecord(record);
    }
    return result;
}

}  // namespace

std::string GetNameMatch(int coLine, const std::string& number, const std::string& name,
                         const std::string& inOut, bool fromNet, CallerMatch& match,
                         const NameMatchOptions& options, NameMatchServices& services) {
    match.matched = false;
    match.noNotify = false;
    match.popped = false;
    match.searched = false;
    if (options.useOutlook) return OutlookMatch(coLine, number, name, inOut, match, services);
    if (services.phonebook == nullptr || !services.phonebook->IsOpen()) return name;
    try {
        return PhonebookMatch(coLine, number, name, inOut, fromNet, match, options, services);
    } catch (const phonebook::DbError&) {
        // A phonebook that fails mid-lookup names nobody; the call goes on
        // with the name it came with.
        match = CallerMatch{false, 0, match.address, false, false, false};
        return name;
    }
}

}  // namespace calls
