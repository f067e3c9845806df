/*
 * Answers two questions for the movement rules without keeping any state: whether a character has
 * a walk task, and how many pixels make a metre. The caller owns the warning flag.
 */
#include "source/game/challenges/rules/movement/HeroMovement.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WalkToTask.h"

namespace HeroMovement {

bool HasWalkTask(const Character& character) {
    for (const std::weak_ptr<Task>& entry : character.GetTasks()) {
        // The list holds weak references, so a task that is already gone locks to null and is
        // skipped.
        const std::shared_ptr<Task> task = entry.lock();
        if (task && dynamic_cast<WalkToTask*>(task.get())) return true;
    }
    return false;
}

bool IsWalking(const Character& character) { return !character.IsWalkingSuppressed() && HasWalkTask(character); }

bool PixelsPerMeter(float& scale, bool& warned) {
    KX::LuaState* state = KX::LuaState::GetMain();
    // Without a main Lua state the value stays empty and takes the same path as a missing global;
    // the caller's scale is then left untouched.
    const KX::LuaVar value = state ? state->GetGlobals().Get("pixelsPerMeter") : KX::LuaVar();
    if (value.IsNumber() && value.ToNumber() > 0.0) {
        scale = static_cast<float>(value.ToNumber());
        return true;
    }
    if (!warned) {
        warned = true;
        KX_LOG_ERROR("The global pixelsPerMeter is %s: walked distances are counted but not turned into metres",
                     value.IsNumber() ? "not above 0" : "no number");
    }
    return false;
}

}  // namespace HeroMovement
