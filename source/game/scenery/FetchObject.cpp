/*
 * Ties a plain Object to its own script class, whose table adds nothing to the base.
 */
#include "source/game/scenery/FetchObject.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"

FetchObject::FetchObject() { BindLuaClass("FetchObject"); }

void FetchObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Object>(state, "FetchObject", "Object");
}
