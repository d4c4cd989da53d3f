/*
 * Checks and cleans e-mail addresses for the mailer. A domain passes as an IPv4 literal or as a
 * dotted host name whose labels are letters, digits and inner hyphens and whose top level is
 * letters only or "XN--" form. It also checks the local part for atext atoms, filters text down to
 * a dot-atom, and decides whether an address can go into an SMTP command. Domains are uppercased
 * before checking, which the top-level test relies on.
 */
#include "monitor/core/calls/TextFit.h"
#include "monitor/notify/mail/MailAddress.h"

#include "monitor/notify/mail/MailEncoding.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace mail {
namespace {

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLabel(const std::string& label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    return std::all_of(label.begin(), label.end(), [](char c) { return IsLetter(c) || IsDigit(c) || c == '-'; });
}

bool IsTopLevel(const std::string& label) {
    // Compared in uppercase because IsValidDomain uppercases the domain first; otherwise two or
    // more letters only.
    if (label.size() > 4 && (label.compare(0, 4, "XN--") == 0)) return IsLabel(label);
    return label.size() >= 2 && std::all_of(label.begin(), label.end(), IsLetter);
}

}  // namespace

bool IsAtextChar(char c) {
    // The '\0' check matters because strchr finds the terminator for '\0' and would accept it.
    return IsLetter(c) || IsDigit(c) || (c != '\0' && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

std::string DotAtomOf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Leading and repeated dots are dropped and the trailing ones after the loop: "..a b..c."
        // gives "ab.c".
        if (c == '.') {
            if (!out.empty() && out.back() != '.') out.push_back('.');
        } else if (IsAtextChar(c)) {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

bool IsIPv4Address(const std::string& text) {
    const std::vector<std::string> parts = Split(text, '.');
    if (parts.size() != 4) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        // At most three digits, so stoi cannot overflow; the first part may be at most 239, the
        // others at most 255.
        if (p.empty() || p.size() > 3 || !std::all_of(p.begin(), p.end(), IsDigit)) return false;
        if (std::stoi(p) > (i == 0 ? 239 : 255)) return false;
    }
    return true;
}

bool IsValidDomain(const std::string& text) {
    std::string domain = calls::TrimBlanks(text);
    std::transform(domain.begin(), domain.end(), domain.begin(), [](unsigned char c) { return std::toupper(c); });
    if (domain.empty()) return false;
    if (IsIPv4Address(domain)) return true;
    if (domain.size() > 253) return false;
    const std::vector<std::string> labels = Split(domain, '.');
    // At least two labels, so "localhost" is rejected.
    if (labels.size() < 2) return false;
    if (!std::all_of(labels.begin(), labels.end(), IsLabel)) return false;
    return IsTopLevel(labels.back());
}

bool IsValidEmailAddress(const std::string& address) {
    const std::size_t at = address.find('@');
    // Exactly one '@'; only the part after it is checked here.
    if (at == std::string::npos || address.find('@', at + 1) != std::string::npos) return false;
    return IsValidDomain(address.substr(at + 1));
}

bool HasAtextLocalPart(const std::string& address) {
    const std::size_t at = address.find('@');
    // Without an '@' the whole address is taken as the local part.
    const std::string local = address.substr(0, at);
    if (local.empty() || local.size() > 64) return false;
    // An empty atom comes from a leading, trailing or doubled dot.
    for (const std::string& atom : Split(local, '.'))
        if (atom.empty() || !std::all_of(atom.begin(), atom.end(), IsAtextChar)) return false;
    return true;
}

bool IsCommandSafe(const std::string& address) {
    // Control characters, blanks and angle brackets would end or split the address inside an SMTP
    // command line.
    if (address.empty() || HasControl(address)) return false;
    return address.find_first_of(" <>") == std::string::npos;
}

std::string DomainPartFrom(const std::string& address) {
    const std::size_t at = address.find('@');
    return at == std::string::npos ? "" : address.substr(at);
}

}  // namespace mail
