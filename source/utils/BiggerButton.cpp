#include "source/utils/BiggerButton.h"

#include "engine/math/Quad.h"

BiggerButton::BiggerButton() : KX::Button(0.0f, 0.0f, nullptr) {}

bool BiggerButton::IsInside(float x, float y) {
    const KX::Pointf p = GlobalToLocal(x, y);
    // The picture's shape: a button without one has a 0 x 0 area and only
    // the margin around its position.
    const KX::Rectf bounds = GetClipQuad() ? GetClipQuad()->GetBounds() : KX::Rectf();
    const float mx = bounds.width < 0.0f ? -kHitMargin : kHitMargin;
    const float my = bounds.height < 0.0f ? -kHitMargin : kHitMargin;
    const float dx = p.x - (bounds.x - mx);
    const float dy = p.y - (bounds.y - my);
    return dx >= 0.0f && dx < bounds.width + 2.0f * mx && dy >= 0.0f && dy < bounds.height + 2.0f * my;
}
