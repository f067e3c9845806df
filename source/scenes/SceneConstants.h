#pragma once
// Resource names of the map's markers: the day marker builds its images from
// these; the surprise box keeps two appearance names, which happen to name
// the same picture, and starts with the first.

#include "engine/core/utf8string.h"

namespace DaySpriteResource {

inline const KX::utf8string Base("day_base:map_scene");
inline const KX::utf8string ChallengeBase("day_challenge_base:map_scene");
inline const KX::utf8string EventBase("day_event_base:map_scene");
inline const KX::utf8string AvailableOverlay("day_available_overlay:map_scene");
inline const KX::utf8string ChallengeAvailableOverlay("day_challenge_available_overlay:map_scene");
inline const KX::utf8string Glow("day_glow:map_scene");
inline const KX::utf8string ChallengeGlow("day_challenge_glow:map_scene");
inline const KX::utf8string Diamond("day_diamond:map_scene");
inline const KX::utf8string Lock("day_lock:map_scene");
inline const KX::utf8string Mouse("day_mouse:map_scene");
inline const KX::utf8string Star("day_star:map_scene");

}  // namespace DaySpriteResource

namespace SurpriseBoxSpriteResource {

inline const KX::utf8string ClosedAppearance("surprisebox:map_scene");
inline const KX::utf8string OpenAppearance("surprisebox:map_scene");

}  // namespace SurpriseBoxSpriteResource
