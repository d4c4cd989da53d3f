#pragma once
// The dialer and the speed dialer behind the seams of the windows that use
// them: the main window's dial commands and its "Speed &Dialer" menu, the
// phonebook window's phone icons and its activation, which ends a dial
// started there.
#include "monitor/phonebook/dialing/window/Dialer.h"

namespace mainwindow {
class fMain;
struct fMainSeams;
}

namespace phonebookwindow {
struct PhonebookSeams;
}

namespace dialing {

// The main window's modem dial: what the caller list's "&Dial" and the
// LCD view's handset call (through fMain::DialNumber and the seam
// fMainSeams::DialThis, which InstallDialing binds to this). The number
// as shown (any punctuation) and the name come as separate texts, so a
// name with a comma in it stays whole. Does nothing when no modem is
// installed or no dialing port is set; otherwise marks a dial under way
// and dials with the local-dialing rules (Dialer::DialThis), owned by the
// main window. Returns when the user has confirmed "Pick up phone after
// modem dials." and the modem has hung up, or when the dial was refused
// (a page holds the modem, a dial is under way) or failed (with a box).
void DialFromMainWindow(mainwindow::fMain& main, const std::string& number, const std::string& name);

// Gives the main window's seams DialThis and OpenSpeedDialer, and the
// phonebook window's seams DialThis, PagingInProgress and DialFinished;
// the main window made with the seams dials on the services.
void InstallDialing(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window,
                    DialingServices services = {});

}  // namespace dialing
