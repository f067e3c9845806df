#include "engine/widgets/SpriteLuaValues.h"

#include <lua5.1/lua.hpp>

#include <unordered_map>

#include "engine/core/BaseObject.h"
#include "engine/framework/Application.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/ResourceManager.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"

namespace KX {
namespace SpriteLua {

namespace {

// Every image and frame handed to scripts, by address. Main thread only.
std::unordered_map<const void*, std::weak_ptr<BaseObject>>& HandedOut() {
    static std::unordered_map<const void*, std::weak_ptr<BaseObject>> objects;
    return objects;
}

void Remember(const std::shared_ptr<BaseObject>& object) {
    auto& objects = HandedOut();
    // Forget the dead now and then, so the table stays as large as what lives.
    if (objects.size() >= 256 && objects.size() % 256 == 0) {
        for (auto it = objects.begin(); it != objects.end();) it = it->second.expired() ? objects.erase(it) : ++it;
    }
    objects[object.get()] = object;
}

LuaVar PushPointer(LuaState* state, const std::shared_ptr<BaseObject>& object) {
    if (!state) return LuaVar();
    if (!object) return LuaVar(state);
    Remember(object);
    LuaStackGuard guard(state);
    lua_State* L = guard.L();
    if (!L) return LuaVar(state);
    lua_pushlightuserdata(L, object.get());
    return LuaVar(LuaStackSlot{state, -1});
}

// The raw pointer behind a light userdata or a table's "__cpp"; false when
// the value is neither.
bool ReadPointer(const LuaVar& value, const void*& out) {
    lua_State* L = value.GetLuaState();
    if (!L) return false;
    LuaStackGuard guard(L);
    value.PushOn(L);
    if (lua_istable(L, -1)) {
        lua_pushliteral(L, "__cpp");
        lua_rawget(L, -2);
    }
    if (!lua_islightuserdata(L, -1)) return false;
    out = lua_touserdata(L, -1);
    return true;
}

template <class T>
ObjectValue FromLua(const LuaVar& value, std::shared_ptr<T>& out) {
    const void* pointer = nullptr;
    if (!ReadPointer(value, pointer)) return ObjectValue::kNone;
    if (!pointer) return ObjectValue::kNull;
    auto found = HandedOut().find(pointer);
    if (found == HandedOut().end()) return ObjectValue::kOther;
    std::shared_ptr<T> object = std::dynamic_pointer_cast<T>(found->second.lock());
    if (!object) return ObjectValue::kOther;
    out = std::move(object);
    return ObjectValue::kFound;
}

}  // namespace

LuaVar ImageToLua(LuaState* state, const std::shared_ptr<Image>& image) { return PushPointer(state, image); }

LuaVar FrameToLua(LuaState* state, const std::shared_ptr<ImageFrame>& frame) { return PushPointer(state, frame); }

ObjectValue ImageFromLua(const LuaVar& value, std::shared_ptr<Image>& out) { return FromLua(value, out); }

ObjectValue FrameFromLua(const LuaVar& value, std::shared_ptr<ImageFrame>& out) { return FromLua(value, out); }

std::shared_ptr<Image> FindImageResource(const utf8string& name) {
    // Image resources come from the application's resource manager; without
    // one no name gives an image.
    Application* app = Application::GetMain();
    if (!app || !app->GetResourceManager()) return nullptr;
    return app->GetResourceManager()->GetImage(name);
}

}  // namespace SpriteLua
}  // namespace KX
