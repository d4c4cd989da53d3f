#include "monitor/phonebook/forms/ElidedPathLabel.h"

#include <QFontMetrics>

namespace phonebookforms {

ElidedPathLabel::ElidedPathLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    // The label takes the room the window gives it; a long path does not
    // widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedPathLabel::SetPath(const QString& path) {
    path_ = path;
    setToolTip(path);
    Fit();
}

QSize ElidedPathLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("~/.../contacts")), QLabel::minimumSizeHint().height()};
}

void ElidedPathLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void ElidedPathLabel::Fit() {
    const int room = contentsRect().width();
    setText(fontMetrics().elidedText(path_, Qt::ElideMiddle, room > 0 ? room : fontMetrics().horizontalAdvance(path_)));
}

}  // namespace phonebookforms
