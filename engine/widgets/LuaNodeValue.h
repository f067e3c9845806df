#pragma once
// A node named by a Lua value where a widget takes one of its parts (a knob,
// a scroll bar, a label): an engine object, or a description table from
// which the object factory makes one.

#include "engine/core/ObjectFactory.h"
#include "engine/core/RefCount.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

namespace KX {

enum class LuaNodeSource {
    kNothing,      // neither an engine object nor a table
    kObject,       // an engine object: out is it when it is a T, else empty
    kDescription,  // a description: out is the made node when it is a T, else empty
};

template <class T>
LuaNodeSource NodeFromLuaValue(const LuaVar& value, SmartPtr<T>& out) {
    out = nullptr;
    T* object = nullptr;
    if (value.TryToObject(object)) {
        out = object;
        return LuaNodeSource::kObject;
    }
    if (value.ToLuaObject()) return LuaNodeSource::kObject;
    if (!value.IsTable()) return LuaNodeSource::kNothing;
    if (ObjectFactory* factory = ObjectFactory::GetMain())
        out = SmartPtrCast<T>(factory->CreateObjectFromDescription(value));
    return LuaNodeSource::kDescription;
}

}  // namespace KX
