// Printing: the options dialog, the choice of printer, and the replay of
// the print file to the printer, one job per copy, under the progress
// window when asked for. Printer faults go to OnPrinterError, whose answer
// retries the failed step or ends the print; every other failure ends it
// with a box that says why.
#include "reports/printengine/TavelPrinter.h"

#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "reports/printengine/PictureFile.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "reports/printengine/print/PrintProgressForm.h"

#include <QApplication>

#include <cmath>

using platform::printing::PrinterError;
using ScaleUnits::Axis;

namespace {

std::string Trim(const std::string& text) { return printfile::TrimBoth(text); }

platform::printing::PrintFont PrinterFont(const FontSpec& font) {
    return {font.name, font.size, font.bold, font.italic, font.underline};
}

}  // namespace

// What one run of the replay keeps: its own handle on the print file, the
// answer of the last printer error, and why it stopped.
struct TavelPrinter::Replay {
    RecordFile file;
    bool resume = false;
    bool stopped = false;
    bool cancelled = false;  // the user ended it: nothing more to tell
    std::string failure;     // a failure nobody has told the user of yet
    std::int16_t scaleMode = ScaleUnits::kInches;
    double offsetX = 0, offsetY = 0;  // twips
};

std::optional<std::string> TavelPrinter::NothingToPrint() const {
    if (PrintCopies < 1) return "Choose one copy or more.";
    if (PrintToPage < 1 || PrintFromPage > PrintToPage || PrintFromPage > totalPages_)
        return "Choose pages from 1 to " + std::to_string(totalPages_) +
               ", the first page not after the last.";
    return std::nullopt;
}

void TavelPrinter::PrintReport() {
    if (PrintingAborted || printing_) return;
    printing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{printing_};
    if (ShowPrintDialog) {
        // A dialog of each print, owned here: its window parent (the
        // active window, mostly the preview) may close before the engine
        // goes, and would take a dialog kept longer with it.
        PrintOptForm dialog(QApplication::activeWindow());
        dialog.FromPage = 1;
        dialog.ToPage = totalPages_;
        dialog.Copies = 1;
        dialog.PrinterName = DefaultPrinter;
        dialog.exec();
        PrintToPage = dialog.ToPage;
        PrintFromPage = dialog.FromPage;
        PrintCopies = dialog.Copies;
        DefaultPrinter = dialog.PrinterName;
        optResult_ = dialog.ModalResult;
        // Cancel prints nothing and needs no progress window.
        if (dialog.ModalResult == PrintOptForm::kCancel) return;
    }
    if (const auto why = NothingToPrint()) {
        platform::ShowBox("There is nothing to print.\r\n" + *why, platform::Buttons::OK,
                          platform::Icon::Exclamation, "Print");
        return;
    }
    SelectPrinter();
    if (ShowProgress) {
        PrintProgressForm progress(QApplication::activeWindow());
        progress_ = &progress;
        progress.exec();
        progress_ = nullptr;
    } else {
        PrintDocument();
    }
}

void TavelPrinter::SelectPrinter() {
    const std::string wanted = Trim(DefaultPrinter);
    for (const std::string& name : platform::printing::printers().PrinterNames()) {
        if (Trim(name) == wanted) {
            platform::printing::MakeCurrent(name);
            return;
        }
    }
}

bool TavelPrinter::Attempt(Replay& run, const std::function<void()>& step) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const PrinterError& error) {
            if (!error.IsPrinterFault()) {
                run.failure = error.what();
                return false;
            }
            if (!OnPrinterError) {
                // Nobody to ask: the fault itself is told.
                run.failure = error.what();
                PrintingAborted = true;
                return false;
            }
            OnPrinterError(run.resume);
            if (run.resume) continue;
            PrintingAborted = true;
            run.cancelled = true;
            return false;
        }
    }
}

void TavelPrinter::GetPrinterOffsets(std::int32_t& x, std::int32_t& y) {
    Replay run;
    OffsetsInto(run);
    x = static_cast<std::int32_t>(run.offsetX);
    y = static_cast<std::int32_t>(run.offsetY);
}

bool TavelPrinter::OffsetsInto(Replay& run) {
    platform::printing::Printer& printer = platform::printing::CurrentPrinter();
    platform::printing::PageMetrics page;
    const bool ok = Attempt(run, [&] {
        printer.SetOrientation(header_.Orientation == 2 ? platform::printing::Orientation::Landscape
                                                        : platform::printing::Orientation::Portrait);
        page = printer.Page();
    });
    run.offsetX = ok ? page.offsetXTwips : 0;
    run.offsetY = ok ? page.offsetYTwips : 0;
    return ok;
}

void TavelPrinter::PrintDocument() {
    if (PrintingAborted) return;
    Replay run;
    const auto closeProgress = [&] {
        if (ShowProgress && progress_ != nullptr) progress_->accept();
    };
    if (!run.file.Open(PrintFile(), RecordFile::Mode::ReadOnly)) {
        closeProgress();
        platform::ShowBox("The report's print file " + PrintFile() + " cannot be read.",
                          platform::Buttons::OK, platform::Icon::Critical, "Printing Stopped");
        return;
    }
    const std::int64_t recordCount = run.file.Length() / static_cast<std::int64_t>(printfile::kRecordLength);
    const double total = static_cast<double>(std::max<std::int16_t>(PrintCopies, 1)) * std::max<std::int64_t>(recordCount, 1);
    if (ShowProgress && progress_ != nullptr) {
        progress_->SetProgress(0);
        progress_->repaint();
    }
    if (ShowPrintDialog && optResult_ == PrintOptForm::kCancel) {
        run.file.Close();
        closeProgress();
        return;
    }
    platform::printing::Printer& printer = platform::printing::CurrentPrinter();
    for (std::int16_t copy = 1; copy <= PrintCopies && !run.stopped; ++copy) {
        platform::PumpPendingMessages();
        printfile::RecordBytes bytes{};
        if (run.file.Read(1, bytes)) run.scaleMode = PrintFileHeader::Decode(bytes).ScaleMode;
        // A printer that cannot tell its margins, and is not retried, ends
        // the print here.
        if (!OffsetsInto(run)) break;
        bool done = false;
        for (std::int64_t k = 2; k <= recordCount && !done && !run.stopped; ++k) {
            platform::PumpPendingMessages();
            if (!run.file.Read(k, bytes)) break;
            const PrintFileCommand record = PrintFileCommand::Decode(bytes);
            if (record.Page >= PrintFromPage && record.Page <= PrintToPage)
                done = !ReplayRecord(run, printer, record);
            else if (record.Page > PrintToPage)
                done = true;
            if (ShowProgress && progress_ != nullptr)
                progress_->SetProgress(((copy - 1) * static_cast<double>(recordCount) + k) / total);
        }
        if (!run.stopped && printer.InJob() && !Attempt(run, [&] { printer.EndJob(); })) run.stopped = true;
    }
    if (run.stopped || !run.failure.empty()) FinishAfterFailure(printer);
    run.file.Close();
    closeProgress();
    if (!run.failure.empty() && !run.cancelled)
        platform::ShowBox("The report could not be printed on " + printer.DeviceName() + ".\r\n\r\n" +
                              run.failure,
                          platform::Buttons::OK, platform::Icon::Critical, "Printing Stopped");
}

void TavelPrinter::FinishAfterFailure(platform::printing::Printer& printer) {
    // What was begun is ended, so the pages done so far are printed; a job
    // the printer will not take is dropped.
    if (!printer.InJob()) return;
    try {
        printer.EndJob();
    } catch (const PrinterError&) {
        printer.AbortJob();
    }
}

bool TavelPrinter::EnsureJob(Replay& run, platform::printing::Printer& printer) {
    if (printer.InJob()) return true;
    bool begun = false;
    if (!Attempt(run, [&] { begun = printer.BeginJob(title_); })) {
        run.stopped = true;
        return false;
    }
    if (!begun) {
        // The user gave no file name: the print is cancelled.
        run.stopped = true;
        run.cancelled = true;
    }
    return begun;
}

bool TavelPrinter::ReplayRecord(Replay& run, platform::printing::Printer& printer,
                                const PrintFileCommand& record) {
    const auto x = [&](double value) { return ScaleUnits::ToTwips(value, run.scaleMode, Axis::Horizontal) - run.offsetX; };
    const auto y = [&](double value) { return ScaleUnits::ToTwips(value, run.scaleMode, Axis::Vertical) - run.offsetY; };
    const auto draw = [&](const std::function<void()>& step) {
        if (!EnsureJob(run, printer)) return;
        if (!Attempt(run, step)) run.stopped = true;
    };
    switch (record.Kind()) {
        case CommandKind::NewPage:
            if (record.Page < PrintToPage) draw([&] { printer.NewPage(); });
            break;
        case CommandKind::EndDoc:
            return false;
        case CommandKind::SetFont:
            printerFont_ = {Trim(record.FontName), static_cast<double>(record.Size), record.Bold,
                            record.Italic, record.Underline};
            break;
        case CommandKind::TextOut:
            draw([&] { printer.DrawText(x(record.X), y(record.Y), record.Text, PrinterFont(printerFont_)); });
            break;
        case CommandKind::LineOut:
            draw([&] { printer.DrawLine(x(record.FromX), y(record.FromY), x(record.ToX), y(record.ToY)); });
            break;
        case CommandKind::BoxOut:
            draw([&] { printer.DrawBox(x(record.FromX), y(record.FromY), x(record.ToX), y(record.ToY)); });
            break;
        case CommandKind::ImageOut:
            draw([&] { ReplayPicture(run, printer, record); });
            break;
        default:
            break;
    }
    return true;
}

void TavelPrinter::ReplayPicture(Replay& run, platform::printing::Printer& printer,
                                 const PrintFileCommand& record) {
    const std::string file = Trim(record.ImageFile);
    const auto toTwips = [&](double value, Axis axis) { return ScaleUnits::ToTwips(value, run.scaleMode, axis); };
    double width = toTwips(record.Width, Axis::Horizontal);
    double height = toTwips(record.Height, Axis::Vertical);
    if (record.Width == 0 || record.Height == 0) {
        // The picture's own size: its HiMetric numbers taken as twips.
        const std::optional<PictureFile> picture = PictureFile::Load(file);
        if (!picture) throw PrinterError(481, "The picture " + file + " cannot be loaded");
        if (record.Width == 0) width = picture->hiMetricWidth;
        if (record.Height == 0) height = picture->hiMetricHeight;
    }
    printer.DrawPicture(file, toTwips(record.XPos, Axis::Horizontal) - run.offsetX,
                        toTwips(record.YPos, Axis::Vertical) - run.offsetY, width, height);
}
