#pragma once
// Reading back a PDF that a test printed, with poppler's tools (Debian's
// poppler-utils): pdfinfo's fields and pdftotext's text in reading order.
#include <string>
#include <vector>

namespace qvtest {

bool HavePoppler();
// A field of pdfinfo ("Pages", "Title", "Page size"); "" when missing.
std::string PdfInfoField(const std::string& file, const std::string& field);
// The text in reading order: its lines, blank ones left out, and a line
// holding only a form feed after each page.
std::vector<std::string> PdfLines(const std::string& file);
// The left edge in points of the first word equal to word; -1 for none.
double PdfWordLeft(const std::string& file, const std::string& word);

}  // namespace qvtest
