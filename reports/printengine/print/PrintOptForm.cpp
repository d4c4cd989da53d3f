/*
 * Builds the fixed Print Options dialog from twip positions. The constructor picks up the active
 * document. Each showing refills the printer list from that document's chosen printer and writes
 * FromPage, ToPage and Copies into the number boxes. The boxes take only digits, through a key
 * filter and a validator. OK parses the boxes back into the public fields and sets ModalResult.
 * Cancel and Esc set only ModalResult.
 */
#include "reports/printengine/print/PrintOptForm.h"

#include "platform/AnsiText.h"
#include "platform/Printers.h"
#include "reports/printengine/Declares.h"
#include "reports/printengine/ScaleUnits.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/RecordedDocument.h"
#include "reports/printengine/print/TwipsLayout.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>
#include <cmath>

using TwipsLayout::PlaceTwips;
using TwipsLayout::Px;

namespace {

// Labels are 195 twips (13 px) high. FitText may later enlarge them for the form font.
QLabel* Caption(QWidget* parent, const char* text, Qt::Alignment align, double left, double top,
                double width) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(align | Qt::AlignVCenter);
    PlaceTwips(label, left, top, width, 195);
    return label;
}

QLineEdit* NumberBox(QWidget* parent, double left, int maxLength) {
    auto* box = new QLineEdit(parent);
    // Every box starts at top 0, so callers move it down afterwards.
    PlaceTwips(box, left, 0, 405, 315);
    box->setMaxLength(maxLength);
    // Pasted text follows the same rule as typed keys.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    return box;
}

// The leading number of a box's text (0 for none), as a 16-bit value.
std::int16_t LeadingNumber(const QString& text) {
    // Accumulates in a double so a long run of digits cannot overflow. "123abc" gives 123, an
    // empty text gives 0, and anything above 32767 is capped.
    double value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) break;
        value = value * 10 + c.digitValue();
    }
    return static_cast<std::int16_t>(std::min(value, 32767.0));
}

}  // namespace

PrintOptForm::PrintOptForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Print Options");
    // A fixed dialog frame without a close box, not in the taskbar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // At 15 twips a pixel this is 302 × 159 px (4524/15 = 301.6 rounds up).
    setFixedSize(Px(4524), Px(2388));
    BuildControls();
    SubLib::SetFormFont(this);
    // Must follow SetFormFont, because the labels' size hints depend on the font they will be
    // drawn in.
    for (QLabel* label : findChildren<QLabel*>()) TwipsLayout::FitText(label);
    // Read once, here; showEvent uses this pointer for every later showing.
    VP = Declares::ActivePrinter;
}

void PrintOptForm::BuildControls() {
    Caption(this, "Printer", Qt::AlignRight, 450, 360, 450);
    PrinterList = new QComboBox(this);
    PlaceTwips(PrinterList, 975, 300, 3345, 315);
    Caption(this, "Pages", Qt::AlignRight, 450, 960, 450);
    FromPageEdit = NumberBox(this, 975, 3);
    // 900 twips is 60 px down. The x that NumberBox set is kept.
    FromPageEdit->move(FromPageEdit->x(), Px(900));
    Caption(this, "to", Qt::AlignHCenter, 1485, 960, 135);
    ToPageEdit = NumberBox(this, 1725, 3);
    ToPageEdit->move(ToPageEdit->x(), Px(900));
    Caption(this, "Copies", Qt::AlignRight, 420, 1500, 480);
    CopiesEdit = NumberBox(this, 975, 2);
    CopiesEdit->move(CopiesEdit->x(), Px(1440));
    OKBtn = new QPushButton("&OK", this);
    PlaceTwips(OKBtn, 1950, 1890, 1095, 375);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("&Cancel", this);
    PlaceTwips(CancelBtn, 3210, 1890, 1095, 375);
    // Routes the three boxes' key presses through eventFilter.
    for (QLineEdit* box : {FromPageEdit, ToPageEdit, CopiesEdit}) box->installEventFilter(this);
    connect(OKBtn, &QPushButton::clicked, this, &PrintOptForm::Accept);
    // Esc presses Cancel, as does the dialog's own reject.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Every rejection, whether by Cancel, Esc or otherwise, leaves the answer kCancel.
    connect(this, &QDialog::rejected, this, [this] { ModalResult = kCancel; });
}

void PrintOptForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centres the whole frame, title bar included, on the dialog's screen.
    if (const QScreen* s = screen())
        move(s->geometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    // With no active document the list is left as it was, which is empty before the first fill.
    if (VP != nullptr) FillPrinterList(VP->ChosenPrinter());
    // The boxes show whatever the fields hold: the last OK's values, or what the caller set before
    // showing.
    CopiesEdit->setText(QString::number(Copies));
    FromPageEdit->setText(QString::number(FromPage));
    ToPageEdit->setText(QString::number(ToPage));
    PrinterList->setFocus();
}

void PrintOptForm::FillPrinterList(const std::string& name) {
    std::string wanted = name;
    // A name that is empty or all spaces means the current printer.
    if (wanted.find_first_not_of(' ') == std::string::npos)
        wanted = platform::printing::CurrentPrinter().DeviceName();
    PrinterList->clear();
    for (const std::string& printer : platform::printing::printers().PrinterNames())
        PrinterList->addItem(platform::FromAnsi(printer));
    // findText gives -1 when no name matches, so nothing is selected and Accept later stores an
    // empty name.
    PrinterList->setCurrentIndex(PrinterList->findText(platform::FromAnsi(wanted), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

bool PrintOptForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Digits and Backspace reach the box; any other typed character
        // is dropped with a beep. Keys that type nothing (Tab, Enter, Esc,
        // arrows) keep their usual meaning.
        const bool typed = !text.isEmpty() && text.at(0).isPrint();
        if (typed && !text.at(0).isDigit()) {
            QApplication::beep();
            // Returning true consumes the key, so the box never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void PrintOptForm::Accept() {
    ModalResult = kOK;
    // With no selection the stored name is empty rather than the combo's edit text.
    PrinterName = PrinterList->currentIndex() < 0 ? std::string() : platform::ToAnsi(PrinterList->currentText());
    // Only the leading digits count, so an empty box gives 0.
    FromPage = LeadingNumber(FromPageEdit->text());
    ToPage = LeadingNumber(ToPageEdit->text());
    Copies = LeadingNumber(CopiesEdit->text());
    accept();
}
