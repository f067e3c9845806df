// The Lua class "MazLevel" (base "Level").

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/mazlevel/MazLevel.h"

void MazLevel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Level>(state, "MazLevel", "Level");
}
