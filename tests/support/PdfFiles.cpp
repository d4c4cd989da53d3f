/*
 * Reads back a printed PDF by running poppler's pdfinfo and pdftotext through RunCommand, then
 * picks their text apart with regular expressions and a character scan.
 */
#include "tests/support/PdfFiles.h"

#include "tests/support/CupsTestServer.h"

#include <cstdlib>
#include <regex>

namespace qvtest {

// The shell's command -v succeeds only when pdfinfo is on PATH; pdftotext is not checked.
bool HavePoppler() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

std::string PdfInfoField(const std::string& file, const std::string& field) {
    const std::string info = RunCommand({"pdfinfo", file});
    // Captures the rest of the first line holding the field and a colon. Because . stops at a
    // newline, only that line's value comes back, with its leading spaces skipped.
    const std::regex line(field + ":\\s*(.*)");
    std::smatch m;
    return std::regex_search(info, m, line) ? m[1].str() : "";
}

std::vector<std::string> PdfLines(const std::string& file) {
    const std::string text = RunCommand({"pdftotext", file, "-"});
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        // A form feed ends the current line and is then kept as its own entry, so page ends
        // survive while empty lines are dropped.
        if (c == '\n' || c == '\f') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (c == '\f') lines.push_back("\f");
        } else {
            line.push_back(c);
        }
    }
    return lines;
}

PdfWordBox PdfWordPlace(const std::string& file, const std::string& word) {
    // -bbox prints an HTML page with one word element per word, carrying its box.
    const std::string html = RunCommand({"pdftotext", "-bbox", file, "-"});
    const std::regex box("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">" +
                         word + "</word>");
    std::smatch m;
    if (!std::regex_search(html, m, box)) return {};
    // The groups match only digits and dots, so stod can parse each of them.
    return {std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()), std::stod(m[4].str())};
}

double PdfWordLeft(const std::string& file, const std::string& word) { return PdfWordPlace(file, word).left; }

}  // namespace qvtest
