// The least forms of the level controller's operations that the shift flow
// calls and whose own job comes later: adding a tray.

#include "source/cm/level/LevelLayer.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"

Tray* MazLevel::AddTray(Object*, bool interactive, int maxSize) {
    KX::SmartPtr<Tray> tray(new Tray());
    tray->SetDisplayed(interactive);
    tray->SetMaxSize(maxSize);
    m_Trays.PushBack(tray);
    if (KX::GameNode* hud = GetLayer(3)) hud->AddChildShared(KX::SmartPtr<KX::GameNode>(tray.Get()));
    return tray.Get();
}
