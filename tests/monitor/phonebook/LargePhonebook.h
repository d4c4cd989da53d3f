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

// An office's address list as a spreadsheet saves it for the comma import:
// a header row, then one contact a line (names, company, a quoted street
// with a comma, city, state, zip, two numbers, e-mail, a note).
std::string OfficeImportFile(int records);
// The peer of an import: a plain program that reads such a list (split at
// its commas, the quoted street kept whole), puts each column into its
// field and writes each record with one write, then the header with the
// count, into a new file at path. The records written.
int WritePlainRecords(const std::string& path, const std::string& officeFile);

}  // namespace qvbench
