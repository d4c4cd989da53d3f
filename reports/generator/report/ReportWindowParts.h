#pragma once
// What the report window hands the parts it is made of (the options panel,
// the report run, the caller-history mode): its values, its tab strip and
// buttons, and its form, whose title and size follow the tab and which a
// run shows again and the caller history closes. The window makes them;
// they never include it.
#include "reports/generator/ReportState.h"
#include "reports/generator/report/MultiRowTabStrip.h"

class QPushButton;
class QWidget;

struct ReportWindowParts {
    QWidget& form;
    ReportState& state;
    MultiRowTabStrip& TabStrip;
    QPushButton& cmdPrintQuery;
    QPushButton& cHelp;
};
