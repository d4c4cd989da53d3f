#pragma once
// UTF-8 text from outside (contact cards, imported files) and the system's
// Windows-1252 bytes, in plain C++.
#include <string>
#include <string_view>

namespace utf8text {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character the code page lacks becomes "?", and
// a byte that is not part of a well-formed sequence is taken as the
// Windows-1252 character it is.
std::string Utf8ToAnsi(std::string_view utf8);
// The same, keeping the closest letters of what the code page lacks: a
// Latin letter with marks becomes its base letter ("Łukasz" "Lukasz"), a
// combining mark joins the letter before it where the code page has the
// pair and is dropped otherwise, anything else (Greek, Cyrillic) is "?".
// lost tells whether any character did not arrive as it was.
std::string Utf8ToAnsiClosest(std::string_view utf8, bool& lost);
// Windows-1252 (or ISO-8859-1, whose printable characters it shares) to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// A UTF-8 byte-order mark at the start removed.
std::string_view SkipBom(std::string_view bytes);

}  // namespace utf8text
