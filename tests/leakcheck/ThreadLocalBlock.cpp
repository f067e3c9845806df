// A library whose thread-local data glibc allocates with malloc when it is
// opened at run time and a thread first touches it.
#include <cstddef>

namespace {
thread_local char t_Block[24];
}

extern "C" char* KxThreadLocalBlock() { return t_Block; }
extern "C" std::size_t KxThreadLocalBlockSize() { return sizeof(t_Block); }
