#include "platform/FreedMemory.h"

#include <malloc.h>

namespace platform {

void ReturnFreedMemoryAsItGoes() {
    // The allocator's own defaults; set, they stay.
    constexpr int kBigBlock = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kBigBlock);
    ::mallopt(M_TRIM_THRESHOLD, kBigBlock);
}

void ReturnFreedMemory() { ::malloc_trim(0); }

}  // namespace platform
