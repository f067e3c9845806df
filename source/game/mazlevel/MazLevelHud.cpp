// What the level controller lays out: its grid and areas, its HUD and menu
// bar, and the level's place in the window.

#include "source/cm/Area.h"
#include "source/cm/Grid.h"
#include "source/cm/LevelLayer.h"
#include "source/game/mazlevel/MazLevel.h"

KX::SmartPtr<Grid> MazLevel::CreateGrid(const KX::LuaVar& description) {
    KX::SmartPtr<Grid> grid = Level::CreateGrid(description);
    if (grid) {
        grid->ApplyFlags(description.Get("flags"));
        grid->LockBlockedCells(m_BlockedCells);
    }
    return grid;
}

void MazLevel::CreateAreas(const KX::LuaVar& description) {
    const int before = m_Areas.Count();
    Level::CreateAreas(description);
    for (int i = before; i < m_Areas.Count(); ++i) {
        if (m_GroundLayer) m_GroundLayer->AddChild(m_Areas[i].Get());
    }
}

void MazLevel::CreateGui(const KX::LuaVar& hudDescription, const KX::LuaVar& barDescription) {
    Level::CreateGui(hudDescription, barDescription);
}

void MazLevel::CreateMenuBar(const KX::LuaVar& description) { Level::CreateMenuBar(description); }

