// Whether the level runs its tutorial, as its script says.

#include "source/game/mazlevel/MazLevel.h"

// Only a plain true counts: a script that writes a number or a string there
// has not switched the tutorial on.
bool MazLevel::IsTutorialActive() {
    const KX::LuaVar active = GetTable().Get("tutorialActive");
    return active.IsBoolean() && active.ToBoolean();
}
