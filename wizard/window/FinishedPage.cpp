#include "wizard/window/FinishedPage.h"

#include "wizard/window/Twips.h"

#include <QLabel>

namespace wizard {

FinishedPage::FinishedPage(QWidget* parent) : QWidget(parent) {
    auto* finished = new QLabel(QStringLiteral("Finished!"), this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    finished->setFont(font);
    finished->setStyleSheet(QStringLiteral("color: #000080;"));
    PlaceAt(finished, 1530, 1530);
}

}  // namespace wizard
