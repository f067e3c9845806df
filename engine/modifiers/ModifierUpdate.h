#pragma once

// KX::ModifierUpdate: calls a callable of the game with the tick's
// milliseconds on every tick until it answers that it is done.

#include <functional>
#include <memory>

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierUpdate : public Modifier {
public:
    using Callable = std::function<bool(int)>;

    explicit ModifierUpdate(Callable callable);
    ~ModifierUpdate() override;

    // A node, when given, becomes the client.
    static std::shared_ptr<ModifierUpdate> Create(Callable callable, GameNode* node);

    int Tick(int ms) override;

private:
    Callable m_Callable;
};

}  // namespace KX
