#pragma once
// The text of an INI-style file held as lines, with the lookups both the
// settings file and the per-user store need: sections and keys found
// without regard to ASCII letter case, the file's other lines kept as they
// were when one key is rewritten.
// The readers and writers of whole files (ReadWholeFile,
// ReplaceFileAtomically) came with this header before they had their own.
#include "platform/RegularFile.h"
#include "platform/RewrittenFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniText {
public:
    // A UTF-8 byte-order mark at the start (what many editors save) is
    // not part of the first line.
    static IniText Parse(const std::string& bytes);
    // Lines joined with CR LF, the last one ended too; a byte-order mark
    // the parsed text began with is written again in front.
    std::string Serialize() const;

    // The raw text after the first '=' of the key's line, or nullopt.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Adds an empty section when there is none of that name; true when added.
    bool AddSection(const std::string& section);
    // True when a line was removed.
    bool Remove(const std::string& section, const std::string& key);
    bool RemoveSection(const std::string& section);
    std::vector<std::string> Keys(const std::string& section) const;
    std::vector<std::string> Sections() const;

private:
    struct Range { std::size_t header, begin, end; };  // lines [begin, end) follow header
    std::optional<Range> FindSection(const std::string& section) const;
    std::optional<std::size_t> FindKey(const Range& range, const std::string& key) const;

    std::vector<std::string> lines_;
    std::string bom_;
};

// Case-blind ASCII comparison and blank trimming, as the file readers use.
bool EqualsNoCase(const std::string& a, const std::string& b);
std::string TrimBlanks(const std::string& text);
std::string LowerAscii(std::string_view text);
// The name of a "[name]" line, and the key of a "key=value" line.
std::optional<std::string> SectionLineName(std::string_view line);
std::optional<std::string> KeyLineName(std::string_view line);
// The text without a UTF-8 byte-order mark at its start.
std::string_view SkipByteOrderMark(std::string_view text);

// Rewrites the INI file at path (a RewrittenFile) with change, which gives
// false when it changed nothing (nothing is written then). A file that
// exists but cannot be read is never replaced: a rewrite would lose what
// it could not see. False when the file could not be read or written.
bool RewriteIni(const std::string& path, const std::function<bool(IniText& ini)>& change);

// Values kept verbatim on one line: backslash, CR and LF written as "\\",
// "\r" and "\n" (the per-user and machine stores).
std::string EscapeValue(const std::string& value);
std::string UnescapeValue(const std::string& text);

}  // namespace platform
