/*
 * Tick works through Finish, so ticking and finishing early have the same effect on the client;
 * the factory sets that client and queues nothing.
 */
#include "engine/modifiers/ModifierObsolete.h"

#include "engine/framework/GameNode.h"

namespace KX {

int ModifierObsolete::Tick(int ms) {
    Finish();
    return ms;
}

void ModifierObsolete::Finish() {
    SetFinishedBit();
    ObsoleteClient();
}

std::shared_ptr<ModifierObsolete> CreateObsoleteModifier(const SmartPtr<GameNode>& node) {
    auto modifier = std::make_shared<ModifierObsolete>();
    modifier->SetClient(node.Get());
    return modifier;
}

}  // namespace KX
