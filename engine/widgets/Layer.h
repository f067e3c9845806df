#pragma once

// KX::Layer: a sprite used purely as a container, at (0, 0) without an image;
// its children make up one drawing layer. It adds nothing to the sprite but
// its class name, so scripts and descriptions can tell it apart.

#include "engine/widgets/Sprite.h"

namespace KX {

class Layer : public Sprite {
public:
    Layer();
    ~Layer() override;

    class LayerFactory;
    static void RegisterLuaClass(LuaState* state);
};

// Registered under "Layer".
class Layer::LayerFactory : public FactoryFor<Layer> {};

}  // namespace KX
