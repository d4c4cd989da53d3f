/*
 * Builds and drives the options area of the report window. The constructor creates the period
 * frame, the Options frame and the Abandoned Calls frame and records every control in a
 * DesignLayout. TabPreSetts loads the saved choices, and each tab change runs SetupTab, which sets
 * the tab's captions and visibility, refits the window and loads the tab's saved values. Click
 * handlers write choices into the shared ReportState and save some of them through ReportOptions.
 */
#include "reports/generator/options/OptionsPanel.h"

#include "common/HardwareModel.h"
#include "common/modHelp.h"
#include "platform/AnsiText.h"
#include "platform/MessageBoxes.h"
#include "platform/ProfileFile.h"
#include "reports/generator/report/ReportErrorBoxes.h"
#include "reports/generator/ReportOptions.h"
#include "reports/generator/StartArgument.h"
#include "reports/generator/options/PeriodFrame.h"
#include "reports/generator/report/MultiRowTabStrip.h"
#include "reports/printengine/ErrorTrap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Tab numbers count from 1; the tab strip's index is one less.
constexpr int kAbandonedTab = 4;
constexpr int kByNameTab = 5;
constexpr int kByNumberTab = 6;
constexpr int kBusyTab = 3;
constexpr int kCondensedTab = 7;
constexpr int kByLineTab = 8;
// Where a frame waits while the other one stands in its place.
constexpr double kOutside = 9000;
// The frame that is shown sits at this left edge; MoveDesign swaps the two frames on the abandoned
// tab.
constexpr double kFrameLeft = 4027;

void Show(QWidget* w, bool visible) { w->setVisible(visible); }

// Selects an option button by code, as the user's click would.
void Select(QRadioButton* option) { option->setChecked(true); }

bool NoDirectionOptions(std::int16_t hardwareModel) { return !hardware::AbilitiesOf(hardwareModel).lineStates; }

}  // namespace

OptionsPanel::OptionsPanel(const ReportWindowParts& window, QWidget* picBG)
    : QObject(&window.form), window_(window), picBG_(picBG) {
    period = new PeriodFrame(window.state, layout_, picBG);
    layout_.Place(period, 345, 405, 3345, 3105);
    // fpFrame[0] is the period frame and fpFrame[1] the Options frame.
    fpFrame = {period, nullptr};
    BuildOptionsFrame(picBG);
    BuildAbandonedFrame(picBG);
    // The Options and Abandoned Calls frames take turns in one place, so they get one size and the
    // window keeps its size between their tabs.
    layout_.ShareSize(fpFrame[1], fpAbandoned);
    layout_.Place(&window.cHelp, 345, 3705, 915, 405);
    layout_.Place(&window.cmdPrintQuery, 6480, 3705, 915, 405);
    // Handlers are connected last, once every control they touch exists.
    Connect();
}

void OptionsPanel::BuildOptionsFrame(QWidget* picBG) {
    auto* frame = new QGroupBox("Options", picBG);
    fpFrame[1] = frame;
    layout_.Place(frame, kFrameLeft, 390, 3345, 3105);
    chkChart = new QCheckBox("Include Graph", frame);
    layout_.Place(chkChart, 270, 450, 2595, 220);
    Option1 = new QRadioButton("In Calls", frame);
    Option2 = new QRadioButton("Out Calls", frame);
    Option3 = new QRadioButton("Both", frame);
    // Option1's design width goes back to 1680 on every tab except the busy tab, which widens it
    // for a longer caption.
    layout_.Place(Option1, 270, 945, 1680);
    layout_.Place(Option2, 270, 1290);
    layout_.Place(Option3, 270, 1650);
    Option1->setChecked(true);
    tNameNumber = new QLineEdit(frame);
    layout_.Place(tNameNumber, 270, 2025, 1995, 285);
    tNameNumber->hide();
    Label1 = new QLabel(frame);
    layout_.Place(Label1, 2325, 2070);
    Label1->hide();
    chkPartial = new QCheckBox("Include Partial Matches", frame);
    layout_.Place(chkPartial, 270, 2460, 2115, 220);
    chkPartial->setEnabled(false);
    Combo1 = new QComboBox(frame);
    Combo1->setEditable(true);
    Combo1->setEditText("Line #");
    // Wide enough for its design text, whatever the font.
    Combo1->setMinimumContentsLength(static_cast<int>(std::string("Line #").size()));
    // Tops of 390 and 450 twips are 26 and 30 pixels, so the combo shares chkChart's row. Only the
    // chart box's caption, not its 2595-twip design width, can push the combo right.
    layout_.Place(Combo1, 2010, 390, 855, 315);
}

void OptionsPanel::BuildAbandonedFrame(QWidget* picBG) {
    fpAbandoned = new QGroupBox("Abandoned Calls", picBG);
    // The frame waits outside the window, disabled and hidden, until the abandoned tab moves it
    // in.
    layout_.Place(fpAbandoned, kOutside, 390, 3345, 3105);
    fpAbandoned->setEnabled(false);
    fpAbandoned->hide();
    chkUnanswered = new QCheckBox("Unanswered Calls Only", fpAbandoned);
    layout_.Place(chkUnanswered, 270, 420);
    // A check box, its limit's text box and the limit's unit, in one row.
    const auto limitRow = [this](QCheckBox*& box, QLineEdit*& limit, QLabel*& unit, const char* caption,
                                 const char* unitText, double top, double boxTop, double unitTop) {
        box = new QCheckBox(caption, fpAbandoned);
        limit = new QLineEdit(fpAbandoned);
        unit = new QLabel(unitText, fpAbandoned);
        layout_.Place(box, 270, top);
        layout_.Place(limit, 2010, boxTop, 375, 285);
        layout_.Place(unit, 2400, unitTop);
    };
    // Tops of 900, 855 and 900 twips are 60, 57 and 60 pixels, within the 10-pixel row slack, so
    // the check box, limit and unit share one row.
    limitRow(chkNotLasting, txtSeconds, Label[0], "Calls Not Lasting", "(Secs)", 900, 855, 900);
    limitRow(chkRingCount, txtRings, Label[1], "Not Exceeding", "(Rings)", 1320, 1290, 1335);
    fraInOut = new QGroupBox("Type of Calls", fpAbandoned);
    layout_.Place(fraInOut, 210, 1890, 2910, 855);
    oInOut[0] = new QRadioButton("Inbound", fraInOut);
    oInOut[1] = new QRadioButton("Outbound", fraInOut);
    layout_.Place(oInOut[0], 300, 360);
    layout_.Place(oInOut[1], 1605, 360);
    oInOut[0]->setChecked(true);
}

void OptionsPanel::Connect() {
    // Each click runs its handler through Guarded, which names the handler in any error box.
    const auto on = [this](QAbstractButton* button, const char* procedure, void (OptionsPanel::*handler)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, procedure, handler] { Guarded(procedure, [this, handler] { (this->*handler)(); }); });
    };
    on(Option1, "Option1_Click", &OptionsPanel::Option1_Click);
    on(Option2, "Option2_Click", &OptionsPanel::Option2_Click);
    on(Option3, "Option3_Click", &OptionsPanel::Option3_Click);
    on(chkChart, "chkChart_Click", &OptionsPanel::chkChart_Click);
    on(chkPartial, "chkPartial_Click", &OptionsPanel::chkPartial_Click);
    on(&window_.cHelp, "cHelp_Click", &OptionsPanel::cHelp_Click);
    for (int i = 0; i < 2; ++i)
        connect(oInOut[i], &QAbstractButton::clicked, this,
                [this, i] { Guarded("oInOut_Click", [this, i] { oInOut_Click(i); }); });
    // The tab strip calls TabStrip_Click directly, which guards only its SetupTab call.
    connect(&window_.TabStrip, &MultiRowTabStrip::currentChanged, this, &OptionsPanel::TabStrip_Click);
}

void OptionsPanel::Guarded(const char* procedure, const std::function<void()>& handler) {
    // Only RuntimeError is caught; the box offers just OK, and the rest of the handler is skipped.
    try {
        handler();
    } catch (const RuntimeError& error) {
        platform::ShowBox("Error " + std::to_string(error.number()) + ": " + error.description() +
                              "\r\nin Form fReport procedure " + procedure + ".",
                          platform::Buttons::OK, platform::Icon::Critical, "Error");
    }
}

std::string OptionsPanel::Option(const std::string& key, const std::string& def) const {
    return ReportOptions::GetOptions(window_.state.EditionTitle, "Reports", key, def);
}

void OptionsPanel::Save(const std::string& key, const std::string& value) const {
    ReportOptions::SaveOptions(window_.state.EditionTitle, "Reports", key, value);
}

std::string OptionsPanel::TabCaption(int tab) const {
    return platform::ToAnsi(window_.TabStrip.tabText(tab - 1));
}

// A three-state check box read as 0 for unchecked, 1 for checked and 2 for partly checked, the
// numbers the saved options use.
int OptionsPanel::Value(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void OptionsPanel::SetValue(QCheckBox* box, int value) {
    // A saved value of 3, or any other outside 0 to 2, raises error 380.
    if (value < 0 || value > 2) throw RuntimeError(380, "fReport", "Invalid property value");
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// --- load

void OptionsPanel::TabPreSetts() {
    ReportState& state = window_.state;
    ErrorTrap trap([](const RuntimeError& error, int step) {
        return ReportErrorBoxes::LongBox(error, "TabPreSetts", step);
    });
    trap.Run({
        [&] {
            // Only the kOskevEdition edition renames the abandoned tab and its frame.
            if (state.EditionTitle != kOskevEdition) return;
            window_.TabStrip.setTabText(kAbandonedTab - 1, "Unanswered Calls");
            fpAbandoned->setTitle("Unanswered Calls");
        },
        [&] {
            // A saved value other than In, Out or InOut selects no option, yet CallType keeps that
            // value.
            state.CallType = Option("CallType", "In");
            // Selecting by code runs the click handling, as a click would.
            if (state.CallType == "In") {
                Select(Option1);
                Option1_Click();
            } else if (state.CallType == "Out") {
                Select(Option2);
                Option2_Click();
            } else if (state.CallType == "InOut") {
                Select(Option3);
                Option3_Click();
            }
        },
        [&] {
            // The busy report's kind starts as Detailed unless the busy tab is already current.
            if (state.CurrentTab != kBusyTab) state.BusyReportKind = "Detailed";
        },
        [&] {
            // Missing INI entries give hardware model 3 and 2 active lines. The model must be read
            // before FitToCaptions, because ApplyTabLook consults it.
            state.HardwareModel = static_cast<std::int16_t>(
                platform::profile::ReadInt(state.IniPath, "Ports", "DrolmHardware", 3));
            state.ActiveLines = static_cast<std::int16_t>(
                platform::profile::ReadInt(state.IniPath, "Ports", "ActiveLines", 2));
        },
        [&] {
            period->lToDate->setText(platform::FromAnsi(Option("ToDate", "")));
            period->lFromDate->setText(platform::FromAnsi(Option("FromDate", "")));
            // An empty To date becomes today; an empty From date stays empty.
            if (period->lToDate->text().isEmpty())
                period->lToDate->setText(QString::fromStdString(TodaysDate().ToMDY()));
        },
        [&] {
            Combo1->clear();
            for (int line = 1; line <= state.ActiveLines; ++line) Combo1->addItem(QString::number(line));
            Combo1->setEditText("Line #");
        },
        [&] { FitToCaptions(); },
    });
}

void OptionsPanel::FitToCaptions() {
    // Every tab's captions once, so the window is sized for the longest of
    // them and keeps its size from tab to tab. What a tab keeps from the one
    // before (the direction options with some units) is put back after.
    const bool enabled[] = {Option1->isEnabled(), Option2->isEnabled(), Option3->isEnabled()};
    const QString title = window_.form.windowTitle();
    // Each of the eight tabs has its look applied and the window refitted. FitWindow and the
    // layout never shrink, so the result holds the widest tab.
    for (int tab = 1; tab <= 8; ++tab) {
        ApplyTabLook(tab);
        FitWindow();
    }
    Option1->setEnabled(enabled[0]);
    Option2->setEnabled(enabled[1]);
    Option3->setEnabled(enabled[2]);
    window_.form.setWindowTitle(title);
}

// --- tabs

void OptionsPanel::TabStrip_Click(int index) {
    const int tab = index + 1;
    // A change to the tab already current does nothing, so code that sets CurrentTab first can
    // switch tabs without a second setup.
    if (tab == window_.state.CurrentTab) return;
    window_.state.CurrentTab = static_cast<std::int16_t>(tab);
    Guarded("TabStrip_Click", [this] { SetupTab(); });
}

void OptionsPanel::FitWindow() {
    MultiRowTabStrip* tabs = &window_.TabStrip;
    // The area's design size of 7728 by 4185 twips is 515 by 279 pixels.
    const QSize needed = layout_.Fit(picBG_, 7728, 4185);
    // The Preview button keeps to the right edge of the options frame.
    QPushButton* preview = &window_.cmdPrintQuery;
    const QWidget* frame = fpAbandoned->isHidden() ? fpFrame[1] : fpAbandoned;
    // The button only ever moves right, to end where the visible frame ends.
    preview->move(std::max(preview->x(), frame->geometry().right() + 1 - preview->width()), preview->y());
    // The width never drops below the form's current width, nor below 25 pixels past the Preview
    // button.
    const int width = std::max({window_.form.width(), needed.width(), preview->geometry().right() + 25});
    tabs->setGeometry(0, tabs->y(), width, tabs->heightForWidth(width));
    // Below the tab rows, however many the captions need.
    picBG_->move(picBG_->x(), std::max(picBG_->y(), tabs->geometry().bottom() + 1));
    picBG_->resize(width, needed.height());
    // The height, like the width, only grows.
    window_.form.setFixedSize(width, std::max(window_.form.height(), picBG_->y() + needed.height()));
}

void OptionsPanel::SetupTab() {
    const int tab = window_.state.CurrentTab;
    // LoadTabValues runs after ApplyTabLook, so the handlers it calls, such as chkChart_Click on
    // the by-line tab, have the last word on enabled states.
    ApplyTabLook(tab);
    FitWindow();
    LoadTabValues(tab);
    window_.form.update();
}

void OptionsPanel::ApplyTabLook(int t) {
    const std::string caption = TabCaption(t);
    fpFrame[1]->setTitle(platform::FromAnsi(caption + " Report"));
    window_.form.setWindowTitle(platform::FromAnsi("Telephone Usage Reports: " + caption));
    // These undo what other tabs change: Option1's width, the chart box caption and the line
    // combo.
    if (t != kBusyTab) layout_.SetDesignWidth(Option1, 1680);
    if (t != kCondensedTab) chkChart->setText("Include Graph");
    if (t != kByLineTab) Combo1->hide();

    const bool abandoned = t == kAbandonedTab;
    // The two frames swap design places, so the shown frame sits at kFrameLeft and the other waits
    // outside.
    layout_.MoveDesign(fpAbandoned, abandoned ? kFrameLeft : kOutside);
    layout_.MoveDesign(fpFrame[1], abandoned ? kOutside : kFrameLeft);
    fpAbandoned->setEnabled(abandoned);
    fpFrame[1]->setEnabled(!abandoned);
    // Out of the window is out of sight.
    Show(fpAbandoned, abandoned);
    Show(fpFrame[1], !abandoned);

    const bool oskev = window_.state.EditionTitle == kOskevEdition;
    if (t != kBusyTab) {
        Show(chkChart, true);
        Option1->setText("In Calls");
        Option2->setText("Out Calls");
        Show(Option2, true);
        Show(Option3, true);
        // With direction-reporting hardware, Out and Both are enabled again. Without it, all three
        // are disabled except on the by-line tab, which keeps their state from the tab before.
        if (!NoDirectionOptions(window_.state.HardwareModel)) {
            Option2->setEnabled(true);
            Option3->setEnabled(true);
        } else if (t != kByLineTab) {
            Option1->setEnabled(false);
            Option2->setEnabled(false);
            Option3->setEnabled(false);
        }
    }
    const auto search = [&](bool visible, const char* label) {
        Show(tNameNumber, visible);
        Show(Label1, visible);
        if (visible) Label1->setText(label);
        Show(chkPartial, visible);
        chkPartial->setEnabled(visible);
    };
    switch (t) {
        case kBusyTab:
            search(false, "");
            // The busy tab uses Option1 and Option2 as its two report kinds, with Both and the
            // chart box hidden.
            Show(chkChart, false);
            chkChart->setEnabled(true);
            Option1->setText("Busy Lines Occurance Listing");
            layout_.SetDesignWidth(Option1, 2910);
            Option1->setEnabled(true);
            Option2->setText("Busy Lines Stats Summary");
            Show(Option2, true);
            Option2->setEnabled(true);
            Show(Option3, false);
            Option3->setEnabled(false);
            break;
        case kAbandonedTab: break;
        case kByNameTab:
        case kByNumberTab:
            search(true, t == kByNameTab ? "Name" : "Number");
            Show(chkChart, true);
            chkChart->setEnabled(false);
            // The kOskevEdition name report allows only inbound calls, and LoadTabValues also
            // selects In Calls there.
            if (t == kByNameTab && oskev) {
                Option2->setEnabled(false);
                Option3->setEnabled(false);
            }
            break;
        case kCondensedTab:
            search(false, "");
            chkChart->setText("Condensed Summary Version");
            Show(chkChart, true);
            chkChart->setEnabled(true);
            break;
        case kByLineTab:
            search(false, "");
            chkChart->setText("All Lines (sorted)");
            Show(chkChart, true);
            chkChart->setEnabled(true);
            Show(Combo1, true);
            Combo1->setEnabled(true);
            break;
        default:  // 1 and 2
            search(false, "");
            Show(chkChart, true);
            chkChart->setEnabled(true);
            break;
    }
}

void OptionsPanel::LoadTabValues(int t) {
    ReportState& state = window_.state;
    // Every tab starts with an empty search box and partial matching off.
    tNameNumber->clear();
    state.PartialMatches = false;
    switch (t) {
        case 1:
        case 2: SetValue(chkChart, static_cast<int>(ToLong(Option("PrintChart", "1")))); break;
        case kBusyTab:
            if (Option1->isChecked()) state.BusyReportKind = "Detailed";
            else if (Option2->isChecked()) state.BusyReportKind = "Summary";
            break;
        case kAbandonedTab: {
            SetValue(chkNotLasting, static_cast<int>(ToLong(Option("Select Seconds", "0"))));
            SetValue(chkRingCount, static_cast<int>(ToLong(Option("Select Rings", "0"))));
            SetValue(chkUnanswered, static_cast<int>(ToLong(Option("Select Answered", "0"))));
            // The saved direction must be 0 (Inbound) or 1 (Outbound); a stored 2 raises error 340
            // before any option is touched.
            const std::int32_t index = ToLong(Option("Select InOut", "0"));
            if (index != 0 && index != 1)
                throw RuntimeError(340, "fReport",
                                   "Control array element '" + std::to_string(index) + "' doesn't exist");
            Select(oInOut[index]);
            // The handler enables the controls for that direction and saves the index again.
            oInOut_Click(index);
            txtSeconds->setText(platform::FromAnsi(Option("Abandoned Seconds", "")));
            txtRings->setText(platform::FromAnsi(Option("Abandoned Rings", "")));
            break;
        }
        case kByNameTab:
            if (state.EditionTitle == kOskevEdition) {
                Select(Option1);
                Option1_Click();
            }
            tNameNumber->setFocus();
            break;
        case kByNumberTab:
            // In history mode the box is filled by code and gets no focus.
            if (!state.HistoryMode) tNameNumber->setFocus();
            break;
        case kCondensedTab: SetValue(chkChart, static_cast<int>(ToLong(Option("Condensed", "0")))); break;
        case kByLineTab:
            // Clearing the box by code runs its click handling, as a click would.
            SetValue(chkChart, 0);
            chkChart_Click();
            break;
        default: break;
    }
}

// --- clicks

void OptionsPanel::Option1_Click() {
    if (!Option1->isChecked()) return;
    // Option1 stands for inbound calls and, on the busy tab, for the detailed busy report, so both
    // settings change together.
    window_.state.CallType = "In";
    window_.state.BusyReportKind = "Detailed";
    Save("CallType", "In");
    if (window_.state.CurrentTab == kBusyTab) {
        chkChart->setEnabled(false);
        chkChart->hide();
    }
}

void OptionsPanel::Option2_Click() {
    if (!Option2->isChecked()) return;
    window_.state.CallType = "Out";
    window_.state.BusyReportKind = "Summary";
    Save("CallType", "Out");
    if (window_.state.CurrentTab == kBusyTab) chkChart->setEnabled(true);
}

void OptionsPanel::Option3_Click() {
    if (!Option3->isChecked()) return;
    window_.state.CallType = "InOut";
    Save("CallType", "InOut");
}

void OptionsPanel::oInOut_Click(int index) {
    const bool inbound = index == 0;
    if (inbound) {
        // Outbound leaves the seconds controls as they were. Only the unanswered and ring controls
        // follow the direction, matching DetailFilter, which applies those two tests only when the
        // call type is "In".
        for (QWidget* w : {static_cast<QWidget*>(chkNotLasting), static_cast<QWidget*>(txtSeconds)})
            w->setEnabled(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(chkUnanswered), static_cast<QWidget*>(chkRingCount),
                       static_cast<QWidget*>(Label[1]), static_cast<QWidget*>(txtRings)})
        w->setEnabled(inbound);
    Save("Select InOut", std::to_string(index));
}

void OptionsPanel::chkChart_Click() {
    // With All Lines checked the combo is disabled, since LineRange then ignores it.
    if (window_.state.CurrentTab == kByLineTab) Combo1->setEnabled(Value(chkChart) == 0);
}

void OptionsPanel::chkPartial_Click() { window_.state.PartialMatches = chkPartial->isChecked(); }

void OptionsPanel::cHelp_Click() { modHelp::ShowHelpContext(290); }
