/*
 * Supplies fixed platform names; only the prefix varies, with the engine's version text.
 */
#include "engine/platform/PlatformIdentity.h"

#include "engine/core/BaseObject.h"

namespace KX {

utf8string GetPlatformPrefix() { return utf8string("win_") + GetEngineVersion(); }

utf8string GetPlatformName() { return utf8string("WIN"); }

bool IsWindows10HomeOrLater() { return false; }

}  // namespace KX
