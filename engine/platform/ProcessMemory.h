#pragma once
// How the process's allocator treats memory that is freed.

namespace KX {

// Keeps freed memory in the process for the next frame instead of handing it
// back to the system: the graphics driver allocates and frees large blocks
// every frame, and giving them back and faulting them in again would take
// most of the frame. Process-wide; called once at start-up.
void KeepFreedMemoryForReuse();

}  // namespace KX
