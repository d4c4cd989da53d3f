#pragma once
// The monitor program's own parts behind the main window's seams: the
// Ethernet driver, the LAN roles, the windows and the alerts. The main
// window's library knows none of them; the program joins them here.
#include "monitor/mainwindow/fMain.h"

namespace program {

// Every seam the program fills; what no part fills yet keeps its default.
// The phonebook windows of the run get the phonebook window's seams joined
// here too.
mainwindow::fMainSeams ProgramSeams();

}  // namespace program
