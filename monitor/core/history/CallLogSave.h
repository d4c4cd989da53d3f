#pragma once
// The call-log window's save: the text the user edited replaces the log,
// and the calls appended to the log since the window read it are kept.
#include "monitor/core/history/CallLogRewrite.h"

#include <cstdint>
#include <string>

namespace history {

// The log's lines as the readers want them: each ended by CR LF, no empty
// line (nor one of blanks only) among them, none without its line end.
std::string CallLogText(const std::string& text);

// Writes editedText (Windows-1252 bytes) over the log, with what was
// appended after its first loadedSize bytes (the size the window read)
// behind it. A log that is now shorter was rewritten by someone else
// since: nothing of it is kept.
RewriteResult SaveCallLog(const std::string& path, const std::string& editedText, std::int64_t loadedSize);

}  // namespace history
