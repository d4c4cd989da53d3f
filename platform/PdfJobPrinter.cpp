/*
 * Paints a print job into a PDF through QPainter and QPdfWriter on a CheckedFileDevice, which
 * records whether every write succeeded. BeginJob asks the subclass for the sheet and the target
 * file, then builds device, writer and painter in that order; EndPainting tears them down in
 * reverse before checking the device. Drawing calls convert twips from the printable corner into
 * writer dots from the paper's edge, while text is measured on a separate twip-resolution image.
 * InJob follows jobFile_, which is set only once painting has begun.
 */
#include "platform/PdfJobPrinter.h"

#include "platform/AnsiText.h"
#include "platform/CheckedFileDevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace platform::printing {

namespace {

constexpr double kTwipsPerPoint = 20;
constexpr double kTwipsPerInch = 1440;
// A printer's high resolution.
constexpr int kPrintDotsPerInch = 1200;

QFont ToQFont(const PrintFont& font) {
    QFont f(FromAnsi(font.name));
    // A zero or negative size becomes one point, so the font always gets a positive size.
    f.setPointSizeF(font.points > 0 ? font.points : 1.0);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// Fonts are measured on a surface of one dot per twip, so sizes come out in
// twips with no rounding to screen pixels.
const QImage& TwipSurface() {
    static const QImage surface = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1440 twips per inch divided by 0.0254 metres per inch gives 56693 dots per metre, so one
        // dot of the surface is one twip.
        const int dotsPerMetre = static_cast<int>(std::lround(kTwipsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return surface;
}

// AND with the page keeps the page where the picture is white; a PDF knows
// no raster operations, so white becomes transparent instead, which gives
// the same page wherever the picture lies on white paper.
QImage ForAndPainting(const QImage& picture) {
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == 0x00FFFFFF) line[x] = 0;
    }
    return image;
}

}  // namespace

PdfJobPrinter::PdfJobPrinter(std::string deviceName) : deviceName_(std::move(deviceName)) {}

PdfJobPrinter::~PdfJobPrinter() {
    // What the job made is dropped by the printer that made it (AbortJob
    // in its own destructor): here it is gone already.
    std::string ignored;
    // Releases the painter, writer and device if a job is still open; the failure text is not
    // needed here.
    EndPainting(ignored);
}

PageMetrics PdfJobPrinter::Page() {
    const QPageLayout layout = Sheet(orientation_ == Orientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    // The sheet's full size and its left and top margins are rounded to whole twips; a US Letter
    // width of 612 points becomes 12240 twips.
    const auto twips = [](double points) { return static_cast<std::int32_t>(std::lround(points * kTwipsPerPoint)); };
    return {twips(full.width()), twips(full.height()), twips(margins.left()), twips(margins.top())};
}

bool PdfJobPrinter::BeginJob(const std::string& title) {
    if (InJob()) AbortJob();
    // The page metrics are kept for the job, so Device keeps using them even if the orientation
    // changes while painting.
    jobPage_ = Page();
    const QPageLayout sheet = Sheet(orientation_ == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    const std::optional<JobTarget> target = JobFile(title);
    if (!target) return false;
    output_ = std::make_unique<CheckedFileDevice>();
    // When the file cannot be opened, Discard gets back what JobFile made; jobFile_ stays empty,
    // so no job counts as in progress.
    if (!output_->OpenFile(target->file, target->shownAs)) {
        const std::string why = output_->error();
        output_.reset();
        Discard(target->file);
        throw PrinterError(75, why);
    }
    job_ = std::make_unique<QPdfWriter>(output_.get());
    job_->setResolution(kPrintDotsPerInch);
    // The writer's page has no margins, so painting coordinates start at the paper's edge; Device
    // adds the printable offsets back.
    job_->setPageLayout(QPageLayout(sheet.pageSize(), sheet.orientation(), QMarginsF()));
    job_->setTitle(FromAnsi(title));
    job_->setCreator(QCoreApplication::applicationName());
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(job_.get())) {
        std::string failure;
        // EndPainting releases the writer and device before Discard removes the file.
        EndPainting(failure);
        Discard(target->file);
        throw PrinterError(75, "Cannot write the print job to " + target->shownAs);
    }
    // Set last, so InJob turns true only after every step above has succeeded.
    jobFile_ = target->file;
    jobTitle_ = title;
    return true;
}

void PdfJobPrinter::RequireJob() const {
    // Each drawing call checks this first, so drawing outside a job throws instead of reaching a
    // writer that does not exist.
    if (painter_ == nullptr) throw PrinterError(482, "No print job has been started on " + deviceName_);
}

QPointF PdfJobPrinter::Device(double x, double y) const {
    // The sheet's left and top margins are added before scaling, so position (0,0) lands on the
    // printable corner.
    return {DeviceLength(x + jobPage_.offsetXTwips), DeviceLength(y + jobPage_.offsetYTwips)};
}

double PdfJobPrinter::DeviceLength(double twips) const {
    // With the writer at 1200 dots per inch, 1440 twips (one inch) become 1200 dots.
    return twips * job_->resolution() / kTwipsPerInch;
}

void PdfJobPrinter::NewPage() {
    RequireJob();
    if (!job_->newPage()) throw PrinterError(482, "Cannot start a new page on " + deviceName_);
}

void PdfJobPrinter::DrawText(double x, double y, const std::string& text, const PrintFont& font) {
    RequireJob();
    const QFont f(ToQFont(font), job_.get());
    painter_->setFont(f);
    painter_->setPen(Qt::black);
    const QFontMetricsF metrics(f, job_.get());
    const QPointF at = Device(x, y);
    // y is the top of the text, while drawText takes the baseline, so the font's ascent is added.
    painter_->drawText(QPointF(at.x(), at.y() + metrics.ascent()), FromAnsi(text));
}

void PdfJobPrinter::DrawLine(double fromX, double fromY, double toX, double toY) {
    RequireJob();
    // A zero-width pen is cosmetic: it draws lines one device dot wide.
    painter_->setPen(QPen(Qt::black, 0));
    painter_->drawLine(Device(fromX, fromY), Device(toX, toY));
}

void PdfJobPrinter::DrawBox(double fromX, double fromY, double toX, double toY) {
    RequireJob();
    painter_->setPen(QPen(Qt::black, 0));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(Device(fromX, fromY), Device(toX, toY)).normalized());
}

void PdfJobPrinter::DrawPicture(const std::string& file, double x, double y, double width,
                                double height) {
    RequireJob();
    QImage picture;
    if (!picture.load(QFile::decodeName(file.c_str()))) throw PrinterError(481, "Cannot load the picture " + file);
    const QPointF at = Device(x, y);
    painter_->drawImage(QRectF(at, QSizeF(DeviceLength(width), DeviceLength(height))),
                        ForAndPainting(picture));
}

bool PdfJobPrinter::EndPainting(std::string& failure) {
    if (painter_) painter_->end();
    painter_.reset();
    job_.reset();
    // With no device there was nothing to write, which counts as success; otherwise Finish reports
    // whether every write succeeded.
    const bool written = !output_ || output_->Finish();
    if (!written) failure = output_->error();
    output_.reset();
    return written;
}

void PdfJobPrinter::EndJob() {
    if (!InJob()) throw PrinterError(482, "No print job has been started on " + deviceName_);
    std::string failure;
    if (!EndPainting(failure)) {
        // A file cut short (a full disk) would look printed: it is dropped.
        Discard(jobFile_);
        jobFile_.clear();
        throw PrinterError(75, failure);
    }
    // A job the printer did not take stays ready, so EndJob can offer it
    // again; AbortJob drops it.
    Deliver(jobFile_, jobTitle_);
    jobFile_.clear();
}

void PdfJobPrinter::AbortJob() {
    // With no job open this does nothing, so destructors can call it whatever state the printer is
    // in.
    if (!InJob()) return;
    std::string failure;
    EndPainting(failure);
    Discard(jobFile_);
    jobFile_.clear();
}

double PdfJobPrinter::TextWidthTwips(const PrintFont& font, const std::string& text) {
    // On the twip surface the advance is already in twips.
    return QFontMetricsF(ToQFont(font), &TwipSurface()).horizontalAdvance(FromAnsi(text));
}

double PdfJobPrinter::TextHeightTwips(const PrintFont& font) {
    return QFontMetricsF(ToQFont(font), &TwipSurface()).height();
}

}  // namespace platform::printing
