#pragma once
// A class's method that scripts also reach as a property: the setter or
// getter of that name is the very same Lua function.

#include <utility>

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

// setter and getter may be null.
template <class C, class F>
void BindMethodProperty(LuaClassBinder<C>& bind, const char* name, F&& function, const char* setter,
                        const char* getter) {
    bind.Method(name, std::forward<F>(function));
    LuaVar classes = bind.ClassTable();
    if (setter) classes.GetSettersTable()[setter].AssignFromRef(classes[name]);
    if (getter) classes.GetGettersTable()[getter].AssignFromRef(classes[name]);
}

}  // namespace KX
