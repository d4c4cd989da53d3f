#pragma once
// The unit model codes stored as [Ports] DrolmHardware.
namespace devices::model {

inline constexpr int kNone = 0;
inline constexpr int kRochelle = 1;
inline constexpr int kYesIdentifier = 2;
inline constexpr int kWhozzCalling2 = 3;
inline constexpr int kWhozzCalling48 = 4;
inline constexpr int kWhozzCallingLite = 5;  // Lite, POS and Basic
inline constexpr int kTci = 6;
// Handled like the 4/8-line unit, but it also downloads and erases.
inline constexpr int kWhozzCalling48Memory = 7;

inline bool IsWhozz(int model) {
    return model == kWhozzCalling2 || model == kWhozzCalling48 || model == kWhozzCallingLite ||
           model == kWhozzCalling48Memory;
}

}  // namespace devices::model
