/*
 * Turns a zoom-list entry into a zoom factor. The first nine entries are fixed percentages. Full
 * Page and Page Width divide the room left in the window by the page size in twips. That room is
 * the window less the panel and scroll bars, rounded half to even. A 0.05 margin is then taken off
 * so the page does not touch the edges.
 */
#include "reports/printengine/preview/ZoomChoice.h"

#include "reports/printengine/HalfEven.h"

#include <algorithm>
#include <cstdlib>

namespace ZoomChoice {

namespace {

constexpr int kPercents[] = {50, 60, 70, 80, 90, 100, 125, 150, 200};
constexpr int kHundred = 5;
constexpr double kFitMargin = 0.05;

// Example: inner height 9000, panel 600 and a shown 255 bar leave 8145. For a page 15840 high the
// fit is 8145 / 15840 − 0.05 ≈ 0.464.
double HeightFit(const Window& w, const Page& p) {
    const double height = RoundHalfEven(w.innerHeight - w.panelHeight -
                                        (w.hScrollShown ? w.hScrollHeight : 0));
    return height / p.heightTwips - kFitMargin;
}

double FullPage(const Window& w, const Page& p) {
    // A portrait page fits by height. Otherwise it fits by width, always allowing for the vertical
    // bar. If the page would then be taller than the room under the panel, it falls back to the
    // height fit.
    if (p.heightTwips > p.widthTwips) return HeightFit(w, p);
    const double zoom =
        RoundHalfEven(RoundHalfEven(w.innerWidth) - w.vScrollWidth) / p.widthTwips - kFitMargin;
    if (p.heightTwips * zoom > w.innerHeight - w.panelHeight) return HeightFit(w, p);
    return zoom;
}

double PageWidth(const Window& w, const Page& p) {
    // Unlike the Full Page width fit, the vertical bar is taken off only when it is shown.
    return RoundHalfEven(w.innerWidth - (w.vScrollShown ? w.vScrollWidth : 0)) / p.widthTwips -
           kFitMargin;
}

}  // namespace

const std::vector<std::string>& Entries() {
    static const std::vector<std::string> entries = {
        "50%", "60%", "70%", "80%", "90%", "100%", "125%", "150%", "200%", "Full Page",
        "Page Width"};
    return entries;
}

int FirstEntry(std::int16_t zoomPercent) {
    if (zoomPercent == -1) return kFullPage;
    if (zoomPercent == -2) return kPageWidth;
    if (zoomPercent < 0) return -1;
    for (int i = 0; i < static_cast<int>(std::size(kPercents)); ++i)
        if (kPercents[i] == zoomPercent) return i;
    return kHundred;
}

double ZoomOf(int entry, const Window& window, const Page& page) {
    double zoom = 1.0;
    // A page with a zero or negative size, or an entry outside the list, keeps 1.0.
    if (entry == kFullPage && page.heightTwips > 0 && page.widthTwips > 0)
        zoom = FullPage(window, page);
    else if (entry == kPageWidth && page.widthTwips > 0)
        zoom = PageWidth(window, page);
    else if (entry >= 0 && entry < static_cast<int>(std::size(kPercents)))
        zoom = kPercents[entry] / 100.0;
    // A fit for a very small window can come out at or below zero; 0.1 is the floor.
    return std::max(zoom, kSmallest);
}

}  // namespace ZoomChoice
