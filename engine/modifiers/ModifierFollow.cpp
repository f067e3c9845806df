#include "engine/modifiers/ModifierFollow.h"

#include <cmath>

#include "engine/framework/GameNode.h"
#include "engine/math/Matrix3x3.h"

namespace KX {

ModifierFollow::ModifierFollow(const SmartPtr<GameNode>& target, const Pointf& start, const Pointf& displacement,
                               const Pointf& targetOffset, const Pointf& approachOffset, int durationMs,
                               const Easing& easing)
    : ModifierLocation(start.x, start.y, durationMs, 1, easing),
      m_Target(target),
      m_HasTarget(static_cast<bool>(target)),
      m_Displacement(displacement),
      m_TargetOffset(targetOffset),
      m_ApproachOffset(approachOffset) {}

ModifierFollow::ModifierFollow(const SmartPtr<GameNode>& target, const Pointf& displacement, const Pointf& targetOffset,
                               const Pointf& approachOffset, int durationMs, bool, const Easing& easing)
    : ModifierFollow(target, Pointf(), displacement, targetOffset, approachOffset, durationMs, easing) {
    m_Options |= kOptionTakeStart;
}

ModifierFollow::~ModifierFollow() = default;

Pointf ModifierFollow::ScreenPositionOf(GameNode* node) {
    Matrix3x3 parents;
    node->ComputeLocalToGlobalMatrix(parents, nullptr, false);
    return parents.Apply(node->GetX(), node->GetY());
}

Pointf ModifierFollow::GetClientPosition() {
    SmartPtr<GameNode> client = LockClient();
    return client ? ScreenPositionOf(client.Get()) : Pointf();
}

Pointf ModifierFollow::GetTargetPoint(float fraction) {
    Pointf point = m_TargetOffset + m_ApproachOffset * (1.0f - fraction);
    if (SmartPtr<GameNode> target = m_Target.Lock()) point += ScreenPositionOf(target.Get());
    return point;
}

void ModifierFollow::SetGlobalPosition(float x, float y) {
    SmartPtr<GameNode> client = LockClient();
    if (!client || !client->GetParent()) return;
    Pointf p(x, y);
    if (m_HasTarget) {
        Matrix3x3 toParent;
        client->ComputeGlobalToLocalMatrix(toParent, nullptr, false);
        p = toParent.Apply(x, y);
    }
    SetClientPosition(p.x, p.y);
}

void ModifierFollow::Apply(float f) {
    const Pointf line(m_StartX + m_Displacement.x * f, m_StartY + m_Displacement.y * f);
    const Pointf t = GetTargetPoint(f);
    SetGlobalPosition(line.x + (t.x - line.x) * f, line.y + (t.y - line.y) * f);
}

int ModifierFollow::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

void ModifierFollow::Finish() {
    ModifierFraction::Finish();
    const Pointf t = GetTargetPoint(m_Fraction);
    SetGlobalPosition(t.x, t.y);
}

float ModifierFollow::GetPathLength() {
    const Pointf end = GetTargetPoint(1.0f);
    const float dx = setX ? end.x - m_StartX : 0.0f;
    const float dy = setY ? end.y - m_StartY : 0.0f;
    return std::sqrt(dx * dx + dy * dy);
}

std::shared_ptr<ModifierFollow> CreateFollowModifier(const SmartPtr<GameNode>& client, const SmartPtr<GameNode>& target,
                                                     const Pointf& start, const Pointf& startOffset,
                                                     const Pointf& endOffset, const Pointf& approachOffset,
                                                     int durationMs, const Easing& easing) {
    auto modifier =
        std::make_shared<ModifierFollow>(target, start, startOffset, endOffset, approachOffset, durationMs, easing);
    modifier->SetClient(client.Get());
    return modifier;
}

}  // namespace KX
