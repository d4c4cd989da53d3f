#pragma once
// Letter-case-blind containment of Windows-1252 text, as a search of the
// phonebook expects for names with accents ("MÜLLER" finds "Müller").
#include <string_view>

namespace phonebook {

bool ContainsNoCase(std::string_view text, std::string_view part);

}  // namespace phonebook
