#pragma once
// The one way every report reads its log: line by line from the front,
// each line without its line break and without blanks at either end. A
// blank line is skipped (one stray empty line must not hide every later
// call), a CR before the line feed is dropped, and a last line that has no
// line break yet is not taken (the monitor may be writing it).
//
// A log file is read as it is walked, a large block at a time, so a log of
// a million calls costs one pass over the file and a small buffer; a text
// already in memory (the sorted lines of the condensed history) is walked
// by the window's one walker, which keeps its place between calls.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// No line the monitor writes is longer: a call-log line is 103 characters
// and the DTMF digits of its call, a busy-log line some 40. A longer line
// is no record, whatever it begins with (the period rule refuses it), and
// a log file's reader holds no more of it than this and one character.
inline constexpr std::size_t kLongestLogLine = 256;

// A log file opened read-only: a report never creates, locks or changes a
// log. A missing file raises RuntimeError 53 unless missingIsEmpty (the
// busy-lines log exists only once a busy period has ended), which walks an
// empty log; any other failure raises 75 naming the file.
class LogFileReader {
public:
    explicit LogFileReader(const std::string& path, bool missingIsEmpty = false);
    ~LogFileReader();
    LogFileReader(const LogFileReader&) = delete;
    LogFileReader& operator=(const LogFileReader&) = delete;

    // The next line, or nothing at the end. The view lasts until the next
    // call. A line longer than kLongestLogLine comes as its first
    // kLongestLogLine + 1 bytes, as they stand, so whoever looks at it sees
    // that it is too long; the rest of it is read past, never held. A read
    // that fails halfway raises RuntimeError 75.
    std::optional<std::string_view> NextLine();

private:
    bool Fill();

    int fd_ = -1;
    std::string path_;
    std::string buffer_;
    std::size_t begin_ = 0;  // first byte not yet walked
    std::size_t end_ = 0;    // bytes held
    bool atEnd_ = false;
    // The beginning of a line too long for a record, while its rest is
    // read past.
    std::string overlongHead_;
    bool overlong_ = false;
};

class LogWalker {
public:
    static constexpr std::int16_t kRead = 0;
    static constexpr std::int16_t kReset = -1;

    // The next line of the first `length` characters of text, or nothing
    // ("Done") at their end and after a reset; then the walker is back at
    // the start. The view points into text.
    std::optional<std::string_view> GetRecord(std::string_view text, std::size_t length,
                                              std::int16_t stopFlag);

    void Reset() { next_ = 0; }

private:
    std::size_t next_ = 0;  // where the next line begins
};

// The next line of text from `at` on (moving `at` past it), with the rules
// above; nothing when no whole line is left.
std::optional<std::string_view> NextLineOf(std::string_view text, std::size_t& at);
