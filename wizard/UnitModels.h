#pragma once
// The caller-ID units the wizard offers, in list order, with the model code
// the monitor reads from [Ports] DrolmHardware.
#include <string>
#include <vector>

namespace wizard {

struct UnitModel {
    std::string caption;  // stored as [Ports] HardwareName
    int code = 0;
};

const std::vector<UnitModel>& BoxTypes();

// An Ethernet unit is heard over the network, so it hangs on no serial port
// of this PC.
bool IsEthernetModel(const std::string& caption);

}  // namespace wizard
