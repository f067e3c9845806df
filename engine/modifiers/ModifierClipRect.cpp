#include "engine/modifiers/ModifierClipRect.h"

#include "engine/widgets/Sprite.h"

namespace KX {

ModifierClipRect::ModifierClipRect(const Rectf& endRect, int durationMs, const Easing& easing)
    : ModifierFraction(durationMs, 1, easing), m_EndRect(endRect) {
    m_Options |= kOptionTakeStart;
}

ModifierClipRect::~ModifierClipRect() = default;

int ModifierClipRect::Tick(int ms) {
    const int result = ModifierFraction::Tick(ms);
    if (!IsComplete()) Apply(m_Fraction);
    return result;
}

void ModifierClipRect::SetClient(GameNode* node) {
    Sprite* sprite = dynamic_cast<Sprite*>(node);
    m_Sprite = sprite;
    m_SpriteIdentity = sprite;
    ModifierFraction::SetClient(node);
}

void ModifierClipRect::ClearClient() {
    m_Sprite.Reset();
    m_SpriteIdentity = nullptr;
    ModifierFraction::ClearClient();
}

// Replaces the fraction modifier's start: no inherited client is looked for.
void ModifierClipRect::Start() {
    if (!(m_Options & kOptionTakeStart)) return;
    SmartPtr<Sprite> sprite = m_Sprite.Lock();
    if (!sprite) return;
    const std::shared_ptr<ClipShape>& clip = sprite->GetClipShape();
    if (clip && clip->whole) m_StartRect = *clip->whole;
}

void ModifierClipRect::Finish() {
    ModifierFraction::Finish();
    Apply(m_Fraction);
}

void ModifierClipRect::Apply(float fraction) {
    SmartPtr<Sprite> sprite = m_Sprite.Lock();
    if (!sprite) return;
    auto mix = [fraction](float a, float b) { return a + (b - a) * fraction; };
    sprite->SetClipRect(Rectf(mix(m_StartRect.x, m_EndRect.x), mix(m_StartRect.y, m_EndRect.y),
                              mix(m_StartRect.width, m_EndRect.width), mix(m_StartRect.height, m_EndRect.height)));
}

void ModifierClipRect::OnNodeRemoved(const GameNode* node) {
    if (node && node == m_SpriteIdentity) {
        m_Sprite.Reset();
        m_SpriteIdentity = nullptr;
        SetDone(true);
    }
    ModifierFraction::OnNodeRemoved(node);
}

}  // namespace KX
