#include "source/cm/Effects.h"

#include "engine/modifiers/ModifierGroup.h"
#include "engine/widgets/Sprite.h"

namespace Effects {

std::shared_ptr<KX::Modifier> BuildPopModifier(KX::Sprite*, const std::shared_ptr<KX::Modifier>& after, int32_t,
                                               int32_t, bool, bool, bool, bool) {
    return after;
}

std::shared_ptr<KX::ModifierGroup> Pop(KX::Sprite* node, int32_t startDelayMs, int32_t endDelayMs, bool removeAtEnd,
                                       bool showAtStart, bool hideAtEnd, bool collapse) {
    auto group = std::make_shared<KX::ModifierGroup>("Pop " + node->GetName());
    BuildPopModifier(node, group, startDelayMs, endDelayMs, removeAtEnd, showAtStart, hideAtEnd, collapse);
    return group;
}

}  // namespace Effects
