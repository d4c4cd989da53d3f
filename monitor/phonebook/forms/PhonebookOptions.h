#pragma once
// The phonebook options ("Phonebook Options"): callers named from the
// phonebook or from a contacts folder, whether and on which line a matched
// caller's record or contact pops, and for the contacts folder which folder
// and which telephone fields are searched and whether new callers become
// contacts.
#include "monitor/phonebook/window/PhonebookHost.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace phonebookforms {

class ElidedPathLabel;

class PhonebookOptions final : public QDialog {
    Q_OBJECT
public:
    explicit PhonebookOptions(std::unique_ptr<phonebookwindow::PhonebookHost> host);

    // Shows the dialog modally; true when Save was clicked.
    static bool OptionsChanged(const phonebookwindow::PhonebookHost& host);

    void Form_Load();
    void LoadOutlookFields();
    void cSave_Click();

    bool Saved = false;

    QGroupBox *fpFrame = nullptr, *fpOutlookFields = nullptr;
    QRadioButton *oLocalPhonebook = nullptr, *oOutlook = nullptr;
    QCheckBox *cPopPhonebook = nullptr, *chkPopThisLineOnly = nullptr;
    QLineEdit* tLine = nullptr;
    std::array<QCheckBox*, 15> cTelFields{};
    QPushButton* cmdFolder = nullptr;
    ElidedPathLabel* lFolder = nullptr;
    QCheckBox *chkUseSubFldr = nullptr, *chkCcode = nullptr, *cCreateNewContact = nullptr, *cAddNewFromDL = nullptr;
    QPushButton *cCancel = nullptr, *cSave = nullptr;

private:
    void BuildControls();
    void ChoosePhonebook();
    void PopClicked();
    void cmdFolder_Click();

    std::unique_ptr<phonebookwindow::PhonebookHost> host_;
};

}  // namespace phonebookforms
