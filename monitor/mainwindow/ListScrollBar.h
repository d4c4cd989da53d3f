#pragma once
// The caller list's scroll bar. Rows arrive one at a time, each changing
// the bar's range; with a long list the slider moves by less than a pixel
// most of the time, and drawing the bar again would show the same picture.
// This bar draws again only when what it shows changes: the slider's place
// or length (then only where the slider was and is), or an arrow coming to
// an end of the range.
#include <QScrollBar>

namespace mainwindow {

class ListScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit ListScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a drawing of the bar depends on besides its size and state.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    // What a drawing must cover to go from the look drawn to now.
    QRegion Changed(const Look& now) const;
    void Redraw(const Look& now);

    Look drawn_;
    bool lookCheckPosted_ = false;
};

}  // namespace mainwindow
