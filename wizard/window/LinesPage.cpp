/*
 * Builds page 1: a title, a wrapped note, a label and the line-count list, all placed in twips.
 * ChosenLines gives the picked entry, or nothing while the list still shows its prompt.
 */
#include "wizard/window/LinesPage.h"

#include "platform/InterfaceFont.h"
#include "wizard/window/ComboChoice.h"
#include "wizard/window/Twips.h"

#include <QComboBox>
#include <QLabel>

namespace wizard {

LinesPage::LinesPage(QWidget* parent) : QWidget(parent) {
    auto* title = new QLabel(QStringLiteral("Quorvane Basic Settings"), this);
    title->setFont(platform::DesignFont("Arial", 12, true));
    PlaceAt(title, 270, 255);

    auto* note = new QLabel(
        QStringLiteral("These and other settings can be changed at any time by using the "
                       "Quorvane Preferences screen (F2)."),
        this);
    note->setWordWrap(true);
    PlaceAt(note, 270, 735, 3825, 675);

    PlaceAt(new QLabel(QStringLiteral("Number of phone lines:"), this), 270, 1950);

    lines_ = new QComboBox(this);
    std::vector<std::string> counts;
    // The entries are held as text, so the picked entry goes into the settings as it stands.
    for (int n = 1; n <= 96; ++n) counts.push_back(std::to_string(n));
    FillChoices(lines_, counts, "Lines");
    PlaceAt(lines_, 2115, 1920, 750);
    // 750 twips is (750+7)/15 = 50 pixels. GrowToText widens the list when its size hint asks for
    // more.
    GrowToText(lines_);
}

std::optional<std::string> LinesPage::ChosenLines() const { return ChosenText(lines_); }

}  // namespace wizard
