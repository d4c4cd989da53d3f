#include "monitor/program/EthernetDriverSeams.h"

#include "common/Network.h"
#include "monitor/core/settings/AppSettings.h"
#include "monitor/devices/CallID_EL.h"
#include "monitor/mainwindow/fMain.h"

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
    seams.CreateEthernetDriver =
        [makeSocket](devices::DriverEvents& events) -> std::unique_ptr<devices::UnitDriver> {
        mainwindow::fMain* window = mainwindow::fMain::WindowOf(events);
        if (window == nullptr) window = mainwindow::fMain::Current();
        if (window == nullptr) return nullptr;
        auto driver = std::make_unique<devices::CallID_EL>(window->Unit().ActiveLines, makeSocket ? makeSocket() : nullptr);
        driver->SetEvents(&events);
        driver->SetExtraInit(window->Toggles());
        driver->SetPhonebookNotices([window](const std::string& notice) { window->PhonebookNotice(notice); });
        return driver;
    };
}

}  // namespace program
