#pragma once
// What the scene manager learns about a bundle of content before it switches
// scenes: whether files are still to be fetched. Nothing is ever fetched here,
// so every record says there is nothing to wait for.

#include <cstdint>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

namespace KX {

struct DownloadInfo : public BaseObject {
    int state = -1;    // -1: a new record
    int64_t size = 0;  // bytes still to fetch
    bool inActiveBundle = false;
    KXVector<utf8string> files;
};

}  // namespace KX
