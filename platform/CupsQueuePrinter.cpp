#include "platform/CupsQueuePrinter.h"

#include "platform/AnsiText.h"
#include "platform/Folders.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform::printing {

CupsQueuePrinter::CupsQueuePrinter(std::string name) : PdfJobPrinter(std::move(name)) {}

QPageLayout CupsQueuePrinter::Sheet(QPageLayout::Orientation orientation) {
    if (const auto known = sheets_.find(orientation); known != sheets_.end()) return known->second;
    const QPrinterInfo info = QPrinterInfo::printerInfo(FromAnsi(DeviceName()));
    if (info.isNull())
        throw PrinterError(484, "The printer " + DeviceName() + " cannot be reached");
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    QPageLayout layout = printer.pageLayout();
    if (!layout.isValid() || !layout.pageSize().isValid())
        throw PrinterError(484, "The printer " + DeviceName() + " tells no page size");
    // The unprintable margins are what the printer cannot reach.
    layout.setUnits(QPageLayout::Point);
    layout.setMargins(layout.minimumMargins());
    sheets_[orientation] = layout;
    return layout;
}

std::optional<std::string> CupsQueuePrinter::JobFile(const std::string&) {
    // The job holds the report's callers: readable by its owner only, and
    // gone once the server has its copy.
    std::string name = folders::TempFolder() + "/QVJXXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw PrinterError(75, "Cannot create a print job in " + folders::TempFolder());
    ::close(fd);
    return name;
}

void CupsQueuePrinter::Deliver(const std::string& file, const std::string& title) {
    const std::string& name = DeviceName();
    const auto slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
    // An instance carries its own saved options (lpoptions).
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(),
                                   dest != nullptr ? dest->num_options : 0,
                                   dest != nullptr ? dest->options : nullptr);
    if (dest != nullptr) cupsFreeDests(1, dest);
    if (job <= 0) {
        const char* why = cupsLastErrorString();
        throw PrinterError(482, "The printer " + name + " did not accept the job: " +
                                    (why != nullptr ? why : "no answer"));
    }
    lastJobId_ = job;
    ::unlink(file.c_str());
}

void CupsQueuePrinter::Discard(const std::string& file) { ::unlink(file.c_str()); }

}  // namespace platform::printing
