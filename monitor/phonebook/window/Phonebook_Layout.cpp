// The phonebook window's controls: the name list on the left, the Details
// and Memo tabs on the right, the button row below, the menus and the
// phone icon menu.
#include "monitor/phonebook/window/Phonebook.h"

#include "monitor/phonebook/PhonebookRecord.h"
#include "monitor/phonebook/window/PhonebookPictures.h"
#include "platform/AnsiText.h"
#include "platform/ButtonKeys.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace phonebookwindow {
namespace {

// What a field of the file holds: a box takes no more than that.
int FieldWidth(const char* name) {
    // Matches the name against the record's field table; an unknown name gives 0.
    for (const auto& field : phonebook::PhonebookRecord::Fields())
        if (std::string(field.name) == name) return field.width;
    return 0;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* field) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Without a field name the box gets no limit here; the phone boxes set their own length
    // afterwards.
    if (field) box->setMaxLength(FieldWidth(field));
    // The tag property groups controls by name: boxes, value labels and the memos use Group1,
    // check boxes Group3.
    box->setProperty("tag", "Group1");
    return box;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    // The buddy ties the caption to its box, so the caption's keyboard mnemonic focuses the box.
    label->setBuddy(buddy);
    return label;
}

QLabel* Picture(QWidget* parent, const char* name, const QPixmap& pixmap, const char* tip) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(pixmap);
    // Four pixels wider and taller than the picture, so a 20-pixel image sits centred in 24 by 24
    // with 2 pixels around it.
    label->setFixedSize(kPictureSize + 4, kPictureSize + 4);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(tip);
    // The hand cursor marks the picture as clickable; its clicks reach the window through the
    // event filter installed in ConnectEdits.
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(name);
    check->setProperty("tag", "Group3");
    return check;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Auto-default off so that Enter in a box does not press a button.
    button->setAutoDefault(false);
    return button;
}

QLabel* Value(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("tag", "Group1");
    label->setMinimumWidth(90);
    return label;
}

}  // namespace

// The list goes in column 0, the tabs in column 1 and the button row below across both. The menus
// exist before button letters are given priority, and ConnectEdits runs last because it needs
// every control.
void Phonebook::BuildControls() {
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    List1 = new QListWidget(body);
    List1->setObjectName("List1");
    List1->setFixedWidth(210);
    TabStrip2 = new QTabWidget(body);
    TabStrip2->setObjectName("TabStrip2");
    // The Details tab is index 0 and Memo index 1.
    TabStrip2->addTab(BuildDetails(), "Details");
    TabStrip2->addTab(BuildNotes(), "Memo");
    grid->addWidget(List1, 0, 0);
    grid->addWidget(TabStrip2, 0, 1);
    grid->addWidget(BuildButtons(), 1, 0, 1, 2);
    setCentralWidget(body);
    BuildMenus();
    // "&Save" and the "&Search" menu share S: Alt+S saves while there is
    // something to save, and opens the search otherwise.
    platform::ButtonLettersBeforeMenus(this);
    ConnectEdits();
}

QWidget* Phonebook::BuildDetails() {
    // The frame the tab shows; its controls sit on white.
    auto* frame = new QWidget;
    frame->setObjectName("picContainer");
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(4);
    tFirst = Box(frame, "tFirst", "First");
    tLast = Box(frame, "tLast", "Last");
    tCompany = Box(frame, "tCompany", "Company");
    cPrimary = Check(frame, "cPrimary", "Use Company Name In Call Logs");
    tAddress = new QPlainTextEdit(frame);
    tAddress->setObjectName("tAddress");
    tAddress->setProperty("tag", "Group1");
    // Tab moves focus on instead of inserting a tab character.
    tAddress->setTabChangesFocus(true);
    // Room for two lines plus 12 pixels of frame and margin; with a line spacing of 16 pixels that
    // is 44.
    tAddress->setFixedHeight(2 * tAddress->fontMetrics().lineSpacing() + 12);
    tCity = Box(frame, "tCity", "City");
    tState = Box(frame, "tState", "State");
    tPostalCode = Box(frame, "tPostalCode", "PostalCode");
    tCountry = Box(frame, "tCountry", "Country");
    // row moves on with row++ after the last control of each grid row.
    int row = 0;
    grid->addWidget(Caption(frame, "First:", tFirst), row, 0);
    grid->addWidget(tFirst, row, 1);
    grid->addWidget(Caption(frame, "Last:", tLast), row, 2);
    grid->addWidget(tLast, row++, 3);
    grid->addWidget(Caption(frame, "Company:", tCompany), row, 0);
    grid->addWidget(tCompany, row++, 1, 1, 3);
    grid->addWidget(cPrimary, row++, 1, 1, 3);
    grid->addWidget(Caption(frame, "Street:", tAddress), row, 0, Qt::AlignTop);
    grid->addWidget(tAddress, row++, 1, 1, 3);
    grid->addWidget(Caption(frame, "City:", tCity), row, 0);
    grid->addWidget(tCity, row, 1);
    grid->addWidget(Caption(frame, "State:", tState), row, 2);
    grid->addWidget(tState, row++, 3);
    grid->addWidget(Caption(frame, "Zip/Postal", tPostalCode), row, 0);
    grid->addWidget(tPostalCode, row, 1);
    grid->addWidget(Caption(frame, "Country:", tCountry), row, 2);
    grid->addWidget(tCountry, row++, 3);

    // Two numbers to a row: i 0 and 2 take columns 0 and 1, i 1 and 3 columns 2 and 3, and row
    // grows after each odd i, so numbers 1 and 2 share one row and 3 and 4 the next.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "tPhone" + std::to_string(i + 1);
        tPhone[i] = Box(frame, name.c_str(), nullptr);
        // Set directly, since the phone boxes are made without a field name.
        tPhone[i]->setMaxLength(24);
        tPhone[i]->setAcceptDrops(true);
        const std::string icon = "iPhone" + std::to_string(i);
        // Every icon starts as a telephone with the tip Dial.
        iPhone[i] = Picture(frame, icon.c_str(), PhonePicture(phonebook::PhoneKind::Telephone), "Dial");
        grid->addWidget(iPhone[i], row, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(tPhone[i], row, (i % 2) * 2 + 1);
        if (i % 2 == 1) ++row;
    }

    tMail = Box(frame, "tMail", "Email");
    Image1 = Picture(frame, "Image1", MailPicture(), "Send Email");
    grid->addWidget(Image1, row, 0, Qt::AlignRight);
    grid->addWidget(tMail, row++, 1, 1, 3);
    tURL = Box(frame, "tURL", "URL");
    Image2 = Picture(frame, "Image2", WebPicture(), "Go To Web Site");
    grid->addWidget(Image2, row, 0, Qt::AlignRight);
    grid->addWidget(tURL, row++, 1, 1, 3);

    tWave = Box(frame, "tWave", "WaveFile");
    Command1 = Button(frame, "Command1", "...");
    Command1->setToolTip("Select Wav File");
    // As wide as the "..." text plus 24 pixels, so the button stays small beside the wave box.
    Command1->setFixedWidth(Command1->fontMetrics().horizontalAdvance("...") + 24);
    auto* wave = new QHBoxLayout;
    wave->addWidget(tWave);
    wave->addWidget(Command1);
    grid->addWidget(Caption(frame, "Play Wav:", tWave), row, 0);
    // The wave row fills only column 1, unlike the mail and web rows that span three columns.
    grid->addLayout(wave, row++, 1);

    chkNoNotify = Check(frame, "chkNoNotify", "Do Not Page/Email/Speech");
    cBlock = Check(frame, "cBlock", "Block Caller From Ringing");
    grid->addWidget(chkNoNotify, row, 1);
    grid->addWidget(cBlock, row++, 2, 1, 2);

    lLastCall = Value(frame, "lLastCall");
    lTimes = Value(frame, "lTimes");
    grid->addWidget(new QLabel("Last Call:", frame), row, 0);
    grid->addWidget(lLastCall, row, 1);
    grid->addWidget(new QLabel("Total Calls:", frame), row, 2);
    grid->addWidget(lTimes, row++, 3);
    // Kept for the fourth number's older use; never shown.
    auto* prevCaption = new QLabel("Prev Call:", frame);
    prevCaption->hide();
    lPrevCall = Value(frame, "lPrevCall");
    lPrevCall->hide();

    cmdUpdateLogs = Button(frame, "cmdUpdateLogs", "Update Name In Call Logs");
    cmdUpdateLogs->setToolTip("Updates all occurances of the name associated with the 4 phone fields.");
    cmdHistory = Button(frame, "cmdHistory", "Show Call History");
    grid->addWidget(cmdUpdateLogs, row, 0, 1, 2);
    grid->addWidget(cmdHistory, row++, 2, 1, 2);
    // The empty row after the last one takes the spare height, so the controls stay packed at the
    // top; columns 1 and 3 share spare width 3 to 2.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return frame;
}

QWidget* Phonebook::BuildNotes() {
    auto* frame = new QWidget;
    frame->setObjectName("picContainer");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    tNotes = new QPlainTextEdit(frame);
    tNotes->setObjectName("tNotes");
    tNotes->setProperty("tag", "Group1");
    tNotes->setFrameShape(QFrame::NoFrame);
    // The scroll bar is always shown, so the memo's width does not change as text grows.
    tNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(tNotes);
    return frame;
}

QWidget* Phonebook::BuildButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The import's controls, at the lower left while it runs.
    lClock = new QLabel(row);
    lClock->setObjectName("lClock");
    lClock->setStyleSheet("color: red; font-weight: bold;");
    cmdCancelImport = Button(row, "cmdCancelImport", "&Cancel");
    // Hidden until an import shows it, and hidden again when the import ends.
    cmdCancelImport->hide();
    layout->addWidget(cmdCancelImport);
    layout->addWidget(lClock);
    layout->addStretch(1);
    cNew = Button(row, "cNew", "&Add New");
    cUpdate = Button(row, "cUpdate", "&Save");
    // Save starts disabled until an edit calls ToggleButtons.
    cUpdate->setEnabled(false);
    cDelete = Button(row, "cDelete", "&Delete");
    cPrint = Button(row, "cPrint", "&Print");
    cExit = Button(row, "cExit", "&Exit");
    platform::PressOnEscape(cExit);
    for (QPushButton* b : {cNew, cUpdate, cDelete, cPrint, cExit}) {
        // All five buttons get the same minimum width, taken from the "Add New" caption plus 30
        // pixels.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance("Add New") + 30);
        layout->addWidget(b);
    }
    return row;
}

void Phonebook::BuildMenus() {
    // Each action is kept in Menu under its caption, & included; a caption used twice would
    // replace the earlier entry.
    auto add = [this](QMenu* menu, const char* caption, std::function<void()> handler) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, std::move(handler));
        Menu[caption] = action;
    };
    // Builds a handler that runs the command through the hook, so the File menu does nothing
    // without it.
    auto file = [this](FileCommand command) {
        return [this, command] {
            // One import or re-index at a time.
            if (seams_.RunFileCommand && !fileCommandRunning_) seams_.RunFileCommand(*this, command);
        };
    };
    QMenu* fileMenu = menuBar()->addMenu("&File");
    Menu["&File"] = fileMenu->menuAction();
    add(fileMenu, "Import &Comma Delimited (csv)", file(FileCommand::ImportCsv));
    add(fileMenu, "Import &Tab Delimited (txt)", file(FileCommand::ImportTab));
    add(fileMenu, "&Export", file(FileCommand::Export));
    add(fileMenu, "&ReIndex Database", file(FileCommand::ReIndex));
    auto top = [this](const char* caption, std::function<void()> handler) {
        QAction* action = menuBar()->addAction(caption);
        connect(action, &QAction::triggered, this, std::move(handler));
        Menu[caption] = action;
    };
    top("&Search", [this] { mSearch_Click(); });
    top("&Reverse Names", [this] { mReverse_Click(); });
    top("&Help", [this] { mHelp_Click(); });

    // The phone kind menu, opened at the cursor by a right click on numbers 2 to 4.
    mPopup = new QMenu(this);
    mPopup->setObjectName("mPopup");
    using phonebook::PhoneKind;
    add(mPopup, "&Telephone", [this] { mPopup_Click(PhoneKind::Telephone); });
    add(mPopup, "&Cell Phone", [this] { mPopup_Click(PhoneKind::Cell); });
    add(mPopup, "&Pager", [this] { mPopup_Click(PhoneKind::Pager); });
    add(mPopup, "&Fax", [this] { mPopup_Click(PhoneKind::Fax); });
}

void Phonebook::ConnectEdits() {
    // Selection changes while filling_ is set are ignored, so refilling the list does not load
    // every record it passes.
    connect(List1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && !filling_) List1_Click();
    });
    // Also catches a click on the item already current, which raises no selection change; a click
    // on a new item reaches List1_Click through both connections.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    for (QCheckBox* check : {cPrimary, chkNoNotify, cBlock})
        connect(check, &QCheckBox::clicked, this, [this] { ToggleButtons(); });
    connect(cUpdate, &QPushButton::clicked, this, [this] { cUpdate_Click(); });
    connect(cDelete, &QPushButton::clicked, this, [this] { cDelete_Click(); });
    connect(cNew, &QPushButton::clicked, this, [this] { cNew_Click(); });
    connect(cPrint, &QPushButton::clicked, this, [this] { PrintRec(); });
    connect(cExit, &QPushButton::clicked, this, [this] { close(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdHistory, &QPushButton::clicked, this, [this] { cmdHistory_Click(); });
    connect(cmdUpdateLogs, &QPushButton::clicked, this, [this] { cmdUpdateLogs_Click(); });
    connect(cmdCancelImport, &QPushButton::clicked, this, [this] { CancelImport = true; });
    // findChildren finds every line edit made so far, the phone, mail, web and wave boxes
    // included; a box made after this call would get neither the filter nor the handler.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
        // Pasting or dropping text edits too.
        connect(box, &QLineEdit::textEdited, this, [this, box] {
            // Only the first and last names set NameChanged; other boxes only update the buttons.
            if (box == tFirst || box == tLast) NameChanged = true;
            ToggleButtons();
        });
    }
    // Each memo is limited to its field's width from the record table.
    const std::pair<QPlainTextEdit*, int> memos[] = {{tAddress, FieldWidth("Address")}, {tNotes, FieldWidth("Notes")}};
    for (const auto& [memo, bytes] : memos) {
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, bytes] {
            // showing_ is set while the program itself fills the memo, which skips the limit and
            // the button update.
            if (showing_) return;
            LimitText(memo, bytes);
            ToggleButtons();
        });
    }
    for (QPlainTextEdit* box : {tAddress, tNotes}) box->installEventFilter(this);
    for (QLabel* icon : iPhone) icon->installEventFilter(this);
    for (QLabel* icon : {Image1, Image2}) icon->installEventFilter(this);
}

// Counts each line break as two bytes. With bytes 10, "abcd\nefghi" counts 11, so the loop keeps a
// to d (4), the break (6), e to h (10) and stops at i (11), leaving "abcd\nefgh".
void Phonebook::LimitText(QPlainTextEdit* box, int bytes) {
    const QString text = box->toPlainText();
    // Text already within the limit is left untouched, cursor included.
    if (static_cast<int>(text.size() + text.count('\n')) <= bytes) return;
    QString kept;
    int used = 0;
    for (const QChar c : text) {
        used += c == '\n' ? 2 : 1;
        if (used > bytes) break;
        kept += c;
    }
    // showing_ is set around setPlainText so the textChanged it raises does not run LimitText
    // again; the earlier value is restored afterwards.
    const bool wasShowing = showing_;
    showing_ = true;
    box->setPlainText(kept);
    // setPlainText puts the cursor at the start; it is moved back to the end, where typing
    // stopped.
    box->moveCursor(QTextCursor::End);
    showing_ = wasShowing;
}

}  // namespace phonebookwindow
