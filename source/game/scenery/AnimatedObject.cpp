/*
 * Plays one of several numbered animations, each with a speed of its own. Scripts fill in names
 * and speeds through Lua properties, and PlayAnimation later hands the chosen pair to the base
 * object. Kinds count from 1 and the arrays from 0, so IsKind is asked before a kind from a caller
 * is used as an index.
 */
#include "source/game/scenery/AnimatedObject.h"

#include <string>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/objects/Animation.h"

AnimatedObject::AnimatedObject() {
    SetClickable(false);
    BindLuaClass("AnimatedObject");
}

AnimatedObject::~AnimatedObject() = default;

const KX::utf8string& AnimatedObject::GetAnimationName(int32_t kind) const {
    // Static because the method returns a reference, which must outlive the call.
    static const KX::utf8string none;
    return IsKind(kind) ? m_Animations[kind - 1] : none;
}

int32_t AnimatedObject::GetSpeed(int32_t kind) const { return IsKind(kind) ? m_Speeds[kind - 1] : -1; }

void AnimatedObject::PlayAnimation(int32_t kind) {
    if (!IsKind(kind)) return;
    const KX::utf8string& name = m_Animations[kind - 1];
    SetBaseAnimation(name);
    // Calls the overload that takes an Animation, not this method again.
    PlayAnimation(Animation(name, 1, m_Speeds[kind - 1], Animation::kStay, Animation::kPlayDefault, false,
                            Animation::kStoryUnset, -1, -1, Animation::FrozenFrames()));
}

// ---------------------------------------------------------------------------
// Lua

void AnimatedObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using A = AnimatedObject;
    KX::LuaClassBinder<AnimatedObject> bind(state, KX::DefineLuaClass<Object>(state, "AnimatedObject", "Object"));
    // Each pass registers two properties: kind 2 gives "animation2" and "speed2", both at index 1.
    // The lambdas capture kind by value, as they run long after the loop has ended.
    for (int32_t kind = 1; kind <= kKinds; ++kind) {
        const std::string suffix = std::to_string(kind);
        bind.Property(("animation" + suffix).c_str(), [kind](A* a) { return a->m_Animations[kind - 1]; },
                      [kind](A* a, const KX::utf8string& name) { a->m_Animations[kind - 1] = name; })
            .Property(("speed" + suffix).c_str(), [kind](A* a) { return a->m_Speeds[kind - 1]; },
                      [kind](A* a, int32_t ms) { a->m_Speeds[kind - 1] = ms; });
    }
    bind.Property(
            "customerTargetObject", [](A* a) { return a->m_CustomerTargetObject; },
            [](A* a, const KX::utf8string& name) { a->m_CustomerTargetObject = name; })
        .Property(
            "radius", [](A* a) { return a->m_Radius; }, [](A* a, float radius) { a->m_Radius = radius; });
}
