#pragma once
// The report window, the program's only window: eight report tabs over one
// options panel. This file holds start-up and closing; the options panel
// and the report runs are added by their own parts.
#include "reports/generator/ReportState.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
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

    // Seams for the parts that come later: the caller history prints and
    // closes the window; the options panel sets up a tab.
    std::function<void(fReport&)> GetHistory = [](fReport& window) { window.close(); };
    std::function<void(fReport&)> SetupTab;

    QTabBar* TabStrip = nullptr;
    QWidget* picBG = nullptr;
    QLabel* lFromDate = nullptr;
    QLabel* lToDate = nullptr;
    QLineEdit* tNameNumber = nullptr;
    QCheckBox* chkChart = nullptr;
    QPushButton* cmdPrintQuery = nullptr;
    QPushButton* cHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildControls();
    void TabPreSetts();
    void ShowNormalMode();
    std::string Option(const std::string& key, const std::string& def) const;

    bool unloaded_ = false;
};
