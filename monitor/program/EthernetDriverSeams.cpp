#include "monitor/program/EthernetDriverSeams.h"

#include "common/Network.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID_EL.h"
#include "monitor/mainwindow/MainWindowHolder.h"

namespace program {

void StartEthernetUnit(mainwindow::fMain& window) {
    Network::ShareDataFolder();
    if (!window.EthernetDriver()) return;
    // A PC with an Ethernet unit hears the units itself: a LAN client.
    window.SetNetClient(true);
    window.EthernetDriver()->startc();
}

void InstallEthernetDriver(mainwindow::fMainSeams& seams,
                           std::function<std::unique_ptr<platform::DatagramSocket>()> makeSocket) {
    // The driver's events may pass through another's hands first (a
    // test's recorder): the window comes from the wiring.
    seams.CreateEthernetDriver = [makeSocket, holder = mainwindow::MainWindowHolder::FilledBy(seams)](
                                     devices::DriverEvents& events) -> std::unique_ptr<devices::UnitDriver> {
        mainwindow::fMain* window = holder->Window();
        if (window == nullptr) return nullptr;
        auto driver = std::make_unique<devices::CallID_EL>(window->Unit().ActiveLines, makeSocket ? makeSocket() : nullptr);
        driver->SetEvents(&events);
        driver->SetExtraInit(window->Toggles());
        driver->SetPhonebookNotices([window](const std::string& notice) { window->PhonebookNotice(notice); });
        return driver;
    };
}

}  // namespace program
