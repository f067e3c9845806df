// The level controller's setup from the level description.

#include "source/game/mazlevel/MazLevel.h"
#include "source/game/mazlevel/MazLevelHooks.h"

void MazLevel::Setup(const KX::LuaVar& description) {
    Level::Setup(description);
    BuildFromDescription(description);
    MazLevelHooks::CallMethod(GetTable(), "preInitializeLevel");
    ComputeLevelDuration();
    StartPreShift();
}

// Reached from the chooser's finish before the shift flow exists: nothing
// to start yet.
void MazLevel::Initialize() {}
