// The two helper roles, cleaner and entertainer: weak links mirrored into
// the Lua globals of the same names.

#include "engine/script/LuaState.h"
#include "source/cm/level/LuaTruth.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

// Chooses who cleans. Without a cleaner it is the hero; a cleaner with blockWork set gives null,
// so the hero does not step in either; otherwise the cleaner works only while its isWorkActive
// answers true, and the hero covers the rest.
Character* MazLevel::GetCleaner() {
    const KX::SmartPtr<StationaryCharacter> cleaner = m_Cleaner.Lock();
    if (!cleaner) return m_Hero.Get();
    const KX::LuaVar table = cleaner->GetTable();
    const KX::LuaVar blockWork = table.Get("blockWork");
    // Only the boolean true blocks: scripts set it as a flag.
    if (blockWork.IsBoolean() && blockWork.ToBoolean()) return nullptr;
    // The hook gets the cleaner's table as its argument, as a Lua method call would pass self.
    const KX::LuaVar isWorkActive = table.Get("isWorkActive");
    if (isWorkActive.IsCallable() && IsTrue(isWorkActive.Call(table))) return cleaner.Get();
    return m_Hero.Get();
}

MazLevel* MazLevel::GetCurrent() { return dynamic_cast<MazLevel*>(GetCurrentLevel()); }

// Null has two meanings here: the current level is not a MazLevel, or its cleaner is blocked.
Character* MazLevel::GetCurrentCleaner() {
    auto* level = GetCurrent();
    return level ? level->GetCleaner() : nullptr;
}

bool MazLevel::HasCleaner() const { return static_cast<bool>(m_Cleaner.Lock()); }

// The link and the Lua global change together, so that code and scripts name the same character.
void MazLevel::SetCleaner(StationaryCharacter* cleaner) {
    m_Cleaner = cleaner;
    SetGlobalObject("cleaner", cleaner);
}

StationaryCharacter* MazLevel::GetEntertainer() const { return m_Entertainer.Lock().Get(); }

StationaryCharacter* MazLevel::GetCurrentEntertainer() {
    auto* level = GetCurrent();
    return level ? level->GetEntertainer() : nullptr;
}

void MazLevel::SetEntertainer(StationaryCharacter* entertainer) {
    m_Entertainer = entertainer;
    SetGlobalObject("entertainer", entertainer);
}
