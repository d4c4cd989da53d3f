#pragma once
// The order in which a user reads a list of Windows-1252 names: letters
// with accents beside their base letter ("Émile" before "Zoë", "Ødegård"
// among the O's), letter case and accents deciding only between names that
// are otherwise alike, apostrophes and hyphens ignored until then
// ("O'Brien" beside "Obrien"), and blanks and punctuation before digits and
// digits before letters.
#include <string>
#include <string_view>

namespace phonebook {

// A key whose plain byte order (std::string's <) is that order. Computed
// once a name, so a sort compares keys and not names.
std::string NameSortKey(std::string_view name);

}  // namespace phonebook
