#pragma once
// The records of an import file and the fields of one record. A record is
// one line, as the phonebook's own files have it, but a quoted field may
// hold line breaks, delimiters and doubled quotes, as spreadsheets and
// address books write them: a two-line street stays one record.
#include <string>
#include <string_view>
#include <vector>

namespace phonebook {

// One record of the file: its text (the line, or the lines a quoted field
// runs over) and the number of the file line it starts on.
struct ImportLine {
    std::string_view text;
    int lineNumber = 0;
};

// A record's text may be at most this long.
inline constexpr std::size_t kLongestImportLine = 32767;

// The file's records, header row included. A quoted field whose closing
// quote is not on its line runs on over the line breaks to a closing quote
// that ends the field (followed by the delimiter or a line end), within
// the longest record; a quote that never closes so leaves its line a
// record of its own, as before.
std::vector<ImportLine> SplitImportLines(std::string_view text, char delimiter, char quote = '"');

// The fields of one record split at the delimiter. A field that starts with
// the quote character runs to the quote that closes it, a lone quote before
// the delimiter or the record's end; two quotes in a row inside it are one
// quote of the text, and its line breaks are CR LF. In a field that does
// not close so (an older export of ours wrote inner quotes as they are), a
// quote followed by anything but the delimiter or the record's end is text.
// Text between the closing quote and the next delimiter is dropped. A delimiter
// at the very end gives one more, empty, field; an empty line one empty
// field. A record longer than kLongestImportLine shows the long error box
// and gives one empty field.
std::vector<std::string> ParseCSVLine(std::string_view line, char delimiter, char quote = '"');

}  // namespace phonebook
