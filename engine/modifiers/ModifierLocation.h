#pragma once

// KX::ModifierLocation: the base of the modifiers that move their client. It
// holds the start point, which coordinates are written (set-x, set-y) and the
// position setter every write goes through: by default the node's position;
// UseSizeSetter makes it a sprite's width and height instead.

#include <memory>

#include "engine/math/Point_t.h"
#include "engine/modifiers/ModifierFraction.h"

namespace KX {

class ModifierLocation : public ModifierFraction {
public:
    using PositionSetter = void (*)(GameNode* client, float x, float y, bool setX, bool setY);

    ModifierLocation(float startX, float startY, int durationMs, int repetitions, const Easing& easing);
    ~ModifierLocation() override;

    // With the take-start option the start point becomes the client's
    // position; no inherited client is looked for.
    void Start() override;

    // The client's current location (relative to its parent).
    virtual Pointf GetClientPosition();
    // The length of the way from the start point to the end of the motion.
    virtual float GetPathLength() = 0;

    // Writes through the position setter while the client lives.
    void SetClientPosition(float x, float y);
    // Makes the modifier write a sprite's size; returns the same pointer.
    static std::shared_ptr<ModifierLocation> UseSizeSetter(const std::shared_ptr<ModifierLocation>& modifier);
    // Makes the modifier write its points through the setter instead of the
    // client's position (a particle effect's emitter point, for one).
    void SetPositionSetter(PositionSetter setter) { m_Setter = setter ? setter : &SetNodePosition; }

    static void SetNodePosition(GameNode* client, float x, float y, bool setX, bool setY);
    static void SetSpriteSize(GameNode* client, float x, float y, bool setX, bool setY);

    Pointf GetStart() const { return Pointf(m_StartX, m_StartY); }
    void SetStart(float x, float y) {
        m_StartX = x;
        m_StartY = y;
    }

    // Plain settings that creators write after construction.
    bool setX = true;
    bool setY = true;

protected:
    float m_StartX;
    float m_StartY;
    PositionSetter m_Setter = &SetNodePosition;
};

}  // namespace KX
