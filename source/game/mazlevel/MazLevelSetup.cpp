// The level controller's setup from the level description.

#include "source/game/mazlevel/MazLevel.h"

void MazLevel::Setup(const KX::LuaVar& description) {
    Level::Setup(description);
    BuildFromDescription(description);
    // Until the pre-shift sequence exists a built level plays at once, so
    // its clock and triggers run.
    m_ShiftState = ShiftState::Running;
}

// Reached from the chooser's finish before the shift flow exists: nothing
// to start yet.
void MazLevel::Initialize() {}
