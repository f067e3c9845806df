/*
 * Extends the base level's construction: Setup runs the base part before building from the
 * description, and the grid and area overrides add their work to what the base made.
 */
#include "source/game/MazLevel.h"

#include "engine/script/LuaState.h"
#include "source/cm/Area.h"
#include "source/cm/Grid.h"
#include "source/cm/LevelLayer.h"

MazLevel::MazLevel() { BindLuaClass("MazLevel"); }

MazLevel::~MazLevel() { m_BlockedCellLocks.Clear(); }

void MazLevel::Setup(const KX::LuaVar& description) {
    Level::Setup(description);
    BuildFromDescription(description);
}

KX::SmartPtr<Grid> MazLevel::CreateGrid(const KX::LuaVar& description) {
    KX::SmartPtr<Grid> grid = Level::CreateGrid(description);
    if (grid) {
        grid->ApplyFlags(description.Get("flags"));
        grid->LockBlockedCells(m_BlockedCellLocks);
    }
    return grid;
}

void MazLevel::CreateAreas(const KX::LuaVar& description) {
    const int before = m_Areas.Count();
    Level::CreateAreas(description);
    // Only areas added by this call go into the ground layer: with 3 before and 5 after, those at
    // indexes 3 and 4.
    for (int i = before; i < m_Areas.Count(); ++i) {
        if (m_GroundLayer) m_GroundLayer->AddChild(m_Areas[i].Get());
    }
}

float MazLevel::GetMetadifficultyValue(const KX::utf8string&) { return 1.0f; }

void MazLevel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Level>(state, "MazLevel", "Level");
}
