#pragma once
// The platform's name as content and saved files know it. The game keeps the
// names it has always had ("WIN", "win_27"): text ids end in "_WIN", profiles
// record "win_27" as their game version, and web links carry it, so that
// content and save files stay the same on every system.

#include "engine/core/utf8string.h"

namespace KX {

// "win_" followed by the engine's version text: "win_27".
utf8string GetPlatformPrefix();

// "WIN": the suffix of platform-specific text ids ("_WIN").
utf8string GetPlatformName();

// Always false here: the one renderer adjustment it enables is for that system.
bool IsWindows10HomeOrLater();

}  // namespace KX
