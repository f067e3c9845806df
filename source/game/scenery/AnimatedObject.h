#pragma once
// AnimatedObject: a piece of scenery that plays one of three named
// animations when its table asks, each held on its last frame. It is not
// clickable.

#include <cstdint>

#include "engine/core/utf8string.h"
#include "source/cm/objects/Object.h"

class AnimatedObject : public Object {
public:
    AnimatedObject();
    ~AnimatedObject() override;

    using SpriteExt::PlayAnimation;
    // Kinds 1, 2 and 3 name the three animations; any other kind plays nothing.
    void PlayAnimation(int32_t kind);

    const KX::utf8string& GetAnimationName(int32_t kind) const;
    int32_t GetSpeed(int32_t kind) const;
    float GetRadius() const { return m_Radius; }
    const KX::utf8string& GetCustomerTargetObject() const { return m_CustomerTargetObject; }

    class AnimatedObjectFactory;
    // "AnimatedObject" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    static constexpr int32_t kKinds = 3;
    static bool IsKind(int32_t kind) { return kind >= 1 && kind <= kKinds; }

    KX::utf8string m_Animations[kKinds];
    // Nothing binds a customer to the object, so with radius 0 no customer is ever tracked.
    float m_Radius = 0.0f;
    KX::utf8string m_CustomerTargetObject;
    // Frame times in ms; -1 takes the animation's own.
    int32_t m_Speeds[kKinds] = {-1, -1, -1};
};

// Registered under "AnimatedObject": an object set up from the description, then laid out.
class AnimatedObject::AnimatedObjectFactory : public KX::FactoryFor<AnimatedObject> {};
