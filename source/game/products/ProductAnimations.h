#pragma once
// What the product classes (trays, order balloons) share to animate their
// nodes: a modifier made for its client, and running it on the level's
// animation root, so it stops with the level's clock.

#include <memory>
#include <utility>

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/level/Level.h"

namespace ProductAnimations {

template <class M, class... A>
std::shared_ptr<KX::Modifier> On(KX::GameNode* node, A&&... arguments) {
    auto modifier = std::make_shared<M>(std::forward<A>(arguments)...);
    modifier->SetClient(node);
    return modifier;
}

// Nothing runs outside a level.
inline void RunOnLevel(const std::shared_ptr<KX::Modifier>& modifier) {
    if (std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot()) root->AtEnd(modifier);
}

// Every animation whose client is the node, wherever it runs.
inline void StopAnimationsOf(KX::GameNode* node) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(node);
}

}  // namespace ProductAnimations
