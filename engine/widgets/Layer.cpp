/*
 * Binds each new layer to the Lua class that registration derives from Sprite, given a state.
 */
#include "engine/widgets/Layer.h"

#include "engine/script/LuaObject.h"

namespace KX {

Layer::Layer() : Sprite(0.0f, 0.0f, nullptr) { BindLuaClass("Layer"); }

Layer::~Layer() = default;

void Layer::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    DefineLuaClass<Sprite>(state, "Layer", "Sprite");
}

}  // namespace KX
