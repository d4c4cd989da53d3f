#pragma once
// What the engine needs of the current printer while a document is
// recorded and previewed: its orientation and its page size in twips.
// Printing itself comes later; until a real printer is chosen the page is
// US Letter (12240 x 15840 twips portrait). A printer that cannot answer
// throws PrinterError with the printer's error number (482, 483, 484 and
// 486 are the printer errors callers may retry).
#include <cstdint>
#include <stdexcept>

class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(int number) : std::runtime_error("printer error"), number_(number) {}
    int number() const { return number_; }
    bool IsPrinterFault() const {
        return number_ == 482 || number_ == 483 || number_ == 484 || number_ == 486;
    }

private:
    int number_;
};

class PrinterPage {
public:
    virtual ~PrinterPage() = default;
    virtual void SetOrientation(std::int16_t orientation) = 0;
    virtual std::int32_t HeightTwips() = 0;
    virtual std::int32_t WidthTwips() = 0;
};

// The printer in use; a US Letter page unless another was installed.
PrinterPage& currentPrinter();
// Installs a printer (not owned); nullptr restores the default.
void SetCurrentPrinter(PrinterPage* replacement);
