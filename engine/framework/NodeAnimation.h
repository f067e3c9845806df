#pragma once

// The animation descriptions of nodes. Scripts animate a node with small
// description tables ({ dX = 40, duration = 300, style = "easeOut" }); these
// functions turn one table into the modifiers it asks for and hand each to the
// global animation tree, which queues them after its head or, inside a
// side-by-side block, beside the block's other members. They are what
// KX::GameNode::ParseEasing and the node's CreateModifier do; the sprite
// family adds its own keywords after the node's.

#include <memory>

#include "engine/modifiers/Easing.h"
#include "engine/script/LuaVar.h"

namespace KX {

class AnimTree;
class GameNode;
class Modifier;

namespace NodeAnimation {

// The easing a description's "style" names; linear when it is absent, not a
// string or unknown.
Easing ParseEasing(const LuaVar& description);

// Creates the modifiers of the node's keywords, in their fixed order, each
// added to the tree with AnimTree::AddModifier. Returns the last one created,
// or empty when the description asked for nothing.
std::shared_ptr<Modifier> CreateModifier(GameNode& node, AnimTree& tree, const LuaVar& description, int durationMs);

}  // namespace NodeAnimation
}  // namespace KX
