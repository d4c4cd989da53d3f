#include "platform/DesktopPrinters.h"

#include "platform/AnsiText.h"
#include "platform/CupsQueuePrinter.h"
#include "platform/PdfFilePrinter.h"

#include <QPrinterInfo>

#include <algorithm>

namespace platform::printing {

std::vector<std::string> DesktopPrinters::Queues() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(ToAnsi(name));
    return names;
}

std::vector<std::string> DesktopPrinters::PrinterNames() {
    std::vector<std::string> names = Queues();
    names.push_back(kPdfFilePrinter);
    return names;
}

std::string DesktopPrinters::DefaultPrinterName() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return ToAnsi(name);
    const std::vector<std::string> queues = Queues();
    return queues.empty() ? std::string(kPdfFilePrinter) : queues.front();
}

std::unique_ptr<Printer> DesktopPrinters::Open(const std::string& name) {
    if (name == kPdfFilePrinter) return std::make_unique<PdfFilePrinter>();
    const std::vector<std::string> queues = Queues();
    if (std::find(queues.begin(), queues.end(), name) == queues.end()) return nullptr;
    return std::make_unique<CupsQueuePrinter>(name);
}

}  // namespace platform::printing
