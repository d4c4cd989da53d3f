#pragma once
// vCard files (.vcf) as address-book and mail programs write them: versions
// 2.1, 3.0 and 4.0, several cards to a file, folded lines, quoted-printable
// values and the CHARSET parameter of the older versions, TYPE parameters
// in every form they come in (TYPE=work,voice; TYPE="work,voice"; WORK;VOICE).
// Values come back as UTF-8; each property keeps where its lines lie in the
// file, so a card can be rewritten with every property nobody changed left
// byte for byte as it was.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace contacts {

struct VCardProperty {
    std::string group;  // "item1" of "item1.TEL", else ""
    std::string name;   // upper case: "TEL", "FN", "X-EVOLUTION-FILE-AS"
    // Parameter names upper case; values as written, lists split at ",".
    // A bare parameter of the older form (TEL;WORK;FAX) is a TYPE value,
    // or the ENCODING or CHARSET it names.
    std::map<std::string, std::vector<std::string>> params;
    // The value after quoted-printable and character-set decoding, as
    // UTF-8, still with its backslash escapes (see Text, Components).
    std::string value;
    // Where the property's lines lie in the file: [begin, end), line ends
    // included.
    std::size_t begin = 0, end = 0;

    // The TYPE values in lower case, PREF counted as "pref".
    std::set<std::string> Types() const;
    bool HasParam(const std::string& upperName) const { return params.count(upperName) != 0; }
    // The value unescaped (\n, \, \; \\), for single-text properties.
    std::string Text() const;
    // A structured value (N, ADR, ORG) split at the ";" that are not
    // escaped, each part unescaped.
    std::vector<std::string> Components() const;
};

struct VCard {
    std::string version;  // "2.1", "3.0", "4.0"; "" when the card names none
    std::vector<VCardProperty> properties;
    // The card's lines in the file, BEGIN to END and its line end.
    std::size_t begin = 0, end = 0;

    // The first property of the name, or nullptr.
    const VCardProperty* First(std::string_view upperName) const;
    std::vector<const VCardProperty*> All(std::string_view upperName) const;
};

// Every card of the file's bytes, in file order. A card without its END
// line ends at the end of the file; lines outside any card, and lines that
// are not properties, are skipped. A card's telephone properties (TEL)
// after its first maxTels are passed over unparsed. Never throws.
std::vector<VCard> ParseVCards(std::string_view bytes, std::size_t maxTels = SIZE_MAX);

// What a caller's lookup needs of each card of the file's bytes: where it
// begins and its first maxTels telephone properties (TEL), read from the
// same lines as ParseVCards reads, without parsing the others. Never throws.
struct CardTelephones {
    std::size_t begin = 0;
    std::vector<VCardProperty> tels;
};
std::vector<CardTelephones> ScanTelephones(std::string_view bytes, std::size_t maxTels);

// Backslash escapes of a text value (\\, \n, \, and \; ).
std::string EscapeText(std::string_view text);
// The content line folded to lines of at most 75 octets, never inside a
// UTF-8 character, each continuation starting with a blank; every line
// ended by CR LF.
std::string FoldLine(std::string_view line);

}  // namespace contacts
