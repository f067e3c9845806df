#pragma once
// Station: a level object that holds characters.

#include "engine/math/Point_t.h"
#include "source/cm/Object.h"

class Station : public Object {
public:
    Station() = default;
    ~Station() override = default;

    // Where an occupant is put.
    const KX::Pointf& GetCharacterPos() const { return m_CharacterPos; }
    void SetCharacterPos(const KX::Pointf& position) { m_CharacterPos = position; }

private:
    KX::Pointf m_CharacterPos{0.0f, 0.0f};
};
