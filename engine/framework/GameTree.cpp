/*
 * Maintains the links of the node tree and publishes its root to scripts. The insert operations
 * follow one path: refuse a link that would make a cycle, Detach the node from its old place, then
 * LinkAfter at the new one. The tree owns one reference on a linked node: Detach takes it at the
 * first link, a move carries it along, and ReleaseChildren or PurgeObsolete gives it back. The
 * reparenting functions work out the new location while the old links still stand and relink last.
 */
#include "engine/framework/GameTree.h"

#include "engine/core/Log.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

// --- the root ---

GameTree::GameTree(LuaState* state) : GameNode(utf8string()) {
    if (!state) return;
    LuaVar globals = state->GetGlobals();
    globals["gameTree"] = GetTable();
    // Debugging hooks that scripts call; they have nothing to report here.
    LuaVar table = GetTable();
    if (!table.IsTable()) return;
    table["logVisibleSprites"].BindFunction([]() {});
    table["logAll"].BindFunction([](GameNode*) {});
}

GameTree::~GameTree() = default;

// --- link operations ---

bool GameNode::IsSelfOrAncestor(const GameNode* ancestor, const GameNode* node) {
    // The node itself counts, so a cycle test built on this also catches linking a node to itself.
    // A null node gives false.
    for (; node; node = node->m_parent)
        if (node == ancestor) return true;
    return false;
}

// Takes the node out of its sibling list but leaves its children and its reference count alone, so
// the caller must either link it again or release the tree's reference. With siblings A, B, C,
// unlinking B makes A and C neighbours; unlinking A makes B the first child.
void GameNode::Unlink(GameNode* node) {
    if (GameNode* parent = node->m_parent) {
        if (node->m_previousSibling)
            node->m_previousSibling->m_nextSibling = node->m_nextSibling;
        else
            parent->m_firstChild = node->m_nextSibling;
        if (node->m_nextSibling)
            node->m_nextSibling->m_previousSibling = node->m_previousSibling;
        else
            parent->m_lastChild = node->m_previousSibling;
    }
    node->m_parent = nullptr;
    node->m_nextSibling = nullptr;
    node->m_previousSibling = nullptr;
}

// A null previous means the front of the list. The node must be unlinked already, because its
// former neighbours are not updated here.
void GameNode::LinkAfter(GameNode* parent, GameNode* previous, GameNode* node) {
    GameNode* next = previous ? previous->m_nextSibling : parent->m_firstChild;
    node->m_parent = parent;
    node->m_previousSibling = previous;
    node->m_nextSibling = next;
    if (previous)
        previous->m_nextSibling = node;
    else
        parent->m_firstChild = node;
    if (next)
        next->m_previousSibling = node;
    else
        parent->m_lastChild = node;
}

void GameNode::Detach(GameNode* node) {
    // A node that is linked again must not fall to the next purge because of an earlier removal.
    node->SetObsolete(false);
    if (!node->m_parent) {
        // The tree's one reference on every linked node is taken here.
        node->Retain();
        return;
    }
    // A node that had a parent brings the tree's reference with it, so nothing is retained a
    // second time.
    Unlink(node);
}

namespace {

// Linking the node under (or next to) one of its own descendants, or itself,
// would cut its subtree off into a cycle.
bool WouldMakeCycle(const GameNode* newParent, const GameNode* node) {
    // Walks up from the new parent looking for the node. Linking A under its grandchild C visits
    // C, B, then A, and is refused.
    return GameNode::IsSelfOrAncestor(node, newParent);
}

void ReportRefusedLink(const char* operation, const GameNode* a, const GameNode* b) {
    KX_LOG_WARNING("%s refused: linking %s to %s would break the tree", operation,
                   b ? b->GetPathName().c_str() : "(null)", a ? a->GetPathName().c_str() : "(null)");
}

}  // namespace

bool GameNode::AppendChild(GameNode* parent, GameNode* child) {
    if (!parent || !child || WouldMakeCycle(parent, child)) {
        ReportRefusedLink("AppendChild", parent, child);
        return false;
    }
    // Must come before m_lastChild is read: if the child is already the last one, detaching makes
    // its predecessor the last child, and linking after the child itself is avoided.
    Detach(child);
    LinkAfter(parent, parent->m_lastChild, child);
    child->SetObsolete(false);
    return true;
}

// Makes no checks of its own. Callers must have ruled out null pointers and cycles, as
// PrependChild and the reparenting functions do.
bool GameNode::LinkAsFirstChild(GameNode* parent, GameNode* child) {
    Detach(child);
    LinkAfter(parent, nullptr, child);
    child->SetObsolete(false);
    return true;
}

bool GameNode::PrependChild(GameNode* parent, GameNode* child) {
    if (!parent || !child || WouldMakeCycle(parent, child)) {
        ReportRefusedLink("PrependChild", parent, child);
        return false;
    }
    return LinkAsFirstChild(parent, child);
}

bool GameNode::InsertAfter(GameNode* reference, GameNode* node) {
    if (!reference || !node) return false;
    if (reference->m_nextSibling == node) return true;
    // Next to itself, next to a node without a parent (a list nobody owns) or
    // inside its own subtree.
    if (!reference->m_parent || WouldMakeCycle(reference, node)) {
        ReportRefusedLink("InsertAfter", reference, node);
        return false;
    }
    Detach(node);
    LinkAfter(reference->m_parent, reference, node);
    node->SetObsolete(false);
    return true;
}

bool GameNode::InsertBefore(GameNode* reference, GameNode* node) {
    if (!reference || !node) return false;
    if (node->m_nextSibling == reference) return true;
    if (!reference->m_parent || WouldMakeCycle(reference, node)) {
        ReportRefusedLink("InsertBefore", reference, node);
        return false;
    }
    Detach(node);
    // The previous sibling is read after Detach, when the list no longer holds the node. Before
    // the first child it is null, which LinkAfter takes as the front.
    LinkAfter(reference->m_parent, reference->m_previousSibling, node);
    node->SetObsolete(false);
    return true;
}

void GameNode::ReleaseChildren(GameNode* node) {
    if (!node) return;
    // Last child first. The release may run any destructor, which may relink
    // nodes of this list, so the list is read afresh every round.
    while (GameNode* last = node->m_lastChild) {
        // Unlinking comes first, so the loop moves on even when someone else keeps the node alive,
        // and a kept node has no pointer left into this list.
        Unlink(last);
        last->Release();
    }
}

void GameNode::PurgeObsolete(GameNode* node) {
    if (!node) return;
    // Held for the walk: releasing obsolete nodes runs destructors, which may
    // touch the tree.
    SmartPtr<GameNode> hold = HoldIfOwned(node);
    SmartPtr<GameNode> child(node->m_firstChild);
    while (child) {
        // Fetched and held before the child is purged, because Unlink clears the child's sibling
        // pointer and a destructor may release the neighbour.
        SmartPtr<GameNode> next(child->m_nextSibling);
        PurgeObsolete(child.Get());
        child = std::move(next);
    }
    // Looked at after the children, so marked nodes deeper down are released before a marked node
    // above them.
    if (node->m_obsolete) {
        // Remembered now, since Unlink clears the parent pointer.
        const bool linked = node->m_parent != nullptr;
        Unlink(node);
        node->SetObsolete(false);
        // The tree's reference goes; the hold above ends the node when no one
        // else keeps it. An obsolete root has no tree reference to drop.
        if (linked) node->Release();
    }
}

// Searches b's whole chain for a, then for a's parent and so on, so the first match is the deepest
// common node. Either argument may itself be the result; nodes of separate trees give null.
GameNode* GameNode::FindCommonAncestor(const GameNode* a, const GameNode* b) {
    for (const GameNode* p = a; p; p = p->m_parent)
        for (const GameNode* q = b; q; q = q->m_parent)
            if (q == p) return const_cast<GameNode*>(p);
    return nullptr;
}

void GameNode::ReparentKeepingScreenPosition(GameNode* newParent, GameNode* sprite, bool asFirstChild,
                                             bool ignoreZeroScales) {
    if (!newParent || !sprite || sprite->m_parent == newParent) return;
    if (WouldMakeCycle(newParent, sprite)) {
        ReportRefusedLink("ReparentKeepingScreenPosition", newParent, sprite);
        return;
    }
    // Ancestors from the common one upwards act on both places alike, so the loops below stop
    // there.
    GameNode* common = FindCommonAncestor(newParent, sprite);
    GraphicsSettings* settings = dynamic_cast<GraphicsSettings*>(sprite);
    Pointf scale(1.0f, 1.0f);
    float rotation = 0.0f;
    if (settings) {
        scale = settings->GetScale();
        rotation = settings->GetRotation();
        // Scale and rotation gather the old ancestors here and lose the new ones in the next loop.
        // A sprite of scale 1 and rotation 10 under a parent of scale 2 and rotation 30, moved
        // under one of scale 4 and rotation 15, ends with scale 1 * 2 / 4 = 0.5 and rotation 10 +
        // 30 - 15 = 25.
        for (GameNode* a = sprite->m_parent; a && a != common; a = a->m_parent) {
            GraphicsSettings* s = dynamic_cast<GraphicsSettings*>(a);
            if (!s) continue;
            rotation += s->GetRotation();
            const Pointf as = s->GetScale();
            // One zero factor would wipe out the sprite's own scale for good, so with
            // ignoreZeroScales it is left out of the product.
            if (!(as.x == 0.0f && ignoreZeroScales)) scale.x *= as.x;
            if (!(as.y == 0.0f && ignoreZeroScales)) scale.y *= as.y;
        }
        for (GameNode* a = newParent; a && a != common; a = a->m_parent) {
            GraphicsSettings* s = dynamic_cast<GraphicsSettings*>(a);
            if (!s) continue;
            rotation -= s->GetRotation();
            const Pointf as = s->GetScale();
            // A zero scale cannot be divided out: the sprite's scale is then kept with
            // ignoreZeroScales and set to zero without it.
            if (as.x != 0.0f)
                scale.x /= as.x;
            else if (!ignoreZeroScales)
                scale.x = 0.0f;
            if (as.y != 0.0f)
                scale.y /= as.y;
            else if (!ignoreZeroScales)
                scale.y = 0.0f;
        }
    }
    Matrix3x3 matrix;
    // Computed while the sprite still hangs under its old parent, because the matrix has to lead
    // from there to the new one. Relinking first would lose the starting point.
    sprite->ComputeRelativeMatrix(matrix, newParent, false);
    Pointf location = sprite->GetLocation();
    Matrix3x3::TransformPoint(location, matrix);
    sprite->SetLocation(location.x, location.y);
    if (settings) {
        settings->SetScale(scale);
        settings->SetRotation(rotation);
    }
    if (asFirstChild)
        LinkAsFirstChild(newParent, sprite);
    else
        AppendChild(newParent, sprite);
}

// Converts the location only; scale and rotation keep their local values, so the node may look
// different under the new parent.
void GameNode::ReparentKeepingLocation(GameNode* newParent, GameNode* node, bool asFirstChild) {
    if (!newParent || !node) return;
    if (WouldMakeCycle(newParent, node)) {
        ReportRefusedLink("ReparentKeepingLocation", newParent, node);
        return;
    }
    Matrix3x3 matrix;
    node->ComputeRelativeMatrix(matrix, newParent, false);
    Pointf location = node->GetLocation();
    Matrix3x3::TransformPoint(location, matrix);
    node->SetLocation(location.x, location.y);
    if (asFirstChild)
        LinkAsFirstChild(newParent, node);
    else
        AppendChild(newParent, node);
}

void GameNode::MoveToParentAtScreenPosition(GameNode* newParent, GameNode* node, bool asFirstChild) {
    if (!newParent || !node) return;
    if (WouldMakeCycle(newParent, node)) {
        ReportRefusedLink("MoveToParentAtScreenPosition", newParent, node);
        return;
    }
    // The new local position is the plain difference of screen positions: a node at screen x 300
    // under a parent at 120 gets x 180. Both are read before the links change.
    node->SetX(node->GetScreenX() - newParent->GetScreenX());
    node->SetY(node->GetScreenY() - newParent->GetScreenY());
    if (asFirstChild)
        LinkAsFirstChild(newParent, node);
    else
        AppendChild(newParent, node);
}

// Visits parents before children, without recursion. Returns the node at which the visitor
// stopped, or null when the walk ran to its end.
GameNode* GameNode::VisitTree(GameNode* root, const NodeVisitor& visit) {
    if (!root) return nullptr;
    SmartPtr<GameNode> rootHold = HoldIfOwned(root);
    GameNode* node = root;
    SmartPtr<GameNode> hold;
    for (;;) {
        const eTraverseResult answer = visit(node);
        if (answer == eTraverseStop) return node;
        GameNode* next = nullptr;
        // The links are read after the visit, so children the visitor has just added are walked
        // too. An answer other than continue or stop skips the children.
        if (answer == eTraverseContinue && node->m_firstChild) {
            next = node->m_firstChild;
        } else {
            GameNode* n = node;
            // Climbs until some level has a next sibling. Ending at the root keeps the walk away
            // from the root's own siblings.
            while (n != root) {
                if (n->m_nextSibling) {
                    next = n->m_nextSibling;
                    break;
                }
                n = n->m_parent;
                // The visitor may have unlinked this branch; the climb then runs out of parents
                // before it meets the root, and the walk ends.
                if (!n) return nullptr;
            }
            if (!next) return nullptr;
        }
        // The visitor may run scripts that release nodes: keep the next one.
        hold = next;
        node = next;
    }
}

}  // namespace KX
