/*
 * Draws a label on a framed box and fits its width limit to each new text. Setup reads the
 * colours, padding and width limit that Render and SetTooltip use later.
 */
#include "engine/widgets/ToolTipLabel.h"

#include "engine/graphics/Graphics.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"

namespace KX {

// Pale yellow.
const Color ToolTipLabel::kDefaultBackground(1.0f, 1.0f, 1.0f, 0.882f);

ToolTipLabel::ToolTipLabel() : Label(utf8string(), 0.0f, 0.0f), m_MaxWidth(GetMaxWidth()) {
    BindLuaClass("ToolTipLabel");
}

ToolTipLabel::~ToolTipLabel() = default;

void ToolTipLabel::SetTooltip(const utf8string& text) {
    // Restores the full limit first, because the previous call narrowed it. If a text 120 wide
    // left the limit at 120, a longer one would otherwise be laid out within 120 instead of the
    // configured 200.
    if (m_MaxWidth > 0.0f) SetMaxWidth(m_MaxWidth);
    SetText(text);
    if (m_MaxWidth > 0.0f) SetMaxWidth(GetWidth());
}

void ToolTipLabel::Render(Graphics& graphics) {
    const float w = GetWidth();
    const float h = GetHeight();
    const float p = m_Padding;
    const float alpha = GetColor().alpha;
    graphics.CopySettings(*this);
    graphics.SetColor(Color(alpha, m_BorderColor.red, m_BorderColor.green, m_BorderColor.blue));
    graphics.FillRectangle(Rectf(-p, -p, w + 2.0f * p, h + 2.0f * p));
    graphics.SetColor(Color(alpha, m_BackgroundColor.red, m_BackgroundColor.green, m_BackgroundColor.blue));
    // Inset by one unit on each side, so the border fill stays visible as the frame. For a label
    // of 100 by 20 with padding 3, the frame is 106 by 26 and the background 104 by 24.
    graphics.FillRectangle(Rectf(1.0f - p, 1.0f - p, w + 2.0f * p - 2.0f, h + 2.0f * p - 2.0f));
    graphics.SetDrawn(true);
    Label::Render(graphics);
}

void ToolTipLabel::Setup(const LuaVar& description) {
    Label::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar background = description.Get("backgroundColor");
    if (background.HasValue()) m_BackgroundColor.SetRGB(Color(background));
    const LuaVar border = description.Get("borderColor");
    if (border.HasValue()) m_BorderColor.SetRGB(Color(border));
    description.TryGetFloat("padding", m_Padding);
    description.TryGetFloat("maxWidth", m_MaxWidth);
    if (GetMaxWidth() > 0.0f && m_MaxWidth != 0.0f) SetWrapStyle(eWrapWord);
}

void ToolTipLabel::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    DefineLuaClass<Label>(state, "ToolTipLabel", "Label");
}

}  // namespace KX
