#pragma once
// Finding where a page begins in the print file without loading it: the
// search walks one record at a time from where the last read stopped, so a
// neighbouring page or a redraw reads only the records in between. It
// relies on every record carrying its page and on NEWPAGE carrying the
// number of the page it ends.
#include "reports/printengine/RecordFile.h"

#include <cstdint>

namespace PageFinder {

// The number of the first record of target. pageDrawn is the page drawn
// last (0 for none); recordCount the records in the file. A page past the
// end gives recordCount + 1.
std::int64_t FindPageStart(RecordFile& file, std::int16_t target, std::int16_t pageDrawn,
                           std::int64_t recordCount);

}  // namespace PageFinder
