#pragma once
// KX::SharedFactory: makes one class of shared object (owned by
// std::shared_ptr) from a description table, and announces the class to Lua.
// Registered with the object factory under the class's name.

#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/script/LuaVar.h"

namespace KX {

class LuaState;

class SharedFactory {
public:
    virtual ~SharedFactory() = default;
    virtual void RegisterLuaClass(LuaState* state) = 0;
    // Constructs the object with its defaults, wraps it in a shared pointer,
    // runs its Setup with a copy of the description, then its Layout.
    virtual std::shared_ptr<BaseObject> Create(const LuaVar& description) = 0;
};

// The factory of a shared class T that is default-constructible and has a
// static RegisterLuaClass(LuaState*).
template <class T>
class SharedFactoryFor : public SharedFactory {
public:
    void RegisterLuaClass(LuaState* state) override { T::RegisterLuaClass(state); }
    std::shared_ptr<BaseObject> Create(const LuaVar& description) override {
        // GCC 12 at -O2 and above folds the standard library's
        // enable_shared_from_this hook for different classes into one body (identical
        // code folding) and then checks a small class's allocation against the size
        // of the largest class folded in: a false -Warray-bounds. The hook reads only
        // the object's vtable pointer, and the warning goes with -fno-ipa-icf.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
        std::shared_ptr<T> object = std::make_shared<T>();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        object->Setup(LuaVar(description));
        object->Layout();
        return object;
    }
};

}  // namespace KX
