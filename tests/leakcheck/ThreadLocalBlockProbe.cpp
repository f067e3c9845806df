// Opens the thread-local block library, steers glibc's allocation of its
// block to 16 bytes past a page boundary (where the sanitizer runtime's
// __tls_get_addr hook mistakes the allocator's chunk header for a block
// header) and then ends normally, so that the leak check runs at exit with
// that block known to the runtime. Says where the block landed.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Kept for the program's whole life: the leak check finds them through here.
void* g_Kept[1 << 16];
}  // namespace

int main() {
    void* library = dlopen(KX_THREAD_LOCAL_BLOCK, RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "cannot open the library: %s\n", dlerror());
        return 2;
    }
    using BlockFunction = char* (*)();
    using SizeFunction = std::size_t (*)();
    const auto block = reinterpret_cast<BlockFunction>(dlsym(library, "KxThreadLocalBlock"));
    const auto size = reinterpret_cast<SizeFunction>(dlsym(library, "KxThreadLocalBlockSize"));
    if (!block || !size) {
        std::fprintf(stderr, "the library lacks its functions\n");
        return 2;
    }
    // Allocations of one size come out one after another at a fixed step, so
    // the block, the next allocation of its size, can be placed.
    const std::size_t bytes = size();
    std::size_t count = 0;
    g_Kept[count++] = std::malloc(bytes);
    g_Kept[count++] = std::malloc(bytes);
    const std::intptr_t step = reinterpret_cast<std::intptr_t>(g_Kept[1]) - reinterpret_cast<std::intptr_t>(g_Kept[0]);
    while (count < sizeof(g_Kept) / sizeof(g_Kept[0]) &&
           (reinterpret_cast<std::intptr_t>(g_Kept[count - 1]) + step) % 4096 != 16)
        g_Kept[count++] = std::malloc(bytes);
    const auto at = reinterpret_cast<std::uintptr_t>(block());
    std::printf("block at page offset %ju\n", static_cast<std::uintmax_t>(at % 4096));
    std::fflush(stdout);
    return 0;
}
