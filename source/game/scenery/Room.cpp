/*
 * Registers the script class Room on top of Area and binds each new room to it.
 */
#include "source/game/scenery/Room.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

Room::Room() { BindLuaClass("Room"); }

Room::~Room() = default;

void Room::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<Area>(state, "Room", "Area");
}
