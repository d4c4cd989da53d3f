#pragma once
// The call log as its window shows it: opened once and read from its end
// towards its start, whole lines a step, so a log of years shows its
// newest calls at once and its older ones only when the user goes to them.
#include "monitor/core/history/LogLines.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace history {

class LogBackwards {
public:
    LogBackwards() = default;
    ~LogBackwards();
    LogBackwards(const LogBackwards&) = delete;
    LogBackwards& operator=(const LogBackwards&) = delete;

    // False with errno when path holds no regular file. The file stays
    // open: a log renamed over meanwhile (a rewrite) leaves the lines still
    // to read those of the log that was opened, at the offsets it had.
    bool Open(const std::string& path);
    // Nothing open, nothing left to read.
    void Close();
    // The log's length when it was opened.
    std::int64_t Size() const { return size_; }
    // Where the lines given so far begin; 0 once the whole log was given.
    std::int64_t Start() const { return start_; }

    // The lines before Start(), at least bytes of them or all there are,
    // in the log's order, each ended by "\n" (the log's last line only
    // when it has a line end); "" when none is left. nullopt with errno on
    // a read error.
    std::optional<std::string> Earlier(std::size_t bytes);

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t start_ = 0;
    bool endsWithLineEnd_ = true;
    std::unique_ptr<ReverseLines> lines_;
};

}  // namespace history
