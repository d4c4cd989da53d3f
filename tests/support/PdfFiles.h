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
// The box in points, from the page's top-left corner, of the first word
// equal to word; all -1 for none.
struct PdfWordBox {
    double left = -1, top = -1, right = -1, bottom = -1;
};
PdfWordBox PdfWordPlace(const std::string& file, const std::string& word);
// Its left edge.
double PdfWordLeft(const std::string& file, const std::string& word);

}  // namespace qvtest
