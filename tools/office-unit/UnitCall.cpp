/*
 * Turns a call's millisecond moments into the whole seconds the ledger records.
 */
#include "tools/office-unit/UnitCall.h"

#include <cmath>

namespace officeunit {
namespace {

// Rounds to the nearest second, so 1499 ms gives 1 and 1500 ms gives 2. An end at or before the
// start, including an unset 0, gives 0.
int Seconds(long long fromMs, long long toMs) {
    return toMs <= fromMs ? 0 : static_cast<int>(std::llround(static_cast<double>(toMs - fromMs) / 1000.0));
}

}  // namespace

int UnitCall::KeptSeconds() const {
    if (outgoing) return Seconds(startMs, endMs);
    return answerMs == 0 ? 0 : Seconds(answerMs, endMs);
}

int UnitCall::WholeSeconds() const { return Seconds(startMs, endMs); }

}  // namespace officeunit
