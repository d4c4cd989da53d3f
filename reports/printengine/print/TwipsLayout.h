#pragma once
// Controls placed by position and size in twips, as the print windows are
// laid out; the screen takes 15 twips to a pixel.
class QLabel;
class QWidget;

namespace TwipsLayout {

int Px(double twips);
void PlaceTwips(QWidget* w, double left, double top, double width, double height);
// A label whose place was measured for a narrower font grows to show its
// whole text: right-aligned to the left, centred on both sides, else to the
// right.
void FitText(QLabel* label);

}  // namespace TwipsLayout
