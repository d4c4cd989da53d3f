#pragma once
// What a report works with while it records its pages: the window's
// values, the options the user chose on the tab (with the chart canvas on
// which its texts are measured), the engine of the run, the run's period
// and the count tables of the statistics reports. The report run hands it
// to the reports, their page start, rows, tables and charts, so none of
// them knows the window or the run.
#include "common/ParseDateMDY.h"
#include "reports/generator/ReportState.h"
#include "reports/generator/options/OptionsPanel.h"
#include "reports/generator/statistics/CountTable.h"
#include "reports/printengine/TavelPrinter.h"

#include <memory>

struct ReportContext {
    ReportState& state;
    OptionsPanel& Options;
    // The engine of the run, made afresh by each run; the window keeps the
    // last one until the next run or its own end.
    std::unique_ptr<TavelPrinter>& PO;
    // The period of the run, without time of day.
    CalendarDate FromDate;
    CalendarDate ToDate;
    CountTables Tables;
};
