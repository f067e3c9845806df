#include "source/game/MazLevel.h"

#include "engine/script/LuaState.h"
#include "source/cm/Area.h"
#include "source/cm/Character.h"
#include "source/cm/FloaterLayer.h"
#include "source/cm/Grid.h"
#include "source/cm/LevelLayer.h"
#include "source/cm/LuaTruth.h"
#include "source/cm/TaskSystem.h"
#include "source/cm/TriggerSystem.h"
#include "source/cm/View.h"

MazLevel::MazLevel() { BindLuaClass("MazLevel"); }

MazLevel::~MazLevel() { m_BlockedCellLocks.Clear(); }

void MazLevel::Setup(const KX::LuaVar& description) {
    Level::Setup(description);
    CreateTaskSystem();
    CreateBlinkModifier();
    CreateLayers(kLayerCount);
    SetGameLayer(GetLayer(0));
    SetGroundLayer(GetLayer(1));
    SetLayer3(GetLayer(3));
    SetLayer2(GetLayer(2));
    SetLayer6(GetLayer(6));
    SetLayer5(GetLayer(5));
    SetSystemLayer(GetLayer(4));
    SetLayer7(GetLayer(7));
    SetTopLayer(GetLayer(8));
    SetLayer9(GetLayer(9));
    SetFloaterLayer(dynamic_cast<FloaterLayer*>(GetLayer(10)));

    const KX::LuaVar grid = description.Get("grid");
    if (IsTrue(grid) && CreateGrid(grid)) {
        m_Grid->ApplyFlags(grid.Get("flags"));
        m_Grid->LockBlockedCells(m_BlockedCellLocks);
    }
    const KX::LuaVar objects = description.Get("objects");
    if (IsTrue(objects)) CreateObjects(objects);
    const KX::LuaVar areas = description.Get("areas");
    if (IsTrue(areas)) CreateAreas(areas);
    SetPlayArea(KX::Rectf(0.0f, 0.0f, m_Grid ? m_Grid->GetWidth() : 0.0f, m_Grid ? m_Grid->GetHeight() : 0.0f));
    CreateView();

    if (IsTrue(GetTable().Get("hideGUI")) || !IsGamePlayLevel()) {
        if (m_Layer3) m_Layer3->SetVisible(false);
        if (m_Layer2) m_Layer2->SetVisible(false);
    }
    const KX::LuaVar event = description.Get("eventDesc");
    if (event.IsTable()) CreateEvent(event, false);
    const KX::LuaVar trigger = description.Get("trigger");
    if (trigger.IsTable()) CreateTriggerSystem(trigger);

    if (!m_Hero) {
        const KX::LuaVar heroId = GetTable().Get("heroId");
        const KX::utf8string name = heroId.IsString() ? heroId.ToString() : KX::utf8string("hero");
        SetHero(KX::SmartPtr<Character>(FindChild<Character>(name, true)));
    }
}

void MazLevel::CreateAreas(const KX::LuaVar& description) {
    const int before = m_Areas.Count();
    Level::CreateAreas(description);
    for (int i = before; i < m_Areas.Count(); ++i) {
        if (m_GroundLayer) m_GroundLayer->AddChild(m_Areas[i].Get());
    }
}

void MazLevel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Level>(state, "MazLevel", "Level");
}
