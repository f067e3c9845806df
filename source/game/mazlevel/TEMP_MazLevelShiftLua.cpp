// The shift flow's script members until the class's one member table lands.

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/mazlevel/MazLevel.h"

void BindShiftFlowMembers(KX::LuaVar& classTable) {
    using L = MazLevel;
    KX::LuaClassBinder<MazLevel> bind(classTable.GetState(), classTable);
    bind.Property("autoStartShift", [](L* l) { return l->autoStartShift; },
                  [](L* l, bool value) { l->autoStartShift = value; })
        .Property("hasEventBar", [](L* l) { return l->hasEventBar; }, [](L* l, bool value) { l->hasEventBar = value; })
        .Property("endLevelDelay", [](L* l) { return l->endLevelDelay; },
                  [](L* l, int value) { l->endLevelDelay = value; })
        .Property("hasSkipStory", [](L* l) { return l->hasSkipStory; },
                  [](L* l, bool value) { l->hasSkipStory = value; })
        .Getter("isShiftClosed", [](L* l) { return l->isShiftClosed; });
    bind.Method("shiftStart", [](L* l) { l->StartShiftBegin(); })
        .Method("shiftPendingFinish", [](L* l) { l->ShiftPendingFinish(); })
        .Method("finishShift", [](L* l) { l->DefaultFinishShift(); })
        .Method("finishShiftCheck", [](L* l) { return l->DefaultFinishShiftCheck(); })
        .Method("onShiftStartBegin", [](L* l) { l->DefaultOnShiftStartBegin(); })
        .Method("onShiftStartEnd", [](L* l) { l->OnShiftStartEnd(); })
        .Method("onShiftClose", [](L* l) { l->ShowShiftClosedDialog(); })
        .Method("onShiftFinishEnd", [](L* l) { l->OnShiftFinishEnd(); })
        .Method("showSkip", [](L* l) { l->ShowSkip(); })
        .Method("showSkipFromTask", [](L* l) { l->ShowSkipFromTask(); })
        .Method("showSkipButtonMinigame", [](L* l) { l->ShowSkipButtonMinigame(); })
        .Method("startGame", [](L* l) { l->StartPreShift(); });
}
