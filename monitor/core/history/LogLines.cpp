/*
 * ReverseLines keeps in buffer_ only the bytes from blockStart_ up to end_, none of them given
 * yet. It prepends 64 KiB blocks read with pread as Next reaches further back. Next steps over one
 * line end and finds the previous LF with memrchr. LineDate and Columns read a line's fixed
 * columns.
 */
#include "monitor/core/history/LogLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace history {
namespace {

constexpr std::int64_t kBlock = 64 * 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

ReverseLines::ReverseLines(int fd, std::int64_t size) : fd_(fd), blockStart_(size), end_(size) {}

bool ReverseLines::ReadBlock() {
    if (blockStart_ == 0) return false;
    const std::int64_t from = std::max<std::int64_t>(0, blockStart_ - kBlock);
    std::string block(static_cast<std::size_t>(blockStart_ - from), '\0');
    std::size_t done = 0;
    // Short reads loop, EINTR retries, and a read of 0 on a file shorter than size is recorded as
    // EIO.
    while (done < block.size()) {
        const ssize_t n = ::pread(fd_, block.data() + done, block.size() - done, from + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The lines given already are let go: the buffer holds one partial
    // line and the new block, however long the file.
    buffer_.resize(static_cast<std::size_t>(end_ - blockStart_));
    buffer_.insert(0, block);
    blockStart_ = from;
    return true;
}

bool ReverseLines::Ensure(std::int64_t pos) {
    while (pos < blockStart_)
        if (!ReadBlock()) return false;
    return true;
}

bool ReverseLines::Next(std::string_view& line, std::int64_t& offset) {
    if (end_ <= 0 || error_ != 0) return false;
    std::int64_t stop = end_;
    if (!Ensure(stop - 1)) return false;
    // For a tail "ab\r\n" stop lands after "b": a final line end yields no empty line, while a
    // blank line inside the log still yields one.
    if (At(stop - 1) == '\n') {
        --stop;
        if (stop > 0) {
            if (!Ensure(stop - 1)) return false;
            if (At(stop - 1) == '\r') --stop;
        }
    }
    std::int64_t start = stop;
    while (start > 0) {
        if (!Ensure(start - 1)) return false;
        const char* base = buffer_.data();
        // With no LF in the buffered bytes, start moves to blockStart_ and another block is read,
        // until 0 for the file's first line.
        const void* lf = ::memrchr(base, '\n', static_cast<std::size_t>(start - blockStart_));
        if (lf != nullptr) {
            start = blockStart_ + (static_cast<const char*>(lf) - base) + 1;
            break;
        }
        start = blockStart_;
    }
    line = std::string_view(buffer_).substr(static_cast<std::size_t>(start - blockStart_),
                                            static_cast<std::size_t>(stop - start));
    offset = start;
    end_ = start;
    return true;
}

std::optional<CalendarDate> LineDate(std::string_view line) {
    const std::string_view text = Columns(line, 1, 10);
    // The usual line, "mm/dd/yyyy", without the detour of exceptions.
    if (text.size() == 10 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[3]) && IsDigit(text[4]) &&
        IsDigit(text[6]) && IsDigit(text[7]) && IsDigit(text[8]) && IsDigit(text[9])) {
        // Separators go unchecked; "03/15/2024" gives month 3, day 15, year 2024, and a
        // RuntimeError from DateSerial means nullopt without the fallback.
        const int month = (text[0] - '0') * 10 + (text[1] - '0');
        const int day = (text[3] - '0') * 10 + (text[4] - '0');
        const int year = (text[6] - '0') * 1000 + (text[7] - '0') * 100 + (text[8] - '0') * 10 + (text[9] - '0');
        try {
            return DateSerial(year, month, day);
        } catch (const RuntimeError&) {
            return std::nullopt;
        }
    }
    try {
        return ParseDateMDY(std::string(text));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t count) {
    // substr clamps count at the line's end: Columns("abc", 2, 5) is "bc".
    if (first == 0 || first > line.size()) return {};
    return line.substr(first - 1, count);
}

}  // namespace history
