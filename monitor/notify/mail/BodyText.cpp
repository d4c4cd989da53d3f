/*
 * Turns a message into the body text sent over SMTP, and points an HTML body's picture references
 * at their attachment. Lines splits on any line-end form, CutLine breaks each line into pieces
 * that fit the line limit with dots doubled, and PrepareBody joins the pieces with CR LF and flags
 * bytes above 126. MarkEmbedded rewrites case-insensitive matches of a name that sit inside a tag
 * to "cid:" form.
 */
#include "monitor/notify/mail/BodyText.h"

#include "monitor/notify/mail/MailEncoding.h"

#include <algorithm>
#include <cctype>

namespace mail {
namespace {

// The SMTP limit on a line's characters, CR LF not counted.
constexpr std::size_t kLongestLine = 998;

std::vector<std::string> Lines(const std::string& text) {
    // Starts with one empty line, so text without a line end gives one line and a trailing line
    // end gives a final empty line: "a\r\nb\n" gives "a", "b", "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is taken as a pair, so it makes one break and not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// The pieces of one line, each short enough to send.
void CutLine(const std::string& line, std::vector<std::string>& out) {
    std::size_t at = 0;
    do {
        // A piece that will get a second dot is cut at 997, so after the doubling it is 998 long.
        const std::size_t limit = kLongestLine - (line[at] == '.' ? 1 : 0);
        std::size_t length = line.size() - at;
        if (length > limit) {
            // Searches back from the last character allowed; the blank stays at the end of the
            // piece. With at 0 and a blank at 500, length is 501; a blank before at does not count
            // and forces a hard cut.
            const std::size_t blank = line.rfind(' ', at + limit - 1);
            length = (blank != std::string::npos && blank >= at) ? blank - at + 1 : limit;
        }
        std::string piece = line.substr(at, length);
        // Applies to every piece, so a continuation piece that begins with a dot is doubled too.
        if (!piece.empty() && piece[0] == '.') piece.insert(0, 1, '.');
        out.push_back(std::move(piece));
        at += length;
    } while (at < line.size());
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

PreparedBody PrepareBody(const std::string& message) {
    PreparedBody body;
    if (message.empty()) return body;
    std::vector<std::string> out;
    for (const std::string& line : Lines(message)) {
        if (line.empty()) out.emplace_back();
        else CutLine(line, out);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) body.text += "\r\n";
        body.text += out[i];
    }
    body.eightBit = HasEightBit(body.text);
    return body;
}

bool MarkEmbedded(std::string& body, const std::string& name) {
    if (name.empty()) return false;
    const std::string lowerName = Lower(name);
    bool marked = false;
    std::size_t from = 0;
    for (;;) {
        // The lowercased copy is rebuilt on each pass because each replacement shifts the offsets
        // in body.
        const std::string lower = Lower(body);
        const std::size_t hit = lower.find(lowerName, from);
        if (hit == std::string::npos) return marked;
        // The nearest '<' before the hit and the first '>' after it; a '>' before the end of the
        // name means the name is not inside that tag, and the search goes on past it.
        const std::size_t open = hit == 0 ? std::string::npos : body.rfind('<', hit - 1);
        const std::size_t close = open == std::string::npos ? std::string::npos : body.find('>', open);
        if (open == std::string::npos || close == std::string::npos || close < hit + name.size()) {
            from = hit + name.size();
            continue;
        }
        std::size_t keep = hit;
        // An '=' in the tag before the name drops everything between it (or its opening quote) and
        // the name: in <img src="x/pic.gif"> with name pic.gif, "x/pic.gif" becomes "cid:pic.gif".
        const std::size_t equals = body.rfind('=', hit);
        if (equals != std::string::npos && equals > open) {
            keep = equals + 1;
            const std::size_t quote = body.find('"', equals);
            if (quote != std::string::npos && quote < hit) keep = quote + 1;
        }
        const std::string replacement = "cid:" + name;
        body = body.substr(0, keep) + replacement + body.substr(hit + name.size());
        marked = true;
        // Resumes after the replacement, so its own copy of the name is not matched again.
        from = keep + replacement.size();
    }
}

}  // namespace mail
