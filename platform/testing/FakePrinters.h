#pragma once
// A printer system for tests: printers with a chosen sheet that print
// nothing but write every call into one log, one line each ("BeginJob
// Title", "Text 1440 720 Arial 9 b: Hello", "NewPage", "EndJob"), and can
// be told to fail an operation a number of times. Installs itself while
// alive.
#include "platform/Printer.h"

#include <map>
#include <string>
#include <vector>

namespace platform::testing {

struct FakePrinterSetup {
    std::string name;
    // Portrait sheet; landscape swaps the sides and the offsets.
    printing::PageMetrics portrait{12240, 15840, 0, 0};
};

class FakePrinters final : public printing::PrinterSystem {
public:
    explicit FakePrinters(std::vector<FakePrinterSetup> printers, std::string defaultName = "");
    ~FakePrinters() override;

    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override { return default_; }
    std::unique_ptr<printing::Printer> Open(const std::string& name) override;

    // The next `times` calls of operation ("Page", "BeginJob", "NewPage",
    // "Text", "Line", "Box", "Picture", "EndJob") on any printer throw
    // PrinterError(number).
    void Fail(const std::string& operation, int number, int times = 1);
    // Every call so far, one line each, prefixed with the printer's name
    // when it is not the default one.
    const std::vector<std::string>& log() const { return log_; }
    // Only the lines of one kind ("Text", "EndJob"...).
    std::vector<std::string> Lines(const std::string& operation) const;
    void ClearLog() { log_.clear(); }
    // Answers BeginJob with false (a cancelled file name) that many times.
    void CancelJobs(int times) { cancels_ = times; }

    // For the printers: a failure due now, thrown; and the log.
    void Check(const std::string& operation);
    void Record(const std::string& printer, const std::string& line);
    bool TakeCancel();

private:
    std::vector<FakePrinterSetup> printers_;
    std::string default_;
    struct Failure {
        int number;
        int times;
    };
    std::map<std::string, Failure> failures_;
    std::vector<std::string> log_;
    int cancels_ = 0;
};

}  // namespace platform::testing
