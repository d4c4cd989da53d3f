#include "platform/CupsQueuePrinter.h"

#include "platform/AnsiText.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"

#include <QPageSize>
#include <QString>
#include <QSizeF>

#include <cups/cups.h>

#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace platform::printing {

CupsQueuePrinter::CupsQueuePrinter(std::string name) : PdfJobPrinter(std::move(name)) {}

namespace {

// libcups, opened when a queue is first asked for: with it come the
// network, TLS and Kerberos libraries it links.
struct CupsLibrary {
    SharedLibrary library{"libcups.so.2"};
    QV_LIBRARY_FUNCTION(library, cupsCopyDestInfo);
    QV_LIBRARY_FUNCTION(library, cupsFindDestDefault);
    QV_LIBRARY_FUNCTION(library, cupsFreeDestInfo);
    QV_LIBRARY_FUNCTION(library, cupsFreeDests);
    QV_LIBRARY_FUNCTION(library, cupsGetDestMediaByName);
    QV_LIBRARY_FUNCTION(library, cupsGetDests);
    QV_LIBRARY_FUNCTION(library, cupsGetNamedDest);
    QV_LIBRARY_FUNCTION(library, cupsGetOption);
    QV_LIBRARY_FUNCTION(library, cupsLastErrorString);
    QV_LIBRARY_FUNCTION(library, cupsPrintFile2);
    QV_LIBRARY_FUNCTION(library, ippGetString);
};

// nullptr when the library is not installed: no queue can be reached.
const CupsLibrary* Cups() { return LibraryFunctions<CupsLibrary>(); }

// CUPS gives sizes in hundredths of a millimetre.
double Points(int hundredthsMm) { return hundredthsMm / 100.0 / 25.4 * 72.0; }

// The queue's own default sheet and unprintable margins, as the server
// tells them: the instance's "media" option, else the queue's default.
// (Qt's printer support, and CUPS's own "default size", start every queue
// on the sheet of the desktop's locale instead.)
std::optional<cups_size_t> DefaultMedia(const CupsLibrary& cups, cups_dest_t* dest) {
    cups_dinfo_t* info = cups.cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr) return std::nullopt;
    std::string media;
    if (const char* chosen = cups.cupsGetOption("media", dest->num_options, dest->options)) media = chosen;
    else if (ipp_attribute_t* queueDefault = cups.cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media"))
        if (const char* name = cups.ippGetString(queueDefault, 0, nullptr)) media = name;
    cups_size_t size{};
    const bool found = !media.empty() &&
                       cups.cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, media.c_str(), 0, &size) != 0;
    cups.cupsFreeDestInfo(info);
    if (!found || size.width <= 0 || size.length <= 0) return std::nullopt;
    return size;
}

// The name a destination is listed and opened by.
std::string DestName(const cups_dest_t& dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance != nullptr) name += '/' + QString::fromLocal8Bit(dest.instance);
    return ToAnsi(name);
}

// The server's destinations in its order, each handed to which until it
// answers true.
void ForEachDest(const std::function<bool(const cups_dest_t&)>& which) {
    const CupsLibrary* cups = Cups();
    if (cups == nullptr) return;
    cups_dest_t* dests = nullptr;
    const int count = cups->cupsGetDests(&dests);
    for (int i = 0; i < count; ++i)
        if (which(dests[i])) break;
    cups->cupsFreeDests(count, dests);
}

}  // namespace

std::vector<std::string> CupsQueuePrinter::Queues() {
    std::vector<std::string> names;
    ForEachDest([&names](const cups_dest_t& dest) {
        names.push_back(DestName(dest));
        return false;
    });
    return names;
}

std::string CupsQueuePrinter::DefaultQueue() {
    std::string name;
    ForEachDest([&name](const cups_dest_t& dest) {
        if (dest.is_default) name = DestName(dest);
        return dest.is_default != 0;
    });
    return name;
}

QPageLayout CupsQueuePrinter::Sheet(QPageLayout::Orientation orientation) {
    if (const auto known = sheets_.find(orientation); known != sheets_.end()) return known->second;
    cups_dest_t* dest = NamedDest();
    if (dest == nullptr) throw PrinterError(484, "The printer " + DeviceName() + " cannot be reached");
    // A destination comes only from the library.
    const CupsLibrary& cups = *Cups();
    const std::optional<cups_size_t> media = DefaultMedia(cups, dest);
    cups.cupsFreeDests(1, dest);
    if (!media) throw PrinterError(484, "The printer " + DeviceName() + " tells no page size");
    const QPageSize size(QSizeF(media->width / 100.0, media->length / 100.0), QPageSize::Millimeter,
                         QString(), QPageSize::FuzzyMatch);
    QMarginsF margins(Points(media->left), Points(media->top), Points(media->right), Points(media->bottom));
    // Turned a quarter left: the portrait sheet's top edge is the left one.
    if (orientation == QPageLayout::Landscape)
        margins = QMarginsF(margins.top(), margins.right(), margins.bottom(), margins.left());
    QPageLayout layout(size, orientation, margins, QPageLayout::Point);
    if (!layout.isValid()) throw PrinterError(484, "The printer " + DeviceName() + " tells no page size");
    sheets_[orientation] = layout;
    return layout;
}

cups_dest_t* CupsQueuePrinter::NamedDest() const {
    const std::string& name = DeviceName();
    const auto slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : name.substr(slash + 1);
    const CupsLibrary* cups = Cups();
    if (cups == nullptr) return nullptr;
    // An instance carries its own saved options (lpoptions).
    return cups->cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str());
}

std::optional<PdfJobPrinter::JobTarget> CupsQueuePrinter::JobFile(const std::string&) {
    // The job holds the report's callers: readable by its owner only, and
    // gone once the server has its copy.
    std::string name = folders::TempFolder() + "/QVJXXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw PrinterError(75, "Cannot create a print job in " + folders::TempFolder());
    ::close(fd);
    return JobTarget{name, "the print job for " + DeviceName()};
}

void CupsQueuePrinter::Deliver(const std::string& file, const std::string& title) {
    const std::string& name = DeviceName();
    const std::string queue = name.substr(0, name.find('/'));
    const CupsLibrary* cups = Cups();
    if (cups == nullptr) throw PrinterError(482, "The printer " + name + " cannot be reached: no CUPS library");
    cups_dest_t* dest = NamedDest();
    const int job = cups->cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(),
                                         dest != nullptr ? dest->num_options : 0,
                                         dest != nullptr ? dest->options : nullptr);
    if (dest != nullptr) cups->cupsFreeDests(1, dest);
    if (job <= 0) {
        const char* why = cups->cupsLastErrorString();
        throw PrinterError(482, "The printer " + name + " did not accept the job: " +
                                    (why != nullptr ? why : "no answer"));
    }
    lastJobId_ = job;
    ::unlink(file.c_str());
}

void CupsQueuePrinter::Discard(const std::string& file) { ::unlink(file.c_str()); }

}  // namespace platform::printing
