#pragma once
// HintArrowDescription: one hint arrow the hint engine knows, by hint id:
// what it points at, how much it matters, how long it has waited to be
// ready, and the sprite it shows while it is the arrow on screen.

#include "engine/core/BaseObject.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"

class SpriteExt;

struct HintArrowDescription : public KX::Interface {
    // Directions; a target's script may name one as "up", "down", "left" or
    // "right" in hintArrowDirection.
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kLeft = 2;
    static constexpr int kRight = 3;
    static constexpr int kNone = -1;

    explicit HintArrowDescription(const KX::utf8string& arrowId) : id(arrowId) {}
    ~HintArrowDescription() override = default;

    bool IsReady() const { return elapsedMs >= waitMs; }

    KX::utf8string id;
    KX::WeakPtr<SpriteExt> target;
    float importance = 0.0f;
    int elapsedMs = 0;
    int waitMs = 0;
    int direction = kNone;
    bool active = false;
    bool mayCancelCurrentHint = false;
    bool mayBeCancelledByOtherHint = false;
    KX::SmartPtr<SpriteExt> sprite;
    KX::WeakPtr<SpriteExt> spriteTarget;
};
