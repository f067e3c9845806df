#pragma once

// KX::ModifierFollow: flies its client from its start point onto a target
// node, which may move meanwhile, along a curve that leaves in the direction
// of a displacement and bends onto the target. With a target, points are
// screen points and are converted into the client's parent's coordinates
// when written; without one they are written as they are.
//
// A node's screen point here is where its position lands on the screen (its
// parent's transforms applied to its x and y), so a client that is not moved
// stays put whatever its anchor, rotation or scale.

#include "engine/core/RefCount.h"
#include "engine/math/Point_t.h"
#include "engine/modifiers/ModifierLocation.h"

namespace KX {

class ModifierFollow : public ModifierLocation {
public:
    // Fixed start point.
    ModifierFollow(const SmartPtr<GameNode>& target, const Pointf& start, const Pointf& displacement,
                   const Pointf& targetOffset, const Pointf& approachOffset, int durationMs, const Easing& easing);
    // The start is the client's screen position when the run starts; the
    // relative flag has no effect on this class.
    ModifierFollow(const SmartPtr<GameNode>& target, const Pointf& displacement, const Pointf& targetOffset,
                   const Pointf& approachOffset, int durationMs, bool relative, const Easing& easing);
    ~ModifierFollow() override;

    int Tick(int ms) override;
    void Finish() override;
    Pointf GetClientPosition() override;
    float GetPathLength() override;

    // Target offset + (1 - f) * approach offset, plus the target's screen
    // position while the target lives.
    Pointf GetTargetPoint(float fraction);
    void SetGlobalPosition(float x, float y);

    // Where a node's position lands on the screen.
    static Pointf ScreenPositionOf(GameNode* node);

private:
    void Apply(float fraction);

    WeakPtr<GameNode> m_Target;
    bool m_HasTarget;
    Pointf m_Displacement;
    Pointf m_TargetOffset;
    Pointf m_ApproachOffset;
};

// Flies the client from the start point (a screen point) onto the target
// node's current position: the start offset is the displacement of the
// leaving line, the end offset lands beside the target, the approach offset
// bends the way in. The client is the given node.
std::shared_ptr<ModifierFollow> CreateFollowModifier(const SmartPtr<GameNode>& client, const SmartPtr<GameNode>& target,
                                                     const Pointf& start, const Pointf& startOffset,
                                                     const Pointf& endOffset, const Pointf& approachOffset,
                                                     int durationMs, const Easing& easing);

}  // namespace KX
