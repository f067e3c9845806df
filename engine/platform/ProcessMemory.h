#pragma once
// How the process's allocator treats memory that is freed: the one place it
// is tuned.

namespace KX {

// Keeps freed memory in the process for the next frame instead of handing it
// back to the system: the graphics driver allocates and frees large blocks
// every frame, and giving them back and faulting them in again would take
// most of the frame. Process-wide; called once at start-up. Does nothing in an
// address-sanitised build, whose allocator is its own.
void KeepFreedMemoryForReuse();

// Hands the free pages the heap keeps back to the system, once: for after a
// screen's worth of pictures went, which the heap would otherwise hold on to
// for good. Does nothing in an address-sanitised build.
void ReturnFreedMemory();

}  // namespace KX
