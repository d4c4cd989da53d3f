#include "reports/generator/report/fReport.h"

#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileFile.h"
#include "reports/generator/HostWindow.h"
#include "reports/generator/ReportOptions.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/WinClass.h"
#include "reports/printengine/ErrorTrap.h"
#include "reports/printengine/SubLib.h"
#include "reports/printengine/TavelPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>

#include <cstdio>

namespace {

constexpr const char* kTabs[] = {"Daily Call Statistics", "Line Usage Statistics", "All Lines Busy",
                                 "Abandoned Calls",       "By Name",               "By Tel Number",
                                 "Call History",          "By Line Number"};
constexpr int kCondensedTab = 7;

int Px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string Today() {
    const platform::LocalDateTime now = platform::clock().Now();
    return TwoDigits(now.month) + "/" + TwoDigits(now.day) + "/" + std::to_string(now.year);
}

std::string LongBox(const RuntimeError& error, const std::string& procedure, int step) {
    const platform::LocalDateTime now = platform::clock().Now();
    return "Error: " + std::to_string(error.number()) + "\r\nDescription: " + error.description() +
           "\r\nModule Name: fReport\r\nProcedure Name: " + procedure + ".\r\nLine: " +
           std::to_string(step) + "\r\nDate: " + TwoDigits(now.month) + "/" + TwoDigits(now.day) +
           "/" + std::to_string(now.year) + " " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) +
           ":" + TwoDigits(now.second) +
           "\r\n\r\nPress Ctrl-C to copy this error to the clipboard and\r\n"
           "press Ctrl-V to paste error into email for support.";
}

platform::Answer ErrorBox(const std::string& text) {
    return platform::ShowBox(text, platform::Buttons::AbortRetryIgnore, platform::Icon::Critical, "Error");
}

}  // namespace

fReport::fReport(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Reports ");
    setFixedSize(Px(7728), Px(4908));
    BuildControls();
}

fReport::~fReport() = default;

void fReport::BuildControls() {
    TabStrip = new QTabBar(this);
    for (const char* tab : kTabs) TabStrip->addTab(tab);
    TabStrip->setGeometry(0, Px(45), Px(7755), Px(645));
    picBG = new QWidget(this);
    picBG->setGeometry(0, Px(690), Px(11265), Px(4185));
    cmdPrintQuery = new QPushButton("&Preview", picBG);
    cmdPrintQuery->setGeometry(Px(6480), Px(3705), Px(915), Px(405));
    cmdPrintQuery->setDefault(true);
    cHelp = new QPushButton("&Help", picBG);
    cHelp->setGeometry(Px(345), Px(3705), Px(915), Px(405));
    lFromDate = new QLabel(picBG);
    lFromDate->setGeometry(Px(1350), Px(900), Px(1500), Px(285));
    lToDate = new QLabel(picBG);
    lToDate->setGeometry(Px(1350), Px(1320), Px(1500), Px(285));
    chkChart = new QCheckBox("Include Graph", picBG);
    chkChart->setGeometry(Px(4297), Px(840), Px(2595), Px(220));
    tNameNumber = new QLineEdit(picBG);
    tNameNumber->setGeometry(Px(4297), Px(2415), Px(1995), Px(285));
    tNameNumber->hide();
    connect(TabStrip, &QTabBar::currentChanged, this, [this](int index) {
        state.CurrentTab = static_cast<std::int16_t>(index + 1);
        if (SetupTab) SetupTab(*this);
    });
}

std::string fReport::Option(const std::string& key, const std::string& def) const {
    return ReportOptions::GetOptions(state.EditionTitle, "Reports", key, def);
}

void fReport::TabPreSetts() {
    state.CallType = Option("CallType", "In");
    state.BusyReportKind = "Detailed";
    state.HardwareModel = static_cast<std::int16_t>(
        platform::profile::ReadInt(state.IniPath, "Ports", "DrolmHardware", 3));
    state.ActiveLines = static_cast<std::int16_t>(
        platform::profile::ReadInt(state.IniPath, "Ports", "ActiveLines", 2));
    lToDate->setText(platform::FromAnsi(Option("ToDate", "")));
    lFromDate->setText(platform::FromAnsi(Option("FromDate", "")));
    if (lToDate->text().isEmpty()) lToDate->setText(QString::fromStdString(Today()));
}

void fReport::ShowNormalMode() {
    std::int16_t tab = 1;
    try {
        tab = static_cast<std::int16_t>(ToLong(Option("LastTab", "1")));
    } catch (const RuntimeError&) {
        tab = 1;
    }
    // A stored tab outside 1-8 opens the first one.
    state.CurrentTab = tab < 1 || tab > 8 ? 1 : tab;
    const std::string check = state.CurrentTab == kCondensedTab ? Option("Condensed", "0")
                                                                : Option("PrintChart", "1");
    chkChart->setChecked(check == "1");
    show();
    {
        const QSignalBlocker quiet(TabStrip);
        TabStrip->setCurrentIndex(state.CurrentTab - 1);
    }
    if (SetupTab) SetupTab(*this);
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
            ParseEdition(commandLine, state,
                         [this](std::int32_t handle) { HostWindow::AttachTransient(*this, handle); });
            if (state.EditionTitle == kOskevEdition) {
                if (const QScreen* s = QGuiApplication::primaryScreen())
                    move((s->geometry().width() - frameGeometry().width()) / 2,
                         (s->geometry().height() - frameGeometry().height()) / 2);
            } else {
                move(Px(48), Px(432));
            }
            ReadEditionPaths(state);
        },
        [&] { picBG->setGeometry(TabStrip->x(), picBG->y(), TabStrip->width(), picBG->height()); },
        [&] { SubLib::FlattenButtons(this); },
        [&] { TabPreSetts(); },
        [&] {
            if (state.HistoryMode)
                showMinimized();
            else
                ShowNormalMode();
        },
        [&] { state.ShowDTMF = ToLong(Option("DTMF", "0")) != 0; },
        [&] { state.SetDetailColumnStarts(); },
        [&] {
            if (state.HistoryMode && GetHistory) GetHistory(*this);
        },
    });
}

void fReport::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (state.HistoryMode) return;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ErrorBox(LongBox(error, "Form_Unload", step));
    });
    const std::string& app = state.EditionTitle;
    const auto save = [&](const char* key, const QString& value) {
        ReportOptions::SaveOptions(app, "Reports", key, platform::ToAnsi(value));
    };
    trap.Run({
        [&] {
            if (state.CurrentTab < 1) state.CurrentTab = 1;
        },
        [&] { save("LastTab", QString::number(state.CurrentTab)); },
        [&] { save("ToDate", lToDate->text()); },
        [&] { save("FromDate", lFromDate->text()); },
        [&] { save("SearchText", tNameNumber->text()); },
        [&] {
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
