#pragma once
// The one way every report reads its log: the whole file loaded into one
// text, then walked line by line from the front. The walker keeps its
// place between calls (one walker for the report window); every walk
// starts with a reset, so a walk that an earlier report ended early leaves
// nothing behind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The whole log as one text, one character per byte. The file is opened
// read-only: a report never creates, locks or changes a log. A missing file
// raises RuntimeError 53, unless missingIsEmpty (the busy-lines log, which
// exists only once a busy period has ended), which gives an empty text;
// any other failure raises 75 naming the file.
std::string LoadLogText(const std::string& path, bool missingIsEmpty = false);

class LogWalker {
public:
    static constexpr std::int16_t kRead = 0;
    static constexpr std::int16_t kReset = -1;

    // The next line of text, blanks trimmed at both ends, or nothing
    // ("Done") at the end of the first `length` characters and after a
    // reset. A line counts only when its line feed lies within the length:
    // a last line without a line break is never answered. A CR before the
    // line feed is dropped; a blank line is skipped, so one stray empty
    // line does not hide every later call. The view points into text.
    std::optional<std::string_view> GetRecord(std::string_view text, std::size_t length,
                                              std::int16_t stopFlag);

    void Reset() { lastLineFeed_ = nextLineStart_ = 0; }

private:
    // 1-based positions as the walk counts them; 0 before the first line.
    std::size_t lastLineFeed_ = 0;
    std::size_t nextLineStart_ = 0;
};
