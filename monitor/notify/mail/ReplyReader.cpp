/*
 * Splits server bytes into complete replies and reads the SMTP extension list from an EHLO reply.
 * Add may get any chunk of bytes: it keeps the unfinished line in buffer_ and the lines of an
 * unfinished multi-line reply in lines_, and on overlong input clears both and returns false.
 * ParseExtensions works on one whole reply as Add returns it.
 */
#include "monitor/notify/mail/ReplyReader.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace mail {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "250-..." goes on; "250 ...", "250" and anything that is not a reply
// line at all end the reply.
bool EndsReply(const std::string& line) {
    const bool coded = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
    // "250-STARTTLS" continues a reply, while "250 OK", "250" and a line like "hello" end it.
    return !(coded && line.size() > 3 && line[3] == '-');
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

}  // namespace

bool ReplyReader::Add(const std::string& bytes, std::vector<std::string>& replies) {
    buffer_ += bytes;
    // Each LF ends a line; a CR before it is dropped, so both CR LF and bare LF endings work.
    for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > kLongestLine) {
            Clear();
            return false;
        }
        lines_.push_back(std::move(line));
        // In POP3 framing each line is a reply of its own; otherwise lines wait until a closing
        // line and are joined with CR LF.
        if (framing_ == Framing::Pop3 || EndsReply(lines_.back())) {
            std::string reply;
            for (std::size_t i = 0; i < lines_.size(); ++i) reply += (i > 0 ? "\r\n" : "") + lines_[i];
            lines_.clear();
            replies.push_back(std::move(reply));
        } else if (lines_.size() > 256) {
            Clear();
            return false;
        }
    }
    // An unfinished line that already exceeds kLongestLine fails here without waiting for its LF.
    if (buffer_.size() > kLongestLine) {
        Clear();
        return false;
    }
    return true;
}

Extensions ParseExtensions(const std::string& reply) {
    Extensions found;
    std::istringstream lines(reply);
    std::string line;
    // The first line greets with the server's name; the keywords follow.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines shorter than four characters hold no keyword after the "250-" or "250 " prefix.
        if (line.size() < 4) continue;
        std::istringstream words(Upper(line.substr(4)));
        std::string keyword;
        words >> keyword;
        if (keyword == "STARTTLS") found.startTls = true;
        // "AUTH LOGIN PLAIN", and the older "AUTH=LOGIN".
        if (keyword == "AUTH" || keyword.rfind("AUTH=", 0) == 0) {
            std::vector<std::string> mechanisms;
            // For "AUTH=LOGIN" the text after "AUTH=" is the first mechanism.
            if (keyword.size() > 5) mechanisms.push_back(keyword.substr(5));
            for (std::string m; words >> m;) mechanisms.push_back(m);
            // Only LOGIN sets authLogin; other mechanisms are read but not recorded.
            if (std::find(mechanisms.begin(), mechanisms.end(), "LOGIN") != mechanisms.end()) found.authLogin = true;
        }
    }
    return found;
}

}  // namespace mail
