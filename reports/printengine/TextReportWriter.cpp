/*
 * Lays recorded texts out as plain lines: ColumnOf turns an X into a print column, Text pads to it
 * and appends the text, and a larger Y starts a new line. column_ and lastY_ follow the write
 * position, so calls must come in record order; the output gathers until the caller takes it.
 */
#include "reports/printengine/TextReportWriter.h"

#include "reports/printengine/HalfEven.h"
#include "reports/printengine/RecordBytes.h"
#include "reports/printengine/ScaleUnits.h"

namespace {

constexpr double kTwipsPerCharacter = 120;
constexpr double kColumnFactor = 1.2;

}  // namespace

int TextReportWriter::ColumnOf(double x) const {
    const double characters =
        ScaleUnits::ToTwips(x, scaleMode_, ScaleUnits::Axis::Horizontal) / kTwipsPerCharacter;
    // A position of 1200 twips is 10 characters, times 1.2, column 12; anything under column 1 is
    // held at 1.
    const double column = RoundHalfEven(characters * kColumnFactor);
    if (column < 1) return 1;
    return column > 1e6 ? 1000000 : static_cast<int>(column);
}

void TextReportWriter::LineEnd() {
    out_ += "\r\n";
    column_ = 1;
}

void TextReportWriter::MoveToColumn(int column) {
    // Already past the column, the text goes on a fresh line rather than running into earlier
    // text.
    if (column_ > column) {
        LineEnd();
        out_.append(static_cast<std::size_t>(column - 1), ' ');
    } else if (column_ < column) {
        out_.append(static_cast<std::size_t>(column - column_), ' ');
    }
    column_ = column;
}

void TextReportWriter::Text(double x, double y, const std::string& text) {
    if (y > lastY_) {
        out_ += '\r';
        LineEnd();
    }
    MoveToColumn(ColumnOf(x));
    const std::string shown = printfile::TrimRight(text);
    out_ += shown;
    column_ += static_cast<int>(shown.size());
    lastY_ = y;
}

void TextReportWriter::PageEnd() {
    out_ += "\r\n";
    LineEnd();
    out_ += '\f';
    LineEnd();
}

void TextReportWriter::DocumentEnd() {
    out_ += '\f';
    LineEnd();
}
