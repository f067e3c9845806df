/*
 * Asks a callable on each tick whether the work is done, passing it the milliseconds, and finishes
 * on a true answer.
 */
#include "engine/modifiers/ModifierUpdate.h"

#include <utility>

#include "engine/core/Log.h"

namespace KX {

ModifierUpdate::ModifierUpdate(Callable callable) : m_Callable(std::move(callable)) {}

ModifierUpdate::~ModifierUpdate() = default;

std::shared_ptr<ModifierUpdate> ModifierUpdate::Create(Callable callable, GameNode* node) {
    auto m = std::make_shared<ModifierUpdate>(std::move(callable));
    if (node) m->SetClient(node);
    return m;
}

int ModifierUpdate::Tick(int ms) {
    // Nothing to ask would keep the chain waiting for ever.
    if (!m_Callable) {
        KX_LOG_WARNING("An update modifier without a function ends at once");
        Finish();
    } else if (m_Callable(ms)) {
        Finish();
    }
    // The tick's whole time is returned whether or not the callable is done, so waiting uses none
    // of it.
    return ms;
}

}  // namespace KX
