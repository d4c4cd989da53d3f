#pragma once
// The first-run wizard window: four pages in front of one another, a side
// picture and the Back / Next / Cancel bar. Finish writes the answers into
// the settings file; Cancel and the close box write nothing.
#include "platform/PortProbe.h"
#include "wizard/WizardFlow.h"

#include <QDialog>

#include <string>

class QPushButton;
class QStackedWidget;

namespace wizard {

class FinishedPage;
class LinesPage;
class PhonebookPage;
class UnitPage;

class frmWizard final : public QDialog {
    Q_OBJECT
public:
    // The ports are probed once, here; iniPath is the settings file Finish
    // writes; osCode decides the button style.
    frmWizard(platform::PortProbe& ports, std::string iniPath, int osCode, QWidget* parent = nullptr);

    // 0 after Finish or Cancel; 1 when the settings could not be written.
    int ExitCode() const { return exitCode_; }
    WizardPage CurrentPage() const { return page_; }

    QPushButton* cmdPrevious() const { return previous_; }
    QPushButton* cmdNext() const { return next_; }
    QPushButton* cmdCancel() const { return cancel_; }
    LinesPage* Lines() const { return lines_; }
    UnitPage* Unit() const { return unit_; }
    PhonebookPage* Phonebook() const { return phonebook_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildButtonBar(int osCode);
    void NextClick();
    void PreviousClick();
    void Finish();
    void ShowPage(WizardPage page);
    WizardAnswers Answers() const;

    std::string iniPath_;
    WizardPage page_ = WizardPage::Lines;
    int phonebookChoice_ = kOwnPhonebook;  // taken when page 6 is left with Next
    int exitCode_ = 0;

    QStackedWidget* pages_ = nullptr;
    LinesPage* lines_ = nullptr;
    UnitPage* unit_ = nullptr;
    PhonebookPage* phonebook_ = nullptr;
    FinishedPage* finished_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace wizard
