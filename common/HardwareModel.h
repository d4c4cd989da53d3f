#pragma once
// The caller-ID unit models, as [Ports] DrolmHardware stores their codes,
// and what each one can do. The three programs ask this table for what a
// model can do; only the drivers name codes, to send each unit its own
// commands. A new model is a row here, a record parser, a routing case in
// the driver and the pick lists.
namespace hardware {

inline constexpr int kNone = 0;
inline constexpr int kRochelle = 1;
inline constexpr int kYesIdentifier = 2;
inline constexpr int kWhozzCalling2 = 3;
inline constexpr int kWhozzCalling48 = 4;
inline constexpr int kWhozzCallingLite = 5;  // Lite, POS and Basic
inline constexpr int kTci = 6;
// Handled like the 4/8-line unit, but it also downloads and erases.
inline constexpr int kWhozzCalling48Memory = 7;

// How a model's records read.
enum class RecordFamily { None, Rochelle, Yes, Whozz, Tci };

struct ModelAbilities {
    int code = kNone;
    RecordFamily family = RecordFamily::None;
    // Off-hook and on-hook come from the unit: call ends, elapsed times,
    // the In/Out and Status buttons, the line status screen.
    bool lineStates = true;
    bool blocking = false;    // blocks the numbers of its list
    bool toggles = false;     // takes its set-up toggles at every start
    bool properties = false;  // answers with its properties
    // Keeps calls while the PC is off, downloaded and erased: over a
    // serial port, and over the network.
    bool storedCalls = false;
    bool storedCallsOverEthernet = false;
    bool outgoingAtEnd = false;  // reports an outgoing call only as it ends
    int maxLines = 0;            // the most lines the model has; 0: as many as set
};

// The row of a code; a code no unit has reads as no unit.
const ModelAbilities& AbilitiesOf(int code);

}  // namespace hardware
