#pragma once
// KX::LuaPush: puts one native value on top of the state's Lua stack (callers
// keep it inside a KX::LuaStackGuard). Objects are pushed as their Lua table
// (nil for null or for an object without one), other pointers as light
// userdata, point types as {x = , y = }, callables as closures.

#include <type_traits>
#include <utility>

#include "engine/script/LuaWrapper.h"

namespace KX {

void LuaPush(LuaState* state, const LuaVar& value);
void LuaPush(LuaState* state, const LuaTableRef& value);
void LuaPush(LuaState* state, const LuaObject* object);
void LuaPush(LuaState* state, const LuaObject& object);
void LuaPush(LuaState* state, const void* pointer);
void LuaPush(LuaState* state, bool value);
void LuaPush(LuaState* state, double value);
void LuaPush(LuaState* state, const char* text);
void LuaPush(LuaState* state, const utf8string& text);

template <class N,
          class = std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, double>>>
void LuaPush(LuaState* state, N value) {
    LuaPush(state, static_cast<double>(value));
}

namespace LuaBinding {
template <class P>
constexpr bool kPushedAsClass = std::is_class_v<P> && !std::is_same_v<P, LuaVar> && !std::is_same_v<P, LuaTableRef> &&
                                !std::is_same_v<P, utf8string>;
}  // namespace LuaBinding

// Objects, point types and callables.
template <class T, class = std::enable_if_t<LuaBinding::kPushedAsClass<std::decay_t<T>>>, class = void>
void LuaPush(LuaState* state, T&& value) {
    using P = std::decay_t<T>;
    if constexpr (std::is_base_of_v<LuaObject, P>) {
        LuaPush(state, static_cast<const LuaObject&>(value));
    } else if constexpr (LuaBinding::IsPointLike<P>::value) {
        if (lua_State* L = LuaBinding::MainThreadOf(state))
            LuaBinding::PushPoint(L, static_cast<double>(value.x), static_cast<double>(value.y));
    } else {
        LuaWrapper::PushClosure(state, std::forward<T>(value));
    }
}

}  // namespace KX
