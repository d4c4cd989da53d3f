#pragma once
// Rounding to a whole number with halves going to the even neighbour
// (2.5 gives 2, 3.5 gives 4), as every rounding of the report program does.
#include <cmath>

inline double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// A value kept at single precision, as the engine's single fields keep it.
inline double ToSingle(double value) { return static_cast<double>(static_cast<float>(value)); }
