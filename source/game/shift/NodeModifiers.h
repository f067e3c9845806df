#pragma once
// Ending the running modifiers of a level node: in the application's
// animation tree, and in the level's own root, which also runs by itself
// while no scene holds it.

#include <memory>

namespace KX {
class GameNode;
class ModifierGroup;
}  // namespace KX

void RemoveModifiersOfNode(const KX::GameNode* node, const std::shared_ptr<KX::ModifierGroup>& levelRoot);
