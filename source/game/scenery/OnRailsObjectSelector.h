#pragma once
// OnRailsObjectSelector: releases the level's on-rails objects one at a time
// during the shift. The script hands it the names of its objects; it hides
// them all, waits a start delay of playing time, then enables one at random
// and, each time a random spawn interval has run out while fewer than the
// maximum are enabled, another. An object that disables itself again (one
// driven by a selector does so when it parks at home or at its exit) becomes
// a candidate again. Nothing is released while the shift finishes.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/cm/objects/Object.h"

class OnRailsObject;

class OnRailsObjectSelector : public Object {
public:
    OnRailsObjectSelector();
    ~OnRailsObjectSelector() override;

    void Tick(int elapsedMs) override;

    // Replaces the objects by the level's on-rails objects of those names (a
    // Lua array, read from 1 to its length), each disabled; names of no such
    // object are skipped. The maximum is lowered to the number found.
    void SetupObjectsList(const KX::LuaVar& names);
    // Draws the next spawn interval, uniform over min..max (after the value
    // modifiers and the level's tunables).
    void SetupSpawnTime();

    using ObjectList = KX::KXVector<KX::SmartPtr<OnRailsObject>>;
    const ObjectList& GetObjects() const { return m_Objects; }
    const ObjectList& GetEnabledObjects() const { return m_EnabledObjects; }
    const ObjectList& GetCandidates() const { return m_Candidates; }
    OnRailsObject* GetLastEnabled() const { return m_LastEnabled.Get(); }
    int32_t GetSpawnTime() const { return m_SpawnTime; }
    int32_t GetSpawnTimer() const { return m_SpawnTimer; }
    int32_t GetStartTimer() const { return m_StartTimer; }

    // Script properties; read and written as they are.
    bool random = true;
    int32_t minSpawnTime = 2000;
    int32_t maxSpawnTime = 2000;
    int32_t maxEnabledObjects = 0;
    int32_t startDelay = 5000;

    class OnRailsObjectSelectorFactory;
    // "OnRailsObjectSelector" with base "Object", registering "Object" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void RebuildLists();

    // Never cleared: once one object was released, every later release
    // waits for the interval and a free place below the maximum.
    KX::SmartPtr<OnRailsObject> m_LastEnabled;
    ObjectList m_Objects;
    // As found by the last rebuild.
    ObjectList m_EnabledObjects;
    ObjectList m_Candidates;
    int32_t m_SpawnTime = 2000;
    int32_t m_SpawnTimer = 0;
    int32_t m_StartTimer = 0;
};

// Registered under "OnRailsObjectSelector": an object set up from the description, then laid out.
class OnRailsObjectSelector::OnRailsObjectSelectorFactory : public KX::FactoryFor<OnRailsObjectSelector> {};
