#pragma once
// The encodings of a mail message: Base64 (lines of 76, and the single
// line the login takes), UUEncode lines, encoded header words, and the
// clean-up that keeps header values and command arguments on one line.
// Text is Windows-1252 bytes.
#include <string>

namespace mail {

// RFC 2045 Base64 in lines of 76 characters, each ended by CR LF (the
// last one too); "" gives "".
std::string Base64Lines(const std::string& bytes);
// The same on one line, without any line end (AUTH answers, the settings file).
std::string Base64SingleLine(const std::string& bytes);
// Groups of four; "=" ends a group; a character outside the alphabet
// (a blank, CR, LF included) makes the whole result "".
std::string DecodeBase64String(const std::string& text);

// One UUEncode line of up to 63 bytes (45 in a message): the length
// character, four characters per group of three, the last group written
// with one character more than its bytes, then "==" or "=" for a last
// group of one or two bytes. More than 63 bytes give "".
std::string UUEncodeLine(const std::string& bytes);

// True when any byte is above 126 (the body is then sent as 8bit).
bool HasEightBit(const std::string& text);

// Header words: text with a byte above 126 becomes encoded words of 42
// characters each, "=?ISO-8859-1?B?...?=", joined by CR LF TAB; other text
// comes back in double quotes when quote is set (a quote or backslash
// inside escaped), else unchanged.
std::string EncodeHeaderWord(const std::string& text, bool quote);

// True when the text holds a control character (CR, LF, TAB, NUL and the
// rest below 32, and DEL); calls::BlankControls makes such text one line.
bool HasControl(const std::string& text);

}  // namespace mail
