#pragma once
// What a caller pop-up does on each 10 ms tick of its timer: fade in one
// level, hold, fade out two levels, or end. Plain, so the timings are
// counted in tests tick by tick.
#include <cstdint>

namespace notify {

class MessengerFade {
public:
    enum class Tick {
        Wait,       // nothing to show this tick
        Apply,      // FadeLevel changed: the window takes its new alpha
        StopTimer,  // fully shown and held open: the timer rests
        Unload,     // faded out: the window goes
    };

    // Display seconds above 0 hold that long; 0 stays until closed; -1
    // stays until CloseActivate; any other value closes at once.
    void Display(std::int32_t seconds);
    Tick OnTick();
    // Fade out and close after delay seconds.
    void CloseActivate(std::int32_t delaySeconds);
    // Fade out from where the window is.
    void CloseNow() { HoldTicks = 0; }

    // The window's constant alpha at a level: 90 transparent (0) to 0
    // (230); -1 for a level outside that range, which changes nothing.
    static int Alpha(int level);

    int FadeLevel = 90;
    std::int32_t HoldTicks = 0;
    bool Closing = false;
    bool StayOpen = false;
    bool CodeClose = false;

private:
    Tick FadeOut();
};

// The eight places of the pop-ups at the edge of the work area, 1 lowest.
// Slots 1 to 6 are taken lowest first, then 7, and slot 8 is shared by all
// that come after.
class PopupStack {
public:
    static int Take();
    static void GiveBack(int slot);
    static std::uint8_t Mask();
    static void Reset();  // tests
    // The window's top in pixels: a negative top becomes 0 (the top edge).
    static int Top(int workAreaBottom, int windowHeight, int slot);
};

}  // namespace notify
