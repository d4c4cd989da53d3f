#pragma once
// The modal window a recorded document is looked at in before it is
// printed or saved. It keeps no copy of the document: it reads the
// engine's print file and draws one page at a time onto its page picture
// at the chosen zoom. Distances are kept in twips; pixels are 15 twips.
#include "reports/printengine/FontSpec.h"
#include "reports/printengine/RecordFile.h"
#include "reports/printengine/preview/FindForm.h"
#include "reports/printengine/preview/PagePicture.h"
#include "reports/printengine/preview/TextSearch.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QAbstractScrollArea;
class QComboBox;
class QLabel;

class QPushButton;
class QScrollBar;
class QToolButton;
class RecordedDocument;

class PreviewForm : public QDialog, public FindForm::Document {
    Q_OBJECT
public:
    explicit PreviewForm(QWidget* parent = nullptr);
    ~PreviewForm() override;

    // Takes the engine whose document was begun last and opens its print
    // file; false (nothing opened) when that engine's printing was aborted.
    bool Load();
    // The frame the engine asks for: sizable with its title, or maximized
    // without a caption bar.
    void ApplyWindowStyle();

    void RenderPage(std::int16_t page);
    void LayoutScrollBars();
    // Shows the next place of text after the last one found (from the
    // page shown, at first): turns to its page, marks it and scrolls it
    // into view. False when the document holds it nowhere.
    bool FindNext(const std::string& text, bool matchCase) override;
    // The mark of the place found, on the page picture (empty for none).
    QRect foundMark() const { return foundMark_; }

    // --- state the tests and the buttons look at
    double zoom() const { return Zoom; }
    std::int16_t pageCount() const { return PageCount; }
    std::int16_t pageDrawn() const { return PageNum; }
    bool hScrollShown() const { return HScrollShown; }
    bool vScrollShown() const { return VScrollShown; }

    QScrollBar* PageScroll = nullptr;
    QLabel* CurPage = nullptr;
    QComboBox* ZoomList = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QToolButton* FindBtn = nullptr;
    PagePicture* PageImg = nullptr;
    QScrollBar* VScroll = nullptr;
    QScrollBar* HScroll = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildControls();
    void Activate();
    void ApplyZoom();
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void ReadHeader();
    void DrawRecordsOf(std::int16_t page, QImage& image);
    void SetBar(QScrollBar* bar, double largeChange, double negativeMax);
    void PlacePicture(double leftTwips, double topTwips);
    void LayoutPageArea();
    void FocusPage();
    void ShowFind();
    void MarkFound(QImage& image);
    void ScrollToFound();

    double OuterWidth() const;
    double OuterHeight() const;
    double InnerWidth() const;
    double InnerHeight() const;

    RecordedDocument* VP = nullptr;
    RecordFile FileNum;
    std::int16_t headerOrientation_ = 0;
    std::int16_t headerScaleMode_ = 0;
    std::int16_t PageNum = 0;
    std::int64_t RecordCount = 0;
    std::int16_t PageCount = 0;
    double Zoom = 1.0;
    float PageHeightTwips = 0;
    float PageWidthTwips = 0;
    bool HScrollShown = false;
    bool VScrollShown = false;
    bool Activated = false;
    FontSpec pageFont_;
    double pictureLeft_ = 0, pictureTop_ = 0;

    // Find: the place found last, and where the texts of the page shown
    // were drawn (by record).
    struct TextPlace {
        QPointF topLeft;
        FontSpec font;
        std::string text;
    };
    std::map<std::int64_t, TextPlace> textPlaces_;
    std::optional<TextSearch::Hit> found_;
    QRect foundMark_;
    FindForm* findForm_ = nullptr;

    QWidget* Panel = nullptr;
    QAbstractScrollArea* PageArea = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Cover = nullptr;
};
