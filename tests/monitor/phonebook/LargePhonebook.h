#pragma once
// A full office phonebook for the benchmarks, written straight in the
// file's layout: building it through the database would time the set-up.
#include "monitor/phonebook/DbFileLayout.h"

#include <string>

namespace qvbench {

// The file layout of the contacts' fields.
const phonebook::DbFileLayout& ContactLayout();

// The number contact i holds in Phone1 (digits only).
std::string ContactNumber(int i);
// Writes records contacts to path: contact i holds ContactNumber(i) in
// Phone1, every third ContactNumber(i + records) in Phone2 and every fifth
// ContactNumber(i + 2 * records) in PrevCall, and a page of notes.
void WriteLargePhonebook(const std::string& path, int records);

}  // namespace qvbench
