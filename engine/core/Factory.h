#pragma once
// KX::Factory: makes one class of node (intrusively counted objects) from a
// description table, and announces the class to Lua. Registered with the
// object factory under the class's name.

#include "engine/core/RefCount.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class Factory {
public:
    virtual ~Factory() = default;
    virtual void RegisterLuaClass(LuaState* state) = 0;
    // Constructs the node with its defaults, holds it at once, runs its Setup
    // with a copy of the description, then its Layout.
    virtual SmartPtr<RefCount> Create(const LuaVar& description) = 0;
};

// The factory of a node class T that is default-constructible and has a
// static RegisterLuaClass(LuaState*).
template <class T>
class FactoryFor : public Factory {
public:
    void RegisterLuaClass(LuaState* state) override { T::RegisterLuaClass(state); }
    SmartPtr<RefCount> Create(const LuaVar& description) override {
        SmartPtr<T> object(new T());
        object->Setup(LuaVar(description));
        object->Layout();
        return object;
    }
};

}  // namespace KX
