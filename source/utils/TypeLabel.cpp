/*
 * Draws the label's laid-out glyphs whole, or a copy of them cut short, depending on the character
 * index. For a partial text Render has CountGlyphsOf turn characters into quads, since the two
 * numbers part at the first space. Scripts move the index through the Lua property bound at the
 * end.
 */
#include "source/utils/TypeLabel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/CharClasses.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaWrapper.h"

TypeLabel::TypeLabel() : KX::Label(KX::utf8string(), 0.0f, 0.0f) { BindLuaClass("TypeLabel"); }

TypeLabel::~TypeLabel() = default;

int TypeLabel::CountGlyphsOf(int characters) const {
    const std::shared_ptr<KX::Font>& font = GetFont();
    if (!font) return 0;
    std::vector<uint32_t> codes;
    KX::Utf8ToCodePoints(codes, GetText().c_str());
    const bool vertical = GetTextOrientation() != KX::eTextHorizontal;
    int glyphs = 0;
    // A negative count becomes 0 and one past the end stops at the last character, so the loop
    // stays inside codes.
    const size_t end = std::min(codes.size(), static_cast<size_t>(std::max(characters, 0)));
    for (size_t i = 0; i < end; ++i) {
        const uint32_t u = font->MapCharacter(codes[i]);
        if (KX::IsWhitespaceChar(u)) continue;
        // In vertical text a character with only a horizontal glyph still counts. For "ab cd" and
        // 4 characters the result is 3, if the font has those letters.
        if (font->FindGlyph(u, vertical) || font->FindGlyph(u, false)) ++glyphs;
    }
    return glyphs;
}

void TypeLabel::Render(KX::Graphics& graphics) {
    const std::shared_ptr<KX::Font>& font = GetFont();
    const KX::TextGlyphs& glyphs = GetGlyphs();
    if (!font || glyphs.layers.IsEmpty() || m_CharacterIndex == 0) return;
    graphics.CopySettings(*this);
    if (m_CharacterIndex < 0 || m_CharacterIndex >= GetText().Length()) {
        font->DrawText(graphics, glyphs, &GetLayerColors());
    } else {
        // The first characters' quads where the whole text puts them, so the
        // words do not move while they are typed.
        KX::TextGlyphs typed;
        typed.x = glyphs.x;
        typed.y = glyphs.y;
        typed.width = glyphs.width;
        typed.height = glyphs.height;
        const int count = CountGlyphsOf(m_CharacterIndex);
        for (const KX::KXVector<KX::TextGlyph>& layer : glyphs.layers) {
            KX::KXVector<KX::TextGlyph> part;
            // The same count cuts each layer, which relies on its quads standing in text order; a
            // shorter layer is copied whole.
            for (int i = 0; i < std::min(count, layer.Count()); ++i) part.PushBack(layer[i]);
            typed.layers.PushBack(part);
        }
        font->DrawText(graphics, typed, &GetLayerColors());
    }
    graphics.SetDrawn(true);
}

void TypeLabel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    // An index of 2.9 shows two characters, while -0.5 becomes 0 and hides the text instead of
    // showing it whole.
    KX::LuaClassBinder<TypeLabel> bind(state, KX::DefineLuaClass<KX::Label>(state, "TypeLabel", "Label"));
    // Scripts write any number: it is truncated toward zero.
    bind.Property(
        "characterIndex", [](TypeLabel* label) { return label->GetCharacterIndex(); },
        [](TypeLabel* label, double index) { label->SetCharacterIndex(static_cast<int>(std::trunc(index))); });
}
