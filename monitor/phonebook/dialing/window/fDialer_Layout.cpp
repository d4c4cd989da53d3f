// The speed dialer's controls: the tab strip with the Dial, Contacts and
// Setup pages.
#include "monitor/phonebook/dialing/window/fDialer.h"

#include "monitor/phonebook/window/PhonebookPictures.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dialing {
namespace {

// The page switch: one triangle up, one down.
QPixmap SwapPicture() {
    // A 14 × 14 transparent picture: an upward triangle over rows 0.5 to 6 and a downward one over
    // rows 8 to 13.5, leaving a two-pixel gap.
    QPixmap picture(14, 14);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(7, 0.5), QPointF(12.5, 6), QPointF(1.5, 6)}));
    p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(12.5, 8), QPointF(7, 13.5)}));
    return picture;
}

QWidget* Container(int index) {
    auto* page = new QWidget;
    // All three pages share this name and differ by the index property: 1 Dial, 2 Contacts, 3
    // Setup, the numbering TabStrip1_Click uses.
    page->setObjectName("picContainer");
    page->setProperty("index", index);
    return page;
}

QLineEdit* DigitsBox(QWidget* parent, const char* name, int length) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(length);
    // Accepts digits only, or nothing; setMaxLength caps how many.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
    // Wide enough for length zeros, but never fewer than three, plus 16 pixels. Example: length 2
    // measures "000".
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(std::max(length, 3), '0')) + 16);
    return box;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

void fDialer::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName("TabStrip1");
    TabStrip1->addTab(BuildDialTab(), "Dial");
    TabStrip1->addTab(BuildContactsTab(), "Contacts");
    TabStrip1->addTab(BuildSetupTab(), "Setup");
    layout->addWidget(TabStrip1);
    // The window takes its layout's size and cannot be resized, in line with the missing maximise
    // button.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connected only after all three tabs exist, because it reaches controls on each of them.
    ConnectControls();
}

QWidget* fDialer::BuildDialTab() {
    QWidget* page = Container(1);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // All 14 dial buttons share this telephone picture.
    const QIcon phone(phonebookwindow::PhonePicture(phonebook::PhoneKind::Telephone));
    // Room for a name of the longest stored length in ordinary letters.
    const int width = fontMetrics().horizontalAdvance(QString(SpeedDB::kNameBytes, 'n')) +
                      phonebookwindow::kPictureSize + 24;
    for (int i = 1; i <= SpeedDB::kSlotsPerPage; ++i) {
        auto* button = new QPushButton(page);
        button->setObjectName("lDial" + QString::number(i));
        button->setIcon(phone);
        button->setIconSize(QSize(phonebookwindow::kPictureSize, phonebookwindow::kPictureSize));
        // Left-aligned, so the names line up after the icon.
        button->setStyleSheet("text-align: left; padding: 3px 6px;");
        button->setMinimumWidth(width);
        button->setAutoDefault(false);
        lDial[i] = button;
        // Two columns of seven: button i goes to row (i-1) % 7, column (i-1) / 7. Example: button
        // 9 goes to row 1, column 1.
        grid->addWidget(button, (i - 1) % 7, (i - 1) / 7);
    }
    cSwap = new QPushButton(page);
    cSwap->setObjectName("cSwap");
    cSwap->setIcon(SwapPicture());
    cSwap->setFixedSize(28, 24);
    cSwap->setAutoDefault(false);
    // The page switch sits under both columns, spanning them and centred. The stretch of row 8
    // keeps the buttons at the top.
    grid->addWidget(cSwap, 7, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* fDialer::BuildContactsTab() {
    QWidget* page = Container(2);
    auto* grid = new QGridLayout(page);
    TreeView1 = new QTreeWidget(page);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(true);
    TreeView1->setColumnCount(1);
    // Drops are accepted on the viewport too, where drag events arrive and are caught by
    // eventFilter.
    TreeView1->setAcceptDrops(true);
    TreeView1->viewport()->setAcceptDrops(true);
    // Wide enough for the longest stored name, plus 60 pixels for the indent and branch marks.
    TreeView1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(SpeedDB::kNameBytes, 'n')) + 60);
    tSpeedName = new QLineEdit(page);
    tSpeedName->setObjectName("tSpeedName");
    tSpeedNum = new QLineEdit(page);
    tSpeedNum->setObjectName("tSpeedNum");
    cAssign = new QPushButton("Update", page);
    cAssign->setObjectName("cAssign");
    // Starts disabled; only a user edit in the name or number box enables it.
    cAssign->setEnabled(false);
    cAssign->setAutoDefault(false);
    Labels2 = new QLabel(page);
    Labels2->setObjectName("Labels2");
    Labels2->setWordWrap(true);
    Labels2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fixed at the width of 34 'n' characters, so the help text wraps into a column.
    Labels2->setFixedWidth(fontMetrics().horizontalAdvance(QString(34, 'n')));

    auto* side = new QVBoxLayout;
    side->addWidget(Caption(page, "Name", tSpeedName));
    side->addWidget(tSpeedName);
    side->addWidget(Caption(page, "Number", tSpeedNum));
    side->addWidget(tSpeedNum);
    auto* update = new QHBoxLayout;
    update->addStretch(1);
    update->addWidget(cAssign);
    side->addLayout(update);
    side->addSpacing(6);
    side->addWidget(Labels2);
    side->addStretch(1);
    grid->addWidget(TreeView1, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

QWidget* fDialer::BuildSetupTab() {
    QWidget* page = Container(3);
    auto* layout = new QVBoxLayout(page);
    cModemInst = new QCheckBox("Modem Installed", page);
    cModemInst->setObjectName("cModemInst");
    layout->addWidget(cModemInst);

    auto* grid = new QGridLayout;
    // Port up to three digits, line up to two.
    tModemPort = DigitsBox(page, "tModemPort", 3);
    tModemLine = DigitsBox(page, "tModemLine", 2);
    tPrefix = new QLineEdit(page);
    tPrefix->setObjectName("tPrefix");
    // The prefix is free text of at most eight characters, not limited to digits.
    tPrefix->setMaxLength(8);
    tPrefix->setFixedWidth(tPrefix->fontMetrics().horizontalAdvance("00000000") + 16);
    lModemPort = Caption(page, "Modem Com Port ", tModemPort);
    lModemLine = Caption(page, "Line Number Modem Uses", tModemLine);
    lPrefix = Caption(page, "Outside Line Prefix ", tPrefix);
    grid->addWidget(lModemPort, 0, 0);
    grid->addWidget(tModemPort, 0, 1);
    grid->addWidget(lModemLine, 1, 0);
    grid->addWidget(tModemLine, 1, 1);
    grid->addWidget(lPrefix, 2, 0);
    grid->addWidget(tPrefix, 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    oWait = new QRadioButton(" Wait for Dial Tone", page);
    oWait->setObjectName("oWait");
    // A lone option that the user can take back with a second click.
    oWait->setAutoExclusive(false);
    layout->addWidget(oWait);

    fpLocalDialing = new QGroupBox("10 Digit Local Dialing Area Codes", page);
    fpLocalDialing->setObjectName("fpLocalDialing");
    // Checkable: while it is unchecked, Qt disables the area-code boxes inside it.
    fpLocalDialing->setCheckable(true);
    auto* codes = new QHBoxLayout(fpLocalDialing);
    for (int i = 0; i < 4; ++i) {
        // Four area-code boxes of three digits each, named tAreaCode0 to tAreaCode3.
        tAreaCode[i] = DigitsBox(fpLocalDialing, ("tAreaCode" + std::to_string(i)).c_str(), 3);
        codes->addWidget(tAreaCode[i]);
    }
    codes->addStretch(1);
    layout->addWidget(fpLocalDialing);
    layout->addStretch(1);

    cmdApply = new QPushButton("&Apply", page);
    cmdApply->setObjectName("cmdApply");
    cmdApply->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdApply);
    layout->addLayout(row);
    return page;
}

void fDialer::ConnectControls() {
    // currentChanged gives a 0-based index; adding 1 gives the 1-to-3 numbering.
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this](int index) { TabStrip1_Click(index + 1); });
    for (int i = 1; i <= SpeedDB::kSlotsPerPage; ++i) {
        connect(lDial[i], &QPushButton::clicked, this, [this, i] { lDial_Click(i); });
        // The filter lets right-button presses and releases on each dial button reach eventFilter.
        lDial[i]->installEventFilter(this);
    }
    connect(cSwap, &QPushButton::clicked, this, [this] { cSwap_Click(); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    // Keyboard moves in the tree fill the boxes too. A null current item, as when the tree is
    // cleared, is ignored.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node) TreeView1_NodeClick(node);
    });
    TreeView1->installEventFilter(this);
    // The viewport filter carries the mouse and drag events that TreeMouse and TreeDrag handle.
    TreeView1->viewport()->installEventFilter(this);
    for (QLineEdit* box : {tSpeedName, tSpeedNum}) {
        box->installEventFilter(this);
        // textEdited fires only on user edits, so filling the boxes from the tree leaves Update
        // disabled.
        connect(box, &QLineEdit::textEdited, this, [this] { cAssign->setEnabled(true); });
    }
    tSpeedNum->installEventFilter(this);
    connect(cAssign, &QPushButton::clicked, this, [this] { cAssign_Click(); });
    // clicked fires only on user action, not when ShowSetup sets the box's state.
    connect(cModemInst, &QCheckBox::clicked, this, [this] { cModemInst_Click(); });
    connect(fpLocalDialing, &QGroupBox::clicked, this, [this] { fpLocalDialing_Click(); });
    // Focus on these boxes selects their whole text through eventFilter.
    for (QLineEdit* box : {tPrefix, tAreaCode[0], tAreaCode[1], tAreaCode[2], tAreaCode[3]})
        box->installEventFilter(this);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
}

}  // namespace dialing
