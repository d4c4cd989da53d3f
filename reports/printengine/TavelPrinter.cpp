// The engine's document model: properties, header rewrites, the document
// life cycle and the page geometry. Output calls are in
// TavelPrinter_Output.cpp.
#include "reports/printengine/TavelPrinter.h"

#include "common/RuntimeError.h"
#include "reports/printengine/Declares.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/MeasureSurface.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/print/PrintOptForm.h"
#include "platform/Printers.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/TempPrintFiles.h"
#include "reports/printengine/preview/PreviewForm.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using ScaleUnits::Axis;

namespace {

// Three quarters of the screen in twips, within what the 16-bit
// properties hold.
std::int16_t ThreeQuartersOfScreen(bool height) {
    // With no primary screen the result is 0. A 1920-pixel width gives 1920 × 15 × 0.75 = 21600
    // twips; a 3000-pixel height would give 33750 and is capped at 32767.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    const QSize size = screen->geometry().size();
    const double pixels = height ? size.height() : size.width();
    return static_cast<std::int16_t>(
        std::min(32767.0, RoundHalfEven(pixels * ScaleUnits::kTwipsPerPixel * 0.75)));
}

// Saturates instead of wrapping, so 40000 becomes 32767.
std::int16_t ClampToInt16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -32768, 32767));
}

}  // namespace

// The printer font comes from FormFont here, so it reflects OSClass as it stands when the engine
// is built.
TavelPrinter::TavelPrinter()
    : previewHeight_(ThreeQuartersOfScreen(true)),
      previewWidth_(ThreeQuartersOfScreen(false)),
      printerFont_(SubLib::FormFont()) {}

// The file is closed before it is deleted. ActivePrinter is cleared only while it still points
// here, so an engine that became active later keeps its place.
TavelPrinter::~TavelPrinter() {
    file_.Close();
    TempPrintFiles::Delete(printFile_);
    if (Declares::ActivePrinter == this) Declares::ActivePrinter = nullptr;
}

void TavelPrinter::SetPreviewWindowHeight(std::int32_t twips) { previewHeight_ = ClampToInt16(twips); }

void TavelPrinter::SetPreviewWindowWidth(std::int32_t twips) { previewWidth_ = ClampToInt16(twips); }

void TavelPrinter::SetTopMargin(double margin) {
    topMargin_ = margin;
    // Y only ever moves down: with Y at 0.5, a margin of 1 sets Y to 1, while Y at 2 stays where
    // it is.
    if (Y < margin) Y = margin;
}

// --- header properties

void TavelPrinter::RewriteHeader(const std::function<void(PrintFileHeader&)>& change) {
    if (!file_.IsOpen()) throw RuntimeError(52, "TavelPrinter", "Bad file name or number");
    // The file position is saved and restored, so the next append lands where it would have landed
    // without the rewrite.
    const std::int64_t position = file_.position();
    printfile::RecordBytes bytes{};
    // Record 1 is read back so the change applies to what the file holds; when that read fails,
    // the in-memory header is used as the base.
    PrintFileHeader copy = file_.Read(1, bytes) ? PrintFileHeader::Decode(bytes) : header_;
    change(copy);
    file_.Write(1, copy.Encode());
    header_ = copy;
    file_.Seek(position);
}

// Each setter rewrites the file first and sets the member after, so when RewriteHeader throws, the
// getter keeps its old value.
void TavelPrinter::SetAutoHeadings(bool value) {
    RewriteHeader([&](PrintFileHeader& h) { h.AutoHeadings = printfile::BoolField(value); });
    autoHeadings_ = value;
}

void TavelPrinter::SetAutoHeadingsFontAttr(std::int32_t value) {
    RewriteHeader([&](PrintFileHeader& h) { h.AutoHeadingsFontAttr = value; });
    autoHeadingsFontAttr_ = value;
}

void TavelPrinter::SetAutoHeadingsFontName(const std::string& value) {
    RewriteHeader([&](PrintFileHeader& h) {
        h.AutoHeadingsFontName = PrintFileHeader::Field(value, PrintFileHeader::kFontNameWidth);
    });
    autoHeadingsFontName_ = value;
}

void TavelPrinter::SetAutoHeadingsFontSize(std::int16_t value) {
    RewriteHeader([&](PrintFileHeader& h) { h.AutoHeadingsFontSize = value; });
    autoHeadingsFontSize_ = value;
}

void TavelPrinter::SetAutoNewPage(bool value) {
    RewriteHeader([&](PrintFileHeader& h) { h.AutoNewPage = printfile::BoolField(value); });
    autoNewPage_ = value;
}

void TavelPrinter::SetOrientation(std::int16_t value) {
    RewriteHeader([&](PrintFileHeader& h) { h.Orientation = value; });
    orientation_ = value;
}

// Only the unit changes: X, Y and the margins already set are not converted, and the geometry
// conversions read scaleMode_ rather than header_.
void TavelPrinter::SetScaleMode(std::int16_t value) {
    RewriteHeader([&](PrintFileHeader& h) { h.ScaleMode = value; });
    scaleMode_ = value;
}

void TavelPrinter::SetSpacing(double value) {
    RewriteHeader([&](PrintFileHeader& h) { h.Spacing = value; });
    spacing_ = value;
}

void TavelPrinter::SetSubTitle(const std::string& value) {
    RewriteHeader([&](PrintFileHeader& h) {
        h.SubTitle = PrintFileHeader::Field(value, PrintFileHeader::kSubTitleWidth);
    });
    subTitle_ = value;
}

void TavelPrinter::SetTitle(const std::string& value) {
    RewriteHeader([&](PrintFileHeader& h) {
        h.Title = PrintFileHeader::Field(value, PrintFileHeader::kTitleWidth);
    });
    title_ = value;
}

// --- geometry

double TavelPrinter::ToUnitX(double twips) const { return ScaleUnits::FromTwips(twips, scaleMode_, Axis::Horizontal); }
double TavelPrinter::ToUnitY(double twips) const { return ScaleUnits::FromTwips(twips, scaleMode_, Axis::Vertical); }
double TavelPrinter::ToTwipsX(double value) const { return ScaleUnits::ToTwips(value, scaleMode_, Axis::Horizontal); }
double TavelPrinter::ToTwipsY(double value) const { return ScaleUnits::ToTwips(value, scaleMode_, Axis::Vertical); }

// Uses the height of the measuring surface. Worked in inches: a 15840-twip page with BottomMargin
// 1 gives (15840 − 1440) / 1440 = 10.
double TavelPrinter::MaxYPos() { return ToUnitY(Surface().heightTwips() - ToTwipsY(BottomMargin)); }

// Unlike MaxYPos, this uses the size read at BeginDoc, rounded to a whole unit.
double TavelPrinter::PageHeight() const { return RoundHalfEven(ToUnitY(printerHeight_)); }

double TavelPrinter::PageWidth() const { return RoundHalfEven(ToUnitX(printerWidth_)); }

std::string TavelPrinter::PrintFile() const { return printfile::TrimBoth(printFile_); }

MeasureSurface& TavelPrinter::Surface() {
    // Created on first use; after an abort it is made 0 by 0 without asking the printer. EndDoc
    // drops it, so the next document measures again with whatever orientation header_ holds then.
    if (!surface_) {
        float height = 0, width = 0;
        if (!PrintingAborted) GetPageSize(height, width);
        surface_ = std::make_unique<MeasureSurface>(width, height);
    }
    return *surface_;
}

void TavelPrinter::GetPageSize(float& heightTwips, float& widthTwips) {
    platform::printing::Printer& printer = platform::printing::CurrentPrinter();
    float height = 0, width = 0;
    // A printer fault may be retried as often as the handler asks; any
    // other failure ends the query with what was read so far.
    for (bool resume = false;;) {
        try {
            // Orientation 2 means landscape and any other value portrait; it is set before each
            // read so that the page size matches it.
            printer.SetOrientation(header_.Orientation == 2 ? platform::printing::Orientation::Landscape
                                                            : platform::printing::Orientation::Portrait);
            const platform::printing::PageMetrics page = printer.Page();
            height = static_cast<float>(page.heightTwips);
            width = static_cast<float>(page.widthTwips);
            break;
        } catch (const platform::printing::PrinterError& error) {
            if (!error.IsPrinterFault()) break;
            // The sizes stay 0 unless a read succeeded. resume keeps its value between faults:
            // once a handler sets it, each later fault retries until the handler clears it. With
            // no handler it stays false, and the first fault aborts printing.
            if (OnPrinterError) OnPrinterError(resume);
            if (resume) continue;
            PrintingAborted = true;
            break;
        }
    }
    heightTwips = height;
    widthTwips = width;
}

// --- life cycle

std::string TavelPrinter::GetTempFile(const std::string& prefix) { return TempPrintFiles::Create(prefix); }

void TavelPrinter::CreatPrintFile() {
    printFile_ = GetTempFile(TempPrintFiles::kReportPrefix);
    // On error 75, ActivePrinter and the header are left untouched.
    if (printFile_.empty() || !file_.Open(printFile_, RecordFile::Mode::ReadWrite))
        throw RuntimeError(75, "TavelPrinter",
                           "Cannot create a print file in the temporary folder");
    Declares::ActivePrinter = this;
    // Only header_ is reset here; the members behind the getters keep their values from before.
    header_.Orientation = 1;
    header_.ScaleMode = ScaleUnits::kInches;
    header_.Spacing = 1.3;
    header_.AutoHeadings = 0;
    header_.AutoHeadingsFontName = PrintFileHeader::Field("Arial", PrintFileHeader::kFontNameWidth);
    header_.AutoHeadingsFontSize = 12;
    header_.AutoHeadingsFontAttr = 0;
    header_.Title = PrintFileHeader::Field("", PrintFileHeader::kTitleWidth);
    file_.Write(1, header_.Encode());
    // The file is a document from its start; the records that follow are
    // gathered.
    file_.Flush();
}

void TavelPrinter::BeginDoc() {
    // Files are closed before the old print file is deleted, and the flags are reset before
    // CreatPrintFile so the new document starts out not aborted.
    RecordFile::CloseAll();
    // The earlier document's file is not needed by anyone any more.
    TempPrintFiles::Delete(printFile_);
    printFile_.clear();
    PrintingAborted = false;
    givenUp_ = false;
    firstPage_ = true;
    CreatPrintFile();
    X = 0;
    Y = 0;
    spacing_ = 1.3;
    Page = 1;
    // GetPageSize runs after CreatPrintFile because it reads header_.Orientation, which is now 1
    // (portrait).
    GetPageSize(printerHeight_, printerWidth_);
    // The full page height is the first limit; TextOut replaces it with MaxYPos on each call.
    bottomLimit_ = printerHeight_;
}

void TavelPrinter::Append(const PrintFileCommand& command) { Append(command.Encode()); }

void TavelPrinter::Append(const printfile::RecordBytes& record) {
    // A document given up has no file any more.
    if (!givenUp_) file_.Append(record);
}

void TavelPrinter::RaiseNewPage() {
    if (OnNewPage) OnNewPage(Page);
}

void TavelPrinter::NewPage() {
    if (!GoesOn()) return;
    // PageEnd carries the number of the page just finished, and the headings and OnNewPage then
    // see the new number.
    Append(PrintFileCommand::PageEnd(Page));
    ++Page;
    X = 0;
    Y = 0;
    if (autoHeadings_) PrintHeadings();
    RaiseNewPage();
}

// Worked: a text height of 240 twips at spacing 1.3 gives 312 twips after ToSingle, which is
// 0.2167 in inches.
double TavelPrinter::LineAdvance() { return ToUnitY(ToSingle(Surface().TextHeight() * spacing_)); }

void TavelPrinter::NewLine() {
    // An aborted document keeps its position.
    if (PrintingAborted) return;
    Y += LineAdvance();
    X = 0;
}

void TavelPrinter::EndDoc() {
    // The page count is the number of the last page, since Page starts at 1.
    totalPages_ = Page;
    try {
        Append(PrintFileCommand::DocumentEnd(Page));
    } catch (...) {
        file_.Close();
        surface_.reset();
        throw;
    }
    file_.Close();
    surface_.reset();
}

void TavelPrinter::DestroyReport() {
    RecordFile::CloseAll();
    // The measuring surface and the flags are left as they are.
    TempPrintFiles::Delete(printFile_);
}

void TavelPrinter::PreviewReport() {
    // A given-up document shows no preview, and nothing is shown when the preview cannot load the
    // document.
    if (!GoesOn()) return;
    PreviewForm preview;
    if (!preview.Load()) return;
    preview.ApplyWindowStyle();
    preview.exec();
}

// --- what the engine's windows use

PreviewLook TavelPrinter::Look() const {
    PreviewLook look;
    look.sizable = PreviewSizable;
    look.widthTwips = previewWidth_;
    look.heightTwips = previewHeight_;
    look.showSave = ShowPreviewSave;
    look.showPrint = ShowPreviewPrint;
    look.showFind = ShowPreviewFind;
    look.zoomPercent = ZoomPercent;
    look.title = title_;
    return look;
}

std::string TavelPrinter::CloseCaption() {
    // A blank caption is filled in and kept in the property, so later reads also see "Close".
    if (CloseButtonCaption.empty()) CloseButtonCaption = "Close";
    return CloseButtonCaption;
}

void TavelPrinter::PrintFromPreview() {
    // Clearing PrintingAborted lets the print run even if an earlier printer fault set it;
    // givenUp_ is left unchanged.
    PrintingAborted = false;
    PrintReport();
}

void TavelPrinter::SaveFromPreview() {
    // A print that was given up leaves the document as it was: it can
    // still be saved.
    PrintingAborted = false;
    SaveReport("");
}
