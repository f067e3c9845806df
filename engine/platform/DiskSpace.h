#pragma once

#include "engine/core/utf8string.h"

#include <cstdint>

namespace KX {

// Bytes free for the calling user on the volume that holds the folder (an
// empty folder means the current one); 0 when the system cannot tell.
uint64_t GetFreeDiskSpace(const utf8string& folder);

}  // namespace KX
