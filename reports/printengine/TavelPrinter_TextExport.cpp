// Saving a document as text: the save dialog, and the export that replays
// the TEXTOUT records of the print file into a text file. The file is
// written beside its name and takes it only when complete; a failure is
// told and leaves no partial file.
#include "reports/printengine/TavelPrinter.h"

#include "platform/EventPump.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ReplacingFile.h"
#include "reports/printengine/CommonDlg.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/TextReportWriter.h"
#include "reports/printengine/print/PrintProgressForm.h"

#include <QApplication>

namespace {

constexpr const char* kSaveTitle = "Save Report";
constexpr std::size_t kWriteChunk = 64 * 1024;

constexpr char kTextFilter[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0\0";

std::string TextFilter() { return std::string(kTextFilter, sizeof kTextFilter - 1); }

}  // namespace

bool TavelPrinter::SaveReport(const std::string& destFileName) {
    std::string destination = destFileName;
    if (printfile::TrimBoth(destination).empty()) {
        // The report's title, as Print to PDF proposes it.
        destination = platform::FileNameForTitle(title_, ".txt");
        for (;;) {
            if (!CommonDlg::ShowSaveDialog(QApplication::activeWindow(), kSaveTitle, TextFilter(), "",
                                           ".txt", CommonDlg::kHideReadOnly, destination))
                return false;
            // A file this engine saved itself is replaced without asking.
            if (destination == savedText_ || platform::ConfirmReplace(destination, kSaveTitle)) break;
        }
    }
    PrintTextFile = destination;
    PrintToFile();
    return !PrintingAborted ? exportWritten_ : true;
}

void TavelPrinter::PrintToFile() {
    if (PrintingAborted) return;
    WriteTextReport();
}

void TavelPrinter::WriteTextReport() {
    exportWritten_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecordFile file;
    platform::ReplacingFile text(PrintTextFile);
    std::string failure = text.error();
    if (failure.empty() && !file.Open(PrintFile(), RecordFile::Mode::ReadOnly))
        failure = "The report's print file " + PrintFile() + " cannot be read";
    std::unique_ptr<PrintProgressForm> progress;
    const std::int64_t total = file.Length() / static_cast<std::int64_t>(printfile::kRecordLength);
    if (ShowProgress) {
        // The export keeps the bar up to date without showing it.
        progress = std::make_unique<PrintProgressForm>();
        progress->SetProgress(0);
    }
    platform::PumpPendingMessages();
    printfile::RecordBytes bytes{};
    const std::int16_t scaleMode = file.Read(1, bytes) ? PrintFileHeader::Decode(bytes).ScaleMode : scaleMode_;
    TextReportWriter writer(scaleMode);
    for (std::int64_t k = 2; failure.empty() && file.Read(k, bytes); ++k) {
        platform::PumpPendingMessages();
        const PrintFileCommand record = PrintFileCommand::Decode(bytes);
        if (record.Page > totalPages_) break;
        if (record.Page >= 1) {
            if (record.Kind() == CommandKind::EndDoc) break;
            if (record.Kind() == CommandKind::NewPage) writer.PageEnd();
            if (record.Kind() == CommandKind::TextOut) writer.Text(record.X, record.Y, record.Text);
        }
        if (progress && total > 0) progress->SetProgress(static_cast<double>(k) / total);
        if (writer.pending().size() >= kWriteChunk) {
            if (!text.Write(writer.pending())) failure = text.error();
            writer.pending().clear();
        }
    }
    writer.DocumentEnd();
    if (failure.empty() && !text.Write(writer.pending())) failure = text.error();
    file.Close();
    if (failure.empty() && !text.Commit()) failure = text.error();
    if (!failure.empty()) text.Discard();
    progress.reset();
    QApplication::restoreOverrideCursor();
    if (!failure.empty()) {
        platform::ShowBox("The report could not be saved as " + PrintTextFile + ".\r\n\r\n" + failure,
                          platform::Buttons::OK, platform::Icon::Critical, kSaveTitle);
        return;
    }
    exportWritten_ = true;
    savedText_ = PrintTextFile;
}
