#pragma once
// Controls placed where the window was designed (twips from their
// container's top left), each grown to what its caption needs in the font
// in use. A control that grows pushes the controls to its right in the same
// row along, a row that grows taller pushes the rows below it down, and a
// container grows to hold its controls with its design margins; so a font
// wider than the design's never cuts or overlaps a caption. Containers
// never shrink again, so the window keeps its size from tab to tab.
#include <QRect>

#include <vector>

class QWidget;

class DesignLayout {
public:
    // Remembers a control's design place in its container; a width or
    // height of 0 means the control's own size.
    void Place(QWidget* control, double left, double top, double width = 0, double height = 0);
    // Another design left edge (the frames that trade places on one tab).
    void MoveDesign(QWidget* control, double left);
    // Another design width (a caption that is longer on one tab).
    void SetDesignWidth(QWidget* control, double width);
    // Two containers that take turns in one place are given one size.
    void ShareSize(QWidget* a, QWidget* b);
    // Lays out the placed controls of `top` (a container of the given
    // design size, twips), the containers among them innermost first, and
    // returns the size top needs (pixels).
    QSize Fit(QWidget* top, double designWidth, double designHeight);

private:
    struct Entry {
        QWidget* control;
        QRect design;  // pixels
        QSize fitted;  // the largest size a fit gave a container
        QWidget* twin = nullptr;
    };
    Entry* Find(QWidget* control);
    // Lays out the placed controls of one container; the size it needs.
    QSize FitChildren(QWidget* container, QSize design);
    QSize Wanted(Entry& entry);

    std::vector<Entry> entries_;
};
