// The level controller's setup from the level description.

#include "source/game/mazlevel/MazLevel.h"

void MazLevel::Setup(const KX::LuaVar& description) {
    Level::Setup(description);
    BuildFromDescription(description);
}

// Reached from the chooser's finish before the shift flow exists: nothing
// to start yet.
void MazLevel::Initialize() {}
