#pragma once
// Room: an area of the level under its own class name; it behaves exactly
// like an area.

#include "source/cm/level/Area.h"

class Room : public Area {
public:
    Room();
    ~Room() override;

    class RoomFactory;
    // "Room" with base "Area", registering "Area" first when missing.
    static void RegisterLuaClass(KX::LuaState* state);
};

// Registered under "Room": set up as an area, then laid out.
class Room::RoomFactory : public KX::FactoryFor<Room> {};
