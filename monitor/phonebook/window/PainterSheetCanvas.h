#pragma once
// The record sheet drawn with a QPainter on any paged device (a printer or
// a PDF file): inches of the sheet become the device's pixels, fonts are
// sized in points on the device.
#include "monitor/phonebook/RecordSheet.h"

class QPagedPaintDevice;
class QPainter;
class QFont;

namespace phonebookwindow {

class PainterSheetCanvas final : public phonebook::SheetCanvas {
public:
    // The painter is active on the device; the sheet starts at the
    // printable area's top left corner.
    PainterSheetCanvas(QPainter& painter, QPagedPaintDevice& device);

    double Width() const override;
    double Height() const override;
    double TextWidth(std::string_view text, const phonebook::SheetFont& font) override;
    double LineHeight(const phonebook::SheetFont& font) override;
    double ColumnWidth(const phonebook::SheetFont& font) override;
    void DrawText(double x, double y, std::string_view text, const phonebook::SheetFont& font) override;
    void DrawRule(double x, double y, double width, const phonebook::SheetFont& font) override;
    void NewPage() override;

private:
    QFont Font(const phonebook::SheetFont& font) const;

    QPainter& painter_;
    QPagedPaintDevice& device_;
    double dpi_;
};

}  // namespace phonebookwindow
