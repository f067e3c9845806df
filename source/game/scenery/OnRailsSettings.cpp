/*
 * Turns the Lua description of on-rails scenery into typed settings and animations. The typed
 * readers share ReadSetting, which follows a dotted key to a value, and each puts the caller's
 * default in place of a value of the wrong type, so the destination is set either way.
 * OnRailsAnimationSettings::Read uses them to fill the record of one section, and
 * MakeOnRailsAnimation builds the animation from it. Both need the same section name, since the
 * frozen frames are fetched from the description only in the second step.
 */
#include "source/game/scenery/OnRailsSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/KXVector.h"
#include "source/cm/level/LuaTruth.h"
#include "source/cm/objects/Animation.h"

namespace OnRails {

// A const array at namespace scope is private to its source file unless declared extern first; the
// header's declarations make these lists visible to other files, so its include must stay.
const char* const kMoveModes[] = {kFly, kWalk, kTeleport, nullptr};
const char* const kHomeModes[] = {kAlways, kNever, kRandomHome, nullptr};
const char* const kSequenceModes[] = {kInOrder, kRandomSequence, kReversed, kPingPong, kReversedPingPong, nullptr};
const char* const kClickActions[] = {kGoHomeWaypoint, kGoExitWaypoint, kGoNextWaypoint, kGoRandomWaypoint,
                                     kToggleMovement, kPlayAnimation,  kDoNothing,      nullptr};
const char* const kIdleDirections[] = {kPrediction, kAuto, kRight, nullptr};

}  // namespace OnRails

namespace {

// The value the key leads to: every piece but the last descends when its
// value is true and is passed over otherwise.
KX::LuaVar ReadSetting(const KX::LuaVar& description, const KX::utf8string& key) {
    KX::KXVector<KX::utf8string> pieces;
    key.Split(pieces, KX::utf8string("."));
    if (pieces.Count() == 0 || !description.IsTable()) return KX::LuaVar();
    KX::LuaVar current = description;
    // A key of one piece skips the loop and is read straight from the description.
    for (int i = 0; i + 1 < pieces.Count(); ++i) {
        const KX::LuaVar next = current.Get(pieces[i]);
        if (IsTrue(next)) current = next;
    }
    // A piece that led to something other than a table has no fields.
    if (!current.IsTable()) return KX::LuaVar();
    return current.Get(pieces[pieces.Count() - 1]);
}

}  // namespace

void ReadSettingInt(const KX::LuaVar& description, const KX::utf8string& key, int32_t& destination,
                    int32_t defaultValue) {
    const KX::LuaVar value = ReadSetting(description, key);
    // NaN would fail both range tests below and reach a cast that is undefined for it, so it takes
    // the default here.
    if (!value.IsNumber() || std::isnan(value.ToNumber())) {
        destination = defaultValue;
        return;
    }
    // Cut toward zero; a number past the int range stops at its end rather
    // than wrapping into nonsense.
    const double number = std::trunc(value.ToNumber());
    // Doubles hold both int32_t limits exactly, so only numbers that fit reach the cast: -3.9 is
    // stored as -3 and 3.0e9 as 2147483647.
    if (number <= std::numeric_limits<int32_t>::min())
        destination = std::numeric_limits<int32_t>::min();
    else if (number >= std::numeric_limits<int32_t>::max())
        destination = std::numeric_limits<int32_t>::max();
    else
        destination = static_cast<int32_t>(number);
}

void ReadSettingFloat(const KX::LuaVar& description, const KX::utf8string& key, float& destination,
                      float defaultValue) {
    const KX::LuaVar value = ReadSetting(description, key);
    if (!value.IsNumber()) {
        destination = defaultValue;
        return;
    }
    // Past the float range the number is infinite, said so rather than left
    // to an out-of-range conversion.
    const double number = value.ToNumber();
    const double largest = std::numeric_limits<float>::max();
    // 1.0e39 becomes infinity. NaN fails both tests and is stored as it is, where ReadSettingInt
    // gives the default.
    if (number > largest)
        destination = std::numeric_limits<float>::infinity();
    else if (number < -largest)
        destination = -std::numeric_limits<float>::infinity();
    else
        destination = static_cast<float>(number);
}

void ReadSettingString(const KX::LuaVar& description, const KX::utf8string& key, KX::utf8string& destination,
                       const KX::utf8string& defaultValue) {
    const KX::LuaVar value = ReadSetting(description, key);
    destination = value.IsString() ? value.ToString() : defaultValue;
}

void ReadSettingBool(const KX::LuaVar& description, const KX::utf8string& key, bool& destination, bool defaultValue) {
    const KX::LuaVar value = ReadSetting(description, key);
    // Nothing is converted by truth: a number or a text stores the default, while a written false
    // overrides a default of true.
    destination = value.IsBoolean() ? value.ToBoolean() : defaultValue;
}

void OnRailsAnimationSettings::Read(const KX::LuaVar& description, const KX::utf8string& section,
                                    const KX::utf8string& defaultName, int32_t defaultCycles, bool zeroIsEndless) {
    const auto key = [&section](const char* suffix) { return KX::utf8string(section.c_str() + std::string(suffix)); };
    ReadSettingString(description, key("AnimationName"), name, defaultName);
    ReadSettingInt(description, key("AnimationRange.x"), rangeX, 1);
    ReadSettingInt(description, key("AnimationRange.y"), rangeY, -1);
    ReadSettingInt(description, key("AnimationCycles"), cycles, defaultCycles);
    ReadSettingFloat(description, key("AnimationFrameTime"), frameTime, -1.0f);
    ReadSettingString(description, key("AnimationPlayback"), playback, KX::utf8string("Default"));
    // Comes after the read, so a default of 0 becomes -1 just as a written 0 does.
    if (zeroIsEndless && cycles == 0) cycles = -1;
}

std::unique_ptr<Animation> MakeOnRailsAnimation(const KX::LuaVar& description, const OnRailsAnimationSettings& settings,
                                                const KX::utf8string& section) {
    // A frame time past the int range is no frame time: the animation's own.
    const float frameTime = settings.frameTime;
    // Below 2.0e9 the cast fits an int and cuts toward zero, 40.7 to 40; infinity and NaN, which
    // ReadSettingFloat lets through, give -1.
    const int32_t frameMs =
        std::isfinite(frameTime) && std::fabs(frameTime) < 2.0e9f ? static_cast<int32_t>(frameTime) : -1;
    auto animation = std::make_unique<Animation>(
        settings.name, settings.cycles, frameMs, Animation::kStay, Animation::ParsePlaybackType(settings.playback),
        false, Animation::kStoryUnset, settings.rangeX, settings.rangeY, Animation::FrozenFrames());
    const KX::LuaVar frozen =
        description.IsTable() ? description.Get(KX::utf8string(section.c_str() + std::string("AnimationFrozenFrames")))
                              : KX::LuaVar();
    if (IsTrue(frozen)) {
        // SetFrozenFrames is handed a table holding the value under "frozenFrames", not the value
        // itself; the table is made on the value's own Lua state so that the two can be joined.
        KX::LuaVar holder = KX::LuaVar::NewTableOn(frozen.GetState());
        holder["frozenFrames"] = frozen;
        animation->SetFrozenFrames(holder);
    }
    return animation;
}
