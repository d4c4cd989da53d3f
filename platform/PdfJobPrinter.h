#pragma once
// The part both desktop printers share: a job is painted into a PDF file
// with Qt, on the printer's sheet, and handed over when it ends, once every
// write of it succeeded; a file that could not be written whole is dropped
// and the job fails. The print queue sends that file to its queue; the
// PDF-file printer keeps it under the name the user chose. Positions
// arrive from the printable area's corner and are painted from the
// paper's edge, offsets added back.
#include "platform/Printer.h"

#include <QPageLayout>

#include <memory>
#include <optional>

class QPainter;
class QPdfWriter;

namespace platform {
class CheckedFileDevice;
}

namespace platform::printing {

class PdfJobPrinter : public Printer {
public:
    explicit PdfJobPrinter(std::string deviceName);
    // A printer that goes away during a job drops it: each kind of printer
    // calls AbortJob in its destructor, where its Discard still runs.
    ~PdfJobPrinter() override;

    std::string DeviceName() const override { return deviceName_; }
    void SetOrientation(Orientation orientation) override { orientation_ = orientation; }
    Orientation orientation() const override { return orientation_; }
    PageMetrics Page() override;

    bool BeginJob(const std::string& title) override;
    void NewPage() override;
    void DrawText(double x, double y, const std::string& text, const PrintFont& font) override;
    void DrawLine(double fromX, double fromY, double toX, double toY) override;
    void DrawBox(double fromX, double fromY, double toX, double toY) override;
    void DrawPicture(const std::string& file, double x, double y, double width,
                     double height) override;
    // PrinterError 75, the job dropped, when its file could not be written.
    void EndJob() override;
    void AbortJob() override;
    // Painting, or painted and not yet taken by the printer.
    bool InJob() const override { return !jobFile_.empty(); }

    double TextWidthTwips(const PrintFont& font, const std::string& text) override;
    double TextHeightTwips(const PrintFont& font) override;

protected:
    // The printer's sheet for an orientation, its margins the unprintable
    // ones; PrinterError 484 when the printer cannot tell.
    virtual QPageLayout Sheet(QPageLayout::Orientation orientation) = 0;
    // The file the job's PDF is painted into (made for the job), and how
    // a failure to write it names it.
    struct JobTarget {
        std::string file;
        std::string shownAs;
    };
    // Where the job goes; nullopt when the user cancelled the job.
    virtual std::optional<JobTarget> JobFile(const std::string& title) = 0;
    // Hands the painted file over; throws PrinterError when that fails, and
    // may be asked again with the same file.
    virtual void Deliver(const std::string& file, const std::string& title) = 0;
    // The job is dropped: what JobFile made is removed.
    virtual void Discard(const std::string& file) = 0;

private:
    QPointF Device(double x, double y) const;
    double DeviceLength(double twips) const;
    void RequireJob() const;
    // Ends the painting; false (and why) when the file was not written whole.
    bool EndPainting(std::string& failure);

    std::string deviceName_;
    Orientation orientation_ = Orientation::Portrait;
    std::unique_ptr<CheckedFileDevice> output_;
    std::unique_ptr<QPdfWriter> job_;
    std::unique_ptr<QPainter> painter_;
    std::string jobFile_;
    std::string jobTitle_;
    PageMetrics jobPage_;
};

}  // namespace platform::printing
