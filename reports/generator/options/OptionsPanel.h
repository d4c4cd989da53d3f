#pragma once
// The report window's options: the "Reporting Period" frame, the
// "Options" frame whose controls change with the tab, and on the Abandoned
// Calls tab the "Abandoned Calls" frame in its place. The panel sets the
// controls up for each tab, keeps the window's choices (direction, busy
// report kind, partial matches) in step with them, and remembers what the
// user chose.
#include "reports/generator/chart/PictureBox.h"
#include "reports/generator/options/DesignLayout.h"
#include "reports/generator/report/ReportWindowParts.h"

#include <QObject>

#include <array>
#include <string>

class PeriodFrame;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class OptionsPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the window's background box.
    OptionsPanel(const ReportWindowParts& window, QWidget* picBG);

    // Once at load: edition captions, the stored direction, the
    // settings-file values, the stored dates, the line list.
    void TabPreSetts();
    // Prepares the controls for the window's current tab. A stored
    // "Select InOut" other than 0 or 1, or a stored check-box value other
    // than 0, 1 or 2, raises RuntimeError.
    void SetupTab();
    // A click on the tab strip: only another tab than the current one sets
    // up the panel.
    void TabStrip_Click(int index);

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void oInOut_Click(int index);
    void chkChart_Click();
    void chkPartial_Click();
    void cHelp_Click();

    // Check-box values as the settings keep them: 0 clear, 1 ticked, 2 greyed.
    static int Value(const QCheckBox* box);
    static void SetValue(QCheckBox* box, int value);

    PeriodFrame* period = nullptr;
    std::array<QGroupBox*, 2> fpFrame{};
    QCheckBox* chkChart = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* tNameNumber = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkPartial = nullptr;
    QComboBox* Combo1 = nullptr;
    QGroupBox* fpAbandoned = nullptr;
    QCheckBox* chkUnanswered = nullptr;
    QCheckBox* chkNotLasting = nullptr;
    QLineEdit* txtSeconds = nullptr;
    QCheckBox* chkRingCount = nullptr;
    QLineEdit* txtRings = nullptr;
    std::array<QLabel*, 2> Label{};
    QGroupBox* fraInOut = nullptr;
    std::array<QRadioButton*, 2> oInOut{};
    // The chart canvas, on which the reports also measure their texts;
    // never shown in the window.
    PictureBox picGraph;

private:
    void BuildOptionsFrame(QWidget* picBG);
    void BuildAbandonedFrame(QWidget* picBG);
    void Connect();
    // Captions, visibility and enabled state of the tab (no stored values).
    void ApplyTabLook(int tab);
    void LoadTabValues(int tab);
    void FitToCaptions();
    // The panel, the tab rows and the window grown to what they hold.
    void FitWindow();
    // Runs a handler of a user's click; an error it raises is shown, not
    // let loose on the event loop.
    void Guarded(const char* procedure, const std::function<void()>& handler);
    std::string Option(const std::string& key, const std::string& def) const;
    void Save(const std::string& key, const std::string& value) const;
    std::string TabCaption(int tab) const;

    ReportWindowParts window_;
    QWidget* picBG_;
    DesignLayout layout_;
};
