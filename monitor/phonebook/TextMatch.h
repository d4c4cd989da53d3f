#pragma once
// Letter case of Windows-1252 text: case-blind containment and equality, as
// a search of the phonebook expects for names with accents ("MÜLLER" finds
// "Müller"), and the capitalised words of a name taken from a call.
#include <string>
#include <string_view>

namespace phonebook {

bool ContainsNoCase(std::string_view text, std::string_view part);
bool EqualsNoCase(std::string_view a, std::string_view b);

// One Windows-1252 letter in the other case; other bytes unchanged.
unsigned char LowerAnsi(unsigned char c);
unsigned char UpperAnsi(unsigned char c);
// The first letter of every word upper-case, the rest lower-case ("JOHN
// o'BRIEN" gives "John O'brien"); words are separated by blanks, tabs and
// line ends.
std::string ProperCase(std::string_view text);

}  // namespace phonebook
