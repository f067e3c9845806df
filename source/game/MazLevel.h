#pragma once
// MazLevel: the game's level controller. Its setup builds the level from the
// description in the fixed order: task system, blink, the twelve layers in
// their fields, the walk grid with its flag rows and the locks of its
// blocked cells, the objects, the areas (also shown in the ground layer),
// the play area and the camera, the event object, the triggers and the hero.

#include <cstdint>

#include "engine/core/KXVector.h"
#include "source/cm/GridNodeLock.h"
#include "source/cm/Level.h"

class MazLevel : public Level {
public:
    MazLevel();
    ~MazLevel() override;

    void Setup(const KX::LuaVar& description) override;
    // The level's grid with its flag rows applied and its blocked cells
    // locked for as long as the level lives.
    KX::SmartPtr<Grid> CreateGrid(const KX::LuaVar& description) override;
    void CreateAreas(const KX::LuaVar& description) override;

    // The named tuning value at the player's difficulty, as a factor.
    virtual float GetMetadifficultyValue(const KX::utf8string& name);

    const KX::KXVector<GridNodeLock>& GetBlockedCellLocks() const { return m_BlockedCellLocks; }

    // The shift's state: 1 is the choice phase before the shift starts.
    int32_t GetShiftState() const { return m_ShiftState; }
    void SetShiftState(int32_t state) { m_ShiftState = state; }
    bool IsPreShift() const { return m_ShiftState == 1; }
    // The level's cleaner; null without one.
    Character* GetCurrentCleaner() const { return nullptr; }

    class MazLevelFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Kept while the level lives, so blocked cells also count as locked.
    KX::KXVector<GridNodeLock> m_BlockedCellLocks;
    int32_t m_ShiftState = 0;
};

// Registered under "MazLevel".
class MazLevel::MazLevelFactory : public KX::FactoryFor<MazLevel> {};
