#pragma once
// Puts a server's replies together from the pieces the network delivers:
// an SMTP reply ends at its "ddd " line (the lines "ddd-..." before it
// belong to it); a POP3 reply is one line. A line is complete at its
// CR LF (a bare LF is taken as one too).
#include <cstddef>
#include <string>
#include <vector>

namespace mail {

class ReplyReader {
public:
    enum class Framing { Smtp, Pop3 };

    void SetFraming(Framing framing) { framing_ = framing; }
    void Clear() {
        buffer_.clear();
        lines_.clear();
    }
    // Adds received bytes; the complete replies, each as its lines joined
    // by CR LF (without the last CR LF). Returns false when a line grows
    // beyond any reply a server sends (the rest is dropped).
    bool Add(const std::string& bytes, std::vector<std::string>& replies);
    // Nothing of a reply is held (no line begun, no lines of a reply).
    bool Empty() const { return buffer_.empty() && lines_.empty(); }

    static constexpr std::size_t kLongestLine = 4096;

private:
    Framing framing_ = Framing::Smtp;
    std::string buffer_;
    std::vector<std::string> lines_;
};

// The keywords of an EHLO reply that the client looks for.
struct Extensions {
    bool authLogin = false;
    bool startTls = false;
};
Extensions ParseExtensions(const std::string& reply);

}  // namespace mail
