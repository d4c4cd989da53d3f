#pragma once
// The toolbox of small routines every part calls: file tests, digits and
// phone-number tests, character removal, the display mask, duration and
// time-stamp texts, a pause that keeps the program responsive, Base64 for
// the stored mail password, the block-list search and a few locale and
// file-attribute helpers. Text is std::string holding Windows-1252 bytes.
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace LIB {

// True when at least one ordinary file (not a folder, not hidden) matches
// the path; the last part may hold the wildcards * and ? (matched without
// regard to letter case). Any error gives false.
bool FileExists(const std::string& path);

// The text with every character that is not 0-9 removed.
std::string DigitsOnly(const std::string& text);
// True when the text holds at least one digit (other characters ignored).
bool IsAllDigits(const std::string& text);
// Every "-" and "+" removed, then true when what is left is not empty and
// only digits: 555-1234 and +15551234 are numbers, (555) 1234 is not.
bool IsPhoneNumber(const std::string& text);

// Removes every occurrence of s1; then of s2 when given, and only then of
// s3 when given, and only then of s4 and of s5 when each is given. Exact
// comparison, left to right, no overlapping matches.
std::string RemoveChars(const std::string& value, const std::string& s1,
                        const std::string& s2 = "", const std::string& s3 = "",
                        const std::string& s4 = "", const std::string& s5 = "");

// The per-user display mask ("@" per digit); "(@@@) @@@-@@@@" until the
// settings are loaded. The monitor sets it from [International] Mask.
const std::string& DisplayMask();
void SetDisplayMask(const std::string& mask);
// The number through the display mask. direction "Out" drops a leading
// "011" and keeps the digits beyond the mask in front. Texts without digits
// ("Private", "Unknown") come back unchanged; "" gives "".
std::string MaskTel(const std::string& value, const std::string& direction);
// The same through a given mask.
std::string MaskTelWith(const std::string& value, const std::string& direction,
                        const std::string& mask);

// "m:ss" (shortMinutes) or "mm:ss" below one hour, "h:mm:ss" from one hour.
// A negative value first gets 86400 added (a call across midnight) and the
// caller's variable keeps the corrected value.
std::string FormatDuration(std::int32_t& seconds, bool shortMinutes);
// For a value the caller does not keep.
std::string FormatDuration(const std::int32_t& seconds, bool shortMinutes);

// Local time "hh:mm:ss:mmm" from platform::clock().
std::string TimeStamp();

// Waits ms milliseconds while pending events keep being handled (timers,
// serial data, datagrams and user commands run nested inside). Pumps once
// before and once after; sleeps in the kernel, never spins.
void Pause(std::int32_t ms);

// Base64 of the bytes in lines of 76 characters, each line (the last one
// too) ended by CR LF. "" or blanks only give "".
std::string Base64Encode(const std::string& text);
std::string EncodeBase64Bytes(const std::string& bytes);
// Groups of four from the first character; "=" ends a group; any character
// outside the alphabet (CR, LF, blank included) makes the whole result "".
std::string Base64Decode(const std::string& text);

// True when a line of "block.txt" in the data folder covers the number
// (a single number, or a "first,last" range compared as text) or, when a
// name is given, equals the name ignoring case. No file gives false.
bool SearchBlockFile(const std::string& number, const std::optional<std::string>& name = std::nullopt);

// How many single characters of value equal ch; a ch longer than one
// character never matches.
std::int16_t CountChars(const std::string& value, const std::string& ch);

// The user's locale value for a locale item code (5: the country's
// telephone code). Unknown items give "".
std::string GetCountrySetting(std::int32_t item);
constexpr std::int32_t kLocaleCountryCode = 5;

// Sets a file's attributes: 0 (normal) makes it writable by its owner, 1
// (read-only) takes the write permission away; hidden, system and archive
// mean nothing here. True on success; a failure shows the error box.
bool SetAttr(const std::string& path, std::int32_t attributes);

// Selects the box's whole text (used when a text box gets the focus).
void SelectAllText(QLineEdit* box);
void SelectAllText(QPlainTextEdit* box);
void SelectAllText(QTextEdit* box);

// The text trimmed and put between double quotes, then every pair of
// adjacent double quotes removed ("" gives "").
std::string QuoteField(const std::string& text);
// "a:b" gives a*60+b, "a:b:c" a*3600+b*60+c, anything else 0.
std::int32_t DurationToSeconds(const std::string& text);
// "Private", "Unknown", "No Caller ID" or "Incomplete", exact.
bool IsPlaceholderCaller(const std::string& value);

}  // namespace LIB
