#include "engine/platform/ProcessMemory.h"

#include <malloc.h>

// An address-sanitised build brings its own allocator: these settings would
// not reach it, and its leak check must see the heap as the program left it.
#if defined(__SANITIZE_ADDRESS__)
#define KX_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_OWN_ALLOCATOR 1
#endif
#endif

namespace KX {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__) && !defined(KX_OWN_ALLOCATOR)
    // Blocks up to this size come from the heap, not from mappings of their own
    // that are unmapped when freed (the allocator's largest allowed value).
    constexpr int kMapThreshold = 32 * 1024 * 1024;
    // The heap's free top is only given back beyond this. Mesa's software
    // rasterizer keeps a copy of its render state (tens of kilobytes) for every
    // change of texture or blend mode in a frame and frees them all once the
    // frame is drawn; with the default threshold that memory went back to the
    // system at once and the next frame paid a page fault for every page again.
    constexpr int kTrimThreshold = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__) && !defined(KX_OWN_ALLOCATOR)
    malloc_trim(0);
#endif
}

}  // namespace KX
