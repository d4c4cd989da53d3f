/*
 * Gathers the text, number, file and locale helpers the programs share. Phone numbers are masked
 * against a display mask kept in a function-local static, durations are converted in both
 * directions, and a Base64 coder wraps its output into lines. The block list lookup reads
 * block.txt from the data folder on every call. SetAttr failures and the 16-bit overflow of
 * CountChars show an Abort/Retry/Ignore box and act on the answer. File lookups resolve names
 * case-blind, and names starting with '.' count as hidden.
 */
#include "common/LIB.h"

#include "common/DateTimeText.h"

#include "common/DataFolders.h"
#include "common/modDoEvents.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/RegularFile.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <dirent.h>
#include <fnmatch.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace LIB {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces are trimmed, not tabs.
std::string Trim(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.substr(b, e - b);
}

// One left-to-right pass, matches do not overlap; an empty pattern
// replaces nothing.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    // Matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
    if (what.empty()) return text;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(what, at)) != std::string::npos; at = hit + what.size())
        out.append(text, at, hit - at).append(with);
    out.append(text, at, std::string::npos);
    return out;
}

// At least two digits, the sign kept outside the padding: 7 gives "07", -5 gives "-05", 123 gives
// "123".
std::string TwoDigits(std::int64_t n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, n < 0 ? "-%02lld" : "%02lld",
                  static_cast<long long>(n < 0 ? -n : n));
    return buffer;
}

std::string& displayMask() {
    // The default mask holds ten '@' places, one for each digit of a ten-digit number.
    static std::string mask = "(@@@) @@@-@@@@";
    return mask;
}

// The long error box of the shared routines: Abort, Retry or Ignore.
platform::Answer ShowLongErrorBox(int number, const std::string& description,
                                  const std::string& procedure) {
    // The date line uses LongDateTimeText, so it reads like "3/14/2024 3:04:05 PM".
    const std::string text = "Error: " + std::to_string(number) + "\r\n" +
                             "Description: " + description + "\r\n" +
                             "Module Name: LIB\r\n" +
                             "Procedure Name: " + procedure + ".\r\n" +
                             "Date: " + LongDateTimeText(platform::clock().Now()) + "\r\n" +
                             "\r\n"
                             "Press Ctrl-C to copy this error to the clipboard and\r\n"
                             "press Ctrl-V to paste error into email for support.";
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Error");
}

// Digits with "," between them, an optional sign and decimal part, blanks
// around: what the locale reads as a number ("8880000000,8889999999" is one).
bool IsNumericText(const std::string& text) {
    // A comma is accepted only after a digit and before the decimal point: "1,000.5" is numeric,
    // ",5" and "1.5,0" are not, and "" is not.
    const std::string t = Trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) digits = true;
        else if (c == ',' && !point && digits) continue;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

bool IsOrdinaryFile(const std::string& path) {
    struct stat st {};
    // stat follows links, and S_ISREG makes directories false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    const auto slash = path.rfind('/');
    // "/x" is looked up in "/", and a name with no slash in ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) return false;
    // Without a wildcard the name is resolved case-blind; with '*' or '?' the folder is scanned
    // using case-insensitive fnmatch until one ordinary file matches.
    if (pattern.find_first_of("*?") == std::string::npos) {
        const std::string resolved = platform::folders::ResolveCaseBlind(folder, pattern);
        return pattern.front() != '.' && IsOrdinaryFile(resolved);
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;  // hidden
        if (::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0) continue;
        if (IsOrdinaryFile(folder + "/" + entry->d_name)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string DigitsOnly(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (IsDigit(c)) out.push_back(c);
    return out;
}

// True as soon as one digit is seen: "a1" gives true; "" and "abc" give false.
bool IsAllDigits(const std::string& text) {
    for (const char c : text)
        if (IsDigit(c)) return true;
    return false;
}

// Only digits, '-' and '+' are allowed, with at least one digit: "+1-800" is true, "-" and "1 800"
// are false.
bool IsPhoneNumber(const std::string& text) {
    bool any = false;
    for (const char c : text) {
        if (c == '-' || c == '+') continue;
        if (!IsDigit(c)) return false;
        any = true;
    }
    return any;
}

std::string RemoveChars(const std::string& value, const std::string& s1, const std::string& s2,
                        const std::string& s3, const std::string& s4, const std::string& s5) {
    // An empty s2 or s3 stops the removals there; an empty s4 or s5 removes nothing, because
    // ReplaceAll ignores an empty pattern.
    std::string out = ReplaceAll(value, s1, "");
    if (s2.empty()) return out;
    out = ReplaceAll(out, s2, "");
    if (s3.empty()) return out;
    out = ReplaceAll(out, s3, "");
    out = ReplaceAll(out, s4, "");
    return ReplaceAll(out, s5, "");
}

const std::string& DisplayMask() { return displayMask(); }

void SetDisplayMask(const std::string& mask) { displayMask() = mask; }

std::string MaskTel(const std::string& value, const std::string& direction) {
    return MaskTelWith(value, direction, displayMask());
}

std::string MaskTelWith(const std::string& value, const std::string& direction,
                        const std::string& mask) {
    // An empty value gives "", and a value with no digits comes back unchanged.
    if (value.empty()) return "";
    std::string d = DigitsOnly(value);
    if (d.empty()) return value;
    std::size_t n = 0;
    for (const char c : mask)
        if (c == '@') ++n;

    std::string leading;
    if (direction == "Out") {
        // For outgoing calls, a leading 011 is dropped and the digits beyond the mask go in front,
        // separated by a blank: "011441234567890" with the default mask gives "44 (123) 456-7890".
        if (d.rfind("011", 0) == 0) d.erase(0, 3);
        if (d.size() > n) {
            leading = d.substr(0, d.size() - n) + " ";
            d.erase(0, d.size() - n);
        }
    }
    // For incoming calls, digits beyond the mask become a prefix: "18005551234" gives prefix "1",
    // tail "8005551234" and the result "1 (800) 555-1234".
    std::string prefix = d.size() > n ? d.substr(0, d.size() - n) : "";
    // An incoming prefix longer than three digits that starts with 011 is written as "011 " plus
    // the rest.
    if (prefix.size() > 3 && prefix.rfind("011", 0) == 0) prefix = "011 " + prefix.substr(3);
    const std::string tail = d.size() > n ? d.substr(d.size() - n) : d;

    std::string filled = mask;
    std::size_t next = tail.size();
    // The mask is filled from the right, so the last digits land in the last places and unfilled
    // places become blanks.
    for (std::size_t i = filled.size(); i-- > 0;) {
        if (filled[i] != '@') continue;
        filled[i] = next > 0 ? tail[--next] : ' ';
    }
    std::string r = Trim(prefix + " " + filled);
    r = Trim(ReplaceAll(r, "( ", "("));
    r = Trim(ReplaceAll(r, "()", ""));
    while (!r.empty() && r.front() == '-') r = Trim(r.substr(1));
    return Trim(leading + r);
}

std::string FormatDuration(std::int32_t& seconds, bool shortMinutes) {
    // A negative value wraps by one day and is written back to the caller: -30 becomes 86370 and
    // reads "23:59:30".
    if (seconds < 0) seconds += 86400;
    const std::int64_t s = seconds;
    const std::int64_t m = s / 60;
    std::string minutes;
    // Under an hour the result is minutes and seconds: 125 gives "02:05", or "2:05" with
    // shortMinutes; an hour or more adds an hour field.
    if (m < 60) minutes = shortMinutes ? std::to_string(m) : TwoDigits(m);
    else minutes = std::to_string(s / 3600) + ":" + TwoDigits(m % 60);
    return minutes + ":" + TwoDigits(s % 60);
}

std::string FormatDuration(const std::int32_t& seconds, bool shortMinutes) {
    // The copy leaves the caller's const value as it was when a negative value wraps.
    std::int32_t copy = seconds;
    return FormatDuration(copy, shortMinutes);
}

std::string TimeStamp() {
    const platform::LocalDateTime now = platform::clock().Now();
    char buffer[32];
    // Hours, minutes, seconds and milliseconds, all colon-separated: "14:03:07:045".
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%03d", now.hour, now.minute, now.second,
                  now.millisecond);
    return buffer;
}

void Pause(std::int32_t ms) {
    // Input is pumped both before and after the wait, so a zero or negative ms still lets pending
    // input through.
    modDoEvents::DoEventsIfInput();
    if (ms > 0) platform::clock().WaitPumping(ms);
    modDoEvents::DoEventsIfInput();
}

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
}

std::string Base64Encode(const std::string& text) {
    // A text of only spaces, or an empty one, encodes to "" with no line break.
    if (Trim(text).empty()) return "";
    return EncodeBase64Bytes(text);
}

std::string EncodeBase64Bytes(const std::string& bytes) {
    // The input is padded with zero bytes to a multiple of three: 4 bytes get 2 pad bytes.
    const std::size_t pad = (3 - bytes.size() % 3) % 3;
    std::string in = bytes;
    in.append(pad, '\0');
    std::string out;
    out.reserve(in.size() / 3 * 4 + in.size() / 57 * 2 + 4);
    for (std::size_t g = 0; g * 3 < in.size(); ++g) {
        // A break after every 19 groups keeps each line at 76 characters.
        if (g > 0 && g % 19 == 0) out += "\r\n";
        const auto b0 = static_cast<unsigned char>(in[g * 3]);
        const auto b1 = static_cast<unsigned char>(in[g * 3 + 1]);
        const auto b2 = static_cast<unsigned char>(in[g * 3 + 2]);
        out.push_back(kAlphabet[b0 >> 2]);
        out.push_back(kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)]);
        out.push_back(kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)]);
        out.push_back(kAlphabet[b2 & 0x3F]);
    }
    // The characters produced from pad bytes are overwritten with '=': "M" encodes as "TQ=="
    // followed by CR LF.
    for (std::size_t i = 0; i < pad; ++i) out[out.size() - 1 - i] = '=';
    return out + "\r\n";
}

std::string Base64Decode(const std::string& text) {
    std::string out;
    // Any character outside the alphabet makes the whole result empty.
    for (std::size_t at = 0; at < text.size(); at += 4) {
        int values[4] = {0, 0, 0, 0};
        int count = 0;
        for (; count < 4; ++count) {
            // A position past the end decodes as the first letter (value 0).
            if (at + count >= text.size()) continue;
            const auto place = kAlphabet.find(text[at + count]);
            if (place == std::string_view::npos) return "";
            // Place 64 is '=', which ends the group early.
            if (place == 64) break;
            values[count] = static_cast<int>(place);
        }
        const unsigned char bytes[3] = {
            static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4)),
            static_cast<unsigned char>(((values[1] & 0x0F) << 4) | (values[2] >> 2)),
            static_cast<unsigned char>(((values[2] & 0x03) << 6) | values[3])};
        // A group yields one byte fewer than the characters read: "TQ==" stops at count 2 and
        // gives one byte, "M"; a full group of four gives three bytes.
        for (int i = 0; i < count - 1; ++i) out.push_back(static_cast<char>(bytes[i]));
    }
    return out;
}

bool SearchBlockFile(const std::string& number, const std::optional<std::string>& name) {
    // The list is read again on each call, and every line is checked; there is no early exit.
    const std::string path = platform::folders::ResolveCaseBlind(DataFolders::DataPath(), "block.txt");
    const auto text = platform::ReadWholeFile(path);
    if (!text) return false;
    bool covered = false;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = std::min(text->find('\n', at), text->size());
        std::string line = text->substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Dashes and parentheses go before the numeric test, so "888-555-1234" reads as
        // "8885551234".
        line = RemoveChars(line, "-", "(", ")");
        if (IsNumericText(line)) {
            // A range is "first,last", compared as strings, so a single number is a range of one;
            // "8880000000,8889999999" covers "8885551234".
            const std::string range = RemoveChars(line, " ");
            const auto firstComma = range.find(',');
            const std::string first = range.substr(0, firstComma);
            const std::string last = range.substr(range.rfind(',') + 1);
            if (first <= number && number <= last) covered = true;
        } else if (name && !line.empty()) {
            // A blank line of the list names nobody, not every caller whose
            // name is empty.
            std::string a = line, b = *name;
            // Names are compared case-blind.
            for (auto& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (auto& c : b) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (a == b) covered = true;
        }
    }
    return covered;
}

std::int16_t CountChars(const std::string& value, const std::string& ch) {
    // Only a one-character ch is counted; any other length gives 0.
    if (ch.size() != 1) return 0;
    std::int16_t count = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != ch[0]) continue;
        // The count is 16-bit: one more than it holds is an overflow for the
        // user to decide on, never a count that turned negative.
        while (count == INT16_MAX) {
            const std::string text = "Error 6: Overflow\r\n"
                                     "in Module LIB procedure CountChars.\r\n"
                                     "\r\n"
                                     "Press Ctrl-C to copy this error to the clipboard and\r\n"
                                     "press Ctrl-V to paste error into email for support.";
            const platform::Answer answer = platform::ShowBox(
                text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
            // Abort discards the count and returns 0; Retry shows the box again; Ignore keeps the
            // count at its maximum.
            if (answer == platform::Answer::Abort) return 0;
            if (answer == platform::Answer::Ignore) break;
        }
        if (count < INT16_MAX) ++count;
    }
    return count;
}

std::string GetCountrySetting(std::int32_t item) {
    switch (item) {
        case kLocaleCountryCode: {
            // The country code comes from the locale's international telephone prefix, reduced to
            // its digits, and is "1" when the locale gives none.
            std::string code = DigitsOnly(::nl_langinfo(_NL_TELEPHONE_INT_PREFIX));
            return code.empty() ? "1" : code;
        }
        case 14: {  // decimal separator
            const char* point = ::nl_langinfo(RADIXCHAR);
            return point != nullptr && *point != '\0' ? point : ".";
        }
        case 15: {  // group separator
            const char* sep = ::nl_langinfo(THOUSEP);
            return sep != nullptr && *sep != '\0' ? sep : ",";
        }
        case 29: return "/";  // date separator of the system's date texts
        case 30: return ":";  // time separator
        default: return "";
    }
}

// Bit 1 of attributes clears every write bit; without it, only owner write is added; other bits
// are ignored.
bool SetAttr(const std::string& path, std::int32_t attributes) {
    for (;;) {
        struct stat st {};
        int number = 0;
        std::string description;
        if (::stat(path.c_str(), &st) != 0) {
            number = 53;
            description = "File not found";
        } else {
            // Only the permission, set-id and sticky bits are kept for chmod.
            mode_t mode = st.st_mode & 07777;
            if (attributes & 1) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
            else mode |= S_IWUSR;
            if (::chmod(path.c_str(), mode) == 0) return true;
            number = 75;
            description = "Path/File access error";
        }
        // Retry runs the whole attempt again, Ignore reports success, and Abort reports failure.
        switch (ShowLongErrorBox(number, description, "SetAttr")) {
            case platform::Answer::Retry: continue;
            case platform::Answer::Ignore: return true;
            default: return false;
        }
    }
}

void SelectAllText(QLineEdit* box) {
    // The selection runs from 0 over the whole text length.
    if (box != nullptr) box->setSelection(0, static_cast<int>(box->text().size()));
}

void SelectAllText(QPlainTextEdit* box) {
    if (box != nullptr) box->selectAll();
}

void SelectAllText(QTextEdit* box) {
    if (box != nullptr) box->selectAll();
}

std::string QuoteField(const std::string& text) {
    // Adjacent quote pairs are removed after wrapping: "a" gives "\"a\"", while an empty or
    // all-blank text gives "".
    return ReplaceAll("\"" + Trim(text) + "\"", "\"\"", "");
}

std::int32_t DurationToSeconds(const std::string& text) {
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    for (;;) {
        // Splits at colons: "1:02:03" gives 3723 and "2:05" gives 125; one part or more than three
        // gives 0, and a non-numeric piece reads as 0.
        const auto colon = text.find(':', start);
        const std::string piece = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Clamped so a garbled text cannot overflow the sum.
        const long long v = std::strtoll(piece.c_str(), nullptr, 10);
        parts.push_back(v < -2147483647LL ? -2147483647LL : v > 2147483647LL ? 2147483647LL : v);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    std::int64_t total = 0;
    if (parts.size() == 2) total = parts[0] * 60 + parts[1];
    else if (parts.size() == 3) total = parts[0] * 3600 + parts[1] * 60 + parts[2];
    if (total > 2147483647LL) total = 2147483647LL;
    if (total < -2147483647LL) total = -2147483647LL;
    return static_cast<std::int32_t>(total);
}

bool IsPlaceholderCaller(const std::string& value) {
    // The match is exact and case-sensitive.
    return value == "Private" || value == "Unknown" || value == "No Caller ID" ||
           value == "Incomplete";
}

}  // namespace LIB
