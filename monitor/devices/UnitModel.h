#pragma once
// The drivers name the unit models as the table in common/ does.
#include "common/HardwareModel.h"

namespace devices {
namespace model = hardware;
}  // namespace devices
