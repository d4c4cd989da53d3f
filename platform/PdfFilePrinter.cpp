/*
 * Implements the PDF-file printer's side of a job: the paper size taken from the machine's
 * settings, a save dialog that names the output, and a ReplacingFile that holds the painted PDF
 * until Deliver commits it or Discard drops it. JobFile creates output_ and remembers the chosen
 * folder for the next dialog; Deliver and Discard both give output_ up, so a job's file is
 * committed or dropped at most once.
 */
#include "platform/PdfFilePrinter.h"

#include "platform/FileDialogs.h"

#include <QApplication>
#include <QPageSize>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace platform::printing {

namespace {

constexpr const char* kDialogTitle = "Print to PDF File";

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string PaperName() {
    // A non-empty PAPERSIZE wins over the file; it is lowercased so that "A4" matches the table in
    // MachinePaper.
    if (const char* env = std::getenv("PAPERSIZE"); env != nullptr && *env != '\0') return Lower(env);
    std::ifstream in("/etc/papersize");
    // The first line that is neither blank nor a comment gives the name, trimmed of spaces, tabs
    // and a trailing carriage return; a missing or empty file yields "letter".
    for (std::string line; std::getline(in, line);) {
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const auto end = line.find_last_not_of(" \t\r");
        return Lower(line.substr(start, end - start + 1));
    }
    return "letter";
}

}  // namespace

PdfFilePrinter::PdfFilePrinter() : PdfJobPrinter(kPdfFilePrinter) {}

QPageSize PdfFilePrinter::MachinePaper() {
    static const std::pair<const char*, QPageSize::PageSizeId> kKnown[] = {
        {"a3", QPageSize::A3},         {"a4", QPageSize::A4},     {"a5", QPageSize::A5},
        {"b5", QPageSize::B5},         {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal},
        {"executive", QPageSize::Executive}, {"tabloid", QPageSize::Tabloid},
    };
    const std::string name = PaperName();
    for (const auto& [known, id] : kKnown)
        if (name == known) return QPageSize(id);
    // A name not in the table falls back to Letter, like a machine with no setting.
    return QPageSize(QPageSize::Letter);
}

QPageLayout PdfFilePrinter::Sheet(QPageLayout::Orientation orientation) {
    return QPageLayout(MachinePaper(), orientation, QMarginsF(), QPageLayout::Point);
}

std::optional<PdfJobPrinter::JobTarget> PdfFilePrinter::JobFile(const std::string& title) {
    SaveDialogRequest request;
    request.owner = QApplication::activeWindow();
    request.title = kDialogTitle;
    request.filters = {{"PDF Files (*.pdf)", "*.pdf"}, {"All Files (*.*)", "*"}};
    request.initialFolder = folder_;
    request.fileName = FileNameForTitle(title, ".pdf");
    request.defaultExtension = ".pdf";
    // The dialog comes back when the user declines to replace an existing file; a cancel or an
    // empty name ends the job before it starts.
    for (;;) {
        const std::optional<std::string> chosen = fileDialogs().AskSaveFileName(request);
        if (!chosen || chosen->empty()) return std::nullopt;
        const std::string path = WithDefaultExtension(*chosen, ".pdf");
        if (!ConfirmReplace(path, kDialogTitle)) continue;
        output_ = std::make_unique<ReplacingFile>(path);
        if (!output_->ok()) {
            const std::string why = output_->error();
            output_.reset();
            throw PrinterError(75, why);
        }
        const auto slash = path.rfind('/');
        // A path without a slash leaves folder_ empty for the next dialog.
        folder_ = slash == std::string::npos ? "" : path.substr(0, slash);
        return JobTarget{output_->tempPath(), path};
    }
}

void PdfFilePrinter::Deliver(const std::string&, const std::string&) {
    std::unique_ptr<ReplacingFile> output = std::move(output_);
    // A file that could not be written cannot be offered again.
    if (!output || !output->Commit())
        throw PrinterError(75, output ? output->error() : std::string("No file to write"));
}

void PdfFilePrinter::Discard(const std::string&) { output_.reset(); }

}  // namespace platform::printing
