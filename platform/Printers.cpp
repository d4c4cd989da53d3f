/*
 * Keeps the program's printer system and its current printer in state local to this file.
 * printers() returns the installed system, or a desktop one made on first use. SetPrinters swaps
 * the system and drops the current printer. CurrentPrinter opens a printer on first use, and
 * MakeCurrent replaces it by name.
 */
#include "platform/Printers.h"

#include "platform/DesktopPrinters.h"

namespace platform::printing {

namespace {

// Not owned; nullptr means the desktop's printers are used.
PrinterSystem* installed = nullptr;

// What is current when a printer system names no printer at all: every
// query and every job fails as a missing printer does.
class NoPrinter final : public Printer {
public:
    std::string DeviceName() const override { return ""; }
    void SetOrientation(Orientation orientation) override { orientation_ = orientation; }
    Orientation orientation() const override { return orientation_; }
    PageMetrics Page() override { throw Missing(484); }
    bool BeginJob(const std::string&) override { throw Missing(482); }
    void NewPage() override { throw Missing(482); }
    void DrawText(double, double, const std::string&, const PrintFont&) override { throw Missing(482); }
    void DrawLine(double, double, double, double) override { throw Missing(482); }
    void DrawBox(double, double, double, double) override { throw Missing(482); }
    void DrawPicture(const std::string&, double, double, double, double) override { throw Missing(482); }
    void EndJob() override { throw Missing(482); }
    void AbortJob() override {}
    bool InJob() const override { return false; }
    double TextWidthTwips(const PrintFont&, const std::string&) override { throw Missing(484); }
    double TextHeightTwips(const PrintFont&) override { throw Missing(484); }

private:
    static PrinterError Missing(int number) { return PrinterError(number, "No printer is installed"); }
    Orientation orientation_ = Orientation::Portrait;
};
// Owns the current printer; it stays empty until it is first asked for, and again after
// SetPrinters.
std::unique_ptr<Printer>& Current() {
    static std::unique_ptr<Printer> current;
    return current;
}

}  // namespace

PrinterSystem& printers() {
    static DesktopPrinters desktop;
    return installed != nullptr ? *installed : desktop;
}

void SetPrinters(PrinterSystem* replacement) {
    installed = replacement;
    // Without this reset, a printer of the old system would stay current after the swap.
    Current().reset();
}

Printer& CurrentPrinter() {
    std::unique_ptr<Printer>& current = Current();
    // The fallback runs default, then the PDF-file printer, then NoPrinter, so a reference is
    // always returned.
    if (!current) current = printers().Open(printers().DefaultPrinterName());
    // The PDF-file printer always exists, whatever the default names.
    if (!current) current = printers().Open(kPdfFilePrinter);
    // Callers then get PrinterError from each query or job instead of having no printer.
    if (!current) current = std::make_unique<NoPrinter>();
    return *current;
}

bool MakeCurrent(const std::string& name) {
    // The printer is opened before anything is replaced, so an unknown name leaves the current
    // printer in place.
    std::unique_ptr<Printer> printer = printers().Open(name);
    if (!printer) return false;
    Current() = std::move(printer);
    return true;
}

}  // namespace platform::printing
