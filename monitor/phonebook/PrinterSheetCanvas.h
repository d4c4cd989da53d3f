#pragma once
// The record sheet on one of the desktop's printers: the sheet's inches
// become the printer's twips, and a printer that can print to the paper's
// very edge (a PDF file) still gets a margin, so the sheet never starts at
// the edge of the paper.
#include "monitor/phonebook/RecordSheet.h"
#include "platform/Printer.h"

namespace phonebook {

class PrinterSheetCanvas final : public SheetCanvas {
public:
    // The printer is in a job; its sheet is read once, here.
    explicit PrinterSheetCanvas(platform::printing::Printer& printer);

    double Width() const override { return width_; }
    double Height() const override { return height_; }
    double TextWidth(std::string_view text, const SheetFont& font) override;
    double LineHeight(const SheetFont& font) override;
    double ColumnWidth(const SheetFont& font) override;
    void DrawText(double x, double y, std::string_view text, const SheetFont& font) override;
    void DrawRule(double x, double y, double width, const SheetFont& font) override;
    void NewPage() override;

    // The least distance of the sheet from the paper's edge.
    static constexpr double kMinimumMargin = 0.5;  // inches

private:
    platform::printing::Printer& printer_;
    // Where the sheet starts in the printable area, and its size, inches.
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace phonebook
