#include "engine/platform/ProcessMemory.h"

#include <malloc.h>

namespace KX {

namespace {

// Blocks up to this size come from the heap, not from mappings of their own
// that are unmapped when freed (the allocator's largest allowed value).
constexpr int kMapThreshold = 32 * 1024 * 1024;
// The heap's free top is only given back beyond this.
constexpr int kTrimThreshold = 256 * 1024 * 1024;

}  // namespace

void KeepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

}  // namespace KX
