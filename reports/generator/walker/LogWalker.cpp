#include "reports/generator/walker/LogWalker.h"

#include "common/RuntimeError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSource = "fReport";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string LoadLogText(const std::string& path, bool missingIsEmpty) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (errno == ENOENT && missingIsEmpty) return {};
        if (errno == ENOENT) throw RuntimeError(53, kSource, "File not found: " + path);
        throw RuntimeError(75, kSource, "Path/File access error: " + path);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw RuntimeError(75, kSource, "Path/File access error: " + path);
    std::string text(static_cast<std::size_t>(st.st_size), ' ');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(file.fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n == 0) {
            break;  // the file got shorter while it was read
        } else {
            throw RuntimeError(75, kSource, "Path/File access error: " + path);
        }
    }
    text.resize(done);
    return text;
}

std::optional<std::string_view> LogWalker::GetRecord(std::string_view text, std::size_t length,
                                                     std::int16_t stopFlag) {
    length = std::min(length, text.size());
    if (nextLineStart_ == 0) nextLineStart_ = 1;
    for (;;) {
        if (lastLineFeed_ >= length || stopFlag == kReset) {
            Reset();
            return std::nullopt;
        }
        const void* found = std::memchr(text.data() + lastLineFeed_, '\n', length - lastLineFeed_);
        if (found == nullptr) {
            Reset();
            return std::nullopt;
        }
        const auto lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        const std::size_t begin = nextLineStart_ - 1;
        std::size_t end = lineFeed;
        if (end > begin && text[end - 1] == '\r') --end;
        lastLineFeed_ = lineFeed + 1;
        nextLineStart_ = lastLineFeed_ + 1;
        const std::string_view line = TrimBlanks(text.substr(begin, end - begin));
        if (!line.empty()) return line;
    }
}
