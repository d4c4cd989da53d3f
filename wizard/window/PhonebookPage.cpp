/*
 * Builds page 6: two radio buttons in one column, the first checked, and a wrapped note below
 * them. Choice gives kOutlookPhonebook when the second button is checked and kOwnPhonebook in
 * every other case.
 */
#include "wizard/window/PhonebookPage.h"

#include "wizard/WizardFlow.h"
#include "wizard/window/Twips.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wizard {

PhonebookPage::PhonebookPage(QWidget* parent) : QWidget(parent) {
    // Both buttons share this one parent, so Qt makes them one exclusive group: checking one
    // clears the other.
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    options_[0] = new QRadioButton(QStringLiteral("Quorvane Phonebook"), box);
    options_[1] = new QRadioButton(QStringLiteral("Use Contacts Folder (vCard Files)"), box);
    column->addWidget(options_[0]);
    column->addWidget(options_[1]);
    // With the first button checked, a page left untouched gives kOwnPhonebook.
    options_[0]->setChecked(true);
    PlaceAt(box, 210, 420);

    auto* note = new QLabel(
        QStringLiteral("Please select the phonebook you wish to use. Quorvane comes with a very "
                       "good internal phonebook. If you keep your contacts as vCard files in a "
                       "folder, you can use that folder instead for your screen pops and name "
                       "lookups."),
        this);
    note->setWordWrap(true);
    PlaceAt(note, 270, 1620, 4000, 1200);
}

int PhonebookPage::Choice() const {
    return options_[1]->isChecked() ? kOutlookPhonebook : kOwnPhonebook;
}

}  // namespace wizard
