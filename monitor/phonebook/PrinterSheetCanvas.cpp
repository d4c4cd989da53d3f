/*
 * Maps the sheet's inch measures onto a printer's twips, 1440 to the inch. The constructor reads
 * the page once and fixes the sheet's origin and size; every measure and draw call then converts
 * inches to twips and a SheetFont to the printer's font on its way through.
 */
#include "monitor/phonebook/PrinterSheetCanvas.h"

#include <algorithm>

namespace phonebook {
namespace {

constexpr double kTwipsPerInch = 1440;

platform::printing::PrintFont Font(const SheetFont& font) {
    platform::printing::PrintFont printed;
    printed.name = font.family;
    printed.points = font.points;
    printed.bold = font.bold;
    printed.underline = font.underline;
    return printed;
}

}  // namespace

PrinterSheetCanvas::PrinterSheetCanvas(platform::printing::Printer& printer) : printer_(printer) {
    const platform::printing::PageMetrics page = printer.Page();
    const double paperWidth = page.widthTwips / kTwipsPerInch;
    const double paperHeight = page.heightTwips / kTwipsPerInch;
    // The page offset is where the printable area starts on the paper, and the margin is that
    // offset or kMinimumMargin, whichever is larger. An offset of 0.25 in gives a 0.5 in margin,
    // so left_ is 0.25 in into the printable area; an offset of 0.75 in gives left_ 0.
    const double marginX = std::max(page.offsetXTwips / kTwipsPerInch, kMinimumMargin);
    const double marginY = std::max(page.offsetYTwips / kTwipsPerInch, kMinimumMargin);
    left_ = marginX - page.offsetXTwips / kTwipsPerInch;
    top_ = marginY - page.offsetYTwips / kTwipsPerInch;
    // The same margin is taken on both sides; paper narrower than two margins gives a size of 0
    // rather than a negative one.
    width_ = std::max(0.0, paperWidth - 2 * marginX);
    height_ = std::max(0.0, paperHeight - 2 * marginY);
}

double PrinterSheetCanvas::TextWidth(std::string_view text, const SheetFont& font) {
    return printer_.TextWidthTwips(Font(font), std::string(text)) / kTwipsPerInch;
}

double PrinterSheetCanvas::LineHeight(const SheetFont& font) {
    return printer_.TextHeightTwips(Font(font)) / kTwipsPerInch;
}

double PrinterSheetCanvas::ColumnWidth(const SheetFont& font) {
    // A print column is the font's average character width.
    static const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The 52 letters are measured together and divided by 52.
    return TextWidth(kAlphabet, font) / static_cast<double>(kAlphabet.size());
}

void PrinterSheetCanvas::DrawText(double x, double y, std::string_view text, const SheetFont& font) {
    printer_.DrawText((left_ + x) * kTwipsPerInch, (top_ + y) * kTwipsPerInch, std::string(text), Font(font));
}

void PrinterSheetCanvas::DrawRule(double x, double y, double width, const SheetFont& font) {
    // Where the font's underline runs: near the foot of its line.
    const double at = (top_ + y + 0.85 * LineHeight(font)) * kTwipsPerInch;
    printer_.DrawLine((left_ + x) * kTwipsPerInch, at, (left_ + x + width) * kTwipsPerInch, at);
}

void PrinterSheetCanvas::NewPage() { printer_.NewPage(); }

}  // namespace phonebook
