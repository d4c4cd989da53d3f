/*
 * Builds the report window, runs its start-up and saves its options on closing. The constructor
 * fixes the window's size and creates the tab strip, the background panel, the two buttons, the
 * options panel and the report run, in an order where each later part uses the earlier ones.
 * Form_Load runs its start-up steps as lambdas under an ErrorTrap. ShowNormalMode restores the
 * last tab and check box from the stored options, and Form_Unload writes them back once.
 */
#include "reports/generator/report/fReport.h"

#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileFile.h"
#include "reports/generator/HostWindow.h"
#include "reports/generator/ReportOptions.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/WinClass.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/history/CallerHistory.h"
#include "reports/generator/run/ReportRun.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cstdio>

namespace {

// A tab's number in state.CurrentTab is its index here plus one; Dispatch and the page headings
// switch on those numbers.
constexpr const char* kTabs[] = {"Daily Call Statistics", "Line Usage Statistics", "All Lines Busy",
                                 "Abandoned Calls",       "By Name",               "By Tel Number",
                                 "Call History",          "By Line Number"};
// Tab 7 keeps its check box under "Condensed"; every other tab keeps it under "PrintChart".
constexpr int kCondensedTab = 7;

constexpr const char* kPathsUnknown =
    "Reports does not know where the call log is yet.\r\n"
    "Open Reports once from the Quorvane Verasco window (File menu, Reports).";

// Converts twips to pixels at 15 twips per pixel, rounding halves up: Px(7728) is 515.2 + 0.5,
// giving 515.
int Px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

// Unlike ReportErrorBoxes::Box, this box gives no engine up when the answer is Abort.
platform::Answer ErrorBox(const std::string& text) {
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

}  // namespace

fReport::fReport(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Reports ");
    // A single fixed border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(7728), Px(4908));
    BuildControls();
}

fReport::~fReport() = default;

void fReport::BuildControls() {
    TabStrip = new MultiRowTabStrip(this);
    for (const char* tab : kTabs) TabStrip->addTab(tab);
    // Px(45) is 3 and Px(645) is 43, so the strip ends at pixel 46, which is where picBG starts
    // (Px(690) is 46).
    TabStrip->setGeometry(0, Px(45), Px(7755), Px(645));
    picBG = new QWidget(this);
    picBG->setGeometry(0, Px(690), Px(11265), Px(4185));
    cmdPrintQuery = new QPushButton("&Preview", picBG);
    cmdPrintQuery->setGeometry(Px(6480), Px(3705), Px(915), Px(405));
    cmdPrintQuery->setDefault(true);
    cHelp = new QPushButton("&Help", picBG);
    cHelp->setGeometry(Px(345), Px(3705), Px(915), Px(405));
    // Parts() dereferences the tab strip and both buttons, so they must exist before this line.
    // Run takes *Options, so Options comes first.
    Options = new OptionsPanel(Parts(), picBG);
    lFromDate = Options->period->lFromDate;
    lToDate = Options->period->lToDate;
    chkChart = Options->chkChart;
    tNameNumber = Options->tNameNumber;
    Run = std::make_unique<ReportRun>(Parts(), *Options, PO);
    // Called only from Form_Load, and only in history mode.
    GetHistory = [](fReport& window) {
        CallerHistory::GetHistory(window.Parts(), *window.Options, *window.Run, window.state.HistoryNumbers);
    };
}

ReportWindowParts fReport::Parts() { return {*this, state, *TabStrip, *cmdPrintQuery, *cHelp}; }

std::string fReport::Option(const std::string& key, const std::string& def) const {
    return ReportOptions::GetOptions(state.EditionTitle, "Reports", key, def);
}

void fReport::ShowNormalMode() {
    // ToLong can throw RuntimeError on a stored value that is not a number; the catch falls back
    // to the first tab.
    std::int16_t tab = 1;
    try {
        tab = static_cast<std::int16_t>(ToLong(Option("LastTab", "1")));
    } catch (const RuntimeError&) {
        tab = 1;
    }
    // A stored tab outside 1-8 opens the first one.
    state.CurrentTab = tab < 1 || tab > 8 ? 1 : tab;
    // Tab 7 defaults to unchecked, the others to checked.
    const std::string check = state.CurrentTab == kCondensedTab ? Option("Condensed", "0")
                                                                : Option("PrintChart", "1");
    chkChart->setChecked(check == "1");
    show();
    {
        // The blocker keeps currentChanged from being emitted for this selection. SetupTab then
        // prepares the panel for the tab.
        const QSignalBlocker quiet(TabStrip);
        TabStrip->setCurrentIndex(state.CurrentTab - 1);
    }
    Options->SetupTab();
}

void fReport::Form_Load(const std::string& commandLine) {
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ErrorBox(ErrorTrap::ShortText(error, "in Reports Form_Load.", step) +
                        "\r\n\r\nPress Ctrl-C to copy error text to the clipboard.");
    });
    trap.Run({
        [&] { SubLib::OSClass = WinClass::GetWinClass(); },
        [&] { SubLib::SetFormFont(this); },
        [&] {
            std::int32_t host = 0;
            // The callback gets the host's handle. host stays 0 when the command line names none.
            ParseEdition(commandLine, state, [&](std::int32_t handle) {
                host = handle;
                HostWindow::AttachTransient(*this, handle);
            });
            // One edition is centred on the primary screen. The others are placed 3 by 29 pixels
            // (Px(48), Px(432)) from the host's client origin.
            if (state.EditionTitle == kOskevEdition) {
                if (const QScreen* s = QGuiApplication::primaryScreen())
                    move((s->geometry().width() - frameGeometry().width()) / 2,
                         (s->geometry().height() - frameGeometry().height()) / 2);
            } else {
                move(HostWindow::ClientOrigin(host) + QPoint(Px(48), Px(432)));
            }
            // The paths are read before DataPath is checked below.
            ReadEditionPaths(state);
            // Only the monitor stores the paths; a start from the desktop's
            // menu before it ever did could make no report.
            if (state.EditionTitle == kOwnEdition && state.DataPath.empty())
                platform::ShowBox(kPathsUnknown, platform::Buttons::OK, platform::Icon::Information,
                                  kOwnEdition);
        },
        [&] { picBG->setGeometry(TabStrip->x(), picBG->y(), TabStrip->width(), picBG->height()); },
        [&] { SubLib::FlattenButtons(this); },
        [&] { Options->TabPreSetts(); },
        [&] {
            // History mode shows the window minimized and skips restoring the last tab.
            if (state.HistoryMode)
                showMinimized();
            else
                ShowNormalMode();
        },
        [&] { state.ShowDTMF = ToLong(Option("DTMF", "0")) != 0; },
        [&] { state.SetDetailColumnStarts(); },
        [&] {
            // Runs last, after the window, its options and the columns are set up.
            if (state.HistoryMode && GetHistory) GetHistory(*this);
        },
    });
}

void fReport::Form_Unload() {
    // The flag makes the save run once, even when Form_Unload is called directly and then again by
    // closeEvent.
    if (unloaded_) return;
    unloaded_ = true;
    // A history-mode run leaves the stored options as they were.
    if (state.HistoryMode) return;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::LongBox(error, "Form_Unload", step);
    });
    const std::string& app = state.EditionTitle;
    const auto save = [&](const char* key, const QString& value) {
        ReportOptions::SaveOptions(app, "Reports", key, platform::ToAnsi(value));
    };
    trap.Run({
        [&] {
            // A tab number below 1 is stored as 1.
            if (state.CurrentTab < 1) state.CurrentTab = 1;
        },
        [&] { save("LastTab", QString::number(state.CurrentTab)); },
        [&] { save("ToDate", lToDate->text()); },
        [&] { save("FromDate", lFromDate->text()); },
        [&] { save("SearchText", tNameNumber->text()); },
        [&] {
            // Uses the same key choice as ShowNormalMode, so each tab's check box round-trips.
            save(state.CurrentTab == kCondensedTab ? "Condensed" : "PrintChart",
                 chkChart->isChecked() ? "1" : "0");
        },
        [&] { PO.reset(); },
    });
}

void fReport::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}

// Preview is the window's default button. The window is no dialog, so Qt
// does not press it: Enter that no control took (the name box, an option
// button, a check box) comes here. Enter on another button is that button's.
void fReport::keyPressEvent(QKeyEvent* e) {
    // Covers both the main Return key and the keypad Enter.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool onOtherButton = qobject_cast<QPushButton*>(focusWidget()) != nullptr &&
                               focusWidget() != cmdPrintQuery;
    // A hidden or disabled Preview button lets the key go to the base class.
    if (enter && !onOtherButton && cmdPrintQuery->isVisible() && cmdPrintQuery->isEnabled()) {
        cmdPrintQuery->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
