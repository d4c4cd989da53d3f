#include "wizard/UnitModels.h"

namespace wizard {

const std::vector<UnitModel>& BoxTypes() {
    static const std::vector<UnitModel> models = {
        {"Rochelle All Models", 1},
        {"TCI MLX-41 MLX-82", 6},
        {"Whozz Calling 2", 3},
        {"Whozz Calling 2 Ethernet", 3},
        {"Whozz Calling 4 or 8", 4},
        {"Whozz Calling 4 or 8 Ethernet", 4},
        {"Whozz Calling Lite or POS", 5},
        {"Whozz Calling Lite or POS Ethernet", 5},
        {"YES Identifier", 2},
    };
    return models;
}

bool IsEthernetModel(const std::string& caption) {
    return caption.find(" Ether") != std::string::npos;
}

}  // namespace wizard
