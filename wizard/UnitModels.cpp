/*
 * Maps each caption in the wizard's unit list to a hardware model. The Ethernet captions share the
 * model of their serial counterparts, so IsEthernetModel tells them apart by caption alone.
 */
#include "wizard/UnitModels.h"

#include "common/HardwareModel.h"

namespace wizard {

const std::vector<UnitModel>& BoxTypes() {
    // Built once on first use and returned by reference, so the reference stays valid for the rest
    // of the program.
    static const std::vector<UnitModel> models = {
        {"Rochelle All Models", hardware::kRochelle},
        {"TCI MLX-41 MLX-82", hardware::kTci},
        {"Whozz Calling 2", hardware::kWhozzCalling2},
        {"Whozz Calling 2 Ethernet", hardware::kWhozzCalling2},
        {"Whozz Calling 4 or 8", hardware::kWhozzCalling48},
        {"Whozz Calling 4 or 8 Ethernet", hardware::kWhozzCalling48},
        {"Whozz Calling Lite or POS", hardware::kWhozzCallingLite},
        {"Whozz Calling Lite or POS Ethernet", hardware::kWhozzCallingLite},
        {"YES Identifier", hardware::kYesIdentifier},
    };
    return models;
}

bool IsEthernetModel(const std::string& caption) {
    // Matches " Ether" anywhere in the caption, so every Ethernet caption in the list counts and
    // none of the serial ones do.
    return caption.find(" Ether") != std::string::npos;
}

}  // namespace wizard
