#pragma once
// KX::Label: a sprite that shows text in a named font. The text is laid out
// at once whenever something that affects it changes (text, font, size, wrap
// style, orientation, alignment, limits, line height, layer colours) and the
// label then takes the size of the laid-out block; there is no deferred
// layout. Each font layer (the fill, then the outlines) has its own colour.
// Buttons carry one as their caption; scripts create it as the class "Label".

#include <memory>

#include "engine/core/Factory.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/TextGlyphs.h"
#include "engine/graphics/TextLine.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TextLayout.h"

namespace KX {

class Font;

class Label : public Sprite {
public:
    static constexpr float kDefaultTextSize = 38.0f;

    explicit Label(const utf8string& fontName = utf8string(), float x = 0.0f, float y = 0.0f);
    // Shares the font and the glyph quads; copies the lists and the colours.
    Label(const Label& other);
    ~Label() override;

    // --- the label's own virtual operations ---
    // Hooks of derived labels; nothing here.
    virtual Interface* GetTextSource() { return nullptr; }
    virtual void OnTextChanged(bool changed) { (void)changed; }
    virtual int GetAlign() const { return m_Align; }
    virtual void SetAlign(int align);
    // The laid-out block in label units.
    virtual TextBlock GetTextOffset() const { return m_TextBlock; }
    // With newline escapes on, a backslash followed by n becomes a line break.
    virtual void SetText(const utf8string& text);
    virtual const utf8string& GetText() const { return m_Text; }
    // Negative widths count as 0.
    virtual void SetMaxWidth(float width);
    virtual float GetMaxWidth() const { return m_MaxWidth; }
    virtual void SetMaxHeight(float height);
    virtual float GetMaxHeight() const { return m_MaxHeight; }
    // The font (when named) is fetched again at the new size.
    virtual void SetTextSize(float size);
    virtual float GetTextSize() const { return m_TextSize; }
    // Text size over the font's own size; the text size without a font.
    virtual float GetTextScale() const;
    // A resource name, optionally followed by "@" and a size.
    virtual void SetFontByName(const utf8string& name);
    virtual void SetFont(const std::shared_ptr<Font>& font);
    virtual const std::shared_ptr<Font>& GetFont() const { return m_Font; }
    virtual void SetLayerColor(const Color& color, int layer);
    virtual void SetLayerAlpha(float alpha, int layer);
    virtual void SetWrapStyle(int style);
    virtual int GetWrapStyle() const { return m_WrapStyle; }
    virtual void SetTextOrientation(int orientation);
    virtual int GetTextOrientation() const { return m_Orientation; }
    // Sets the newline-escape flag; the current text is not converted again.
    virtual void SetTextFlags(int flags) { m_NewlineEscapes = flags != 0 ? 1 : 0; }

    // --- more setters and getters ---
    // The text of the id in the application's texts (when there is an
    // application); the id is kept in any case.
    void SetTextId(const utf8string& id);
    const utf8string& GetTextId() const { return m_TextId; }
    void SetLineHeight(float height);
    float GetLineHeight() const { return m_LineHeight; }
    void SetAutoFitHeight(bool on);
    bool IsAutoFitHeight() const { return m_AutoFitHeight; }
    const utf8string& GetFontName() const { return m_FontName; }
    // The colour list grows to the layer with opaque white.
    float GetLayerAlpha(int layer);
    const Color& GetLayerColor(int layer);
    void EnsureLayerCount(int count);
    const KXVector<Color>& GetLayerColors() const { return m_LayerColors; }
    int GetLineCount() const { return m_LineCount; }
    const TextGlyphs& GetGlyphs() const { return m_Glyphs; }
    // How often the text was laid out since the label was made.
    int GetLayoutCount() const { return m_LayoutCount; }

    // --- layout ---
    // Lays the text out again and resizes the label.
    void LayoutText();
    void WrapWords(KXVector<TextLine>& lines) const;
    void TruncateLines(KXVector<TextLine>& lines) const;
    // The font's line height times the text scale unless a line height of 0
    // or more was set.
    float GetEffectiveLineHeight() const;
    // The width of `count` characters from `start` at the label's size.
    float MeasureText(const utf8string& text, int start, int count, int kerningStart) const;

    // --- GameNode and Sprite ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    void Describe(LuaVar& description) const override;
    void Render(Graphics& graphics) override;
    std::shared_ptr<Modifier> CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) override;
    utf8string ToString() const override;
    void Setup(const LuaVar& description) override;
    float GetOriginX() const override { return GetX() + m_TextBlock.offsetX; }
    float GetOriginY() const override { return GetY() + m_TextBlock.offsetY; }
    void SetAnchorKind(int kind) override;
    void SetAnchor(const AnchorPoint& anchor) override;
    void SetAnchorPosition(float x, float y) override;

    // --- Lua ---
    class LabelFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

private:
    TextLayoutParams LayoutParams() const;

    KXVector<Color> m_LayerColors;
    TextGlyphs m_Glyphs;
    utf8string m_FontName;
    std::shared_ptr<Font> m_Font;
    utf8string m_Text;
    TextBlock m_TextBlock;
    int m_WrapStyle = eWrapAuto;
    int m_Orientation = eTextHorizontal;
    int m_Align = eAlignLeft;
    bool m_AutoFitHeight = true;
    float m_MaxWidth = 0.0f;
    float m_MaxHeight = 0.0f;
    float m_TextSize = kDefaultTextSize;
    float m_LineHeight = -1.0f;
    int m_NewlineEscapes = 1;
    int m_LineCount = 0;
    utf8string m_TextId;
    int m_LayoutCount = 0;
};

// Registered under "Label": an empty font name at (0, 0).
class Label::LabelFactory : public FactoryFor<Label> {};

}  // namespace KX
