#pragma once
// The sort the condensed call history puts its collected lines through:
// ordinal (byte by byte, a prefix before the longer text, a capital Z
// before a small a, "10" before "9"), and stable, so equal lines keep the
// order in which they were appended.
#include "common/cFastCat.h"

#include <string>
#include <string_view>
#include <vector>

namespace SortHashSearch {

// Sorts the texts in place; only the views move, no text is copied.
void SortStrings(std::vector<std::string_view>& items);

}  // namespace SortHashSearch

// The builder's lines (each ended by CR LF) sorted and joined again, every
// line ended by CR LF; an empty builder gives CR LF alone.
std::string SortTheFile(const cFastCat& lines);
// The same for a text already in hand.
std::string SortLines(std::string_view text);
