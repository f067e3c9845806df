// The level script's own descriptions of animations by name: whether one
// plays during a story, how long it holds between cycles and which sound
// goes with it. A missing or mistyped entry keeps the plain level's answer.

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/math/Random.h"
#include "source/cm/objects/Animation.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// The description table under the animation's name; nil when there is none.
KX::LuaVar FindDescription(const KX::LuaVar& levelTable, const Animation& animation) {
    const KX::LuaVar descriptions = levelTable.Get("animationDescs");
    if (!descriptions.IsTable()) return KX::LuaVar(levelTable.GetState());
    const KX::LuaVar description = descriptions.Get(animation.animation);
    return description.IsTable() ? description : KX::LuaVar(levelTable.GetState());
}

}  // namespace

bool MazLevel::ShouldPlayAnimationInStory(const Animation& animation) {
    const KX::LuaVar play = FindDescription(GetTable(), animation).Get("shouldPlayInStoryMode");
    // Only the boolean false keeps it still.
    return !(play.IsBoolean() && !play.ToBoolean());
}

int MazLevel::GetAnimationHoldDuration(const Animation& animation) {
    const KX::LuaVar description = FindDescription(GetTable(), animation);
    if (!description.IsTable()) return 0;
    const KX::LuaVar hold = description.Get("holdCycleDuration");
    if (hold.IsNumber()) return static_cast<int>(std::lround(hold.ToNumber()));
    if (!hold.IsTable()) return 0;
    // A range {min, max}; given the other way round it still spans the same values.
    const float low = static_cast<float>(KX::TruncateToInt(hold.Get(1).ToNumberOrZero()));
    const float high = static_cast<float>(KX::TruncateToInt(hold.Get(2).ToNumberOrZero()));
    const float r = KX::Random::Get().NextFloat();
    return static_cast<int>((high - low) * r + low);
}

KX::utf8string MazLevel::GetAnimationSound(const Animation& animation) {
    const KX::LuaVar sound = FindDescription(GetTable(), animation).Get("sound");
    return sound.IsString() ? sound.ToString() : KX::utf8string();
}
