#include "monitor/core/settings/AlertSchedule.h"

#include <cstdio>

namespace settings {

int ValidSlot(int slot) { return slot < 0 || slot > 47 ? 0 : slot; }

std::string SlotText(int slot) {
    slot = ValidSlot(slot);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%s", slot / 2, slot % 2 == 1 ? "30" : "00");
    return text;
}

std::string EndSlotText(int startSlot, int endSlot) {
    if (startSlot != endSlot && endSlot == 0) return "23:59";
    return SlotText(endSlot);
}

}  // namespace settings
