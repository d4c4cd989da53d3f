#pragma once
// The report program's print engine. A report is drawn by calling the
// output members with page coordinates in the document unit; nothing is
// drawn now: every call appends one 422-byte record to a temporary print
// file, which the preview, printing and text export replay later. The
// engine keeps the current position, page and page count, breaks pages
// when asked, raises OnNewPage so the report can draw the top of each page,
// and owns its print file: the file is deleted when the engine goes away,
// begins a new document, or gives the document up (the user's Abort at the
// box of an error while recording, or a signal that ends the program: the
// rest of the report then records nothing and shows no preview).
#include "reports/printengine/FontSpec.h"
#include "reports/printengine/PrintFileHeader.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/RecordedDocument.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MeasureSurface;
class PrintProgressForm;
class RuntimeError;
struct PrintFileCommand;
namespace platform {
enum class Answer;
}
namespace platform::printing {
class Printer;
}

class TavelPrinter final : public RecordedDocument {
public:
    TavelPrinter();
    ~TavelPrinter() override;
    TavelPrinter(const TavelPrinter&) = delete;
    TavelPrinter& operator=(const TavelPrinter&) = delete;

    // --- events (raised synchronously inside the call that causes them)
    std::function<void(std::int16_t page)> OnNewPage;
    std::function<void(bool& resumePrinting)> OnPrinterError;

    // --- plain properties
    bool PrintingAborted = false;
    double BottomMargin = 0;
    std::string CloseButtonCaption;
    std::string DefaultPrinter;
    bool PreviewSizable = false;
    bool ShowPreviewFind = true;
    bool ShowPreviewPrint = true;
    bool ShowPreviewSave = true;
    bool ShowPrintDialog = true;
    bool ShowProgress = false;
    std::int16_t PrintCopies = 0;
    std::int16_t PrintFromPage = 0;
    std::int16_t PrintToPage = 0;
    std::string PrintTextFile;
    std::int16_t ZoomPercent = 0;
    double X = 0;
    double Y = 0;
    // Setting it renumbers the records that follow; nothing is written.
    std::int16_t Page = 0;

    std::int16_t PreviewWindowHeight() const { return previewHeight_; }
    std::int16_t PreviewWindowWidth() const { return previewWidth_; }
    void SetPreviewWindowHeight(std::int32_t twips);
    void SetPreviewWindowWidth(std::int32_t twips);

    double TopMargin() const { return topMargin_; }
    // Moves Y down to the margin when Y lies above it.
    void SetTopMargin(double margin);

    // --- header properties: each setter also rewrites record 1 of the
    // print file; with no file open it throws RuntimeError 52 and changes
    // nothing.
    bool AutoHeadings() const { return autoHeadings_; }
    std::int32_t AutoHeadingsFontAttr() const { return autoHeadingsFontAttr_; }
    const std::string& AutoHeadingsFontName() const { return autoHeadingsFontName_; }
    std::int16_t AutoHeadingsFontSize() const { return autoHeadingsFontSize_; }
    bool AutoNewPage() const { return autoNewPage_; }
    std::int16_t Orientation() const { return orientation_; }
    std::int16_t ScaleMode() const { return scaleMode_; }
    double Spacing() const { return spacing_; }
    const std::string& SubTitle() const { return subTitle_; }
    const std::string& Title() const { return title_; }
    void SetAutoHeadings(bool value);
    void SetAutoHeadingsFontAttr(std::int32_t value);
    void SetAutoHeadingsFontName(const std::string& value);
    void SetAutoHeadingsFontSize(std::int16_t value);
    void SetAutoNewPage(bool value);
    void SetOrientation(std::int16_t value);
    void SetScaleMode(std::int16_t value);
    void SetSpacing(double value);
    void SetSubTitle(const std::string& value);
    void SetTitle(const std::string& value);

    // --- read-only properties
    double MaxYPos();
    double PageHeight() const;
    double PageWidth() const;
    std::string PrintFile() const override;
    std::int16_t TotalPages() const override { return totalPages_; }

    // --- document life cycle
    void BeginDoc();
    void NewPage();
    void NewLine();
    void EndDoc();
    void DestroyReport();
    // The document is dropped: its print file deleted, every output call
    // after it without effect (PrintingAborted), no preview.
    void GiveUp();
    std::string GetTempFile(const std::string& prefix);

    // --- output (see TavelPrinter_Output.cpp)
    void TextOut(double xPos, const std::string& text);
    void SetFont(const std::string& name, std::int16_t size, std::int32_t attributes);
    void LineOut(double fromX, double fromY, double toX, double toY);
    void BoxOut(double fromX, double fromY, double toX, double toY);
    void ImageOut(const std::string& imageFile, double xPos, double yPos, double width,
                  double height);
    void MemoOut(double fromX, double toX, const std::string& text);
    double MemoHeight(double fromX, double toX, const std::string& text);

    // --- the preview and what its buttons start
    void PreviewReport();

    // --- printing (TavelPrinter_Print.cpp): the options dialog when
    // ShowPrintDialog is set, then the replay, under the progress window
    // when ShowProgress is set. A print asked for while one runs is
    // ignored.
    void PrintReport();
    // Replays the print file to the current printer, one job per copy.
    void PrintDocument() override;
    // Makes the printer named DefaultPrinter current, when there is one.
    void SelectPrinter();
    // The current printer's unprintable left and top margins in twips.
    void GetPrinterOffsets(std::int32_t& x, std::int32_t& y);
    bool printing() const { return printing_; }
    // Why the chosen copies and pages print nothing, if they do not.
    std::optional<std::string> NothingToPrint() const;

    // --- the text export (TavelPrinter_TextExport.cpp)
    // Asks for a file name when destination is blank (false after Cancel),
    // then writes the text; false also when writing failed (a box said
    // why).
    bool SaveReport(const std::string& destFileName);
    void PrintToFile();

    // --- for the engine's own windows (RecordedDocument)
    void GetPageSize(float& heightTwips, float& widthTwips) override;
    bool Aborted() const override { return PrintingAborted; }
    PreviewLook Look() const override;
    std::string CloseCaption() override;
    void PrintFromPreview() override;
    void SaveFromPreview() override;
    std::string ChosenPrinter() const override { return DefaultPrinter; }
    // The page picture text is measured on (created on first use).
    MeasureSurface& Surface();
    const PrintFileHeader& header() const { return header_; }

private:
    void CreatPrintFile();
    void CheckNewPage();
    void PrintHeadings();
    void Append(const PrintFileCommand& command);
    void Append(const printfile::RecordBytes& record);
    void RewriteHeader(const std::function<void(PrintFileHeader&)>& change);
    void RaiseNewPage();
    double LineAdvance();
    double ToUnitX(double twips) const;
    double ToUnitY(double twips) const;
    double ToTwipsX(double value) const;
    double ToTwipsY(double value) const;
    void ReopenAndAppend(const PrintFileCommand& command);
    // The answer to the box of an error inside an output call: Abort gives
    // the document up.
    platform::Answer GiveUpOnAbort(platform::Answer answer);
    // False once nothing more is to be recorded or shown: the document was
    // given up, or a printer fault was not retried. A signal that ends the
    // program gives the document up here, so a long report stops at its
    // next output call.
    bool GoesOn();
    // Walks the memo's lines; returns the sum of the line advances.
    double WalkMemo(double fromX, double toX, const std::string& text, bool write);

    struct Replay;
    bool Attempt(Replay& run, const std::function<void()>& step);
    bool OffsetsInto(Replay& run);
    bool EnsureJob(Replay& run, platform::printing::Printer& printer);
    // False when the record ends the replay.
    bool ReplayRecord(Replay& run, platform::printing::Printer& printer, const PrintFileCommand& record);
    void ReplayPicture(Replay& run, platform::printing::Printer& printer, const PrintFileCommand& record);
    void FinishAfterFailure(platform::printing::Printer& printer);
    void WriteTextReport();

    RecordFile file_;
    std::string printFile_;
    PrintFileHeader header_;
    std::unique_ptr<MeasureSurface> surface_;

    bool firstPage_ = false;
    bool givenUp_ = false;
    float printerHeight_ = 0;
    float printerWidth_ = 0;
    float bottomLimit_ = 0;
    std::int16_t totalPages_ = 0;
    double topMargin_ = 0;
    std::int16_t previewHeight_ = 0;
    std::int16_t previewWidth_ = 0;

    bool autoHeadings_ = false;
    std::int32_t autoHeadingsFontAttr_ = 0;
    std::string autoHeadingsFontName_;
    std::int16_t autoHeadingsFontSize_ = 0;
    bool autoNewPage_ = false;
    std::int16_t orientation_ = 0;
    std::int16_t scaleMode_ = 0;
    double spacing_ = 0;
    std::string subTitle_;
    std::string title_;

    // Printing: the options dialog's last answer (its other values come
    // back in the engine's own members); the printer's font carries over
    // from record to record and copy to copy.
    std::int16_t optResult_ = 0;
    PrintProgressForm* progress_ = nullptr;
    FontSpec printerFont_;
    bool printing_ = false;
    // The text export: whether the last one was written, and the file the
    // engine saved last (replaced again without asking).
    bool exportWritten_ = false;
    std::string savedText_;
};
