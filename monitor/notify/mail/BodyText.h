#pragma once
// The body of a message as it is sent: line ends made CR LF, lines longer
// than SMTP allows cut at a blank, leading dots doubled; and the pictures
// of an HTML body that are sent with it pointed at their attachment.
#include <string>
#include <vector>

namespace mail {

struct PreparedBody {
    std::string text;
    bool eightBit = false;  // a byte above 126: announced as 8bit
};

// "" stays "". Every CR LF, lone CR and lone LF becomes CR LF (so no bare
// line end reaches the server); a line longer than 998 characters is cut
// after its last blank at or before 998, else at 998; a line that begins
// with "." gets a second "." in front (its piece is cut one shorter, so
// the line sent stays within 998).
PreparedBody PrepareBody(const std::string& message);

// Replaces each reference to name inside a tag of the HTML body ("<img
// src="pic.gif">") by "cid:" + name; true when one was replaced.
bool MarkEmbedded(std::string& body, const std::string& name);

}  // namespace mail
