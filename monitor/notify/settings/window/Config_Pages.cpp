// The controls of the settings dialog's pages. Controls sit in layouts, so
// a wider font widens the dialog instead of cutting a caption.
#include "monitor/notify/settings/window/Config.h"

#include "monitor/notify/settings/window/LcdColourSample.h"
#include "monitor/notify/settings/window/UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace settingsdialog {

namespace {

// Builds the widgets of the settings dialog's pages in code. Each Build...Page function creates
// its controls, stores them in Config's members, names them, and places them in grids inside group
// frames. Page then stacks the frames in a column with stretch below them. The helpers in the
// unnamed namespace make a frame that already has a grid, fetch that grid back, and make captions
// tied to their boxes. ConnectHandlers and the loaders dereference the members these builders
// fill, so the builders must run first.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QGroupBox* Frame(const char* caption, const char* name, bool captionBox = false) {
    auto* frame = Named(new QGroupBox(caption), name);
    // A checkable frame shows a check box in its title, and Qt disables its children while that
    // box is unticked.
    frame->setCheckable(captionBox);
    // Created with the frame as parent, the grid becomes the frame's layout, which is what Grid
    // relies on.
    new QGridLayout(frame);
    return frame;
}

// The static_cast holds only for widgets made by Frame, whose layout is always a QGridLayout.
QGridLayout* Grid(QWidget* w) { return static_cast<QGridLayout*>(w->layout()); }

QLabel* Note(const char* text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QLabel* Caption(const char* text, QWidget* buddy) {
    auto* label = new QLabel(text);
    // setBuddy ties the caption to the box it names.
    label->setBuddy(buddy);
    return label;
}

// A label and its box on one row of a frame.
void Row(QGridLayout* grid, int row, QLabel* label, QWidget* box, int span = 1) {
    // The box starts at column 1 and spans span columns, so a span of 3 covers columns 1 to 3.
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1, 1, span);
}

QWidget* Page(std::initializer_list<QWidget*> frames) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (QWidget* f : frames) column->addWidget(f);
    // The stretch keeps the frames at the top when the page is taller than they need.
    column->addStretch(1);
    return page;
}

QComboBox* DropList(const char* name) {
    auto* list = Named(new QComboBox, name);
    // Wide enough for about eight characters before the list's contents are known.
    list->setMinimumContentsLength(8);
    return list;
}

}  // namespace

QWidget* Config::BuildMainPage() {
    fpFrame[0] = Frame("Verasco Hardware ", "fpFrame0");
    QGridLayout* g = Grid(fpFrame[0]);
    ComboDrolm = Named(new QComboBox, "ComboDrolm");
    // The placeholder shows while no model is chosen.
    ComboDrolm->setPlaceholderText("Verasco Adapter Model");
    g->addWidget(ComboDrolm, 0, 0, 1, 3);
    tActiveLines = Named(new QLineEdit, "tActiveLines");
    tActiveLines->setToolTip("Number of lines going into Drolm ");
    tActiveLines->setMaximumWidth(60);
    g->addWidget(tActiveLines, 1, 0);
    g->addWidget(Caption("Number Of Lines Monitored", tActiveLines), 1, 1, 1, 2);
    cDrolm_Attached = Named(new QCheckBox("Verasco Hardware Attached To This PC's Com Port"), "cDrolm_Attached");
    g->addWidget(cDrolm_Attached, 2, 0, 1, 3);
    cboPorts = DropList("cboPorts");
    // The entries name their devices; the list is filled again as ports come and go.
    cboPorts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    g->addWidget(cboPorts, 3, 0);
    lblPorts = Caption("Serial Com Port", cboPorts);
    g->addWidget(lblPorts, 3, 1, 1, 2);
    cDownload = Named(new QCheckBox("Download Stored Calls On Startup"), "cDownload");
    cDownload->setToolTip("Retrieve stored calls in Drolm ");
    g->addWidget(cDownload, 4, 0, 1, 3);
    cEraseMem = Named(new QCheckBox("Erase Memory When Quitting Software "), "cEraseMem");
    g->addWidget(cEraseMem, 5, 0, 1, 3);
    chkStrip9 = Named(new QCheckBox(" Strip 9 Centrex Prefix"), "chkStrip9");
    g->addWidget(chkStrip9, 6, 0, 1, 2);
    cmdProperties = Named(new QPushButton("Properties"), "cmdProperties");
    cmdProperties->hide();
    // Hidden, but it keeps its place on the strip-prefix row.
    g->addWidget(cmdProperties, 6, 2, Qt::AlignRight);
    // Extra width goes to the last column, so the short boxes in column 0 stay narrow.
    g->setColumnStretch(2, 1);

    fpFrame[8] = Frame("Trim Prefix From Outbound Call Logging", "fpFrame8");
    txtFilters = Named(new QLineEdit, "txtFilters");
    Grid(fpFrame[8])->addWidget(txtFilters, 0, 0);
    Grid(fpFrame[8])->addWidget(
        Note("Enter any dialing digits you want stripped from outbound call logs. Special star codes such as *67, "
             "long distance access codes or any digits that are prefixed to the number dialed. Separate all "
             "entries with a comma."),
        1, 0);
    return Page({fpFrame[0], fpFrame[8]});
}

QWidget* Config::BuildLanPage() {
    fpServer = Frame("Serial Port Models Only (Drolm Attached)", "fpServer");
    cServer = Named(new QCheckBox("Broadcast To Network Clients"), "cServer");
    Grid(fpServer)->addWidget(cServer, 0, 0);

    fpClient = Frame("Network Client Mode Settings", "fpClient");
    QGridLayout* g = Grid(fpClient);
    cPhonebook = Named(new QCheckBox("Connect To Shared Phonebook"), "cPhonebook");
    cLogs = Named(new QCheckBox("Connect To Shared Log "), "cLogs");
    // Index i pairs each tip and box with cmdPickDB[i] and lblOldPath[i]: the box and Browse
    // button sit on row 2i and the path on row 2i+1, so the phonebook uses rows 0–1 and the log
    // rows 2–3.
    const char* tips[] = {"Choose Remote Phonebook Folder", "Choose Remote Log Folder"};
    QCheckBox* boxes[] = {cPhonebook, cLogs};
    for (int i = 0; i < 2; ++i) {
        cmdPickDB[i] = Named(new QPushButton("Browse"), i == 0 ? "cmdPickDB0" : "cmdPickDB1");
        cmdPickDB[i]->setToolTip(tips[i]);
        lblOldPath[i] = Named(new QLineEdit, i == 0 ? "lblOldPath0" : "lblOldPath1");
        // Read-only, so the path shown changes only through Browse.
        lblOldPath[i]->setReadOnly(true);
        g->addWidget(boxes[i], i * 2, 0, 1, 2);
        g->addWidget(cmdPickDB[i], i * 2, 2);
        g->addWidget(lblOldPath[i], i * 2 + 1, 0, 1, 3);
    }
    chkFilterLine = Named(new QCheckBox("Receive Calls For Line"), "chkFilterLine");
    txtFilterLine = Named(new QLineEdit, "txtFilterLine");
    txtFilterLine->setMaximumWidth(50);
    lblOnly = new QLabel("Only");
    auto* filter = new QHBoxLayout;
    filter->addWidget(chkFilterLine);
    filter->addWidget(txtFilterLine);
    filter->addWidget(lblOnly);
    filter->addStretch(1);
    // Row 4 follows the four rows the loop above fills.
    g->addLayout(filter, 4, 0, 1, 3);
    Label3 = Note("If using Ethernet hardware then at least one running copy must be using its local Phonebook and "
                  "Call Log instead of a network shared log or phonebook.");
    g->addWidget(Label3, 5, 0, 1, 3);
    g->setColumnStretch(1, 1);
    // ContinueLoading completes this caption with the local address.
    lblIP = Named(new QLabel("Network IP Address: "), "lblIP");
    return Page({fpServer, fpClient, lblIP});
}

QWidget* Config::BuildOptionsPage() {
    fpFrame[7] = Frame("Program General Settings", "fpFrame7");
    QGridLayout* g = Grid(fpFrame[7]);
    // Both buttons share a frame, so Qt lets only one be ticked.
    oClickX[0] = Named(new QRadioButton("[X] Exit program"), "oClickX0");
    oClickX[1] = Named(new QRadioButton("[X] Minimize To System Tray"), "oClickX1");
    g->addWidget(oClickX[0], 0, 0, 1, 2);
    g->addWidget(oClickX[1], 0, 2, 1, 2);
    tHist = Named(new QLineEdit, "tHist");
    // Three characters allow at most 999 days.
    tHist->setMaxLength(3);
    tHist->setMaximumWidth(50);
    tHist->setToolTip("On startup reload calls logged. Zero is no backload and 1 is current day.");
    g->addWidget(tHist, 1, 0);
    g->addWidget(Caption("Log Days To Display", tHist), 1, 1);
    cmbGridFont = DropList("cmbGridFont");
    cmbGridFont->setMinimumContentsLength(3);
    for (const char* size : {"12", "16", "20", "24", "28"}) cmbGridFont->addItem(size);
    // Stays at 16 unless ContinueLoading finds the status grid's size in the list.
    cmbGridFont->setCurrentText("16");
    g->addWidget(cmbGridFont, 1, 2);
    g->addWidget(Caption("Status Grid Font Size", cmbGridFont), 1, 3);
    cTintIndex = Named(new QPushButton("LCD Color"), "cTintIndex");
    // Draws m_oGradient, which Form_Load sets to its angle and colours.
    pLCDTint = Named(new LcdColourSample(m_oGradient), "pLCDTint");
    cmdDefaultColor = Named(new QPushButton("Default"), "cmdDefaultColor");
    cNumMask = Named(new QPushButton("Format Numbers"), "cNumMask");
    auto* colour = new QHBoxLayout;
    colour->addWidget(cTintIndex);
    colour->addWidget(pLCDTint, 1);
    colour->addWidget(cmdDefaultColor);
    colour->addWidget(cNumMask);
    g->addLayout(colour, 2, 0, 1, 4);

    fpFrame[3] = Frame("Debug Logs", "fpFrame3");
    chkDebugHardware = Named(new QCheckBox("Log Hardware Events"), "chkDebugHardware");
    chkDebugLAN = Named(new QCheckBox("Log LAN Events (Serial Port Units Only)"), "chkDebugLAN");
    chkDebugSMTP = Named(new QCheckBox("Log Email (SMTP) Events"), "chkDebugSMTP");
    chkDebugPager = Named(new QCheckBox("Log Pager Events"), "chkDebugPager");
    // Hidden, though ContinueLoading still sets it from the settings.
    chkDebugPager->setVisible(false);
    Grid(fpFrame[3])->addWidget(chkDebugHardware, 0, 0);
    Grid(fpFrame[3])->addWidget(chkDebugLAN, 1, 0);
    Grid(fpFrame[3])->addWidget(chkDebugSMTP, 2, 0);
    Grid(fpFrame[3])->addWidget(Note("Only enable debug logs if requested by Tech Support."), 3, 0);

    // Unticking this frame is how a stored "0" is shown, with both options cleared by ClearOption.
    fpIncomplete = Frame("Ignore Incomplete Outgoing Calls", "fpIncomplete", true);
    oLessThan[0] = Named(new QRadioButton("Less Than 7 Digits"), "oLessThan0");
    oLessThan[1] = Named(new QRadioButton("Less Than 10 Digits"), "oLessThan1");
    Grid(fpIncomplete)->addWidget(oLessThan[0], 0, 0);
    Grid(fpIncomplete)->addWidget(oLessThan[1], 0, 1);
    return Page({fpFrame[7], fpFrame[3], fpIncomplete});
}

QWidget* Config::BuildPopupsPage() {
    fpIncomingPopups = Frame("Enable Incoming Call PopUps", "fpIncomingPopups");
    QGridLayout* g = Grid(fpIncomingPopups);
    chkPopTM = Named(new QCheckBox("Pop Time Matters Customer Screen"), "chkPopTM");
    chkPopTM->setToolTip("Must have Time Matters (Nexis Lexis) installed");
    chkPopMain = Named(new QCheckBox("Pop Main Screen"), "chkPopMain");
    chkPopPhonebook = Named(new QCheckBox("Pop Phonebook Or Contact If Match Found"), "chkPopPhonebook");
    chkPopBalloon = Named(new QCheckBox("Show Caller ID In Tray Balloon"), "chkPopBalloon");
    cmdDemo[0] = Named(new QPushButton("Demo..."), "cmdDemo0");
    g->addWidget(chkPopTM, 0, 0);
    g->addWidget(chkPopMain, 1, 0);
    g->addWidget(chkPopPhonebook, 2, 0);
    g->addWidget(chkPopBalloon, 3, 0);
    g->addWidget(cmdDemo[0], 3, 1);

    fpMessangerPops = Frame("Show Messenger Style Popups ", "fpMessangerPops", true);
    g = Grid(fpMessangerPops);
    oStackSide[0] = Named(new QRadioButton("Stack on Left Side"), "oStackSide0");
    oStackSide[1] = Named(new QRadioButton("Stack on Right Side"), "oStackSide1");
    cmdDemo[1] = Named(new QPushButton("Demo..."), "cmdDemo1");
    g->addWidget(oStackSide[0], 0, 0);
    g->addWidget(oStackSide[1], 0, 1);
    g->addWidget(cmdDemo[1], 0, 2);

    fpAutoClose = Frame("Automatically Close Popups", "fpAutoClose", true);
    QGridLayout* a = Grid(fpAutoClose);
    // Each row i holds the option, its seconds box, the up-down buttons and the "Second Delay"
    // label, in columns 0 to 3.
    const char* options[] = {"Automatically Close After", "Close Popup When Call Ends"};
    for (int i = 0; i < 2; ++i) {
        oAutoClose[i] = Named(new QRadioButton(options[i]), i == 0 ? "oAutoClose0" : "oAutoClose1");
        ClosePopupTime[i] = Named(new QLineEdit, i == 0 ? "ClosePopupTime0" : "ClosePopupTime1");
        ClosePopupTime[i]->setMaximumWidth(45);
        // The arrows are built around the seconds box of the same row.
        spin1[i] = Named(new UpDownButtons(ClosePopupTime[i]), i == 0 ? "spin10" : "spin11");
        lblSecondDelay[i] = new QLabel("Second Delay");
        a->addWidget(oAutoClose[i], i, 0);
        a->addWidget(ClosePopupTime[i], i, 1);
        a->addWidget(spin1[i], i, 2);
        a->addWidget(lblSecondDelay[i], i, 3);
    }
    // Column 4 takes the spare width, so the four controls stay packed at the left.
    a->setColumnStretch(4, 1);
    // Placed inside the messenger frame, so unticking that frame disables this one too.
    // fpMessangerPops_Click also sets its enabled state.
    g->addWidget(fpAutoClose, 1, 0, 1, 3);
    // fpAutoClose is not listed here because it sits inside fpMessangerPops.
    return Page({fpIncomingPopups, fpMessangerPops});
}

QWidget* Config::BuildEmailPage() {
    fpFrame[4] = Frame("Email Notification  (Enable On Main Toolbar)", "fpFrame4");
    QGridLayout* g = Grid(fpFrame[4]);
    tSMTP = Named(new QLineEdit, "tSMTP");
    tTO = Named(new QLineEdit, "tTO");
    tCC = Named(new QLineEdit, "tCC");
    tReplyTo = Named(new QLineEdit, "tReplyTo");
    tSubject = Named(new QLineEdit, "tSubject");
    Row(g, 0, Caption("SMTP: ", tSMTP), tSMTP, 3);
    Row(g, 1, Caption("To: ", tTO), tTO, 3);
    Row(g, 2, Caption("CC: ", tCC), tCC, 3);
    Row(g, 3, Caption(" From: ", tReplyTo), tReplyTo, 3);
    lblSubject = Caption("Subject:", tSubject);
    Row(g, 4, lblSubject, tSubject, 3);
    cSubject = Named(new QCheckBox("Use CID As Subject:"), "cSubject");
    // The CID-subject box sits under the fields in column 1, spanning columns 1 to 3.
    g->addWidget(cSubject, 5, 1, 1, 3);
    LVMailOnly = Named(new QTreeWidget, "LVMailOnly");
    LVMailOnly->setHeaderLabels({"Line"});
    LVMailOnly->setRootIsDecorated(false);
    LVMailOnly->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVMailOnly->setFixedHeight(130);
    g->addWidget(Caption("Phone Lines:", LVMailOnly), 6, 0, Qt::AlignTop);
    // The line list spans rows 6 and 7 in column 1, with the start and end times beside it in
    // columns 2 and 3.
    g->addWidget(LVMailOnly, 6, 1, 2, 1);
    lMailStart[0] = DropList("lMailStart0");
    lMailStart[1] = DropList("lMailStart1");
    g->addWidget(Caption("Start Time:", lMailStart[0]), 6, 2);
    g->addWidget(lMailStart[0], 6, 3);
    g->addWidget(Caption("End Time:", lMailStart[1]), 7, 2);
    g->addWidget(lMailStart[1], 7, 3);
    g->setColumnStretch(1, 1);

    frpAuth = Frame("Requires SMTP Authentication", "frpAuth", true);
    tLogin = Named(new QLineEdit, "tLogin");
    tPassword = Named(new QLineEdit, "tPassword");
    // The password is shown masked.
    tPassword->setEchoMode(QLineEdit::Password);
    Row(Grid(frpAuth), 0, Caption("User Name:", tLogin), tLogin);
    Row(Grid(frpAuth), 1, Caption("Password:", tPassword), tPassword);
    return Page({fpFrame[4], frpAuth});
}

QWidget* Config::BuildPagerPage() {
    fpFrame[5] = Frame("Paging Schedule", "fpFrame5");
    QGridLayout* g = Grid(fpFrame[5]);
    lPageStart[0] = DropList("lPageStart0");
    lPageStart[1] = DropList("lPageStart1");
    Row(g, 0, Caption("Start Time", lPageStart[0]), lPageStart[0]);
    Row(g, 1, Caption("End Time", lPageStart[1]), lPageStart[1]);
    cPageOnly = Named(new QCheckBox("Do Not Page Unknown"), "cPageOnly");
    g->addWidget(cPageOnly, 0, 2);
    g->setColumnStretch(2, 1);

    // Both pager frames are checkable; fpPagertype_Click keeps at most one of them ticked.
    fpPagertype[0] = Frame("Numeric Pager", "fpPagertype0", true);
    g = Grid(fpPagertype[0]);
    tNumService = Named(new QLineEdit, "tNumService");
    tPauseChar = Named(new QLineEdit, "tPauseChar");
    tSuffix = Named(new QLineEdit, "tSuffix");
    cStamp = Named(new QCheckBox("Add Stamp"), "cStamp");
    Row(g, 0, Caption("Service #", tNumService), tNumService);
    Row(g, 1, Caption("Pause Chars", tPauseChar), tPauseChar);
    Row(g, 2, Caption("Dial Suffix", tSuffix), tSuffix);
    g->addWidget(cStamp, 3, 1);

    fpPagertype[1] = Frame("Alpha Pager", "fpPagertype1", true);
    g = Grid(fpPagertype[1]);
    tAlphaService = Named(new QLineEdit, "tAlphaService");
    tAlphaPin = Named(new QLineEdit, "tAlphaPin");
    tInit = Named(new QLineEdit, "tInit");
    tInit->setToolTip("Optional ");
    tSettings = Named(new QLineEdit, "tSettings");
    tSettings->setToolTip("Baud, Parity, Databits, Stopbits");
    cTidyPage = Named(new QCheckBox("20 Char Line Wrap"), "cTidyPage");
    Row(g, 0, Caption("Service #", tAlphaService), tAlphaService);
    Row(g, 1, Caption("Pin #", tAlphaPin), tAlphaPin);
    Row(g, 2, Caption("Init String", tInit), tInit);
    Row(g, 3, Caption("Com Settings", tSettings), tSettings);
    g->addWidget(cTidyPage, 4, 1);
    return Page({fpFrame[5], fpPagertype[0], fpPagertype[1]});
}

QWidget* Config::BuildSpeechPage() {
    fpFrame[6] = Frame("Speech Settings", "fpFrame6");
    QGridLayout* g = Grid(fpFrame[6]);
    cboVoices = DropList("cboVoices");
    Row(g, 0, Caption("Voices", cboVoices), cboVoices, 2);
    SliderVolume = Named(new QSlider(Qt::Horizontal), "SliderVolume");
    // LoadVoices sets the volume from 0 to 100 and the speed from -10 to 10, taking both from the
    // speech settings.
    SliderVolume->setRange(0, 100);
    SliderSpeed = Named(new QSlider(Qt::Horizontal), "SliderSpeed");
    SliderSpeed->setRange(-10, 10);
    Row(g, 1, Caption("Volume", SliderVolume), SliderVolume, 2);
    Row(g, 2, Caption(" Speed", SliderSpeed), SliderSpeed, 2);
    cmdTestSpeech = Named(new QPushButton("Speech Test"), "cmdTestSpeech");
    g->addWidget(cmdTestSpeech, 3, 2, Qt::AlignRight);
    lSpeechStart[0] = DropList("lSpeechStart0");
    lSpeechStart[1] = DropList("lSpeechStart1");
    Row(g, 4, Caption("Start Time", lSpeechStart[0]), lSpeechStart[0]);
    Row(g, 5, Caption("End Time", lSpeechStart[1]), lSpeechStart[1]);
    tRepeat = Named(new QLineEdit, "tRepeat");
    tRepeat->setMaximumWidth(50);
    Row(g, 6, Caption("Repeat Announcement", tRepeat), tRepeat);
    g->setColumnStretch(2, 1);
    return Page({fpFrame[6]});
}

QWidget* Config::BuildBlockingPage() {
    fpFrame[10] = Frame("Hardware Blocking", "fpFrame10");
    QGridLayout* g = Grid(fpFrame[10]);
    g->addWidget(Note("You can also block individual numbers in the Phonebook. The Whozz box and the phonebook can "
                      "work as a white list or a black list."),
                 0, 0, 1, 2);
    cBlockPassCalls[0] =
        Named(new QCheckBox("Use Hardware as a Pass (white) List. Default is to Block."), "cBlockPassCalls0");
    cBlockPassCalls[0]->setToolTip("Create a list of numbers in the  hardware to act as a white/allow list.");
    cBlockPassCalls[1] = Named(new QCheckBox("Use Entire Phonebook as a Pass (white) List"), "cBlockPassCalls1");
    cBlockPassCalls[1]->setToolTip("Use the phonebook to act as a white/allow list.");
    cLogBlocked = Named(new QCheckBox("Do Not Log Blocked Calls"), "cLogBlocked");
    cSuppressRing = Named(new QCheckBox("Suppress 1st Ring"), "cSuppressRing");
    g->addWidget(cBlockPassCalls[0], 1, 0, 1, 2);
    g->addWidget(cBlockPassCalls[1], 2, 0, 1, 2);
    g->addWidget(cLogBlocked, 3, 0);
    g->addWidget(cSuppressRing, 3, 1);

    // A nested grid placed in row 4 of the frame holds the unit's memory controls.
    auto* unit = new QGridLayout;
    cGetBlocked = Named(new QPushButton("View Memory"), "cGetBlocked");
    cClearBlocked = Named(new QPushButton("Clear Memory"), "cClearBlocked");
    cUpload = Named(new QPushButton("Send to CID Box"), "cUpload");
    unit->addWidget(cGetBlocked, 0, 0);
    unit->addWidget(cClearBlocked, 0, 1);
    unit->addWidget(cUpload, 0, 2);
    tBlocked = Named(new QPlainTextEdit, "tBlocked");
    tBlocked->setToolTip("Type in numbers to blocked - one number per line");
    tBlocked->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tBlocked->setMinimumHeight(90);
    // The list spans rows 1 to 4 over columns 0 and 1, with Clear List, Add Private and Add Out Of
    // Area beside it in column 2, and the hint on row 5.
    unit->addWidget(tBlocked, 1, 0, 4, 2);
    cClearList = Named(new QPushButton("<- Clear List"), "cClearList");
    cPrivate[0] = Named(new QPushButton("<- Add Private"), "cPrivate0");
    cPrivate[1] = Named(new QPushButton("<- Add Out Of Area"), "cPrivate1");
    cPrivate[1]->setToolTip("Add Out Of Area calls to block list");
    unit->addWidget(cClearList, 1, 2);
    unit->addWidget(cPrivate[0], 2, 2);
    unit->addWidget(cPrivate[1], 3, 2);
    unit->addWidget(new QLabel("Type one number per line"), 5, 0, 1, 3);
    g->addLayout(unit, 4, 0, 1, 2);

    fpFrame[9] = Frame("Block Entire Number Range", "fpFrame9");
    // Index 0 asks for a range and appends it to block.txt; index 1 opens that file in an editor.
    cmdBlockRange[0] = Named(new QPushButton("Add Numbers"), "cmdBlockRange0");
    cmdBlockRange[1] = Named(new QPushButton("Edit"), "cmdBlockRange1");
    Grid(fpFrame[9])->addWidget(cmdBlockRange[0], 0, 0);
    Grid(fpFrame[9])->addWidget(cmdBlockRange[1], 0, 1);
    // The unit's list frame comes first, with the range frame under it.
    return Page({fpFrame[10], fpFrame[9]});
}

}  // namespace settingsdialog
