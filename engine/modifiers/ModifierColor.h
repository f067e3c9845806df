#pragma once

// KX::ModifierColor: blends the colour of its client's render state (red,
// green and blue, with alpha too when asked) from the colour the client has
// when the run starts to an end colour. A layer index of 0 or more blends
// that text layer of a label instead.

#include "engine/graphics/Color.h"
#include "engine/modifiers/ModifierFraction.h"
#include "engine/modifiers/ModifierSettingsTarget.h"

namespace KX {

class ModifierColor : public ModifierSettingsTarget<ModifierFraction> {
public:
    ModifierColor(const Color& endColor, int32_t layer, int durationMs, bool withAlpha,
                  const Easing& easing = Easing());
    ModifierColor(const Color& endColor, int durationMs, bool withAlpha, const Easing& easing = Easing());
    ~ModifierColor() override;

    int Tick(int ms) override;
    void Start() override;
    void Finish() override;
    void OnNodeRemoved(const GameNode* node) override;

    const Color& GetStartColor() const { return m_StartColor; }
    const Color& GetEndColor() const { return m_EndColor; }
    void SetStartColor(const Color& color) { m_StartColor = color; }
    bool IsWithAlpha() const { return m_WithAlpha; }
    int32_t GetLayer() const { return m_Layer; }

private:
    void Apply(float fraction);

    Color m_StartColor;
    Color m_EndColor;
    bool m_WithAlpha;
    int32_t m_Layer;
};

}  // namespace KX
