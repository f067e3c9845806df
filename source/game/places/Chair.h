#pragma once
// Chair: the seat of one patient, a station with one place that belongs to
// the table whose name it continues. A game character placed on it sits
// down facing the chair's direction with the chair's sit animation;
// standing up puts it at the chair's work position. The table reads where
// the seat's plate goes.

#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/objects/Station.h"

class Character;
class Table;

class Chair : public Station {
public:
    Chair();
    ~Chair() override;

    // --- replaced operations ---
    void SetDirection(int32_t direction) override;
    void OnPlace(Character* character) override;
    void Setup(const KX::LuaVar& description) override;
    // The seated patient's work position while there is one, else the chair's.
    Target GetTarget() override;

    // Takes the occupant off the chair and puts it at the chair's work position.
    void StandUp();

    // --- accessors ---
    // Null before the table linked the chair, and once the table is gone.
    Table* GetLinkedTable() const;
    void SetLinkedTable(Table* table);
    int32_t GetDirection() const { return m_Direction; }
    const KX::utf8string& GetSitAnimation() const { return m_SitAnimation; }
    const KX::Pointf& GetPlatePosition() const { return m_PlatePosition; }
    bool IsAnimatedChair() const { return m_AnimatedChair; }
    bool IsInUse() const { return m_InUse; }
    void SetInUse(bool inUse) { m_InUse = inUse; }

    // A direction from a script: a number that is not negative, or one of
    // "up", "down", "left", "right"; -1 for anything else.
    static int32_t DirectionFromLua(const KX::LuaVar& value);

    // --- Lua ---
    class ChairFactory;
    // "Chair" with base "Station".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A key of the chair's script table that counts unless it is exactly false.
    bool ScriptFlag(const char* key) const;

    bool m_InUse = false;
    KX::WeakPtr<Table> m_Table;
    int32_t m_Direction = 3;
    KX::utf8string m_SitAnimation{"sit_idle_right"};
    KX::Pointf m_PlatePosition{0.0f, 0.0f};
    bool m_AnimatedChair = false;
};

// Registered under "Chair": a chair set up from the description, then laid out.
class Chair::ChairFactory : public KX::FactoryFor<Chair> {};
