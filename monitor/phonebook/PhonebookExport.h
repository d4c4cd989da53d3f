#pragma once
// "export.csv": every live record of the phonebook, one line each in file
// order, the 23 values in double quotes (a quote inside one doubled) after
// a header of the field names; line ends and commas inside notes and
// addresses stand as the currency sign and "|", so the comma import reads
// the file back.
#include "monitor/phonebook/Database.h"

#include <optional>
#include <string>

namespace phonebook {

// The header line (without its line end).
std::string ExportHeaderLine();
// The current record's line (without its line end).
std::string ExportLine(Database& db);
// Writes the file at path (a temporary file renamed over it); the count of
// records written, or nullopt (with error) when the file could not be
// written, the old file then left as it was.
std::optional<int> ExportCSV(Database& db, const std::string& path, std::string& error);

}  // namespace phonebook
