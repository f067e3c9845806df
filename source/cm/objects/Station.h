#pragma once
// Station: a level object that holds characters (its occupants). It limits
// how many it takes at once, dresses each occupant in an appearance of its
// own while it is inside, puts a leaving occupant at an exit position, plays
// a sound when work starts at it and counts a point on an occupant as a hit
// on itself. It places nobody by itself: the seating, counter and queue kinds
// and the level scripts ask CanPlace, then Place, and later Leave.
//
// The station holds a reference on each occupant; the occupant names its
// station back by a plain link, which the station clears when it goes.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "source/cm/actors/Character.h"
#include "source/cm/objects/Object.h"

class Queue;

class Station : public Object {
public:
    Station();
    ~Station() override;

    // --- overrides ---
    // An occupant hit by the point hits the station as well.
    bool DefaultIsInside(float x, float y) override;
    // The object's work start, then the station's start sound.
    bool OnWorkStart(WorkTask* task) override;
    void Setup(const KX::LuaVar& description) override;

    // --- the station's own operations, in their order ---
    // Null outside 0 .. count - 1.
    virtual Character* GetOccupant(int32_t index);
    // False, and nothing else, for a character that is not inside.
    virtual bool Leave(Character* character);
    virtual bool CanPlace(Character* character);
    // None here; the queue station answers its queue.
    virtual Queue* GetQueue() const { return nullptr; }
    virtual bool FalseQuery() { return false; }
    virtual void OnPlace(Character*) {}
    virtual void OnLeave(Character*) {}

    // Puts the character in without asking CanPlace; one already inside
    // changes nothing.
    void Place(Character* character);
    // Takes the character out of the list only: no exit position, no
    // hand-back to the game layer, no OnLeave, its station link untouched.
    void RemoveOccupant(Character* character);
    bool IsOccupant(const Character* character) const;

    // --- accessors ---
    int32_t GetOccupantCount() const { return m_Occupants.Count(); }
    const KX::KXVector<KX::SmartPtr<Character>>& GetOccupants() const { return m_Occupants; }
    int32_t GetPlaces() const { return m_Places; }
    void SetPlaces(int32_t places) { m_Places = places; }
    const KX::Pointf& GetCharacterPos() const { return m_CharacterPos; }
    void SetCharacterPos(const KX::Pointf& position) { m_CharacterPos = position; }
    const KX::Pointf& GetExitPos() const { return m_ExitPos; }
    void SetExitPos(const KX::Pointf& position) { m_ExitPos = position; }
    bool IsCharacterPosRelative() const { return m_CharacterPosRelative; }
    const KX::utf8string& GetWorkStartSound() const { return m_WorkStartSound; }
    const KX::utf8string& GetInsideAppearance() const { return m_InsideAppearance; }
    void SetInsideAppearance(const KX::utf8string& appearance) { m_InsideAppearance = appearance; }

    // --- Lua ---
    class StationFactory;
    // "Station" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMembers(KX::LuaVar& classTable);

protected:
    KX::KXVector<KX::SmartPtr<Character>> m_Occupants;
    int32_t m_Places = 1;
    KX::Pointf m_CharacterPos{0.0f, 0.0f};
    KX::Pointf m_ExitPos{0.0f, 0.0f};
    bool m_CharacterPosRelative = true;
    KX::utf8string m_WorkStartSound;
    KX::utf8string m_InsideAppearance;
};

// Registered under "Station": a station set up from the description, then laid out.
class Station::StationFactory : public KX::FactoryFor<Station> {};
