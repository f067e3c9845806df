#pragma once

// KX::ModifierClipRect: moves and resizes a sprite's clip rectangle from its
// current rectangle to an end rectangle along the eased fraction. The clip
// shape is made on the first write when the sprite has none.

#include "engine/core/RefCount.h"
#include "engine/math/Rectangle_t.h"
#include "engine/modifiers/ModifierFraction.h"

namespace KX {

class Sprite;

class ModifierClipRect : public ModifierFraction {
public:
    ModifierClipRect(const Rectf& endRect, int durationMs, const Easing& easing);
    ~ModifierClipRect() override;

    int Tick(int ms) override;
    void SetClient(GameNode* node) override;
    void ClearClient() override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    const Rectf& GetStartRect() const { return m_StartRect; }
    const Rectf& GetEndRect() const { return m_EndRect; }

private:
    void Apply(float fraction);

    WeakPtr<Sprite> m_Sprite;
    const GameNode* m_SpriteIdentity = nullptr;
    Rectf m_StartRect;
    Rectf m_EndRect;
};

}  // namespace KX
