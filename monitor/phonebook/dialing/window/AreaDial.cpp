/*
 * Builds and runs the dial-format question. GetDialString makes the dialog, seeds DialNumber and
 * DialString with the digits, fills the captions through Form_Load and runs it modally. A dial
 * button puts its caption in DialString, reject puts "abort" there, and a finished handler copies
 * it out before the window deletes itself. The check boxes set RuleAreaCode and RuleEntry; a dial
 * button with a rule ticked has AreaCodeRules learn it first, retrying or giving up as the error
 * box answers.
 */
#include "monitor/phonebook/dialing/window/AreaDial.h"

#include "common/RuntimeError.h"
#include "common/modHelp.h"
#include "monitor/core/logs/ShortErrorBox.h"
#include "monitor/mainwindow/WindowHelpers.h"
#include "monitor/phonebook/dialing/AreaCodeRules.h"
#include "platform/AnsiText.h"
#include "platform/InterfaceFont.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace dialing {

AreaDial::AreaDial(QWidget* owner, LocalDialing local, std::string folder)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      local_(std::move(local)),
      folder_(std::move(folder)) {
    setObjectName("AreaDial");
    setWindowTitle("Press Button To Dial");
    setModal(true);
    // The window is freed once it closes, so nothing may read it after exec returns; GetDialString
    // copies DialString in its finished handler for that reason.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
}

void AreaDial::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 4; ++i) {
        dialBtn[i] = new QPushButton(this);
        dialBtn[i]->setObjectName("dialBtn" + QString::number(i));
        // Each button passes its index to one handler: 0 to 2 dial, 3 cancels.
        connect(dialBtn[i], &QPushButton::clicked, this, [this, i] { dialBtn_Click(i); });
    }
    dialBtn[3]->setText("&Cancel");
    // Cancel is the default and no other button is auto-default, so Enter cancels rather than
    // dials.
    dialBtn[3]->setDefault(true);
    Check1 = new QCheckBox(this);
    Check1->setObjectName("Check1");
    Check2 = new QCheckBox(this);
    Check2->setObjectName("Check2");
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    Command1 = new QPushButton("&Help", this);
    Command1->setObjectName("Command1");
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    for (int i = 0; i < 3; ++i) {
        dialBtn[i]->setAutoDefault(false);
        layout->addWidget(dialBtn[i]);
    }
    layout->addSpacing(6);
    layout->addWidget(Check1);
    layout->addWidget(Check2);
    layout->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->addWidget(Command1);
    row->addStretch(1);
    row->addWidget(dialBtn[3]);
    layout->addLayout(row);
    // The window keeps its layout's size; Form_Load's wider buttons set that size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::string AreaDial::GetDialString(QWidget* owner, const std::string& digits, const LocalDialing& local,
                                    const std::string& folder) {
    auto* window = new AreaDial(owner, local, folder);
    window->DialNumber = digits;
    // DialString starts as the digits, but reject replaces it with "abort" unless a button
    // answered.
    window->DialString = digits;
    window->Form_Load();
    std::string chosen = digits;
    // The window goes when it closes; what it chose is taken first.
    connect(window, &QDialog::finished, window, [window, &chosen] { chosen = window->DialString; });
    // exec returns only after finished has fired, so chosen already holds the answer.
    window->exec();
    return chosen;
}

void AreaDial::Form_Load() {
    mainwindow::SetFormFont(this);
    // With local area code 555 and digits 5551234567 the third button reads "123-4567", Check1
    // names 555-123-xxxx and Check2 area code 555.
    const DialFormatCaptions captions = CaptionsFor(local_, DialNumber);
    dialBtn[0]->setText(platform::FromAnsi(captions.longDistance));
    dialBtn[1]->setText(platform::FromAnsi(captions.tenDigits));
    dialBtn[2]->setText(platform::FromAnsi(captions.local));
    Check1->setText(platform::FromAnsi(captions.exchangeRule));
    Check2->setText(platform::FromAnsi(captions.areaCodeRule));
    // The buttons are as wide as the caption needs, so the title bar
    // shows all of "Press Button To Dial".
    const QMargins margins = layout()->contentsMargins();
    for (int i = 0; i < 3; ++i)
        dialBtn[i]->setMinimumWidth(platform::TitleBarWidth(*this) - margins.left() - margins.right());
    adjustSize();
    // Without a primary screen the window stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect place = frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
}

void AreaDial::Check1_Click() {
    // The two rules exclude each other; a click sets the rule fields even when it unticks its box,
    // but then neither box is ticked and nothing is learned.
    if (Check1->isChecked()) Check2->setChecked(false);
    RuleAreaCode = DialNumber.substr(0, 3);
    // The entry is the exchange, "123" of 5551234567; min keeps substr in range for fewer than
    // three digits.
    RuleEntry = DialNumber.substr(std::min<std::size_t>(3, DialNumber.size()), 3);
}

void AreaDial::Check2_Click() {
    if (Check2->isChecked()) Check1->setChecked(false);
    RuleAreaCode = DialNumber.substr(0, 3);
    RuleEntry = "All";
}

void AreaDial::dialBtn_Click(int index) {
    if (index == 3) {
        reject();
        return;
    }
    DialString = platform::ToAnsi(dialBtn[index]->text());
    // The exchange rule is learned with any dial button, the area-code rule only with the
    // ten-digit button (index 1).
    const bool learn = Check1->isChecked() || (Check2->isChecked() && index == 1);
    // After Abort the window stays open with answered_ still false, so a later Cancel or close
    // still yields "abort".
    if (learn && !LearnRule()) return;
    answered_ = true;
    done(QDialog::Accepted);
}

void AreaDial::reject() {
    // Only a window no button answered turns into "abort"; once answered, DialString keeps its
    // caption.
    if (!answered_) DialString = "abort";
    answered_ = true;
    QDialog::reject();
}

bool AreaDial::LearnRule() {
    // Repeats until Learn succeeds or the error box answers Abort (no dial, window open) or Ignore
    // (dial without the rule); any other answer tries again.
    for (;;) {
        try {
            AreaCodeRules(folder_).Learn(RuleAreaCode, RuleEntry);
            return true;
        } catch (const RuntimeError& e) {
            const platform::Answer answer = modMain::ShortErrorBox(static_cast<int>(e.number()), e.description(),
                                                                   "in Form AreaDial procedure dialBtn_Click.", 0);
            if (answer == platform::Answer::Abort) return false;
            if (answer == platform::Answer::Ignore) return true;
        }
    }
}

void AreaDial::Command1_Click() { modHelp::ShowHelpContext(350); }

}  // namespace dialing
