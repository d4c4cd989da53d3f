#pragma once
// The import's check of a file's header row, and what it tells a user
// whose file it refuses: a file in UTF-16 (a spreadsheet's "Unicode Text"),
// one whose names are parted by another separator (semicolons), or a name
// the import does not read (a mail program's "First Name"), each with what
// to do about it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

// The accepted column names: a header name is accepted when this text
// contains it anywhere (a part of a name, NAME, is accepted and ignored).
inline constexpr const char* kImportHeaderNames =
    "FULLNAME,FIRST,LAST,COMPANY,PRIMARYID,ADDRESS,CITY,STATE,POSTALCODE,ZIP,COUNTRY,PHONE1,PHONE2,PHONE3,PHONE4,"
    "PHONEICON,EMAIL,URL,NUMCALLS,LASTCALL,PREVCALL,BLOCKPAGE,WAVEFILE,NOTES,SPARE1,SPARE2";

// Whether the file's bytes are UTF-16 text (its byte-order mark, or the
// zero bytes of its first line), which the import cannot read.
bool IsUtf16Text(std::string_view bytes);
std::string Utf16FileText();

// The "Invalid Header" box's text for the header row's names (upper case,
// as the phonebook's text), split at the import's delimiter from the row's
// text; nothing when every name is accepted.
std::optional<std::string> HeaderProblem(const std::vector<std::string>& names, std::string_view row,
                                         char delimiter);

}  // namespace phonebook
