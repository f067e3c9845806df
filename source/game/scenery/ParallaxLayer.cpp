#include "source/game/scenery/ParallaxLayer.h"

#include <cmath>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"

ParallaxLayer::ParallaxLayer() { BindLuaClass("ParallaxLayer"); }

ParallaxLayer::~ParallaxLayer() = default;

void ParallaxLayer::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    const KX::LuaVar background = description.Get("background");
    if (!background.IsString()) return;
    const std::shared_ptr<KX::Image> image = KX::GetImageResource(background.ToString());
    KX::SmartPtr<KX::Sprite> first(new KX::Sprite(0.0f, 0.0f, image));
    m_Backgrounds.PushBack(first);
    AddChild(first.Get());
    // Placed once: a later change of spacing changes the period only.
    KX::SmartPtr<KX::Sprite> second(new KX::Sprite(first->GetWidth() * m_Spacing, 0.0f, image));
    m_Backgrounds.PushBack(second);
    AddChild(second.Get());
}

bool ParallaxLayer::Scroll(int elapsedMs, float speed) {
    if (m_Backgrounds.IsEmpty()) return false;
    const float period = m_Backgrounds[m_Backgrounds.Count() - 1]->GetWidth() * m_Spacing;
    // Without a positive period there is nothing to wrap by: the layer stays.
    if (!(period > 0.0f) || !std::isfinite(period)) return false;
    const float x = GetX() + static_cast<float>(elapsedMs) * speed * m_SpeedMultiplier / 1000.0f;
    if (!std::isfinite(x)) return false;
    // Stepping by the period until x lies in (-period, 0] never ends once a
    // step is lost to rounding (a tiny period, a far jump); the remainder
    // lands on the same place in one go.
    const bool wrapped = x >= 0.0f || x <= -period;
    float wrappedX = std::fmod(x, period);
    if (x >= 0.0f && wrappedX > 0.0f) wrappedX -= period;
    SetX(wrappedX);
    return wrapped;
}

// ---------------------------------------------------------------------------
// Lua

void ParallaxLayer::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<ParallaxLayer> bind(state, KX::DefineLuaClass<KX::Sprite>(state, "ParallaxLayer", "Sprite"));
    bind.Member("speedMultiplier", &ParallaxLayer::m_SpeedMultiplier).Member("spacing", &ParallaxLayer::m_Spacing);
}
