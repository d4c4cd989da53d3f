#include "monitor/core/calls/GetNameMatch.h"

#include "monitor/core/calls/TextFit.h"
#include "monitor/phonebook/DBmodule.h"
#include "monitor/phonebook/DbError.h"

#include <charconv>
#include <vector>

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

// The fields the match reads, in one read of the record: a save by another
// PC never shows half the record old and half new.
enum ContactField { kPrimaryID, kCompany, kFirst, kLast, kBlockPage, kAddress, kCity, kState, kSpare1, kWaveFile };
const std::vector<std::string>& ContactFields() {
    static const std::vector<std::string> names{"PrimaryID", "Company", "First", "Last",     "BlockPage",
                                                "Address",   "City",    "State", "Spare1",   "WaveFile"};
    return names;
}

std::string ContactName(const std::vector<std::string>& f) {
    if (FlagValue(f[kPrimaryID]) == 1L) return TrimBlanks(f[kCompany]);
    return TrimBlanks(f[kFirst] + " " + f[kLast]);
}

std::string ContactAddress(const std::vector<std::string>& f) {
    const std::string cityState = TrimBlanks(f[kCity] + " " + f[kState]);
    return f[kAddress].empty() ? cityState : f[kAddress] + "\r\n" + cityState;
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
    const auto found = DBmodule::MatchNumberFields(db, number, ContactFields());
    if (!found) {
        match.searched = true;
        match.recordNo = 0;
        match.address.clear();
        return name;
    }

    const std::int32_t record = static_cast<std::int32_t>(db.CurrentRecord());
    const std::vector<std::string>& fields = *found;
    const std::string result = ContactName(fields);
    // A flag that is no number is taken as set: better one silent call
    // than alerts the contact asked not to get.
    const bool noNotify = FlagValue(fields[kBlockPage]).value_or(1) == 1;
    const std::string address = ContactAddress(fields);

    match.searched = true;
    match.matched = true;
    match.recordNo = record;
    match.noNotify = noNotify;
    match.blockFlag = TrimBlanks(fields[kSpare1]);
    match.waveFile = fields[kWaveFile];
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
    match.blockFlag.clear();
    match.waveFile.clear();
    if (options.useOutlook) return OutlookMatch(coLine, number, name, inOut, match, services);
    if (services.phonebook == nullptr || !services.phonebook->IsOpen()) return name;
    const std::string lanAddress = match.address;
    for (int attempt = 0;; ++attempt) {
        const std::uint64_t generation = services.phonebook->OpenGeneration();
        try {
            return PhonebookMatch(coLine, number, name, inOut, fromNet, match, options, services);
        } catch (const phonebook::DbError&) {
            match = CallerMatch{false, 0, lanAddress, false, false, false, {}, {}};
            // Another PC compacted the phonebook between the number match and
            // the field reads: the record found is gone with the old file, so
            // the lookup is made again once on the new one.
            if (attempt == 0 && services.phonebook->IsOpen() &&
                services.phonebook->OpenGeneration() != generation)
                continue;
            // A phonebook that fails mid-lookup names nobody; the call goes
            // on with the name it came with.
            return name;
        }
    }
}

}  // namespace calls
