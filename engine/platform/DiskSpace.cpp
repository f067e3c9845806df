/*
 * Multiplies the blocks open to unprivileged users by the fragment size, widened to 64 bits first.
 */
#include "engine/platform/DiskSpace.h"

#include <sys/statvfs.h>

namespace KX {

uint64_t GetFreeDiskSpace(const utf8string& folder) {
    struct statvfs volume {};
    if (statvfs(folder.IsEmpty() ? "." : folder.c_str(), &volume) != 0) return 0;
    return static_cast<uint64_t>(volume.f_bavail) * static_cast<uint64_t>(volume.f_frsize);
}

}  // namespace KX
