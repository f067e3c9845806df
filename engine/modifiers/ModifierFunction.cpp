#include "engine/modifiers/ModifierFunction.h"

#include <utility>

namespace KX {

ModifierFunction::ModifierFunction(std::function<void()> function) : m_Function(std::move(function)) {}

int ModifierFunction::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierFunction::Finish() {
    if (IsFinishedBit()) return;
    SetFinishedBit();
    if (m_Function) m_Function();
}

std::shared_ptr<ModifierFunction> CreateFunctionModifier(std::function<void()> function) {
    return std::make_shared<ModifierFunction>(std::move(function));
}

}  // namespace KX
