#pragma once
// A print queue of the CUPS server: its sheet and unprintable margins come
// from the queue's own description, and each job goes to the server as one
// PDF document, which must come back with a job number.
#include "platform/PdfJobPrinter.h"

#include <map>

namespace platform::printing {

class CupsQueuePrinter final : public PdfJobPrinter {
public:
    // name as the queue lists it, "queue" or "queue/instance".
    explicit CupsQueuePrinter(std::string name);

    // The number the server gave the last job it accepted (0 before).
    int lastJobId() const { return lastJobId_; }

protected:
    QPageLayout Sheet(QPageLayout::Orientation orientation) override;
    std::optional<std::string> JobFile(const std::string& title) override;
    void Deliver(const std::string& file, const std::string& title) override;
    void Discard(const std::string& file) override;

private:
    std::map<QPageLayout::Orientation, QPageLayout> sheets_;
    int lastJobId_ = 0;
};

}  // namespace platform::printing
