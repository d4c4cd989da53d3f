#pragma once
// A print queue of the CUPS server: its sheet and unprintable margins are
// the queue's default media as the server tells it, and each job goes to
// the server as one PDF document, which must come back with a job number.
#include "platform/PdfJobPrinter.h"

#include <map>
#include <string>
#include <vector>

typedef struct cups_dest_s cups_dest_t;

namespace platform::printing {

class CupsQueuePrinter final : public PdfJobPrinter {
public:
    // name as the queue lists it, "queue" or "queue/instance".
    explicit CupsQueuePrinter(std::string name);
    ~CupsQueuePrinter() override { AbortJob(); }

    // The server's queues in its order, "queue" or "queue/instance"; none
    // when libcups is missing or no server answers.
    static std::vector<std::string> Queues();
    // The server's default queue (the user's lpoptions choice first); ""
    // when it has none.
    static std::string DefaultQueue();

    // The number the server gave the last job it accepted (0 before).
    int lastJobId() const { return lastJobId_; }

protected:
    QPageLayout Sheet(QPageLayout::Orientation orientation) override;
    std::optional<JobTarget> JobFile(const std::string& title) override;
    void Deliver(const std::string& file, const std::string& title) override;
    void Discard(const std::string& file) override;

private:
    // The queue's destination with the instance's options; nullptr when the
    // server does not know it. Freed with cupsFreeDests.
    cups_dest_t* NamedDest() const;

    std::map<QPageLayout::Orientation, QPageLayout> sheets_;
    int lastJobId_ = 0;
};

}  // namespace platform::printing
