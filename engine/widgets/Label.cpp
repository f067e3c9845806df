/*
 * Turns a string and a font into positioned glyph quads, draws them as a sprite, and offers the
 * text and its style to descriptions, animations and Lua. A setter that affects the text stores
 * its value and calls LayoutText, which rebuilds glyphs, line count and text block from the
 * current fields and may resize the sprite. Render draws only what the last layout left, so code
 * that writes those fields directly has to lay out again itself. The font measures at its own size
 * and GetTextScale converts to the text size, so each width here is in one of two units. Layer
 * colours live in a list of their own that grows on demand.
 */
#include "engine/widgets/Label.h"

#include <cmath>

#include <lua5.1/lua.hpp>
#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/NodeAnimation.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierColor.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/WidgetServices.h"

namespace KX {

// ---------------------------------------------------------------------------
// Construction

Label::Label(const utf8string& fontName, float x, float y) : Sprite(x, y, nullptr) {
    SetFlag(roundPos, true);
    BindLuaClass("Label");
    // The text is still empty here, so this fetches the font but LayoutText returns before it
    // builds any glyphs.
    SetFontByName(fontName);
}

// Takes over the finished glyphs, text block and line count together with the fields they were
// built from, so no layout runs. A member missing from this list gets its default value, not the
// other label's, so a new field has to be added here too. m_LayoutCount is not taken over.
Label::Label(const Label& other)
    : Sprite(other),
      m_LayerColors(other.m_LayerColors),
      m_Glyphs(other.m_Glyphs),
      m_FontName(other.m_FontName),
      m_Font(other.m_Font),
      m_Text(other.m_Text),
      m_TextBlock(other.m_TextBlock),
      m_WrapStyle(other.m_WrapStyle),
      m_Orientation(other.m_Orientation),
      m_Align(other.m_Align),
      m_AutoFitHeight(other.m_AutoFitHeight),
      m_MaxWidth(other.m_MaxWidth),
      m_MaxHeight(other.m_MaxHeight),
      m_TextSize(other.m_TextSize),
      m_LineHeight(other.m_LineHeight),
      m_NewlineEscapes(other.m_NewlineEscapes),
      m_LineCount(other.m_LineCount),
      m_TextId(other.m_TextId) {
    BindLuaClass("Label");
}

Label::~Label() = default;

// ---------------------------------------------------------------------------
// Setters

void Label::SetText(const utf8string& text) {
    utf8string converted = text;
    // Turns the two typed characters backslash and n into a real line break. This comes before the
    // comparison because m_Text holds the converted form; comparing the raw text would lay out
    // again each time the same escaped string is set.
    if (m_NewlineEscapes) converted.Replace("\\n", NewLine);
    if (converted == m_Text) return;
    m_Text = converted;
    LayoutText();
}

// Looks the text up once and keeps the resulting string. Without a data manager the shown text
// stays as it is, but the id is still stored, so Describe can write it.
void Label::SetTextId(const utf8string& id) {
    if (DataManager* data = GetWidgetServices().dataManager) SetText(data->GetText(id));
    m_TextId = id;
}

void Label::SetFontByName(const utf8string& name) {
    m_FontName = name;
    // An empty name clears the stored name but keeps the current font and glyphs. SetTextSize then
    // has no name to fetch by and only rescales that font.
    if (name.IsEmpty()) return;
    // "name@24": the size follows the name. A name that starts with "@" is
    // used whole.
    const int at = name.FindChar('@');
    // For "title@24" the sign is at index 5, so the size becomes 24 and the stored name "title". A
    // later SetTextSize(30) then asks for "title" at 30, with no old size in the name.
    if (at >= 1) {
        m_TextSize = StringToFloat(name.Substring(at + 1));
        m_FontName = name.Substring(0, at);
    }
    m_Font = GetFontResource(name, m_TextSize);
    LayoutText();
}

// Null is accepted: the layout then leaves no glyphs and Render draws nothing.
void Label::SetFont(const std::shared_ptr<Font>& font) {
    m_Font = font;
    LayoutText();
}

void Label::SetTextSize(float size) {
    if (size == m_TextSize) return;
    m_TextSize = size;
    // A named font is fetched anew for the new size. A font without a stored name stays, and the
    // new size works through GetTextScale alone.
    if (!m_FontName.IsEmpty()) m_Font = GetFontResource(m_FontName, size);
    LayoutText();
}

void Label::SetMaxWidth(float width) {
    if (width == GetMaxWidth()) return;
    // Negative widths are stored as 0, so the layout only has to tell a positive limit from none.
    m_MaxWidth = width < 0.0f ? 0.0f : width;
    LayoutText();
}

// Matters only while m_AutoFitHeight is off, when it caps the height of the sprite. LayoutParams
// does not pass it on, so it does not limit the number of lines.
void Label::SetMaxHeight(float height) {
    if (height == m_MaxHeight) return;
    m_MaxHeight = height;
    LayoutText();
}

// A negative height means "follow the font", as GetEffectiveLineHeight resolves it; 0 is taken
// literally.
void Label::SetLineHeight(float height) {
    if (height == m_LineHeight) return;
    m_LineHeight = height;
    LayoutText();
}

void Label::SetAutoFitHeight(bool on) {
    if (on == m_AutoFitHeight) return;
    m_AutoFitHeight = on;
    LayoutText();
}

void Label::SetWrapStyle(int style) {
    if (style == m_WrapStyle) return;
    m_WrapStyle = style;
    LayoutText();
}

void Label::SetTextOrientation(int orientation) {
    if (orientation == m_Orientation) return;
    m_Orientation = orientation;
    LayoutText();
}

void Label::SetAlign(int align) {
    if (align == m_Align) return;
    m_Align = align;
    LayoutText();
}

// Only ever grows the list, filling new layers with white. The layer getters and Describe call it
// as well, which is why reading a colour can change the label.
void Label::EnsureLayerCount(int count) {
    while (m_LayerColors.Count() < count) m_LayerColors.PushBack(Color::White);
}

void Label::SetLayerColor(const Color& color, int layer) {
    if (layer < 0) return;
    EnsureLayerCount(layer + 1);
    if (m_LayerColors[layer] == color) return;
    m_LayerColors[layer] = color;
    LayoutText();
}

void Label::SetLayerAlpha(float alpha, int layer) {
    if (layer < 0) return;
    EnsureLayerCount(layer + 1);
    Color& color = m_LayerColors[layer];
    if (color.alpha == alpha) return;
    // Writing the alpha directly bypasses whatever keeps the packed form of the colour current, so
    // UpdatePacked has to follow.
    color.alpha = alpha;
    color.UpdatePacked();
    LayoutText();
}

float Label::GetLayerAlpha(int layer) {
    if (layer < 0) return 1.0f;
    EnsureLayerCount(layer + 1);
    return m_LayerColors[layer].alpha;
}

// The reference points into the layer list, so copy the colour rather than keep it across calls
// that add layers or across Reset. A negative layer gives the shared white.
const Color& Label::GetLayerColor(int layer) {
    if (layer < 0) return Color::White;
    EnsureLayerCount(layer + 1);
    return m_LayerColors[layer];
}

// ---------------------------------------------------------------------------
// Layout

float Label::GetTextScale() const {
    // The factor from the font's own units to the text size: a font of size 48 with a text size of
    // 24 gives 0.5. Without a font, or with one of size 0, the text size itself is returned, which
    // avoids the division by zero.
    if (!m_Font || m_Font->GetSize() == 0.0f) return m_TextSize;
    return m_TextSize / m_Font->GetSize();
}

float Label::GetEffectiveLineHeight() const {
    if (m_Font && m_LineHeight < 0.0f) return m_Font->GetLineHeight() * GetTextScale();
    return m_LineHeight;
}

// The font measures in its own units and the result is scaled to the text size: 100 units at a
// scale of 0.5 give 50. Without a font the width is 0.
float Label::MeasureText(const utf8string& text, int start, int count, int kerningStart) const {
    if (!m_Font) return 0.0f;
    return m_Font->GetTextWidth(text, m_Orientation == eTextVertical, start, count, kerningStart) * GetTextScale();
}

// Gathers what the line functions need, with scale and line height already resolved, so that
// LayoutText, WrapWords and TruncateLines work from the same values.
TextLayoutParams Label::LayoutParams() const {
    TextLayoutParams params;
    params.wrapStyle = m_WrapStyle;
    params.orientation = m_Orientation;
    params.alignment = m_Align;
    params.maxWidth = m_MaxWidth;
    params.scale = GetTextScale();
    params.lineHeight = GetEffectiveLineHeight();
    params.roundDown = GetAnchor().roundDown;
    return params;
}

void Label::WrapWords(KXVector<TextLine>& lines) const {
    if (!m_Font) return;
    const TextLayoutParams params = LayoutParams();
    // Guards the division below; written as a negation so that NaN is refused too.
    if (!(params.scale > 0.0f)) return;
    // Wrapping works in font units, so the limit is converted: a maximum width of 200 at a scale
    // of 0.5 becomes 400.
    KX::WrapWords(m_Text, FontMetrics(*m_Font), params.orientation == eTextVertical, params.maxWidth / params.scale,
                  lines);
}

void Label::TruncateLines(KXVector<TextLine>& lines) const {
    if (!m_Font) return;
    const TextLayoutParams params = LayoutParams();
    // Unlike in WrapWords, the width goes in undivided, with the scale beside it.
    KX::TruncateLines(m_Text, FontMetrics(*m_Font), params.orientation == eTextVertical, params.maxWidth, params.scale,
                      lines);
}

// Rebuilds everything derived from text, font and style. The old results are cleared first, so an
// early return leaves a label with no glyphs and no lines rather than stale ones. In that case the
// sprite's size is not touched.
void Label::LayoutText() {
    ++m_LayoutCount;
    m_Glyphs.layers.Clear();
    m_LineCount = 0;
    m_TextBlock = TextBlock();
    MarkTransformDirty();
    if (!m_Font || m_Text.IsEmpty()) return;

    const bool vertical = m_Orientation == eTextVertical;
    m_Font->CacheGlyphs(m_Text, vertical, false);

    const FontMetrics metrics(*m_Font);
    const TextLayoutParams params = LayoutParams();
    KXVector<TextLine> lines;
    lines.Reserve(16);
    BuildLines(m_Text, metrics, params, lines);
    m_LineCount = lines.Count();
    if (!lines.IsEmpty()) {
        // The lines are positioned before the font turns them into quads, because the quads are
        // made from the positioned lines.
        m_TextBlock = PositionLines(lines, metrics, params);
        m_Font->LayoutText(m_Glyphs, lines, vertical);
        // The font lays out at its own size; the quads follow the text size.
        if (params.scale != 1.0f) {
            const Pointf factors(params.scale, params.scale);
            for (KXVector<TextGlyph>& layer : m_Glyphs.layers) {
                for (TextGlyph& slot : layer) {
                    // The first slot without a quad ends its layer; used slots are expected to
                    // come first.
                    if (!slot.quad) break;
                    slot.quad->Scale(factors);
                }
            }
        }
    }

    // Decides the sprite's size. With a wrap style other than auto and no positive maximum width
    // there is nothing to fit to, so the size stays. Otherwise auto takes the full text width and
    // the other styles cap it: a block of 120.4 by 37.2 with a maximum width of 100 and automatic
    // height gives 100 by 38.
    if (m_WrapStyle != eWrapAuto && m_MaxWidth <= 0.0f) return;
    float width = m_TextBlock.width;
    if (m_WrapStyle != eWrapAuto) width = std::min(m_MaxWidth, width);
    const float height = m_AutoFitHeight ? m_TextBlock.height : std::min(m_MaxHeight, m_TextBlock.height);
    // Rounded up so that a fractional text block still fits inside the sprite.
    SetSize(std::ceil(width), std::ceil(height));
}

// ---------------------------------------------------------------------------
// Drawing

void Label::Render(Graphics& graphics) {
    // Nothing is drawn without a font, without glyphs or when fully transparent. The negated
    // comparisons here and below also reject NaN.
    if (!m_Font || m_Glyphs.layers.IsEmpty() || !(GetColor().alpha > 0.0f)) return;
    if (!(std::fabs(GetScaleX()) > 0.001f) || !(std::fabs(GetScaleY()) > 0.001f)) return;
    // The label's own settings have to be in place before the font draws. The layer colours are
    // handed over at draw time, separately from the glyphs.
    graphics.CopySettings(*this);
    m_Font->DrawText(graphics, m_Glyphs, &m_LayerColors);
    graphics.SetDrawn(true);
}

// ---------------------------------------------------------------------------
// Anchor

void Label::SetAnchorKind(int kind) {
    if (kind == GetAnchor().kind) return;
    Sprite::SetAnchorKind(kind);
    LayoutText();
}

void Label::SetAnchor(const AnchorPoint& anchor) {
    if (!(anchor != GetAnchor())) return;
    // Read before the base call, which may change the flag. Only a change in rounding needs a new
    // layout here; the glyphs are kept otherwise.
    const bool rounding = HasFlag(roundPos);
    Sprite::SetAnchor(anchor);
    if (HasFlag(roundPos) != rounding) LayoutText();
}

// LayoutParams takes only the rounding from the anchor, not its position, so moving it needs no
// layout. The call goes straight to GraphicsSettings, past Sprite.
void Label::SetAnchorPosition(float x, float y) {
    if (x == GetAnchor().x && y == GetAnchor().y) return;
    GraphicsSettings::SetAnchorPosition(x, y);
}

// ---------------------------------------------------------------------------
// Reset, description and setup

void Label::Reset() {
    // The fields are written directly, not through the setters, so no layout runs between steps on
    // a half-reset label. With the glyphs cleared, Render draws nothing until the next layout.
    Sprite::Reset();
    m_Font.reset();
    m_Text = utf8string();
    m_TextBlock = TextBlock();
    m_Glyphs.layers.Clear();
    m_LineCount = 0;
    m_LayerColors.Clear();
    m_WrapStyle = eWrapAuto;
    m_Orientation = eTextHorizontal;
    m_Align = eAlignLeft;
    m_AutoFitHeight = true;
    m_MaxWidth = 0.0f;
    m_MaxHeight = 0.0f;
    // Not the constructor's 38: a font set after a reset draws at 1 / its size.
    m_TextSize = 1.0f;
    m_LineHeight = -1.0f;
    m_NewlineEscapes = 1;
    m_TextId = utf8string();
}

namespace {

// Builds numbered keys: "color" and 2 give "color2".
utf8string Indexed(const char* key, int index) { return utf8string::Format("%s%d", key, index); }

// The name of a value; empty for a value without one.
const char* NameOf(const char* const* names, int count, int index) {
    // Returns an empty string rather than null, so callers may look at the first character without
    // a check. The count has to match the table passed in.
    return index >= 0 && index < count ? names[index] : "";
}

// The index of a name in a list ended by null; -1 for anything else.
int OptionOf(const LuaVar& value, const char* const* names) { return value.IsString() ? value.ToOption(names) : -1; }

}  // namespace

// Writes the label's state into the table, leaving out several values that are at their defaults.
// Only layers 0 to 3 are covered, and the list is grown to four first so that the loop can index
// it.
void Label::Describe(LuaVar& description) {
    Sprite::Describe(description);
    if (!description.IsTable()) return;
    EnsureLayerCount(4);
    for (int i = 0; i < 4; ++i) {
        const Color& color = m_LayerColors[i];
        LuaVar table = description.NewTable();
        color.ToLua(table);
        if (table.CountEntries() > 0) description[Indexed("color", i)] = table;
        if (color.alpha != 1.0f) description[Indexed("alpha", i)] = color.alpha;
    }
    // The second test skips a style outside the name table, for which NameOf gives an empty
    // string.
    if (m_WrapStyle != eWrapAuto && *NameOf(kWrapStyleNames, 3, m_WrapStyle))
        description["wrapStyle"] = NameOf(kWrapStyleNames, 3, m_WrapStyle);
    if (m_Align != eAlignLeft && *NameOf(kTextAlignNames, 3, m_Align))
        description["align"] = NameOf(kTextAlignNames, 3, m_Align);
    if (!m_AutoFitHeight) description["autoFitHeight"] = false;
    // Writes the resolved height, not the negative marker: a font line height of 40 at a scale of
    // 0.5 is written as 20.
    description["lineHeight"] = GetEffectiveLineHeight();
    description["maxWidth"] = m_MaxWidth;
    description["maxHeight"] = m_MaxHeight;
    description["textSize"] = m_TextSize;
    // The id takes precedence, and the text is written only when there is no id.
    if (!m_TextId.IsEmpty())
        description["textId"] = m_TextId;
    else if (!m_Text.IsEmpty())
        description["text"] = m_Text;
    description["font"] = m_FontName;
}

// The other overload may add layers, so even this const form can change the label.
void Label::Describe(LuaVar& description) const { const_cast<Label*>(this)->Describe(description); }

// Applies only the keys that are present and of a usable type; the rest keep their values. The
// text comes last, so on a label that is still empty the earlier setters return from LayoutText
// early and the glyphs are built once.
void Label::Setup(const LuaVar& description) {
    Sprite::Setup(description);
    if (!description.IsTable()) return;

    // Layers 0 to 2 always; from 3 on while they have a colour (or an alpha).
    for (int i = 0;; ++i) {
        const LuaVar color = description.Get(Indexed("color", i));
        const bool hasColor = color.IsNumber() || color.IsTable() || color.IsString();
        if (hasColor) SetLayerColor(Color(color), i);
        if (i >= 3 && !hasColor) break;
    }
    // Has to follow the colours: SetLayerColor replaces the whole colour, alpha included, and
    // would overwrite an alpha set before it.
    for (int i = 0;; ++i) {
        const LuaVar alpha = description.Get(Indexed("alpha", i));
        if (alpha.IsNumber()) SetLayerAlpha(static_cast<float>(alpha.ToNumber()), i);
        if (i >= 3 && !alpha.IsNumber()) break;
    }

    const int wrap = OptionOf(description.Get("wrapStyle"), kWrapStyleNames);
    if (wrap >= 0) SetWrapStyle(wrap);
    LuaVar align = description.Get("align");
    // "alignH" is consulted only when "align" is absent; an unknown name in "align" does not fall
    // back to it.
    if (align.IsNil()) align = description.Get("alignH");
    const int alignment = OptionOf(align, kTextAlignNames);
    if (alignment >= 0) SetAlign(alignment);

    bool flag = false;
    if (description.TryGetBool("autoFitHeight", flag)) SetAutoFitHeight(flag);
    float number = 0.0f;
    if (description.TryGetFloat("lineHeight", number)) SetLineHeight(number);
    if (description.TryGetFloat("maxWidth", number)) SetMaxWidth(number);
    if (description.TryGetFloat("maxHeight", number)) SetMaxHeight(number);
    if (description.TryGetFloat("textSize", number)) SetTextSize(number);

    const LuaVar textId = description.Get("textId");
    // A string "textId" rules out "text", even when there is no data manager to look it up.
    if (textId.IsString()) {
        if (GetWidgetServices().dataManager) SetTextId(textId.ToString());
    } else {
        const LuaVar text = description.Get("text");
        if (text.IsString()) SetText(text.ToString());
    }
}

// ---------------------------------------------------------------------------
// Animation and debug text

std::shared_ptr<Modifier> Label::CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) {
    // Adds a modifier for each key it knows on top of what Sprite creates. All of them go into the
    // tree, but only the last one added is returned: the layer colour before the text, the text
    // before the sprite's own.
    std::shared_ptr<Modifier> result = Sprite::CreateModifier(tree, description, durationMs);
    if (!description.IsTable()) return result;
    // The functions below are run later by the animation, when the label may be gone. A weak
    // pointer lets them do nothing then and does not keep the label alive.
    WeakPtr<Label> self(this);

    const LuaVar text = description.Get("text");
    if (text.IsString()) {
        const utf8string value = text.ToString();
        std::shared_ptr<Modifier> modifier = CreateFunctionModifier([self, value]() {
            if (SmartPtr<Label> label = self.Lock()) label->SetText(value);
        });
        result = tree.AddModifier(this, modifier, durationMs);
    }

    const LuaVar colorValue = description.Get("layerColor");
    if (colorValue.HasValue()) {
        int layer = 0;
        const LuaVar layerValue = description.Get("layer");
        if (layerValue.IsNumber()) layer = TruncateToInt(layerValue.ToNumber());
        Color target = GetColor();
        target.FromLua(colorValue);
        target.UpdatePacked();
        // A colour name sets the colour only; numbers and tables with an
        // alpha set the alpha too.
        const bool withAlpha =
            colorValue.IsNumber() ||
            (colorValue.IsTable() && (colorValue.Get(0).IsNumber() || colorValue.Get("a").IsNumber()));
        std::shared_ptr<Modifier> modifier;
        // With a duration the colour is animated with the description's easing; with none, a
        // function simply sets it on the layer.
        if (durationMs != 0) {
            modifier = std::make_shared<ModifierColor>(target, layer, durationMs, withAlpha,
                                                       NodeAnimation::ParseEasing(description));
        } else {
            modifier = CreateFunctionModifier([self, target, layer]() {
                if (SmartPtr<Label> label = self.Lock()) label->SetLayerColor(target, layer);
            });
        }
        result = tree.AddModifier(this, modifier, durationMs);
    }
    return result;
}

utf8string Label::ToString() const {
    utf8string escaped;
    // Going byte by byte is fine for UTF-8, since the bytes of a multi-byte character are all 128
    // or above and cannot match these control characters. A text of two lines thus prints on one.
    for (char c : m_Text.Bytes()) {
        switch (c) {
            case '\r': escaped += "\\r"; break;
            case '\n': escaped += "\\n"; break;
            case '\t': escaped += "\\t"; break;
            default: escaped += utf8string(std::string(1, c)); break;
        }
    }
    return GameNode::ToString() + " \"" + escaped + "\"; ";
}

// ---------------------------------------------------------------------------
// Lua

void Label::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Sprite>(state, "Label", "Sprite");
    RegisterLuaMethods(classTable);
}

namespace {

// The raw pointer of a light userdata; only compared, never followed.
const void* LightUserdataOf(const LuaVar& value) {
    lua_State* L = value.GetLuaState();
    if (!L || !value.IsLightUserdata()) return nullptr;
    // Made before the push, so that the pushed value does not remain on the Lua stack after the
    // return.
    LuaStackGuard guard(L);
    value.PushOn(L);
    return lua_touserdata(L, -1);
}

// The font property: a font handed to scripts is taken when it is still
// alive, a name fetches one, and any other object (or a deleted one) leaves
// the label without a font. A pointer is only followed once it is found among
// the live fonts.
void SetFontFromLua(Label* label, const LuaVar& value) {
    if (value.IsString()) {
        label->SetFontByName(value.ToString());
        return;
    }
    // A script object carries its C++ pointer in a field; any other value is examined as it is.
    const LuaVar pointer = value.IsTable() ? value.GetCppField() : value;
    // Without a pointer only a table marked as deleted removes the font. Nil, numbers and other
    // tables leave the current one in place.
    if (!pointer.IsLightUserdata()) {
        if (value.IsTable() && value.Get("__deleted").ToBoolean()) label->SetFont(nullptr);
        return;
    }
    // FindLive gets the address merely to compare it; if no live font matches, the label ends up
    // without a font.
    label->SetFont(Font::FindLive(LightUserdataOf(pointer)));
}

}  // namespace

void Label::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<Label> bind(state, classTable);
    bind.Property(
        "text", [](Label* self) -> utf8string { return self->GetText(); },
        [](Label* self, const utf8string& text) { self->SetText(text); });
    // The getter hands out a raw pointer, so a script does not keep the font alive by holding it.
    // This is why the setter looks it up among the live fonts.
    bind.Property(
        "font", [](Label* self) -> Font* { return self->GetFont().get(); }, &SetFontFromLua);
    bind.Property(
        "maxWidth", [](Label* self) -> float { return self->GetMaxWidth(); },
        [](Label* self, float width) { self->SetMaxWidth(width); });
    // The style properties travel as names. An unknown name, or a value that is not a string, is
    // ignored and the old style stays.
    bind.Property(
        "wrapStyle", [](Label* self) -> utf8string { return NameOf(kWrapStyleNames, 3, self->GetWrapStyle()); },
        [](Label* self, const LuaVar& name) {
            const int style = OptionOf(name, kWrapStyleNames);
            if (style >= 0) self->SetWrapStyle(style);
        });
    bind.Property(
        "textOrientation",
        [](Label* self) -> utf8string { return NameOf(kTextOrientationNames, 2, self->GetTextOrientation()); },
        [](Label* self, const LuaVar& name) {
            const int orientation = OptionOf(name, kTextOrientationNames);
            if (orientation >= 0) self->SetTextOrientation(orientation);
        });
    bind.Property(
        "autoFitHeight", [](Label* self) -> bool { return self->IsAutoFitHeight(); },
        [](Label* self, bool on) { self->SetAutoFitHeight(on); });
    // The id can only be written from scripts and the line count below can only be read.
    bind.Setter("textId", [](Label* self, const utf8string& id) { self->SetTextId(id); });
    bind.Getter("lines", [](Label* self) -> int { return self->GetLineCount(); });
    bind.Method("setLayerColor",
                [](Label* self, const LuaVar& value, int layer) { self->SetLayerColor(Color(value), layer); });
    // Fills a new table on each call, so changing the returned table does not change the label;
    // setLayerColor does that.
    bind.Method("getLayerColor", [](Label* self, int layer) -> LuaVar {
        LuaVar table = self->GetTable().NewTable();
        self->GetLayerColor(layer).ToLua(table);
        return table;
    });
    bind.Method("setLayerAlpha", [](Label* self, float alpha, int layer) { self->SetLayerAlpha(alpha, layer); });
    bind.Method("getLayerAlpha", [](Label* self, int layer) -> float { return self->GetLayerAlpha(layer); });
}

}  // namespace KX
