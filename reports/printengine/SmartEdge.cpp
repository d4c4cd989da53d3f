/*
 * Draws an edge on a control by giving it a QPushButton style sheet, and records the chosen kind
 * in a dynamic property that EdgeOf reads back.
 */
#include "reports/printengine/SmartEdge.h"

#include <QVariant>
#include <QWidget>

namespace SmartEdge {

namespace {
constexpr const char* kBordersProperty = "SED_BORDERS";
}  // namespace

bool SetSmartEdge(QWidget* control, int kind) {
    if (control == nullptr) return false;
    // The kind is stored exactly as given, even a kind that gets no style, and true is returned
    // for any non-null control.
    control->setProperty(kBordersProperty, kind);
    switch (kind) {
        case kSunken:
            control->setStyleSheet("QPushButton { border: 2px inset #808080; padding: 2px; }");
            break;
        case kThin:
            control->setStyleSheet("QPushButton { border: 1px solid #808080; padding: 2px; }");
            break;
        default:
            control->setStyleSheet(QString());
            break;
    }
    return true;
}

int EdgeOf(const QWidget* control) {
    return control == nullptr ? 0 : control->property(kBordersProperty).toInt();
}

}  // namespace SmartEdge
