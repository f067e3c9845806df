#pragma once

// KX::ModifierFunction: runs a native callable exactly once, in the tick in
// which the chain reaches it (or earlier when someone finishes it), and passes
// the whole tick on.

#include <functional>

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierFunction : public Modifier {
public:
    explicit ModifierFunction(std::function<void()> function);

    int Tick(int ms) override;
    void Finish() override;

private:
    std::function<void()> m_Function;
};

// A function modifier in a shared pointer, ready to be linked.
std::shared_ptr<ModifierFunction> CreateFunctionModifier(std::function<void()> function);

}  // namespace KX
