/*
 * Builds the wizard dialog and drives it. The four pages sit in one stack. Next runs PageGuard on
 * the current answers before it steps with NextPage, and Back steps with PreviousPage. When the
 * Finished page shows, the Next button's caption becomes Finish. That caption is what sends the
 * next click to Finish, which plans the writes, makes them and ends the dialog.
 */
#include "wizard/window/frmWizard.h"

#include "common/WinVersion.h"
#include "platform/FocusChain.h"
#include "platform/InterfaceFont.h"
#include "platform/MessageBoxes.h"
#include "wizard/PortList.h"
#include "wizard/WinVersionEx.h"
#include "wizard/WizardSettings.h"
#include "wizard/window/FinishedPage.h"
#include "wizard/window/LinesPage.h"
#include "wizard/window/PhonebookPage.h"
#include "wizard/window/Twips.h"
#include "wizard/window/UnitPage.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>

namespace wizard {
namespace {

// NextClick tells Finish from Next by comparing these captions, so each caption must be set from
// these constants.
const QString kNextCaption = QStringLiteral("&Next >");
const QString kFinishCaption = QStringLiteral("&Finish");

// The picture beside the pages: a plain blue fade.
QLabel* SidePicture(QWidget* parent) {
    // (2460+7)/15 = 164 by (4710+7)/15 = 314 pixels, the same size PlaceAt gives the label.
    QPixmap picture(Twips(2460), Twips(4710));
    QPainter painter(&picture);
    QLinearGradient fade(0, 0, 0, picture.height());
    fade.setColorAt(0, QColor(0, 0, 128));
    fade.setColorAt(1, QColor(96, 160, 224));
    painter.fillRect(picture.rect(), fade);
    painter.end();
    auto* image = new QLabel(parent);
    image->setPixmap(picture);
    PlaceAt(image, 0, 0, 2460, 4710);
    return image;
}

}  // namespace

frmWizard::frmWizard(platform::PortProbe& ports, std::string iniPath, int osCode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      iniPath_(std::move(iniPath)) {
    setWindowTitle(QStringLiteral("First Time Setup Wizard"));
    // (7305+7)/15 = 487 by (5385+7)/15 = 359 pixels.
    setFixedSize(Twips(7305), Twips(5385));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    SidePicture(this);

    pages_ = new QStackedWidget(this);
    lines_ = new LinesPage(pages_);
    unit_ = new UnitPage(GetPorts(ports), pages_);
    phonebook_ = new PhonebookPage(pages_);
    finished_ = new FinishedPage(pages_);
    // ShowPage picks a page by its pointer, so the order here only sets the stack indexes.
    for (QWidget* page : {static_cast<QWidget*>(lines_), static_cast<QWidget*>(unit_),
                          static_cast<QWidget*>(phonebook_), static_cast<QWidget*>(finished_)})
        pages_->addWidget(page);
    PlaceAt(pages_, 2640, 450, 4485, 3435);

    BuildButtonBar(osCode);
    // Matches page_'s starting value and gives focus to the first tab stop on the Lines page.
    ShowPage(WizardPage::Lines);
}

// The window has no minimise button, yet a window manager may draw one
// anyway. Minimised, with no task bar entry, nothing would bring the wizard
// back, and the monitor waits for it without a time limit: it comes back.
void frmWizard::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The restore is queued so it runs after the state change has finished. It checks again, so a
    // window that is already restored or hidden by then is left alone.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QMetaObject::invokeMethod(
            this, [this] { if (isMinimized() && isVisible()) WinVersion::ForceForeground(this); },
            Qt::QueuedConnection);
}

void frmWizard::BuildButtonBar(int osCode) {
    auto* bar = new QWidget(this);
    // Spans the bottom of the window, 660 twips (44 pixels) high. height() is already final here
    // because setFixedSize runs before this call.
    bar->setGeometry(0, height() - Twips(660), width(), Twips(660));
    previous_ = new QPushButton(QStringLiteral("< &Back"), bar);
    next_ = new QPushButton(kNextCaption, bar);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), bar);
    previous_->setFont(platform::DesignFont("Microsoft Sans Serif", 8.25));
    next_->setFont(platform::DesignFont("Microsoft Sans Serif", 8.25));
    const int xs[] = {3690, 4800, 5985};
    QPushButton* buttons[] = {previous_, next_, cancel_};
    for (int i = 0; i < 3; ++i) {
        // Enter does nothing by itself on this window; Esc is Cancel.
        buttons[i]->setAutoDefault(false);
        // Flat only up to code 6, so code 8, which GetWinVersionEx returns, keeps raised buttons.
        buttons[i]->setFlat(UsesFlatButtons(osCode));
        PlaceAt(buttons[i], xs[i], 165, 1035, 350);
    }
    // Back is off on the first page. PreviousClick turns it off again when it reaches Lines.
    previous_->setEnabled(false);
    connect(next_, &QPushButton::clicked, this, &frmWizard::NextClick);
    connect(previous_, &QPushButton::clicked, this, &frmWizard::PreviousClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

WizardAnswers frmWizard::Answers() const {
    WizardAnswers answers;
    answers.lines = lines_->ChosenLines();
    answers.model = unit_->ChosenModel();
    answers.attached = unit_->Attached();
    answers.port = unit_->ChosenPort();
    answers.phonebook = phonebookChoice_;
    return answers;
}

void frmWizard::ShowPage(WizardPage page) {
    page_ = page;
    switch (page) {
        case WizardPage::Lines: pages_->setCurrentWidget(lines_); break;
        case WizardPage::Unit: pages_->setCurrentWidget(unit_); break;
        case WizardPage::Phonebook: pages_->setCurrentWidget(phonebook_); break;
        case WizardPage::Finished: pages_->setCurrentWidget(finished_); break;
    }
    // Tab starts at the page's own controls, not at the buttons below it.
    if (QWidget* first = platform::FirstTabStop(pages_->currentWidget())) first->setFocus(Qt::TabFocusReason);
}

void frmWizard::NextClick() {
    if (next_->text() == kFinishCaption) {
        Finish();
        return;
    }
    previous_->setEnabled(true);
    if (const auto box = PageGuard(page_, Answers())) {
        platform::messageBoxes().Show(*box);
        return;
    }
    // Copied only when page 6 is left with Next. The Finished page can be reached only through
    // this step, so Finish sees the page's latest choice.
    if (page_ == WizardPage::Phonebook) phonebookChoice_ = phonebook_->Choice();
    ShowPage(NextPage(page_));
    if (page_ == WizardPage::Finished) {
        next_->setFont(platform::DesignFont("MS Sans Serif", 8));
        next_->setText(kFinishCaption);
    }
}

void frmWizard::PreviousClick() {
    // Leaving Finished with Back puts the Next caption back, so the next click steps on instead of
    // finishing.
    if (page_ == WizardPage::Finished) next_->setText(kNextCaption);
    ShowPage(PreviousPage(page_));
    if (page_ == WizardPage::Lines) previous_->setEnabled(false);
}

void frmWizard::Finish() {
    const FinishPlan plan = PlanFinish(Answers());
    // A stopped Finish writes nothing. The window returns to the Unit page, where the model is
    // chosen, with the caption back to Next.
    if (plan.stop) {
        platform::messageBoxes().Show(*plan.stop);
        next_->setText(kNextCaption);
        ShowPage(WizardPage::Unit);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = WriteWizardSettings(iniPath_, plan.writes);
    QApplication::restoreOverrideCursor();
    if (!written) {
        // Reported, not passed over: the monitor would start with no settings.
        platform::messageBoxes().Show(WriteFailedBox(iniPath_));
        exitCode_ = 1;
    }
    // Either way the dialog ends here: a good write ends it as Accepted with exit code 0, a failed
    // one as Rejected with exit code 1.
    for (QPushButton* button : {previous_, next_, cancel_}) button->setEnabled(false);
    pages_->hide();
    done(written ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace wizard
