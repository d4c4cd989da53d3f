/*
 * Builds the last page: one bold navy "Finished!" caption placed in twips, with no control to read
 * back.
 */
#include "wizard/window/FinishedPage.h"

#include "platform/InterfaceFont.h"
#include "wizard/window/Twips.h"

#include <QLabel>

namespace wizard {

FinishedPage::FinishedPage(QWidget* parent) : QWidget(parent) {
    auto* finished = new QLabel(QStringLiteral("Finished!"), this);
    finished->setFont(platform::DesignFont("Arial", 14.25, true));
    finished->setStyleSheet(QStringLiteral("color: #000080;"));
    PlaceAt(finished, 1530, 1530);
}

}  // namespace wizard
