#pragma once
// Reading the call log from its end: its last lines, a block at a time, for
// readers that want only the newest calls of a long log.
#include "common/ParseDateMDY.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace history {

// The lines of an open file from the last to the first. Each line is
// given without its CR LF (or LF); a final line end gives no empty line
// after it. Reads blocks from the end, so a reader that stops early has
// read only the file's tail.
class ReverseLines {
public:
    // fd stays the caller's; size is the file's length.
    ReverseLines(int fd, std::int64_t size);

    // The next line towards the start; false at the start or on a read
    // error (error() then says which).
    bool Next(std::string_view& line, std::int64_t& offset);
    int error() const { return error_; }

private:
    // Reads blocks towards the start until the byte at pos is in the buffer.
    bool Ensure(std::int64_t pos);
    bool ReadBlock();
    char At(std::int64_t pos) const { return buffer_[static_cast<std::size_t>(pos - blockStart_)]; }

    int fd_;
    std::int64_t blockStart_;  // file offset of buffer_[0]
    std::string buffer_;       // bytes from blockStart_ on; none of them given yet
    std::int64_t end_;         // where the last line given starts
    int error_ = 0;
};

// The date of a call-log line from columns 1-10 (month 1-2, day 4-5, year
// the last four characters); nullopt when they are no date.
std::optional<CalendarDate> LineDate(std::string_view line);

// Columns of a line, 1-based; what lies beyond the line's end is empty.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t count);

}  // namespace history
