/*
 * Returns the version text that the build defines as QUORVANE_VERSION.
 */
#include "monitor/core/startup/ProgramVersion.h"

namespace modMain {

std::string GetVersionString() { return QUORVANE_VERSION; }

}  // namespace modMain
