/*
 * Takes a node out of two separate modifier trees, skipping whichever is absent, so either may be
 * missing.
 */
#include "source/game/shift/NodeModifiers.h"

#include "engine/framework/AnimTree.h"
#include "engine/modifiers/ModifierGroup.h"

void RemoveModifiersOfNode(const KX::GameNode* node, const std::shared_ptr<KX::ModifierGroup>& levelRoot) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(node);
    if (levelRoot) levelRoot->OnNodeRemoved(node);
}
