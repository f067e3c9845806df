#pragma once
// The texts of the sound library's error codes, as the log shows them.

#include "engine/core/utf8string.h"

namespace KX {

utf8string GetSoundErrorText(int code);

}  // namespace KX
