#pragma once
// The call history behind the main window's seams: the start-time download
// or reload, the list's reload, the call-log window, the stored-call
// download and its debug form, the driver's CallLogs event; and the
// phonebook's rename of a caller throughout the call log.
#include <string>

namespace mainwindow {
class fMain;
struct fMainSeams;
}
namespace phonebookwindow {
struct PhonebookSeams;
}

namespace historywindow {

void InstallCallHistory(mainwindow::fMainSeams& seams);
// Gives the phonebook window's seam NameUpdate, behind its "Update Name In
// Call Logs": the call log of the main window made with these seams.
void InstallNameUpdate(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window);

// The phonebook's "update the call logs": every line of the number (as the
// log holds it) gets the new name. A failure shows the error box, whose
// Retry tries again.
void NameUpdate(mainwindow::fMain& window, const std::string& find, const std::string& newName);

}  // namespace historywindow
