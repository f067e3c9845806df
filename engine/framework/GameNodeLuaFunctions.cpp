/*
 * Carries node calls from scripts over to GameNode's tree operations and to the global animation
 * tree. The functions that move a node check their pointers here and leave the relinking, with its
 * refusal of cycles, to GameNode's static operations. The animation functions fetch the shared
 * AnimTree anew on each call. AddSequentialAnimation hangs its modifiers on the tree and then
 * moves the tree's head to the result, so the order of calls in a script shapes the sequence.
 */
#include "engine/framework/GameNodeLuaFunctions.h"

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierGroup.h"

namespace KX {
namespace NodeLua {

GameNode* NewChild(GameNode* self, const LuaVar& description) {
    if (!self || !description.IsTable()) return nullptr;
    return self->AddChildFromDescription(description);
}

// The object conversion is tried before the table test, so a value that stands for an existing
// node is linked instead of being read as the description of a new one.
GameNode* AddChild(GameNode* self, const LuaVar& nodeOrDescription) {
    if (!self) return nullptr;
    GameNode* node = nullptr;
    if (nodeOrDescription.TryToObject(node)) return node ? self->AddChild(node) : nullptr;
    if (nodeOrDescription.IsTable()) return NewChild(self, nodeOrDescription);
    return nullptr;
}

// The node becomes the parent's last child, and its x and y are rewritten so that its screen
// position stays the same.
void BecomeChildOf(GameNode* self, GameNode* parent) {
    if (self && parent) GameNode::MoveToParentAtScreenPosition(parent, self, false);
}

// Appending to the parent it already has unlinks the node and links it again as the last child;
// SendToBack does the same with the first place.
void BringToFront(GameNode* self) {
    if (self && self->GetParent()) GameNode::AppendChild(self->GetParent(), self);
}

void SendToBack(GameNode* self) {
    if (self && self->GetParent()) GameNode::PrependChild(self->GetParent(), self);
}

void MoveBehind(GameNode* self, GameNode* sibling) {
    if (self && sibling) GameNode::InsertBefore(sibling, self);
}

void MoveInFrontOf(GameNode* self, GameNode* sibling) {
    if (self && sibling) GameNode::InsertAfter(sibling, self);
}

// Only sets a mark. The node stays linked until GameNode::PurgeObsolete walks over it, and linking
// it somewhere before that clears the mark again.
void Remove(GameNode* self) {
    if (self) self->SetObsolete(true);
}

GameNode* FirstChild(GameNode* self) { return self ? self->GetFirstChild() : nullptr; }

GameNode* GetChild(GameNode* self, const LuaVar& key) {
    if (!self) return nullptr;
    // A table key is {name, recursive}: {"a"} searches all levels, {"a", false} passes false for
    // the recursive search. A table whose first entry is no string ends at the first child, like a
    // missing key.
    if (key.IsTable()) {
        LuaVar first = key.Get(1);
        if (first.IsString()) {
            const bool recursive = key.GetLength() < 2 || key.Get(2).ToBoolean();
            return self->FindChild(first.ToString(), recursive);
        }
    } else if (key.IsString()) {
        return self->FindChild(key.ToString(), true);
    }
    return self->GetFirstChild();
}

Pointf GetLocation(GameNode* self) { return Pointf(self->GetX(), self->GetY()); }

void SetLocation(GameNode* self, const LuaVar& point) {
    if (!self) return;
    Pointf location(0.0f, 0.0f);
    point.ToPoint(location);
    self->SetLocation(location.x, location.y);
}

Pointf GetScreenLocation(GameNode* self) { return self->GetScreenLocation(); }

Pointf ToGlobal(GameNode* self, float x, float y) { return self->LocalToGlobal(x, y, true); }

Pointf ToLocal(GameNode* self, float x, float y) { return self->GlobalToLocal(x, y); }

Pointf ToNodeGlobal(GameNode* self, float x, float y) {
    Matrix3x3 matrix;
    // When no matrix can be computed the point comes back unchanged.
    if (!self->ComputeLocalToGlobalMatrix(matrix, nullptr, true)) return Pointf(x, y);
    return matrix.Apply(x, y);
}

Pointf ToNodeLocal(GameNode* self, float x, float y) {
    Matrix3x3 matrix;
    if (!self->ComputeGlobalToLocalMatrix(matrix, nullptr, true)) return Pointf(x, y);
    return matrix.Apply(x, y);
}

// The animation functions work on the global animation tree; without one
// (no application made it) they do nothing.

Modifier* BeginAnimation(GameNode*, const LuaVar&) {
    std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal();
    Modifier::Ptr sceneRoot = AnimTree::GetActiveSceneRoot();
    if (!tree || !sceneRoot) return nullptr;
    // The tree keeps the group as its head, so the pointer outlives the call.
    return tree->BeginAnimation(sceneRoot, utf8string()).get();
}

void BeginSimultaneousAnimation(GameNode*) {
    if (std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal()) tree->BeginSimultaneous();
}

void EndSimultaneousAnimation(GameNode* self) {
    if (std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal()) tree->EndSimultaneous(self);
}

void AddSequentialAnimation(GameNode* self, int, const LuaVar& description) {
    std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal();
    if (!tree) return;
    if (!description.IsTable()) {
        KX_LOG_WARNING("Missing description table.");
        return;
    }
    GameNode* client = self;
    GameNode* named = nullptr;
    // A node named in the description takes the place of self, so self may be null when the
    // description supplies one.
    if (description.Get("client|sprite").TryToObject(named) && named) client = named;
    if (!client) {
        KX_LOG_WARNING("Failed to provide self pointer or a 'target' field.");
        return;
    }
    int durationMs = 0;
    description.TryGetInt("duration", durationMs);
    // Virtual: drawable nodes add their keywords to the node's.
    Modifier::Ptr result = client->CreateModifier(*tree, description, durationMs);
    if (!result) {
        KX_LOG_WARNING("Animation sequence %s may be invalid or have only nil values:\n%s",
                       client->GetPathName().c_str(), description.ToDebugString().c_str());
        return;
    }
    // The next description starts when this one's last modifier is done.
    tree->SetHead(result);
}

void CancelAnimations(GameNode* self, const LuaVar& which) {
    std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal();
    if (!tree || !self) return;
    if (which.IsString()) {
        // The three accepted keywords have the same effect, and another string cancels nothing. A
        // value that is no string skips this test and cancels.
        const utf8string keyword = which.ToString();
        if (keyword != "all" && keyword != "tree" && keyword != "node") return;
    }
    tree->OnNodeRemoved(self);
}

void RemoveAllModifiers(GameNode* self) {
    std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal();
    if (tree && self) tree->RemoveModifiersOf(self);
}

}  // namespace NodeLua
}  // namespace KX
