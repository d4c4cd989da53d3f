#pragma once
// The main window as the phonebook's windows' host: the one place that
// turns the main window into what they use of it.
#include "monitor/phonebook/window/PhonebookHost.h"

namespace mainwindow {
class fMain;
}

namespace phonebookwindow {

std::unique_ptr<PhonebookHost> HostOn(mainwindow::fMain& main);

}  // namespace phonebookwindow
