/*
 * Lists and opens printers: CUPS queues first, the PDF-file printer always last.
 */
#include "platform/DesktopPrinters.h"

#include "platform/CupsQueuePrinter.h"
#include "platform/PdfFilePrinter.h"

#include <algorithm>

namespace platform::printing {

std::vector<std::string> DesktopPrinters::Queues() { return CupsQueuePrinter::Queues(); }

std::vector<std::string> DesktopPrinters::PrinterNames() {
    std::vector<std::string> names = Queues();
    names.push_back(kPdfFilePrinter);
    return names;
}

std::string DesktopPrinters::DefaultPrinterName() {
    const std::string name = CupsQueuePrinter::DefaultQueue();
    if (!name.empty()) return name;
    const std::vector<std::string> queues = Queues();
    // With no default queue the first queue is chosen, and with none at all the PDF-file printer.
    return queues.empty() ? std::string(kPdfFilePrinter) : queues.front();
}

std::unique_ptr<Printer> DesktopPrinters::Open(const std::string& name) {
    if (name == kPdfFilePrinter) return std::make_unique<PdfFilePrinter>();
    const std::vector<std::string> queues = Queues();
    // A name not among the queues listed right now gives nullptr rather than a printer.
    if (std::find(queues.begin(), queues.end(), name) == queues.end()) return nullptr;
    return std::make_unique<CupsQueuePrinter>(name);
}

}  // namespace platform::printing
