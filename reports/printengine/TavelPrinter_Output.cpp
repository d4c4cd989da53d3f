// The engine's output calls: text, fonts, lines, boxes, pictures, word
// wrap and the automatic page headings. Each appends records and moves the
// current position; nothing is drawn.
#include "reports/printengine/TavelPrinter.h"

#include "platform/Clock.h"
#include "platform/ExitSignals.h"
#include "platform/MessageBoxes.h"
#include "reports/printengine/Declares.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/MeasureSurface.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TempPrintFiles.h"

namespace {

// Headings sit half an inch from the top; the date starts half an inch from the left edge and the
// page number ends half an inch from the right edge.
constexpr double kHalfInchTwips = 720;
// The largest font size the page picture takes.
constexpr int kLargestFontSize = 2160;

// The number RewriteHeader throws when no print file is open.
constexpr int kBadFileNumber = 52;

platform::Answer ShowTrapBox(const std::string& text) {
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical,
                             "Error");
}

// The box of the font change and the page check, with the support lines.
platform::Answer ShowSupportBox(const RuntimeError& error, const char* procedure, int step) {
    // The two support lines are appended after the error text.
    return ShowTrapBox(ErrorTrap::ShortText(error,
                                            std::string("in Class Module TavelPrinter procedure ") + procedure + ".",
                                            step) +
                       "\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
                       "press Ctrl-V to paste error into email for support.");
}

std::string ShortDate() {
    const platform::LocalDateTime now = platform::clock().Now();
    return std::to_string(now.month) + "/" + std::to_string(now.day) + "/" +
           std::to_string(now.year);
}

}  // namespace

platform::Answer TavelPrinter::GiveUpOnAbort(platform::Answer answer) {
    // Abort gives the report up: it ends without one box per text that
    // follows, without a preview of what the file lacks, and without its
    // print file staying behind until the program ends.
    if (answer == platform::Answer::Abort) GiveUp();
    // The answer goes back unchanged, so Retry and Ignore reach the trap as the user chose them.
    return answer;
}

bool TavelPrinter::GoesOn() {
    // The exit signal is checked only while recording goes on. Once aborted, this returns false
    // until PrintingAborted is cleared, as BeginDoc and the preview buttons do.
    if (!PrintingAborted && platform::ExitSignalCaught()) GiveUp();
    return !PrintingAborted;
}

void TavelPrinter::GiveUp() {
    givenUp_ = true;
    PrintingAborted = true;
    try {
        // Only a RuntimeError from the close is swallowed, and the file is deleted after it is
        // closed.
        file_.Close();
    } catch (const RuntimeError&) {
        // What could not be written goes with the file.
    }
    TempPrintFiles::Delete(printFile_);
}

void TavelPrinter::CheckNewPage() {
    // The page check runs before every text: the trap holds no copy of the name.
    ErrorTrap trap([this](const RuntimeError& error, int step) {
        return GiveUpOnAbort(ShowSupportBox(error, "CheckNewPage", step));
    });
    trap.Run({
        [&] {
            // The comparison is made in single precision against the limit TextOut set last.
            if (static_cast<float>(Y) > bottomLimit_ && autoNewPage_) NewPage();
        },
        [&] {
            // The first page's headings and OnNewPage come from the first output call after
            // BeginDoc. The flag is cleared before PrintHeadings, whose own TextOut calls come
            // back here and would otherwise print the headings again.
            if (!firstPage_) return;
            firstPage_ = false;
            if (autoHeadings_) PrintHeadings();
            RaiseNewPage();
        },
    });
}

void TavelPrinter::TextOut(double xPos, const std::string& text) {
    if (!GoesOn()) return;
    ErrorTrap trap([this](const RuntimeError& error, int step) {
        // Any error other than 52 gets the Abort/Retry/Ignore box; 52 means the print file is
        // gone, so the program is ended instead.
        if (error.number() != kBadFileNumber)
            return GiveUpOnAbort(ShowTrapBox(ErrorTrap::ShortText(
                                            error, "in Class Module TavelPrinter procedure TextOut.", step)));
        // Without its print file the report cannot go on at all.
        platform::ShowBox("The report could not be written to its temporary print file\r\n" +
                              PrintFile() + "\r\n\r\nThe report program will now close.",
                          platform::Buttons::OK, platform::Icon::Critical,
                          "Cannot Write the Print File");
        RestoreNormalPointer();
        if (Declares::EndProgram) Declares::EndProgram();
        // Abort is returned directly, not through GiveUpOnAbort.
        return platform::Answer::Abort;
    });
    trap.Run({
        [&] {
            // An xPos of -1 centres the text. Worked in inches: a 12240-twip page and 2400-twip
            // text give (12240 − 2400) / 2 = 4920 twips, which is 3.4167 inches.
            if (xPos == -1) xPos = ToUnitX((Surface().widthTwips() - Surface().TextWidth(text)) / 2);
        },
        [&] { bottomLimit_ = static_cast<float>(MaxYPos()); },
        [&] { CheckNewPage(); },
        [&] {
            // The margin applies after the page check, so a new page's Y of 0 moves down to it; X
            // ends after the text, ready for the next call.
            X = xPos;
            if (Y < topMargin_) Y = topMargin_;
        },
        [&] { Append(PrintFileCommand::EncodeText(Page, xPos, Y, text)); },
        [&] { X += ToUnitX(Surface().TextWidth(text)); },
    });
}

void TavelPrinter::SetFont(const std::string& name, std::int16_t size, std::int32_t attributes) {
    if (!GoesOn()) return;
    const FontSpec wanted = FontSpec::FromAttributes(name, size, attributes);
    PrintFileCommand record;
    ErrorTrap trap([this](const RuntimeError& error, int step) {
        return GiveUpOnAbort(ShowSupportBox(error, "SetFont", step));
    });
    trap.Run({
        [&] {
            record = PrintFileCommand::Font(Page, name, size, wanted.bold, wanted.italic,
                                            wanted.underline);
        },
        [&] {
            // Sizes outside 1 to 2160 throw 380 before either the surface or the file changes.
            if (size < 1 || size > kLargestFontSize)
                throw RuntimeError(380, "TavelPrinter", "Invalid property value");
            FontSpec onSurface = wanted;
            // The name is taken back from the record's fixed-width field, so measuring uses the
            // same name that the replay will use.
            onSurface.name = printfile::TrimBoth(record.FontName);
            Surface().SetFont(onSurface);
        },
        [&] {
            // When neither this engine nor another holder has the file locked, it is treated as
            // closed behind the engine and reopened.
            if (file_.HoldsLock() || SubLib::IsFileLocked(printFile_))
                Append(record);
            else
                ReopenAndAppend(record);
        },
    });
}

void TavelPrinter::ReopenAndAppend(const PrintFileCommand& command) {
    // The file was closed behind the engine: go on after its last whole
    // record.
    file_.Close();
    if (!file_.Open(printFile_, RecordFile::Mode::ReadWrite))
        throw RuntimeError(53, "TavelPrinter", "File not found: " + printFile_);
    // Records are numbered from 1, and the division drops a partial tail, which is then
    // overwritten: with 422-byte records, a length of 1366 writes record 4.
    file_.Write(file_.Length() / static_cast<std::int64_t>(printfile::kRecordLength) + 1,
                command.Encode());
}

void TavelPrinter::LineOut(double fromX, double fromY, double toX, double toY) {
    if (!GoesOn()) return;
    // The coordinates are recorded as given and X and Y do not move; the page check looks at Y,
    // not at the line.
    CheckNewPage();
    Append(PrintFileCommand::Line(Page, fromX, fromY, toX, toY));
}

void TavelPrinter::BoxOut(double fromX, double fromY, double toX, double toY) {
    if (!GoesOn()) return;
    CheckNewPage();
    Append(PrintFileCommand::Box(Page, fromX, fromY, toX, toY));
}

void TavelPrinter::ImageOut(const std::string& imageFile, double xPos, double yPos, double width,
                            double height) {
    if (!GoesOn()) return;
    CheckNewPage();
    Append(PrintFileCommand::Image(Page, imageFile, xPos, yPos, width, height));
}

double TavelPrinter::WalkMemo(double fromX, double toX, const std::string& text, bool write) {
    const double available = ToSingle(toX - fromX);
    // advanced grows only when measuring; when writing, NewLine moves Y instead and 0 is returned.
    double advanced = 0;
    const auto lineBreak = [&] {
        if (write)
            NewLine();
        else
            advanced += LineAdvance();
    };
    const auto writeLine = [&](const std::string& line) {
        if (write) TextOut(fromX, line);
    };
    std::string pending;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::string rest = text.substr(p);
        const std::size_t blank = rest.find(' ');
        const std::size_t crlf = rest.find("\r\n");
        std::string piece;
        bool paragraphEnd = false;
        // A piece ends after a blank, which it keeps, or at a CRLF, which is removed and ends the
        // paragraph.
        if (blank != std::string::npos && (crlf == std::string::npos || blank < crlf)) {
            piece = rest.substr(0, blank + 1);
        } else if (crlf != std::string::npos) {
            piece = rest.substr(0, crlf + 2);
        } else {
            piece = rest;
        }
        p += piece.size();
        if (piece.size() >= 2 && piece.compare(piece.size() - 2, 2, "\r\n") == 0) {
            piece.resize(piece.size() - 2);
            paragraphEnd = true;
        }
        // When the piece no longer fits, the line so far is written and the piece opens the next
        // line. Worked: with room for "aa bb " only, "aa bb cc" writes "aa bb " and starts the
        // next line with "cc".
        if (available < ToUnitX(Surface().TextWidth(pending + piece))) {
            writeLine(pending);
            lineBreak();
            pending = piece;
        } else {
            pending += piece;
        }
        if (paragraphEnd) {
            writeLine(pending);
            pending.clear();
            // A paragraph end flushes the line even when it is empty, so a blank line in the text
            // becomes a line advance.
            lineBreak();
        }
    }
    // The last line gets no advance, so a text that fits on one line measures 0 in MemoHeight.
    writeLine(pending);
    return advanced;
}

void TavelPrinter::MemoOut(double fromX, double toX, const std::string& text) {
    if (!GoesOn()) return;
    CheckNewPage();
    WalkMemo(fromX, toX, text, true);
}

double TavelPrinter::MemoHeight(double fromX, double toX, const std::string& text) {
    if (!GoesOn()) return 0;
    return WalkMemo(fromX, toX, text, false);
}

void TavelPrinter::PrintHeadings() {
    // The body font is remembered first, with its size rounded to a whole point for SetFont.
    const FontSpec remembered = Surface().font();
    const auto rememberedSize = static_cast<std::int16_t>(RoundHalfEven(remembered.size));
    SetFont(autoHeadingsFontName_, autoHeadingsFontSize_, autoHeadingsFontAttr_);

    const double pageWidth = Surface().widthTwips();
    const std::string pageText = "Page: " + std::to_string(Page);
    const double datePos = ToUnitX(kHalfInchTwips);
    // Positions are measured after the heading font is set, so they use the heading font's widths.
    const double titlePos = ToUnitX((pageWidth - Surface().TextWidth(title_)) / 2);
    const double pagePos = ToUnitX(pageWidth - Surface().TextWidth(pageText) - kHalfInchTwips);
    // Y is set to half an inch; TextOut lifts it to TopMargin when the margin lies lower on the
    // page.
    Y = ToUnitY(kHalfInchTwips);
    TextOut(datePos, "Date: " + ShortDate());
    TextOut(titlePos, title_);
    TextOut(pagePos, pageText);
    NewLine();
    NewLine();

    // The subtitle uses the heading name and attributes at the remembered body size, and is
    // written only when it is not blank.
    SetFont(autoHeadingsFontName_, rememberedSize, autoHeadingsFontAttr_);
    if (!printfile::TrimBoth(subTitle_).empty()) {
        TextOut(ToUnitX((pageWidth - Surface().TextWidth(subTitle_)) / 2), subTitle_);
        NewLine();
    }
    // The remembered font is set back, which appends one more font record.
    SetFont(remembered.name, rememberedSize, remembered.Attributes());
}
