/*
 * Times a fading popup in ticks. Display sets the hold, and OnTick fades the popup in from level
 * 90 down to 0, holds it, then fades it out by 2 per tick; Alpha turns a level into opacity.
 * PopupStack hands out screen slots from one bitmask shared by every popup in the process.
 */
#include "monitor/notify/popup/MessengerFade.h"

#include "monitor/notify/alerts/AlertTexts.h"

#include <algorithm>

namespace notify {
namespace {

std::uint8_t& slotMask() {
    static std::uint8_t mask = 0;
    return mask;
}

}  // namespace

void MessengerFade::Display(std::int32_t seconds) {
    // 0 holds until closed, and -1 does too, marked as closed by code. A positive value holds for
    // seconds times 100 ticks, and any other negative only restarts the fade-in.
    if (seconds == 0) {
        HoldTicks = 1;
        StayOpen = true;
    } else if (seconds == -1) {
        HoldTicks = 1;
        StayOpen = true;
        CodeClose = true;
    } else if (seconds > 0) {
        HoldTicks = seconds * 100;
    }
    FadeLevel = 90;
}

MessengerFade::Tick MessengerFade::OnTick() {
    if (Closing) {
        if (HoldTicks > 0) {
            --HoldTicks;
            return Tick::Wait;
        }
        return FadeOut();
    }
    if (HoldTicks > 0) {
        if (FadeLevel > 0) {
            --FadeLevel;
            return Tick::Apply;
        }
        if (!StayOpen) --HoldTicks;
        if (CodeClose || StayOpen) return Tick::StopTimer;
        return Tick::Wait;
    }
    return FadeOut();
}

MessengerFade::Tick MessengerFade::FadeOut() {
    if (FadeLevel > 90) return Tick::Unload;
    FadeLevel += 2;
    return Tick::Apply;
}

void MessengerFade::CloseActivate(std::int32_t delaySeconds) {
    CodeClose = false;
    HoldTicks = delaySeconds * 100;
    Closing = true;
}

int MessengerFade::Alpha(int level) {
    // Level 40 gives 127.5 before rounding; a level above 90 goes negative and yields -1.
    const int alpha = RoundHalfEven((90 - level) / 100.0 * 255);
    return alpha < 0 || alpha > 255 ? -1 : alpha;
}

int PopupStack::Take() {
    std::uint8_t& mask = slotMask();
    int slot = 8;
    // Takes the lowest free slot from 1 to 7; once all seven are taken, every caller shares slot
    // 8.
    for (int k = 1; k <= 7; ++k)
        if ((mask & (1u << (k - 1))) == 0) {
            slot = k;
            break;
        }
    mask = static_cast<std::uint8_t>(mask | (1u << (slot - 1)));
    return slot;
}

void PopupStack::GiveBack(int slot) {
    if (slot >= 1 && slot <= 8) slotMask() = static_cast<std::uint8_t>(slotMask() & ~(1u << (slot - 1)));
}

std::uint8_t PopupStack::Mask() { return slotMask(); }

void PopupStack::Reset() { slotMask() = 0; }

int PopupStack::Top(int workAreaBottom, int windowHeight, int slot) {
    // Slot 2 for 200-pixel windows above a bottom of 1040 sits at 640; slot 6 would be -160 and is
    // held at 0.
    return std::max(0, workAreaBottom - windowHeight * slot);
}

}  // namespace notify
