#pragma once
// FetchObject: an object with a class name of its own and nothing else;
// level scripts give it its behaviour through the ordinary object hooks.

#include "source/cm/objects/Object.h"

class FetchObject : public Object {
public:
    FetchObject();

    // --- Lua ---
    class FetchObjectFactory;
    // "FetchObject" with base "Object".
    static void RegisterLuaClass(KX::LuaState* state);
};

class FetchObject::FetchObjectFactory : public KX::FactoryFor<FetchObject> {};
