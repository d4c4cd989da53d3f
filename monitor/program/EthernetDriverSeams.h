#pragma once
// The real Ethernet driver behind the main window's seam, and what the
// network start does on a PC with an Ethernet unit.
#include "platform/DatagramSocket.h"

#include <functional>
#include <memory>

namespace mainwindow {
class fMain;
struct fMainSeams;
}  // namespace mainwindow

namespace program {

// The Ethernet driver (devices::CallID_EL on the window's lines and
// toggles; the phonebook notices of the other PCs go to the window's
// phonebook) behind the main window's seam CreateEthernetDriver.
// makeSocket gives the units' socket (the real one when empty).
void InstallEthernetDriver(mainwindow::fMainSeams& seams,
                           std::function<std::unique_ptr<platform::DatagramSocket>()> makeSocket = {});

// What the network start does on a PC with an Ethernet unit: the data
// folder shared, then the unit found and initialised. The LAN sharing's
// network start calls it for such a PC.
void StartEthernetUnit(mainwindow::fMain& window);

}  // namespace program
