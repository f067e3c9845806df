#pragma once
// What the scenery that moves on rails (the object, its waypoints and its
// transitions) reads from its description: typed readers that follow dotted
// keys into nested tables, the texts of its enumerations, and the record
// that describes one of its animations.
//
// The enumerations stay texts, compared exactly: content names them as
// texts, and a text that matches no value simply takes no branch.

#include <cstdint>
#include <memory>

#include "engine/core/utf8string.h"
#include "engine/script/LuaVar.h"

class Animation;

namespace OnRails {

// Move modes.
inline const char* const kFly = "Fly";
inline const char* const kWalk = "Walk";
inline const char* const kTeleport = "Teleport";
// Home modes.
inline const char* const kAlways = "Always";
inline const char* const kNever = "Never";
inline const char* const kRandomHome = "Random";
// Sequence modes.
inline const char* const kInOrder = "In order";
inline const char* const kRandomSequence = "Random";
inline const char* const kReversed = "Reversed";
inline const char* const kPingPong = "Ping pong";
inline const char* const kReversedPingPong = "Reversed ping pong";
// Click actions.
inline const char* const kGoHomeWaypoint = "Go home waypoint";
inline const char* const kGoExitWaypoint = "Go exit waypoint";
inline const char* const kGoNextWaypoint = "Go next waypoint";
inline const char* const kGoRandomWaypoint = "Go random waypoint";
inline const char* const kToggleMovement = "Toggle movement";
inline const char* const kPlayAnimation = "Play animation";
inline const char* const kDoNothing = "Do nothing";
// Idle directions.
inline const char* const kPrediction = "Prediction";
inline const char* const kAuto = "Auto";
inline const char* const kRight = "Right";
// The ping-pong sequence's own direction.
inline const char* const kForwards = "forwards";
inline const char* const kBackwards = "backwards";

// Each enumeration's values, in order, ending in a null entry.
extern const char* const kMoveModes[];
extern const char* const kHomeModes[];
extern const char* const kSequenceModes[];
extern const char* const kClickActions[];
extern const char* const kIdleDirections[];

}  // namespace OnRails

// Typed description readers. The key is split at "."; every piece but the
// last descends into the value of that name when it is true and is skipped
// otherwise, so "objectBackstagePosition.x" reads the nested table's "x", or
// the description's own "x" without that table. The last piece may list
// '|' alternatives. A value of another type stores the default.
void ReadSettingInt(const KX::LuaVar& description, const KX::utf8string& key, int32_t& destination,
                    int32_t defaultValue);
void ReadSettingFloat(const KX::LuaVar& description, const KX::utf8string& key, float& destination, float defaultValue);
void ReadSettingString(const KX::LuaVar& description, const KX::utf8string& key, KX::utf8string& destination,
                       const KX::utf8string& defaultValue);
void ReadSettingBool(const KX::LuaVar& description, const KX::utf8string& key, bool& destination, bool defaultValue);

// One animation of an on-rails class, read from the keys that start with its
// section name ("idleAnimationName", "flyAnimationRange.x", ...).
struct OnRailsAnimationSettings {
    KX::utf8string name;
    int32_t rangeX = 1;
    int32_t rangeY = -1;
    int32_t cycles = -1;
    float frameTime = -1.0f;
    KX::utf8string playback{"Default"};

    // Reads name, range x, range y, cycles, frame time and playback in that
    // order. A cycle count of 0 becomes -1 (endless) when zeroIsEndless.
    void Read(const KX::LuaVar& description, const KX::utf8string& section, const KX::utf8string& defaultName,
              int32_t defaultCycles, bool zeroIsEndless = true);
};

// The animation a record describes: held on its last frame when done, never
// flipped, story play left to the level, and the frozen frames of the
// description's "<section>AnimationFrozenFrames" when that is set.
std::unique_ptr<Animation> MakeOnRailsAnimation(const KX::LuaVar& description, const OnRailsAnimationSettings& settings,
                                                const KX::utf8string& section);
