// The Lua class "MazLevel" (base "Level").

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/mazlevel/MazLevel.h"

void BindShiftFlowMembers(KX::LuaVar& classTable);

void MazLevel::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<Level>(state, "MazLevel", "Level");
    BindShiftFlowMembers(classTable);
}
