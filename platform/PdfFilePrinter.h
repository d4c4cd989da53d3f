#pragma once
// The printer that always exists: it prints each job into a PDF file whose
// name the user gives in the save dialog when the job begins. Its sheet is
// the machine's paper size ($PAPERSIZE, else /etc/papersize, else US
// Letter), with no unprintable margin. The file is written beside its
// final name and takes that name only when the job is complete and every
// write of it succeeded; until then an older file of that name stays.
#include "platform/PdfJobPrinter.h"
#include "platform/ReplacingFile.h"

#include <memory>

namespace platform::printing {

class PdfFilePrinter final : public PdfJobPrinter {
public:
    PdfFilePrinter();
    ~PdfFilePrinter() override { AbortJob(); }

    // The paper the machine is set up for.
    static QPageSize MachinePaper();

protected:
    QPageLayout Sheet(QPageLayout::Orientation orientation) override;
    std::optional<JobTarget> JobFile(const std::string& title) override;
    void Deliver(const std::string& file, const std::string& title) override;
    void Discard(const std::string& file) override;

private:
    std::unique_ptr<ReplacingFile> output_;
    std::string folder_;  // where the last file went
};

}  // namespace platform::printing
