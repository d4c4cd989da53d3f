#pragma once
// The desktop's printers: the installed print queues and a PDF-file printer
// that always exists, so a machine without a printer can still print to a
// file. A printer tells its sheet (size and unprintable margins) for an
// orientation and prints jobs of pages holding text, lines, boxes and
// pictures. Positions are in twips (1/1440 inch) from the corner of the
// printable area, as a printer's drawing surface places them, so a caller
// that wants a position from the paper's edge subtracts the offsets of
// Page(). A job is handed over when it ends; a printer that does not take
// it says so with a PrinterError. All text is Windows-1252 bytes. The
// printers a program prints on are those of platform/Printers.h.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::printing {

// What a printer reports when something fails. The printer faults a caller
// may retry: 482 the printer failed (a queue that refused the job or could
// not be reached), 483 a property the printer does not support, 484 the
// printer's information is not available, 486 the page cannot be printed.
// Any other number is a failure of what was to be printed: 481 a picture
// that cannot be loaded, 75 a file that cannot be written.
class PrinterError : public std::runtime_error {
public:
    PrinterError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    bool IsPrinterFault() const {
        return number_ == 482 || number_ == 483 || number_ == 484 || number_ == 486;
    }

private:
    int number_;
};

enum class Orientation { Portrait = 1, Landscape = 2 };

struct PrintFont {
    std::string name;  // Windows-1252 bytes
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The sheet for the printer's orientation: its whole size and its
// unprintable left and top margins, all in twips.
struct PageMetrics {
    std::int32_t widthTwips = 0;
    std::int32_t heightTwips = 0;
    std::int32_t offsetXTwips = 0;
    std::int32_t offsetYTwips = 0;
};

class Printer {
public:
    virtual ~Printer() = default;

    virtual std::string DeviceName() const = 0;
    virtual void SetOrientation(Orientation orientation) = 0;
    virtual Orientation orientation() const = 0;
    // The sheet for the current orientation; PrinterError 484 when the
    // printer cannot tell.
    virtual PageMetrics Page() = 0;

    // Starts a job named title (the name the queue shows). False when the
    // user cancelled it (the PDF-file printer asks for its file name here).
    virtual bool BeginJob(const std::string& title) = 0;
    virtual void NewPage() = 0;
    // y is the top of the text line; leading blanks are kept.
    virtual void DrawText(double x, double y, const std::string& text, const PrintFont& font) = 0;
    // A thin black line, and the black outline of a rectangle.
    virtual void DrawLine(double fromX, double fromY, double toX, double toY) = 0;
    virtual void DrawBox(double fromX, double fromY, double toX, double toY) = 0;
    // The picture file stretched to the rectangle and combined with the
    // page as AND does: its white parts leave the page as it is.
    // PrinterError 481 when the file cannot be loaded.
    virtual void DrawPicture(const std::string& file, double x, double y, double width,
                             double height) = 0;
    // Hands the job over; PrinterError 482 when the printer did not accept
    // it, after which the finished job is still held: EndJob offers it
    // again, AbortJob drops it.
    virtual void EndJob() = 0;
    // Drops a job begun and not ended; nothing is handed over.
    virtual void AbortJob() = 0;
    virtual bool InJob() const = 0;

    // Sizes of a text as this printer prints it, in twips.
    virtual double TextWidthTwips(const PrintFont& font, const std::string& text) = 0;
    virtual double TextHeightTwips(const PrintFont& font) = 0;
};

// The installed printers.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;
    // Device names in the system's order.
    virtual std::vector<std::string> PrinterNames() = 0;
    // The printer a program starts with.
    virtual std::string DefaultPrinterName() = 0;
    // nullptr when no printer has that name.
    virtual std::unique_ptr<Printer> Open(const std::string& name) = 0;
};

// The name of the PDF-file printer, listed after the print queues.
inline constexpr const char* kPdfFilePrinter = "PDF File";

}  // namespace platform::printing
