#pragma once

// KX::ModifierObsolete: reached in a chain, it marks its client obsolete (so
// the node purge removes the node) and passes the whole tick on.

#include "engine/modifiers/Modifier.h"

namespace KX {

class ModifierObsolete : public Modifier {
public:
    ModifierObsolete() = default;

    int Tick(int ms) override;
    void Finish() override;
};

// An obsolete modifier whose client is the node.
std::shared_ptr<ModifierObsolete> CreateObsoleteModifier(const SmartPtr<GameNode>& node);

}  // namespace KX
