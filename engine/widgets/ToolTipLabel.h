#pragma once
// KX::ToolTipLabel: the label a tooltip shows its text with, drawn on a
// padded box with a one-unit frame. Scripts create it as the class
// "ToolTipLabel".

#include "engine/core/Factory.h"
#include "engine/graphics/Color.h"
#include "engine/widgets/Label.h"

namespace KX {

class ToolTipLabel : public Label {
public:
    static const Color kDefaultBackground;
    static constexpr float kDefaultPadding = 3.0f;

    ToolTipLabel();
    ~ToolTipLabel() override;

    void Render(Graphics& graphics) override;
    // Shows the text, no wider than maxWidth and no wider than the text.
    void SetTooltip(const utf8string& text) override;
    void Setup(const LuaVar& description) override;

    const Color& GetBackgroundColor() const { return m_BackgroundColor; }
    const Color& GetBorderColor() const { return m_BorderColor; }
    float GetPadding() const { return m_Padding; }
    float GetTooltipMaxWidth() const { return m_MaxWidth; }

    class ToolTipLabelFactory;
    static void RegisterLuaClass(LuaState* state);

private:
    Color m_BackgroundColor = kDefaultBackground;
    Color m_BorderColor = Color::Black;
    float m_Padding = kDefaultPadding;
    float m_MaxWidth = 0.0f;
};

// Registered under "ToolTipLabel".
class ToolTipLabel::ToolTipLabelFactory : public FactoryFor<ToolTipLabel> {};

}  // namespace KX
