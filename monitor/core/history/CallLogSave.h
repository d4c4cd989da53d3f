#pragma once
// The call-log window's save: the text the user edited replaces the log,
// and the calls appended to the log since the window read it are kept.
#include "monitor/core/history/CallLogRewrite.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace history {

// The log's lines as the readers want them: each ended by CR LF, no empty
// line (nor one of blanks only) among them, none without its line end.
std::string CallLogText(std::string_view text);

// Writes editedText (Windows-1252 bytes) over the log, after its first
// keptSize bytes (the lines before those the window read, as the log has
// them now) and with what was appended after its first loadedSize bytes
// (the size the window saw) behind it. A log that is now shorter was
// rewritten by someone else since: nothing appended is kept.
RewriteResult SaveCallLog(const std::string& path, const std::string& editedText, std::int64_t loadedSize,
                          std::int64_t keptSize = 0);

}  // namespace history
