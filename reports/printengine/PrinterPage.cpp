/*
 * Gives the engine a US Letter page in twips until SetCurrentPrinter installs another printer.
 */
#include "reports/printengine/PrinterPage.h"

namespace {

class LetterPage final : public PrinterPage {
public:
    // Orientation 2 is taken as landscape and swaps the two sides; any other value gives portrait.
    void SetOrientation(std::int16_t orientation) override { landscape_ = orientation == 2; }
    std::int32_t HeightTwips() override { return landscape_ ? kShort : kLong; }
    std::int32_t WidthTwips() override { return landscape_ ? kLong : kShort; }

private:
    static constexpr std::int32_t kShort = 12240, kLong = 15840;
    bool landscape_ = false;
};

PrinterPage* installed = nullptr;

}  // namespace

PrinterPage& currentPrinter() {
    static LetterPage letter;
    return installed ? *installed : letter;
}

void SetCurrentPrinter(PrinterPage* replacement) { installed = replacement; }
