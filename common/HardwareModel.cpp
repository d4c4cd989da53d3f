#include "common/HardwareModel.h"

#include <array>

namespace hardware {

namespace {

using F = RecordFamily;

// code, family, line states, blocking, toggles, properties, stored calls
// (serial, Ethernet), outgoing only at its end, most lines.
constexpr std::array<ModelAbilities, 8> kModels{{
    {kNone, F::None, true, false, false, false, false, false, true, 0},
    {kRochelle, F::Rochelle, true, false, false, false, true, false, true, 6},
    {kYesIdentifier, F::Yes, true, false, false, false, true, false, true, 0},
    {kWhozzCalling2, F::Whozz, true, false, false, true, true, true, false, 0},
    {kWhozzCalling48, F::Whozz, true, true, true, true, false, false, false, 0},
    {kWhozzCallingLite, F::Whozz, false, false, false, false, false, false, false, 0},
    {kTci, F::Tci, false, false, false, false, false, false, false, 0},
    {kWhozzCalling48Memory, F::Whozz, true, true, true, true, true, false, false, 0},
}};

}  // namespace

const ModelAbilities& AbilitiesOf(int code) {
    if (code < 0 || code >= static_cast<int>(kModels.size())) return kModels[kNone];
    return kModels[static_cast<std::size_t>(code)];
}

}  // namespace hardware
