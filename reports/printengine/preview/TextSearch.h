#pragma once
// Finding a text in a recorded document: the TEXTOUT records are searched
// one at a time from a record on, to the end and then round from the first
// record, so Find Next walks the whole document once before it gives up.
#include "reports/printengine/RecordFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace TextSearch {

struct Hit {
    std::int64_t record = 0;
    std::int16_t page = 0;
    int offset = 0;  // where the text starts in the record's text, in characters
    int length = 0;
};

// The first record from `from` on (wrapping round) whose text holds `text`
// (letter case ignored unless matchCase); nullopt when none does. The
// file's position is left as it was.
std::optional<Hit> FindNext(RecordFile& file, std::int64_t from, std::int64_t recordCount,
                            const std::string& text, bool matchCase);

}  // namespace TextSearch
