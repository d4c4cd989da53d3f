#pragma once
// The text of a recorded document as the text export writes it: the texts
// of one line side by side at print columns taken from their X positions
// (120 twips to a character, times 1.2), a CR before the CR LF of each new
// line, and a form feed between pages. Lines, boxes, pictures and fonts
// leave nothing. Bytes are Windows-1252, as recorded.
#include <cstdint>
#include <string>

class TextReportWriter {
public:
    explicit TextReportWriter(std::int16_t scaleMode) : scaleMode_(scaleMode) {}

    // A TEXTOUT record: its X and Y in the document unit, its text.
    void Text(double x, double y, const std::string& text);
    // A NEWPAGE record.
    void PageEnd();
    // The end of the export.
    void DocumentEnd();

    // What has been written and not yet taken.
    std::string& pending() { return out_; }

    // The print column of an X position (from 1).
    int ColumnOf(double x) const;

private:
    void LineEnd();
    void MoveToColumn(int column);

    std::int16_t scaleMode_;
    std::string out_;
    int column_ = 1;
    double lastY_ = 0;
};
