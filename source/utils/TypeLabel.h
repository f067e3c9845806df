#pragma once
// TypeLabel: a label whose text can be shown as if it were being typed.
// Scripts raise its characterIndex, the number of characters shown, frame
// after frame; it keeps no clock of its own. A negative index (the start)
// and any index from the text's length on show the whole text; 0 shows
// nothing. Characters are counted, not bytes. In every other respect it is
// a KX::Label. Created as the class "TypeLabel" (base "Label").

#include "engine/core/Factory.h"
#include "engine/widgets/Label.h"

class TypeLabel : public KX::Label {
public:
    TypeLabel();
    ~TypeLabel() override;

    // Unlike the plain label's drawing, alpha and scale are not looked at
    // here: the font's own drawing leaves out what cannot be seen.
    void Render(KX::Graphics& graphics) override;

    int GetCharacterIndex() const { return m_CharacterIndex; }
    // Shown at the next draw; the text is not laid out again.
    void SetCharacterIndex(int index) { m_CharacterIndex = index; }
    // How many glyph quads the first `characters` characters of the text
    // take in the laid-out text: spaces and characters the font lacks have none.
    int CountGlyphsOf(int characters) const;

    class TypeLabelFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    int m_CharacterIndex = -1;
};

// Registered under "TypeLabel".
class TypeLabel::TypeLabelFactory : public KX::FactoryFor<TypeLabel> {};
