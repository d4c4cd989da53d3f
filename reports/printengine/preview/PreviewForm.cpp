/*
 * Runs the print preview window. Load opens the active printer's print file and reads its header.
 * Activate, on each show or activation, re-applies the look and, only the first time, counts
 * records and pages and picks the starting zoom. RenderPage draws one page into an image,
 * re-decides the scroll bars and places the picture in the page area. The page strip's scroll bar
 * drives which page is drawn, and the two edge bars move the picture in twips. The window also
 * serves FindForm as its Document: it keeps the last hit in found_ and marks it on each render.
 */
#include "reports/printengine/preview/PreviewForm.h"

#include "platform/AnsiText.h"
#include "reports/printengine/Declares.h"
#include "reports/printengine/HalfEven.h"
#include "reports/printengine/PrintFileCommand.h"
#include "reports/printengine/PrintFileHeader.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/RecordedDocument.h"
#include "reports/printengine/TextMetrics.h"
#include "reports/printengine/preview/PageFinder.h"
#include "reports/printengine/preview/PagePicture.h"
#include "reports/printengine/preview/PageRenderer.h"
#include "reports/printengine/preview/ZoomChoice.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPx = ScaleUnits::kTwipsPerPixel;
// Height of the top strip in twips; the page area and the vertical bar start below it.
constexpr double kPanelHeight = 645;
constexpr double kBarThickness = 255;
// The value each edge bar starts at, and the margin in twips between the window edge and the page
// at that value.
constexpr double kBarStart = 250;
constexpr double kSmallestSide = 2000;
constexpr double kCloseMinWidth = 975;

// Twips to whole pixels, rounded to the nearest.
int Px(double twips) { return static_cast<int>(std::lround(twips / kPx)); }

// Places a control at a position and size given in twips.
void PlaceTwips(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

// The buttons share their top and size, so only the left edge is given.
QPushButton* CaptionButton(QWidget* parent, const char* caption, double left) {
    auto* button = new QPushButton(caption, parent);
    PlaceTwips(button, left, 142, 975, 390);
    return button;
}

}  // namespace

// The page font starts as the form font. PageRenderer writes into pageFont_ by reference, so a
// font set on one page carries over to the next.
PreviewForm::PreviewForm(QWidget* parent) : QDialog(parent), pageFont_(SubLib::FormFont()) {
    setWindowTitle("Preview Form");
    resize(Px(10980), Px(5496));
    BuildControls();
}

PreviewForm::~PreviewForm() = default;

void PreviewForm::BuildControls() {
    Panel = new QWidget(this);
    Panel->setAutoFillBackground(true);
    QPalette white = Panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel->setPalette(white);
    PageScroll = new QScrollBar(Qt::Horizontal, Panel);
    PlaceTwips(PageScroll, 120, 180, 1275, 315);
    // A single page until Activate knows the page count.
    PageScroll->setRange(1, 1);
    // While the thumb is dragged only the page label follows it; the page
    // is drawn when the thumb is let go.
    PageScroll->setTracking(false);
    CurPage = new QLabel("Page", Panel);
    CurPage->move(Px(1545), Px(210));
    Label3 = new QLabel("Zoom", Panel);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(Label3, 3225, 240, 405, 195);
    // The place was measured for a narrower font: a right-aligned label
    // grows to the left, so its text is never cut.
    if (const int grow = Label3->sizeHint().width() - Label3->width(); grow > 0)
        Label3->setGeometry(Label3->x() - grow, Label3->y(), Label3->width() + grow, Label3->height());
    ZoomList = new QComboBox(Panel);
    PlaceTwips(ZoomList, 3750, 180, 1365, 315);
    for (const std::string& entry : ZoomChoice::Entries()) ZoomList->addItem(QString::fromStdString(entry));
    // No zoom chosen: ApplyZoom and RenderPage do nothing until Activate or the user picks one.
    ZoomList->setCurrentIndex(-1);
    PrintBtn = CaptionButton(Panel, "Print", 5880);
    SaveBtn = CaptionButton(Panel, "Save", 6960);
    CloseBtn = CaptionButton(Panel, "Close", 8040);
    FindBtn = new QToolButton(Panel);
    PlaceTwips(FindBtn, 10365, 143, 375, 375);
    FindBtn->setToolTip("Find Text");
    FindBtn->setIcon(FindBtn->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Hidden until Activate shows the ones the printer's look asks for.
    PrintBtn->hide();
    SaveBtn->hide();
    FindBtn->hide();

    // The page lives in the area below the strip and beside the scroll
    // bars, which clips it: however it is scrolled, it never covers them.
    PageArea = new QAbstractScrollArea(this);
    PageArea->setObjectName("PageArea");
    PageArea->setFrameShape(QFrame::NoFrame);
    PageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PageArea->setFocusPolicy(Qt::NoFocus);
    // Parented to the viewport, so the area clips the picture at its edges.
    PageImg = new PagePicture(PageArea->viewport());
    PlaceTwips(PageImg, 120, 720, 8190, 3525);
    VScroll = new QScrollBar(Qt::Vertical, this);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    // The bars run from 250 (page at its top or left) down to a negative
    // end; the largest value sits at the start of the bar.
    VScroll->setInvertedAppearance(true);
    HScroll->setInvertedAppearance(true);
    // Empty ranges until SetBar sizes them for a page.
    VScroll->setRange(0, 0);
    HScroll->setRange(0, 0);
    VScroll->hide();
    HScroll->hide();
    // Fills the corner where the two bars meet; clicking it only gives the page the focus.
    Cover = new QPushButton(this);
    Cover->hide();

    connect(PageScroll, &QScrollBar::sliderMoved, this, [this](int value) {
        CurPage->setText(QString("Page  %1 of  %2").arg(value).arg(PageCount));
        CurPage->adjustSize();
    });
    // Fires when the thumb is released, and on setValue from keys or FindNext, each of which draws
    // that page.
    connect(PageScroll, &QScrollBar::valueChanged, this,
            [this](int value) { RenderPage(static_cast<std::int16_t>(value)); });
    connect(ZoomList, QOverload<int>::of(&QComboBox::activated), this, [this] { ApplyZoom(); });
    connect(HScroll, &QScrollBar::valueChanged, this,
            [this](int value) { PlacePicture(value, pictureTop_); });
    connect(VScroll, &QScrollBar::valueChanged, this,
            [this](int value) { PlacePicture(pictureLeft_, value + kPanelHeight); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] {
        if (VP == nullptr) return;
        VP->PrintFromPreview();
        FocusPage();
    });
    connect(SaveBtn, &QPushButton::clicked, this, [this] {
        if (VP != nullptr) VP->SaveFromPreview();
        FocusPage();
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cover, &QPushButton::clicked, this, [this] { PageImg->setFocus(); });
    connect(FindBtn, &QToolButton::clicked, this, &PreviewForm::ShowFind);

    // Every key reaches the window before the focused control.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

bool PreviewForm::Load() {
    SubLib::SetFormFont(this);
    VP = Declares::ActivePrinter;
    // With no active printer, or one that was aborted, nothing is opened and the preview fails to
    // load.
    if (VP == nullptr || VP->Aborted()) return false;
    if (!FileNum.Open(VP->PrintFile(), RecordFile::Mode::ReadOnly)) return false;
    ReadHeader();
    // GetPageSize takes the height first, then the width.
    VP->GetPageSize(PageHeightTwips, PageWidthTwips);
    PlaceTwips(PageImg, 120, 720, PageWidthTwips * Zoom, PageHeightTwips * Zoom);
    if (!VP->Look().sizable) setWindowState(windowState() | Qt::WindowMaximized);
    CloseBtn->setText(platform::FromAnsi(VP->CloseCaption()));
    const double captionWidth =
        CloseBtn->fontMetrics().horizontalAdvance(CloseBtn->text()) * kPx + 20 * kPx;
    CloseBtn->resize(Px(std::max(kCloseMinWidth, captionWidth)), CloseBtn->height());
    return true;
}

void PreviewForm::ApplyWindowStyle() {
    if (VP == nullptr) return;
    const PreviewLook look = VP->Look();
    if (look.sizable) {
        // A sizable look gets a normal titled window; any other look gets a frameless window
        // filling the screen.
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        setWindowTitle(platform::FromAnsi(look.title));
        resize(Px(look.widthTwips), Px(look.heightTwips));
        setWindowState(Qt::WindowNoState);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setWindowTitle(QString());
        setWindowState(Qt::WindowMaximized);
    }
}

void PreviewForm::ReadHeader() {
    printfile::RecordBytes bytes{};
    // Record 1 is the header. If it cannot be read, the previous orientation and scale mode are
    // kept.
    if (!FileNum.Read(1, bytes)) return;
    const PrintFileHeader header = PrintFileHeader::Decode(bytes);
    headerOrientation_ = header.Orientation;
    headerScaleMode_ = header.ScaleMode;
}

// Outer sizes include the frame and are used to centre the page; inner sizes are the client area
// used to lay out controls.
double PreviewForm::OuterWidth() const { return frameGeometry().width() * kPx; }
double PreviewForm::OuterHeight() const { return frameGeometry().height() * kPx; }
double PreviewForm::InnerWidth() const { return width() * kPx; }
double PreviewForm::InnerHeight() const { return height() * kPx; }

bool PreviewForm::event(QEvent* e) {
    // Each activation re-applies the look through Activate; the one-time setup there is guarded by
    // Activated.
    if (e->type() == QEvent::WindowActivate) Activate();
    return QDialog::event(e);
}

void PreviewForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Activate();
}

void PreviewForm::Activate() {
    if (VP == nullptr) return;
    const PreviewLook look = VP->Look();
    const bool maximized = windowState() & Qt::WindowMaximized;
    if (!maximized && look.sizable) {
        if (const QScreen* s = screen()) {
            // Full available height less the frame's extra, then moved so the frame touches the
            // screen's right edge at the top.
            resize(width(), s->availableGeometry().bottom() - (frameGeometry().height() - height()));
            move(s->geometry().width() - frameGeometry().width(), 0);
        }
    } else if (!maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    SaveBtn->setVisible(look.showSave);
    PrintBtn->setVisible(look.showPrint);
    FindBtn->setVisible(look.showFind);
    // Everything below runs once per window.
    if (Activated) return;
    ReadHeader();
    RecordCount = static_cast<std::int64_t>(
        RoundHalfEven(static_cast<double>(FileNum.Length()) / printfile::kRecordLength));
    PageCount = VP->TotalPages();
    LayoutScrollBars();
    {
        // Blocked, so setting the range and the value draws nothing before a zoom is chosen.
        const QSignalBlocker quiet(PageScroll);
        PageScroll->setRange(1, std::max<int>(1, PageCount));
        PageScroll->setValue(1);
    }
    Activated = true;
    const int first = ZoomChoice::FirstEntry(look.zoomPercent);
    // When the look's zoom matches no entry, no page is drawn until the user picks a zoom.
    if (first >= 0) {
        ZoomList->setCurrentIndex(first);
        ApplyZoom();
    }
    PageImg->setFocus();
}

void PreviewForm::ApplyZoom() {
    const int entry = ZoomList->currentIndex();
    if (entry < 0) return;
    ZoomChoice::Window w;
    w.innerWidth = InnerWidth();
    w.innerHeight = InnerHeight();
    w.panelHeight = kPanelHeight;
    w.hScrollHeight = HScroll->height() * kPx;
    w.vScrollWidth = VScroll->width() * kPx;
    w.hScrollShown = HScrollShown;
    w.vScrollShown = VScrollShown;
    // The zoom is worked out from the inner size and the bars shown by the last render; RenderPage
    // then decides the bars again for the new zoom.
    Zoom = ZoomChoice::ZoomOf(entry, w, {PageWidthTwips, PageHeightTwips});
    RenderPage(static_cast<std::int16_t>(PageScroll->value()));
    FocusPage();
}

void PreviewForm::LayoutScrollBars() {
    const double innerW = InnerWidth(), innerH = InnerHeight();
    Panel->setGeometry(0, 0, width(), Px(kPanelHeight));
    // The bars have a fixed thickness in twips, whatever their style.
    const double vWidth = kBarThickness, hHeight = kBarThickness;
    PlaceTwips(HScroll, 0, innerH - hHeight, innerW - vWidth, hHeight);
    PlaceTwips(VScroll, innerW - vWidth, kPanelHeight, vWidth, innerH - kPanelHeight - hHeight);
    PlaceTwips(Cover, innerW - vWidth, innerH - hHeight, vWidth, hHeight);
    LayoutPageArea();
}

void PreviewForm::LayoutPageArea() {
    const int panel = Px(kPanelHeight);
    // The area gives up room only for the bars that the last render showed.
    PageArea->setGeometry(0, panel, std::max(0, width() - (VScrollShown ? VScroll->width() : 0)),
                          std::max(0, height() - panel - (HScrollShown ? HScroll->height() : 0)));
    PlacePicture(pictureLeft_, pictureTop_);
}

void PreviewForm::SetBar(QScrollBar* bar, double largeChange, double negativeMax) {
    const QSignalBlocker quiet(bar);
    // The page step is kept between 1 and 32767, and the single step is a tenth of it, at least 1.
    const auto large = static_cast<int>(std::clamp(RoundHalfEven(largeChange), 1.0, 32767.0));
    // Example: a picture 10000 twips wide on a bar 6000 wide gives a range from -4250 to 250. At
    // -4250 the picture spans -4250 to 5750, leaving the same 250 margin at the right.
    bar->setRange(static_cast<int>(negativeMax), static_cast<int>(kBarStart));
    bar->setPageStep(large);
    bar->setSingleStep(std::max(1, static_cast<int>(RoundHalfEven(large / 10.0))));
    // Reset to the start with signals blocked: the bar does not move the picture here, because
    // RenderPage places it.
    bar->setValue(static_cast<int>(kBarStart));
}

void PreviewForm::PlacePicture(double leftTwips, double topTwips) {
    pictureLeft_ = leftTwips;
    pictureTop_ = topTwips;
    // Window positions, as the scroll bars give them, inside the page area.
    PageImg->move(Px(leftTwips), Px(topTwips) - PageArea->y());
}

void PreviewForm::RenderPage(std::int16_t page) {
    // Page 0 or below, or no zoom yet, draws nothing.
    if (page < 1 || ZoomList->currentIndex() < 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The page size is read again for every page drawn.
    if (VP != nullptr) VP->GetPageSize(PageHeightTwips, PageWidthTwips);
    PageImg->hide();
    const double picH = PageHeightTwips * Zoom, picW = PageWidthTwips * Zoom;
    const double outerW = OuterWidth(), outerH = OuterHeight();
    // Centred in the window, but never above the strip. The left can go negative when the picture
    // is wider than the window.
    double top = std::max((outerH - kPanelHeight - picH) / 2 + kPanelHeight, kPanelHeight);
    double left = (outerW - picW) / 2;
    LayoutScrollBars();
    const double vWidth = VScroll->width() * kPx, hHeight = HScroll->height() * kPx;
    // The horizontal bar is shown when the picture sticks out at the left, or at the right into
    // the vertical bar's room.
    HScrollShown = left < 0 || left + picW > outerW - vWidth;
    VScrollShown = top + picH > outerH - hHeight;
    HScroll->setVisible(HScrollShown);
    VScroll->setVisible(VScrollShown);
    const double innerW = InnerWidth(), innerH = InnerHeight();
    if (HScrollShown) {
        const double barWidth = HScroll->width() * kPx;
        // The page step is the bar's own length, so one step moves by a screenful.
        SetBar(HScroll, barWidth, -(picW - barWidth + kBarStart));
        // With a bar shown, the picture starts at the bar's start value rather than centred, so
        // the bar and the picture agree.
        left = kBarStart;
        // The vertical bar is shortened to leave room for the horizontal one.
        VScroll->resize(VScroll->width(), Px(innerH - kPanelHeight - hHeight));
    } else {
        VScroll->resize(VScroll->width(), Px(innerH - kPanelHeight));
    }
    if (VScrollShown) {
        const double barHeight = VScroll->height() * kPx;
        SetBar(VScroll, barHeight, -(picH - barHeight + kBarStart));
        top = kBarStart + kPanelHeight;
        HScroll->resize(Px(innerW - vWidth), HScroll->height());
    } else {
        HScroll->resize(Px(innerW), HScroll->height());
    }
    Cover->setVisible(HScrollShown && VScrollShown);
    LayoutPageArea();

    // The image is drawn and marked before the picture is placed, so placing it uses the picture's
    // final size.
    QImage image = PageRenderer::BlankPage(picW, picH);
    DrawRecordsOf(page, image);
    MarkFound(image);
    PageImg->setPixmap(QPixmap::fromImage(image));
    PageImg->resize(image.size());
    PlacePicture(left, top);
    PageImg->show();

    // Kept for FindPageStart, which searches onward from the page drawn last.
    PageNum = page;
    CurPage->setText(QString("Page  %1 of  %2").arg(page).arg(PageCount));
    CurPage->adjustSize();
    QApplication::restoreOverrideCursor();
}

void PreviewForm::DrawRecordsOf(std::int16_t page, QImage& image) {
    QPainter painter(&image);
    PageRenderer renderer(Zoom, headerScaleMode_, pageFont_);
    printfile::RecordBytes bytes{};
    // Holds only this page's TextOut records, keyed by record number, so MarkFound can locate a
    // hit by its record.
    textPlaces_.clear();
    // Reads from the page's first record until a read fails, or through the NEWPAGE or EndDoc
    // record that ends the page.
    for (std::int64_t n = PageFinder::FindPageStart(FileNum, page, PageNum, RecordCount);
         FileNum.Read(n, bytes); ++n) {
        const PrintFileCommand record = PrintFileCommand::Decode(bytes);
        if (record.Kind() == CommandKind::TextOut)
            textPlaces_[n] = {renderer.Where(record.X, record.Y), renderer.currentFont(), record.Text};
        renderer.Draw(painter, record);
        if (record.Kind() == CommandKind::NewPage || record.Kind() == CommandKind::EndDoc) break;
    }
}

bool PreviewForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // The window takes every key itself: the table's keys act, Esc
        // closes the window as the Close button does, as it closes every
        // other window, any other (Enter included) does nothing, and the
        // page has the focus afterwards.
        const auto* key = static_cast<QKeyEvent*>(e);
        // Only the keypad flag is ignored, so Shift+Esc or Ctrl+Esc does not close the window.
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            CloseBtn->click();
            return true;
        }
        // Consumed whatever HandleKey returns, so no control ever sees a key press.
        HandleKey(key->key(), key->modifiers());
        FocusPage();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void PreviewForm::keyPressEvent(QKeyEvent* e) {
    // Keys that reach the window itself (no control had the focus) follow
    // the same rule.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        CloseBtn->click();
        return;
    }
    HandleKey(e->key(), e->modifiers());
    FocusPage();
}

bool PreviewForm::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Ctrl and nothing else; Ctrl+Shift counts as a plain key.
    const bool ctrlOnly = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const int page = PageScroll->value();
    switch (key) {
        case Qt::Key_PageUp:
            // setValue draws only when the value changes, so pressing PageUp on the first page
            // does nothing.
            if (ctrlOnly) PageScroll->setValue(1);
            else if (page > 1) PageScroll->setValue(page - 1);
            break;
        case Qt::Key_PageDown:
            if (ctrlOnly) PageScroll->setValue(PageCount);
            else if (page < PageCount) PageScroll->setValue(page + 1);
            break;
        // Each arrow takes the page to its edge: the bars' range starts at
        // 250 and runs downward, so one large step always reaches the end.
        case Qt::Key_Up:
            // The bar's maximum is 250, the page's top; its minimum is the far end.
            if (VScrollShown) VScroll->setValue(VScroll->maximum());
            break;
        case Qt::Key_Down:
            if (VScrollShown) VScroll->setValue(VScroll->minimum());
            break;
        case Qt::Key_Left:
            if (HScrollShown) HScroll->setValue(HScroll->maximum());
            break;
        case Qt::Key_Right:
            if (HScrollShown) HScroll->setValue(HScroll->minimum());
            break;
        default:
            return false;
    }
    return true;
}

void PreviewForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        // The smallest side is 2000 twips, in pixels rounded up. The resize sends a new
        // resizeEvent, which then applies the zoom.
        const int smallest = static_cast<int>(std::ceil(kSmallestSide / kPx));
        if (width() < smallest || height() < smallest) {
            resize(std::max(width(), smallest), std::max(height(), smallest));
            return;
        }
    }
    // The zoom is applied again, so zooms that depend on the window's size follow it.
    if (isVisible() && Activated) ApplyZoom();
}

void PreviewForm::ShowFind() {
    if (findForm_ == nullptr) {
        // Created once and kept; the window is both its owner and the Document it searches.
        findForm_ = new FindForm(*this, *this);
        // At the page's top right, off the third of the page where a place
        // found is brought.
        const QPoint corner = mapToGlobal(QPoint(width() - findForm_->width() - 40, Panel->height() + 20));
        findForm_->move(corner);
    }
    findForm_->show();
    findForm_->raise();
    findForm_->activateWindow();
    findForm_->FindText->setFocus();
}

bool PreviewForm::FindNext(const std::string& text, bool matchCase) {
    if (!FileNum.IsOpen()) return false;
    // A search continues after the last hit, or starts at the beginning of the page shown.
    const std::int64_t from = found_ ? found_->record + 1
                                     : PageFinder::FindPageStart(FileNum, static_cast<std::int16_t>(PageScroll->value()),
                                                                 PageNum, RecordCount);
    const std::optional<TextSearch::Hit> hit = TextSearch::FindNext(FileNum, from, RecordCount, text, matchCase);
    if (!hit) return false;
    found_ = hit;
    // Changing the bar draws the page through valueChanged. When the hit is on the page already
    // shown, valueChanged would not fire, so the page is drawn here to show the mark.
    if (hit->page != PageScroll->value())
        PageScroll->setValue(hit->page);  // draws that page, marked
    else
        RenderPage(hit->page);
    // Runs after the draw, which has set foundMark_.
    ScrollToFound();
    return true;
}

void PreviewForm::MarkFound(QImage& image) {
    foundMark_ = QRect();
    if (!found_) return;
    const auto place = textPlaces_.find(found_->record);
    if (place == textPlaces_.end()) return;
    const QFont font = TextMetrics::ToQFont(place->second.font);
    const QFontMetricsF metrics(font, &image);
    const QString text = platform::FromAnsi(place->second.text);
    // The offset and length count characters of the converted text, and are measured in the font
    // and resolution the text was drawn with.
    const double before = metrics.horizontalAdvance(text.left(found_->offset));
    const double width = metrics.horizontalAdvance(text.mid(found_->offset, found_->length));
    // The stored top left is the top of the text, the same point Draw starts from before it adds
    // the ascent.
    foundMark_ = QRectF(place->second.topLeft.x() + before, place->second.topLeft.y(), width, metrics.height())
                     .toAlignedRect();
    // A marker's yellow over the text: dark letters stay dark.
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // Multiplying leaves black black and turns white yellow.
    painter.fillRect(foundMark_, QColor(255, 225, 0));
}

void PreviewForm::ScrollToFound() {
    if (foundMark_.isNull()) return;
    // The place a third of the way into the page area.
    if (VScrollShown)
        VScroll->setValue(std::clamp(static_cast<int>(PageArea->height() * kPx / 3 - foundMark_.top() * kPx),
                                     VScroll->minimum(), VScroll->maximum()));
    if (HScrollShown)
        HScroll->setValue(std::clamp(static_cast<int>(PageArea->width() * kPx / 3 - foundMark_.left() * kPx),
                                     HScroll->minimum(), HScroll->maximum()));
}

void PreviewForm::FocusPage() {
    // The picture is hidden before the first render and during one, and then takes no focus.
    if (PageImg->isVisible()) PageImg->setFocus();
}
