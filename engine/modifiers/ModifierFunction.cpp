/*
 * Wraps a std::function as a modifier that takes no time. Tick and an early Finish share one path,
 * and the finished bit keeps the callable from running twice.
 */
#include "engine/modifiers/ModifierFunction.h"

#include <utility>

#include "engine/framework/GameNode.h"

namespace KX {

ModifierFunction::ModifierFunction(std::function<void()> function) : m_Function(std::move(function)) {}

int ModifierFunction::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierFunction::Finish() {
    if (IsFinishedBit()) return;
    // Set before the call, so a callable that finishes this modifier again does not run itself a
    // second time.
    SetFinishedBit();
    if (m_Function) m_Function();
}

std::shared_ptr<ModifierFunction> CreateFunctionModifier(std::function<void()> function) {
    return std::make_shared<ModifierFunction>(std::move(function));
}

std::shared_ptr<ModifierFunction> CreateFunctionModifier(BaseObject* node, std::function<void()> function) {
    std::shared_ptr<ModifierFunction> modifier = CreateFunctionModifier(std::move(function));
    if (GameNode* client = dynamic_cast<GameNode*>(node)) modifier->SetClient(client);
    return modifier;
}

std::shared_ptr<ModifierFunction> CreateFunctionModifier(GameNode* node, void (*function)(GameNode*)) {
    WeakPtr<GameNode> weak(node);
    return CreateFunctionModifier(node, [weak, function] {
        // The locked pointer holds the node for the length of the call, even if the function drops
        // other references to it.
        if (SmartPtr<GameNode> alive = weak.Lock()) function(alive.Get());
    });
}

}  // namespace KX
