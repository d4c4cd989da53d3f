/*
 * Checks an import file's header row and writes the text of the box that refuses it. IsUtf16Text
 * looks for a UTF-16 byte-order mark or a zero byte in the first line. HeaderProblem first asks
 * whether a row read as one name is parted by another known separator, then tests each name
 * against kImportHeaderNames, and returns the first refusal it finds. The separator table gives
 * both what OtherSeparator counts and the words the message uses.
 */
#include "monitor/phonebook/PhonebookImportHeader.h"

#include <algorithm>
#include <string_view>

namespace phonebook {
namespace {

// A name longer than this is cut in the box, with "..." after it.
constexpr std::size_t kNameShown = 40;

struct Separator {
    char c;
    const char* name;
};
// Order matters in OtherSeparator: only a strictly larger count replaces the pick, so on a tie the
// earlier entry stays.
constexpr Separator kSeparators[] = {{',', "commas (,)"}, {'\t', "tabs"}, {';', "semicolons (;)"}, {'|', "vertical bars (|)"}};

const char* SeparatorName(char c) {
    for (const Separator& s : kSeparators)
        if (s.c == c) return s.name;
    return "";
}

// The accepted names, a few to a line.
std::string AcceptedNamesText() {
    constexpr int kPerLine = 7;
    std::string text;
    int onLine = 0;
    std::string_view names = kImportHeaderNames;
    // The loop runs while at <= size so the last name, which has no comma after it, is taken too.
    // find then gives npos, which is clamped to size, and at moves past the end. The eighth name
    // starts a new line after ",\r\n".
    for (std::size_t at = 0; at <= names.size();) {
        const std::size_t comma = std::min(names.find(',', at), names.size());
        if (onLine == kPerLine) {
            text += ",\r\n";
            onLine = 0;
        } else if (onLine > 0) {
            text += ", ";
        }
        text += names.substr(at, comma - at);
        ++onLine;
        at = comma + 1;
    }
    return text + "\r\n";
}

// A name as the box shows it: control characters as "?", a long one cut.
std::string Shown(const std::string& name) {
    // The cut is by bytes, so a 45-byte name shows its first 40 followed by "...". Only bytes
    // below 0x20 become "?"; bytes from 0x80 up are kept.
    std::string out = name.substr(0, kNameShown);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return name.size() > kNameShown ? out + "..." : out;
}

// The separator a header row of one name holds most of, other than the
// delimiter; 0 when it holds none. The row's own text is counted: when its
// names are quoted, the one name read is only the first of them.
char OtherSeparator(std::string_view row, char delimiter) {
    char found = 0;
    std::ptrdiff_t most = 0;
    for (const Separator& s : kSeparators) {
        const std::ptrdiff_t n = std::count(row.begin(), row.end(), s.c);
        // The delimiter is skipped even when it is most common. For example, "FIRST;LAST;PHONE1"
        // read with ',' has two semicolons, so ';' is returned.
        if (s.c != delimiter && n > most) {
            found = s.c;
            most = n;
        }
    }
    return found;
}

std::string SeparatorText(char found, char delimiter) {
    std::string text = std::string("The names in the header row are separated by ") + SeparatorName(found) +
                       ", but this import reads names and fields separated by " + SeparatorName(delimiter) + ".\r\n\r\n";
    // Tabs and commas each have their own import command. Semicolons and bars do not, so the
    // advice is to save the file again with this import's own delimiter.
    if (found == '\t') return text + "Import this file with Import Tab Delimited (txt).\r\n";
    if (found == ',') return text + "Import this file with Import Comma Delimited (csv).\r\n";
    if (delimiter == '\t')
        return text + "Save the file again with tabs between the fields (in a spreadsheet: \"Text (Tab delimited)\")\r\n"
                      "and import that file.\r\n";
    return text + "Save the file again with commas between the fields (in a spreadsheet: \"CSV UTF-8 (Comma "
                  "delimited)\")\r\nand import that file.\r\n";
}

std::string NameText(const std::string& name) {
    std::string text = "Invalid item in header row.\r\n\r\n\"" + Shown(name) + "\" is not valid.";
    if (name.find(' ') != std::string::npos) text += "\r\nSpaces not allowed in field names.";
    text += "\r\n\r\nFix headers and restart import.\r\n";
    return text + "\r\nThe names this import reads are:\r\n" + AcceptedNamesText() +
           "Rename each column to one of them (for example \"First Name\" to FIRST,\r\n"
           "\"Mobile Phone\" to PHONE2), or empty a column's name to leave it out.\r\n";
}

}  // namespace

bool IsUtf16Text(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
    // Only the first line is searched. With no '\n', find gives npos and substr takes the whole
    // text.
    const std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
    return firstLine.find('\0') != std::string_view::npos;
}

std::string Utf16FileText() {
    return "This file is saved as Unicode text (UTF-16), which the import cannot read.\r\n\r\n"
           "Open it in the spreadsheet and save it again as \"CSV UTF-8 (Comma delimited)\",\r\n"
           "then import that file with Import Comma Delimited (csv).\r\n";
}

std::optional<std::string> HeaderProblem(const std::vector<std::string>& names, std::string_view row,
                                         char delimiter) {
    // Only a single-name row is checked for another separator; with two or more names, the
    // delimiter has already split the row.
    if (names.size() == 1)
        if (const char found = OtherSeparator(row, delimiter); found != 0)
            return SeparatorText(found, delimiter);
    const std::string accepted = kImportHeaderNames;
    for (const std::string& name : names)
        if (accepted.find(name) == std::string::npos) return NameText(name);
    return std::nullopt;
}

}  // namespace phonebook
