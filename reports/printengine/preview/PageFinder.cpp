#include "reports/printengine/preview/PageFinder.h"

#include "reports/printengine/PrintFileCommand.h"

#include <algorithm>

namespace PageFinder {

namespace {

// The page of a record, or nullopt when it cannot be read.
bool PageOf(RecordFile& file, std::int64_t number, std::int16_t& page) {
    printfile::RecordBytes bytes{};
    if (!file.Read(number, bytes)) return false;
    page = printfile::GetI16(bytes, 0);
    return true;
}

}  // namespace

std::int64_t FindPageStart(RecordFile& file, std::int16_t target, std::int16_t pageDrawn,
                           std::int64_t recordCount) {
    std::int64_t n = std::max<std::int64_t>(std::min(recordCount, file.position()), 2);
    std::int16_t page = 0;
    if (target > pageDrawn) {
        for (; n <= recordCount; ++n)
            if (PageOf(file, n, page) && page >= target) return n;
        return recordCount + 1;
    }
    // Backward, record 2 included: a first page that holds only its
    // NEWPAGE ends at record 2, and the target starts after it.
    for (;; --n) {
        if (n < 2) {
            n = 2;
            break;
        }
        if (PageOf(file, n, page) && page < target) {
            ++n;
            break;
        }
    }
    PageOf(file, n, page);
    file.Seek(n);
    return n;
}

}  // namespace PageFinder
