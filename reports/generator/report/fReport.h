#pragma once
// The report window, the program's only window: eight report tabs over one
// options panel. This file holds start-up and closing; the options panel
// (options/OptionsPanel) and the report run (run/ReportRun) are parts of
// their own.
#include "reports/generator/ReportState.h"
#include "reports/generator/report/MultiRowTabStrip.h"
#include "reports/generator/report/ReportWindowParts.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class OptionsPanel;
class ReportRun;
class TavelPrinter;

class fReport : public QWidget {
    Q_OBJECT
public:
    explicit fReport(QWidget* parent = nullptr);
    ~fReport() override;

    // The start-up sequence for the program's command-line text.
    void Form_Load(const std::string& commandLine);
    // The closing sequence; runs when the window closes.
    void Form_Unload();

    ReportState state;
    // The engine of the last report run; released when the window goes.
    std::unique_ptr<TavelPrinter> PO;

    // The options of the tabs, and what the Preview button runs.
    OptionsPanel* Options = nullptr;
    std::unique_ptr<ReportRun> Run;

    // The caller-history mode: prints the history of the start
    // argument's numbers, then closes the window (CallerHistory).
    std::function<void(fReport&)> GetHistory;

    MultiRowTabStrip* TabStrip = nullptr;
    QWidget* picBG = nullptr;
    QLabel* lFromDate = nullptr;
    QLabel* lToDate = nullptr;
    QLineEdit* tNameNumber = nullptr;
    QCheckBox* chkChart = nullptr;
    QPushButton* cmdPrintQuery = nullptr;
    QPushButton* cHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildControls();
    // What the options panel, the report run and the caller history are
    // handed of the window.
    ReportWindowParts Parts();
    void ShowNormalMode();
    std::string Option(const std::string& key, const std::string& def) const;

    bool unloaded_ = false;
};
