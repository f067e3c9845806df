#pragma once
// TriggerSystem: the level's timed schedule, a sprite without image in the
// level's system layer. The schedule is read once, when the level is built,
// from the list "triggers" of the system's Lua table: each entry is timed
// from the latest due time of those before it, adjusted by the level's
// tunable values and, for later spawns, by the shift's metadifficulty. While
// the level plays, each tick fires at most one due trigger through the level
// script's fireTrigger.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/cm/objects/SpriteExt.h"

class Level;
class Trigger;

class TriggerSystem : public SpriteExt {
public:
    TriggerSystem();
    ~TriggerSystem() override;

    // The sprite's tick, then at most one due trigger fired or dropped.
    void Tick(int elapsedMs) override;

    // The level whose script and values the schedule uses; held weakly, since
    // the level owns the system.
    void SetLevel(Level* level);
    Level* GetLevel() const;

    void ReadTriggers();
    // Builds one trigger from a list entry, timed from the schedule position,
    // and inserts it after every trigger due no later.
    void AddTrigger(const KX::LuaVar& entry, int32_t position);
    // The latest due time of the pending triggers (offsets left out); 0
    // without any.
    int32_t GetTotalTime() const;
    const KX::KXVector<std::shared_ptr<Trigger>>& GetTriggers() const { return m_Triggers; }

    class TriggerSystemFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A spawn is held back while the level's wait zone is closed.
    static bool IsHeldBack(Level& level, const Trigger& trigger);
    void Fire(Level& level, const Trigger& trigger);

    KX::WeakPtr<Level> m_Level;
    KX::KXVector<std::shared_ptr<Trigger>> m_Triggers;
};

// Registered under "TriggerSystem": set up from the description, then laid
// out; the level reads the schedule once it has linked itself.
class TriggerSystem::TriggerSystemFactory : public KX::FactoryFor<TriggerSystem> {};
