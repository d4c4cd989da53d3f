#pragma once
// The tests an address or a host name passes before it is used: the
// address form (one "@" and a valid domain), the domain syntax, dotted
// IPv4 addresses, the sender's local part, and what may stand in an SMTP
// command at all.
#include <string>

namespace mail {

// Four numeric parts separated by "."; the first at most 239, the others
// at most 255.
bool IsIPv4Address(const std::string& text);
// The trimmed text is a dotted IPv4 address, or a domain of at least two
// labels (letters, digits and "-", not at a label's ends, 1 to 63 each,
// 253 in all) whose last label is a top-level name (two letters or more,
// or an "xn--" name).
bool IsValidDomain(const std::string& text);
// Exactly one "@" and a valid domain after it; the part before the "@"
// is not examined.
bool IsValidEmailAddress(const std::string& address);
// The part before the "@" is a dot-atom: runs of atext characters joined
// by single dots.
bool HasAtextLocalPart(const std::string& address);
// The address can stand between "<" and ">" of an SMTP command: not
// empty, no blank, no control character, no "<" or ">".
bool IsCommandSafe(const std::string& address);
// A character of atext (the letters, digits and !#$%&'*+-/=?^_`{|}~).
bool IsAtextChar(char c);
// The dot-atom left of a text when every other character is dropped,
// runs of dots are made one and dots at the ends removed.
std::string DotAtomOf(const std::string& text);
// The local part from the first "@" on ("" when there is none).
std::string DomainPartFrom(const std::string& address);

}  // namespace mail
