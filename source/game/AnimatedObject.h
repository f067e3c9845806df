#pragma once
// AnimatedObject: a level object that plays one of its numbered animations
// when a table asks for it.

#include <cstdint>

#include "source/cm/Object.h"

class AnimatedObject : public Object {
public:
    AnimatedObject() = default;
    ~AnimatedObject() override = default;

    using SpriteExt::PlayAnimation;
    // Kind 0 plays nothing.
    void PlayAnimation(int32_t kind) { (void)kind; }
};
