/*
 * Wires the modem dialer into the seams of the main window and the phonebook window.
 * InstallDialing adds a main-window listener that makes that window's Dialer on the given
 * services. It binds the main window's dial and speed-dialer seams. It gives the phonebook window
 * closures that reach the main window through a holder filled by the same seams. Every dial path
 * here sets Dialer::DialInProgress before DialThis, and the phonebook's DialFinished clears it.
 */
#include "monitor/phonebook/dialing/window/DialingParts.h"

#include "monitor/mainwindow/MainWindowHolder.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/phonebook/dialing/window/fDialer.h"
#include "monitor/phonebook/window/MainWindowHost.h"
#include "monitor/phonebook/window/Phonebook.h"

namespace dialing {
namespace {

// Dialer::Of finds the dialer through the host on the main window, so every caller here reaches
// the same dialer for one window.
Dialer& DialerOf(mainwindow::fMain& main) { return Dialer::Of(*phonebookwindow::HostOn(main)); }

}  // namespace

void DialFromMainWindow(mainwindow::fMain& main, const std::string& number, const std::string& name) {
    const settings::AppSettings& s = main.Settings();
    // With no modem, or with port 0, this returns before any dialer is looked up or made.
    if (!s.ModemInstalled || s.DialPort == 0) return;
    Dialer& dialer = DialerOf(main);
    dialer.DialInProgress = true;
    dialer.DialThis(&main, number, name, false);
}

void InstallDialing(mainwindow::fMainSeams& seams, phonebookwindow::PhonebookSeams& window,
                    DialingServices services) {
    // The window's dialer, on the services of this wiring.
    seams.Listeners.push_back([services = std::move(services)](mainwindow::fMain& main) {
        // The pointer is not kept here; Dialer::Of is what finds this dialer later for the window.
        new Dialer(phonebookwindow::HostOn(main), services);
    });
    seams.DialThis = DialFromMainWindow;
    seams.OpenSpeedDialer = [](mainwindow::fMain& main) { OpenSpeedDialer(main); };
    // The phonebook window's seams know no main window: the one made with
    // these seams.
    const std::shared_ptr<mainwindow::MainWindowHolder> holder = mainwindow::MainWindowHolder::FilledBy(seams);
    // The holder stays empty until a main window is made with these seams; until then a phone
    // icon's dial does nothing.
    window.DialThis = [holder](QWidget* owner, const std::string& number, const std::string& name) {
        if (mainwindow::fMain* main = holder->Window()) {
            Dialer& dialer = DialerOf(*main);
            dialer.DialInProgress = true;
            dialer.DialThis(owner, number, name, false);
        }
    };
    window.PagingInProgress = [holder] {
        mainwindow::fMain* main = holder->Window();
        // Without a main window there is no dialer and so no page, hence false.
        return main != nullptr && DialerOf(*main).PagingInProgress();
    };
    window.DialFinished = [holder] {
        if (mainwindow::fMain* main = holder->Window()) DialerOf(*main).DialInProgress = false;
    };
}

}  // namespace dialing
