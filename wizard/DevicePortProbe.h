#pragma once
// Probes the device that the platform's port map gives for port n.
#include "wizard/PortProbe.h"

namespace wizard {

class DevicePortProbe final : public PortProbe {
public:
    PortState Probe(int port) override;
};

}  // namespace wizard
