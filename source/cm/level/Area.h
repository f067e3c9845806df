#pragma once
// Area: a region of a level with the points where characters come in and
// where they leave.

#include "engine/core/KXVector.h"
#include "engine/math/Point_t.h"
#include "engine/widgets/Sprite.h"

class Area : public KX::Sprite {
public:
    Area();
    ~Area() override;

    // The sprite's keys, then "entranceList" and "exitList".
    void Setup(const KX::LuaVar& description) override;

    // The first point; (0, 0) when there is none.
    KX::Pointf GetEntrance() const;
    KX::Pointf GetExit() const;
    const KX::KXVector<KX::Pointf>& GetEntranceList() const { return m_EntranceList; }
    const KX::KXVector<KX::Pointf>& GetExitList() const { return m_ExitList; }

    class AreaFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    KX::KXVector<KX::Pointf> m_EntranceList;
    KX::KXVector<KX::Pointf> m_ExitList;
};

// Registered under "Area".
class Area::AreaFactory : public KX::FactoryFor<Area> {};
