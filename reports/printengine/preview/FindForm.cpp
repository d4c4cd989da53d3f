/*
 * Builds the "Find Text" dialog with controls at fixed twip positions. Find Next hands the typed
 * text, converted to ANSI, and the Match case state to the Document given at construction. When
 * the Document finds nothing, it reports that in a message box.
 */
#include "reports/printengine/preview/FindForm.h"

#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/print/TwipsLayout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using TwipsLayout::PlaceTwips;
using TwipsLayout::Px;

FindForm::FindForm(QWidget& owner, Document& document) : QDialog(&owner), document_(document) {
    setWindowTitle("Find Text");
    // A title bar with only a close button: no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(5400), Px(1140));
    auto* label = new QLabel("Find what:", this);
    PlaceTwips(label, 120, 210, 1000, 240);
    FindText = new QLineEdit(this);
    PlaceTwips(FindText, 1230, 150, 2700, 315);
    MatchCase = new QCheckBox("Match case", this);
    PlaceTwips(MatchCase, 1230, 720, 2200, 280);
    FindNextBtn = new QPushButton("&Find Next", this);
    PlaceTwips(FindNextBtn, 4080, 120, 1200, 375);
    // Enter in the text field presses Find Next.
    FindNextBtn->setDefault(true);
    CloseBtn = new QPushButton("Close", this);
    PlaceTwips(CloseBtn, 4080, 600, 1200, 375);
    SubLib::SetFormFont(this);
    // Runs after SetFormFont, so the label is fitted to the font it will actually show.
    TwipsLayout::FitText(label);
    connect(FindNextBtn, &QPushButton::clicked, this, &FindForm::FindNext);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

void FindForm::FindNext() {
    const std::string text = platform::ToAnsi(FindText->text());
    // An empty field searches nothing and shows no message.
    if (text.empty()) return;
    if (!document_.FindNext(text, MatchCase->isChecked()))
        platform::ShowBox("\"" + text + "\" was not found in the report.", platform::Buttons::OK,
                          platform::Icon::Information, "Find Text");
    // Focus goes back to the field, so Enter searches again from the last place found.
    FindText->setFocus();
}
