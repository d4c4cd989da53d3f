/*
 * Provides printers that draw nothing and log each call through FakePrinters. Each logged
 * operation first passes Check, which may throw a scheduled PrinterError, then Record, which
 * writes one line. That line is prefixed with the printer's name unless it is the default printer.
 * Numbers are rounded to two decimals so log lines stay stable. Lines strips the prefixes again to
 * filter by operation.
 */
#include "platform/testing/FakePrinters.h"

#include "platform/Printers.h"

#include <cmath>
#include <sstream>

namespace platform::testing {

namespace {

using printing::Orientation;
using printing::PageMetrics;
using printing::PrintFont;

std::string Number(double value) {
    std::ostringstream out;
    // Rounds to two decimals and lets the stream drop trailing zeros: 1440 prints as 1440, and
    // 0.125 prints as 0.13.
    out << std::round(value * 100) / 100;
    return out.str();
}

std::string FontText(const PrintFont& font) {
    // Style letters follow the size after one space, in b, i, u order. A bold italic Arial 9 gives
    // "Arial 9 bi".
    std::string text = font.name + " " + Number(font.points);
    if (font.bold || font.italic || font.underline) {
        text += " ";
        if (font.bold) text += "b";
        if (font.italic) text += "i";
        if (font.underline) text += "u";
    }
    return text;
}

class FakePrinter final : public printing::Printer {
public:
    // Each Open copies the setup and starts in portrait with no job. The printer keeps a reference
    // to the system, so it must not outlive it.
    FakePrinter(FakePrinters& system, FakePrinterSetup setup)
        : system_(system), setup_(std::move(setup)) {}

    std::string DeviceName() const override { return setup_.name; }
    void SetOrientation(Orientation orientation) override { orientation_ = orientation; }
    Orientation orientation() const override { return orientation_; }
    PageMetrics Page() override {
        system_.Check("Page");
        PageMetrics m = setup_.portrait;
        // Landscape swaps the two sides and the two offsets: a 12240 by 15840 sheet reports 15840
        // by 12240.
        if (orientation_ == Orientation::Landscape) {
            std::swap(m.widthTwips, m.heightTwips);
            std::swap(m.offsetXTwips, m.offsetYTwips);
        }
        return m;
    }
    bool BeginJob(const std::string& title) override {
        system_.Check("BeginJob");
        // A pending cancel is taken only after Check, so a scheduled BeginJob failure throws
        // without using up a cancel.
        if (system_.TakeCancel()) {
            Log("BeginJob cancelled");
            return false;
        }
        inJob_ = true;
        Log("BeginJob " + title);
        return true;
    }
    void NewPage() override { Op("NewPage", "NewPage"); }
    void DrawText(double x, double y, const std::string& text, const PrintFont& font) override {
        Op("Text", "Text " + Number(x) + " " + Number(y) + " " + FontText(font) + ": " + text);
    }
    void DrawLine(double fromX, double fromY, double toX, double toY) override {
        Op("Line", "Line " + Number(fromX) + " " + Number(fromY) + " " + Number(toX) + " " + Number(toY));
    }
    void DrawBox(double fromX, double fromY, double toX, double toY) override {
        Op("Box", "Box " + Number(fromX) + " " + Number(fromY) + " " + Number(toX) + " " + Number(toY));
    }
    void DrawPicture(const std::string& file, double x, double y, double width, double height) override {
        Op("Picture", "Picture " + Number(x) + " " + Number(y) + " " + Number(width) + " " +
                          Number(height) + " " + file);
    }
    // A job the printer does not take stays held, as a real one does.
    void EndJob() override {
        // Check comes before the log line, so a failing EndJob throws and leaves inJob_ true.
        system_.Check("EndJob");
        Log(inJob_ ? "EndJob" : "EndJob without a job");
        inJob_ = false;
    }
    void AbortJob() override {
        // AbortJob calls no Check, so it cannot be made to fail. Outside a job it logs nothing.
        if (inJob_) Log("AbortJob");
        inJob_ = false;
    }
    bool InJob() const override { return inJob_; }
    // Every character is 100 twips wide; a line is 240 twips high.
    double TextWidthTwips(const PrintFont&, const std::string& text) override { return 100.0 * text.size(); }
    double TextHeightTwips(const PrintFont&) override { return 240; }

private:
    // Check runs first, so a failing operation logs only "Failed X" and not its own line.
    void Op(const std::string& operation, const std::string& line) {
        system_.Check(operation);
        Log(line);
    }
    void Log(const std::string& line) { system_.Record(setup_.name, line); }

    FakePrinters& system_;
    FakePrinterSetup setup_;
    Orientation orientation_ = Orientation::Portrait;
    bool inJob_ = false;
};

}  // namespace

FakePrinters::FakePrinters(std::vector<FakePrinterSetup> printers, std::string defaultName)
    : printers_(std::move(printers)), default_(std::move(defaultName)) {
    // With no default named, the first printer becomes the default. With no printers, the default
    // stays empty.
    if (default_.empty() && !printers_.empty()) default_ = printers_.front().name;
    printing::SetPrinters(this);
}

FakePrinters::~FakePrinters() { printing::SetPrinters(nullptr); }

std::vector<std::string> FakePrinters::PrinterNames() {
    std::vector<std::string> names;
    for (const auto& p : printers_) names.push_back(p.name);
    return names;
}

std::unique_ptr<printing::Printer> FakePrinters::Open(const std::string& name) {
    for (const auto& p : printers_)
        if (p.name == name) return std::make_unique<FakePrinter>(*this, p);
    // An unknown name gives nullptr.
    return nullptr;
}

void FakePrinters::Fail(const std::string& operation, int number, int times) {
    // A new Fail for the same operation replaces the earlier count rather than adding to it.
    failures_[operation] = {number, times};
}

void FakePrinters::Check(const std::string& operation) {
    const auto f = failures_.find(operation);
    // An entry with no times left stays in the map but never throws again.
    if (f == failures_.end() || f->second.times <= 0) return;
    --f->second.times;
    log_.push_back("Failed " + operation);
    throw printing::PrinterError(f->second.number, "The fake printer fails " + operation);
}

void FakePrinters::Record(const std::string& printer, const std::string& line) {
    log_.push_back(printer == default_ ? line : printer + ": " + line);
}

std::vector<std::string> FakePrinters::Lines(const std::string& operation) const {
    std::vector<std::string> lines;
    for (const auto& line : log_) {
        std::string body = line;
        for (const auto& p : printers_)
            if (p.name != default_ && body.rfind(p.name + ": ", 0) == 0) body = body.substr(p.name.size() + 2);
        // Matches the whole line, or the operation followed by a space. So "Text" skips "TextX..."
        // lines and also "Failed Text" lines.
        if (body == operation || body.rfind(operation + " ", 0) == 0) lines.push_back(body);
    }
    return lines;
}

bool FakePrinters::TakeCancel() {
    // CancelJobs sets the count rather than adding to it. Each BeginJob uses one until none are
    // left.
    if (cancels_ <= 0) return false;
    --cancels_;
    return true;
}

}  // namespace platform::testing
