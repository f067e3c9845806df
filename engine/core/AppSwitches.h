#pragma once
// Application-level switches that the branding and configuration scripts set
// as Lua globals. Each works without an application and then gives its default.

#include <functional>

#include "engine/core/utf8string.h"

namespace KX {

// The Lua global doFacebook when it is a boolean, else true.
bool IsFacebookEnabled();
// The Lua global doMoreGames when it is a boolean, else true.
bool IsMoreGamesEnabled();

// The player manager's unique device id; installed by the player manager when
// the application creates it. Without one the id is empty.
using DeviceIdSource = std::function<utf8string()>;
void SetDeviceIdSource(DeviceIdSource source);
utf8string GetUniqueDeviceId();

}  // namespace KX
