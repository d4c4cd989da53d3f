/*
 * Builds vCard text for benchmark and test folders from a contact's index alone. Contact i's
 * names, numbers and optional lines follow from i's remainders, so a test can compute any caller's
 * number without reading the folder. WriteCardFolder writes one card per file and then sets every
 * file and the folder an hour back. CrowdedCard builds a single card of many telephone lines for
 * the stall benchmarks and tests.
 */
#include "tests/monitor/phonebook/contacts/CardFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>

namespace qvbench {
namespace {

const char* const kGiven[] = {"Anna", "Bo", "Carlos", "Dana", "Eli", "Fatima", "Gus", "Hana", "Ivan", "Jo"};
const char* const kFamily[] = {"Berg", "Smith", "Mendes", "Okafor", "Lind", "Nakamura", "Rossi", "Dubois"};

// d needs at least six characters, or append throws std::out_of_range; "5550000007" becomes "(555)
// 000-0007".
std::string Pretty(const std::string& d) {
    std::string pretty = "(";
    pretty.append(d, 0, 3).append(") ").append(d, 3, 3).append("-").append(d, 6);
    return pretty;
}

std::string Card(int i, int count) {
    // Every third card is version 4.0, with lower-case types and VALUE=text on the work line; the
    // others use 3.0 and upper-case types.
    const bool v4 = i % 3 == 0;
    std::string card = "BEGIN:VCARD\r\nVERSION:" + std::string(v4 ? "4.0" : "3.0") + "\r\n";
    card += "UID:bench-" + std::to_string(i) + "\r\nFN:" + CardFullName(i) + "\r\n";
    card += "N:" + CardFamily(i) + ";" + CardGiven(i) + ";;;\r\n";
    if (i % 4 == 0) card += "ORG:" + CardFamily(i) + " Trading " + std::to_string(i % 97) + "\r\n";
    card += (v4 ? "TEL;TYPE=work,voice;VALUE=text:" : "TEL;TYPE=WORK,VOICE:") + Pretty(CardNumber(i)) + "\r\n";
    // The extra numbers come from i + count, i + 2 count and i + 3 count, so for i below count no
    // two numbers of any cards or kinds coincide. The cell number carries a "+1 " prefix.
    if (i % 2 == 0) card += (v4 ? "TEL;TYPE=cell:+1 " : "TEL;TYPE=CELL:+1 ") + CardNumber(i + count) + "\r\n";
    if (i % 5 == 0) card += "TEL;TYPE=HOME,FAX:" + CardNumber(i + 2 * count) + "\r\n";
    if (i % 7 == 0) card += "TEL;TYPE=HOME:" + CardNumber(i + 3 * count) + "\r\n";
    card += "ADR;TYPE=WORK:;;" + std::to_string(i) + " Harbour Road;Portsmouth;NH;03801;USA\r\n";
    card += "EMAIL:" + CardGiven(i) + "." + CardFamily(i) + std::to_string(i) + "@example.com\r\n";
    // The note is folded: a CRLF followed by a blank continues the line before it, and "\\," is
    // vCard's escaped comma.
    if (i % 3 == 1)
        card += "NOTE:Prefers calls before noon and asks for the invoice to go by e-mail to the accou\r\n"
                " nts office\\, not to the shop.\r\n";
    return card + "END:VCARD\r\n";
}

}  // namespace

// Numbers are 7 apart (i = 3 gives 5550000021); the long long operands keep i * 7 from overflowing
// int.
std::string CardNumber(int i) { return std::to_string(5550000000LL + i * 7LL); }
std::string CardGiven(int i) { return kGiven[i % 10]; }
std::string CardFamily(int i) { return kFamily[i % 8]; }
std::string CardFullName(int i) { return CardGiven(i) + " " + CardFamily(i) + " " + std::to_string(i); }

// Card c's numbers start at 5580000000 + c million, so cards of fewer than a million numbers do
// not overlap.
std::string CrowdedNumber(int card, int i) { return std::to_string(5580000000LL + card * 1000000LL + i); }

std::string CrowdedCard(int card, int numbers) {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Crowded " + std::to_string(card) + "\r\n";
    // Each line is "TEL:" plus ten digits plus CRLF, 16 bytes, so one reserve covers a million
    // lines without regrowing.
    text.reserve(text.size() + static_cast<std::size_t>(numbers) * 16 + 16);
    for (int i = 0; i < numbers; ++i) {
        // Only the first and last lines are work numbers; a card of one number has one work line.
        text += i == 0 || i == numbers - 1 ? "TEL;TYPE=WORK:" : "TEL:";
        text += CrowdedNumber(card, i) + "\r\n";
    }
    return text + "END:VCARD\r\n";
}

void WriteCardFolder(const std::string& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder + "/" + std::to_string(i) + ".vcf", std::ios::binary) << Card(i, count);
    // Times are set only after every file is written, and the folder's last, since creating the
    // files changed the folder's time.
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::last_write_time(entry.path(), past);
    std::filesystem::last_write_time(folder, past);
}

}  // namespace qvbench
