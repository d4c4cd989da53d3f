#pragma once
// The desktop's printers: the print queues of the CUPS server (the one
// $CUPS_SERVER names, else the machine's), in the server's order, then the
// PDF-file printer. The default is the server's default queue, else its
// first queue, else the PDF-file printer.
#include "platform/Printer.h"

namespace platform::printing {

class DesktopPrinters final : public PrinterSystem {
public:
    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override;
    std::unique_ptr<Printer> Open(const std::string& name) override;

private:
    std::vector<std::string> Queues();
};

}  // namespace platform::printing
