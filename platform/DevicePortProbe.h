#pragma once
// Probes the device that the port map gives for port n (platform/PortMap.h).
#include "platform/PortProbe.h"

namespace platform {

class DevicePortProbe final : public PortProbe {
public:
    PortState Probe(int port) override;
};

}  // namespace platform
