#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/Factory.h"
#include "engine/core/RefCount.h"
#include "engine/core/ToStringable.h"
#include "engine/core/utf8string.h"
#include "engine/framework/BoundingBox.h"
#include "engine/math/Fans_t.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Point_t.h"
#include "engine/math/Rectangle_t.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaVar.h"

namespace KX {

class AnimTree;
class Graphics;
class LuaState;
class GameNode;
class Modifier;

// The answer of a tree visitor for one node.
enum eTraverseResult : int {
    eTraverseContinue = 0,      // go on, into the node's children first
    eTraverseStop = 1,          // stop; the walk returns this node
    eTraverseSkipChildren = 2,  // go on, but not into this node's children
};

using NodeVisitor = std::function<eTraverseResult(GameNode*)>;

// The base of every node of the engine's tree. A node has a parent, an
// ordered list of children (the first is drawn first, behind the later ones,
// and ticked first), a position in its parent's coordinates, a name, a tag,
// the obsolete, suspended and visible flags, and a Lua table.
//
// Ownership: nodes are counted (RefCount) and held by SmartPtr. The tree holds
// exactly one reference on every node that has a parent: taken when a
// parentless node is linked, dropped when the node is purged or its parent
// releases its children. Only the link operations below change the links.
class GameNode : public BaseObject, public ToStringable, public RefCount, public LuaObject {
public:
    explicit GameNode(const utf8string& name = utf8string());
    // Copies position, tag, flags and name; no links, no children.
    GameNode(const GameNode& other);
    GameNode& operator=(const GameNode&) = delete;
    ~GameNode() override;

    // --- the node's virtual operations ---
    virtual void Reset();
    // Writes what differs from a fresh node into the description.
    virtual void Describe(LuaVar& description);
    virtual const std::shared_ptr<ClipShape>& GetClipShape();
    // Draws the node itself, before its children.
    virtual void Render(Graphics& graphics);
    virtual void RenderAfterChildren(Graphics& graphics);
    virtual float GetX() const;
    virtual void SetX(float x);
    virtual float GetY() const;
    virtual void SetY(float y);
    virtual void SetLocation(float x, float y);
    virtual Pointf GetLocation() const;
    virtual Pointf GetTopLeft() const;
    virtual Pointf GetBottomRight() const;
    virtual Pointf GetCenter() const;
    virtual Pointf GetLocalTopLeft() const;
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual Pointf GetGlobalTopLeft();
    virtual Pointf GetGlobalCenter();
    virtual Pointf GetGlobalBottomRight();
    virtual Rectf GetLocationRect() const;
    // A screen point in the node's own coordinates.
    virtual Pointf GlobalToLocal(float x, float y);
    // Leaves the node's inverse transform in an identity matrix; false (and
    // the matrix untouched) when the node has none.
    virtual bool ApplyInverseTransform(Matrix3x3& matrix);
    // A point of the node (or of its parent, without self) on the screen.
    virtual Pointf LocalToGlobal(float x, float y, bool includeSelf);
    // Leaves the node's transform in an identity matrix; false (and the matrix
    // untouched) when the node has none: a plain node within 0.001 of its
    // parent's origin contributes nothing.
    virtual bool ApplyTransform(Matrix3x3& matrix);
    virtual BoundingBox GetBounds(const Matrix3x3& matrix);
    virtual bool IsInside(float x, float y);
    virtual int GetTag() const;
    virtual void SetTag(int tag);
    virtual GameNode* AddChildShared(const SmartPtr<GameNode>& child);
    // Links the child as the last child; returns it.
    virtual GameNode* AddChild(GameNode* child);
    virtual void SetObsolete(bool obsolete);
    virtual void SetVisible(bool visible);
    virtual bool HasTooltip() const;
    virtual bool IsInputListener() const;
    virtual void ResetInputState();
    virtual void HandleCommand(const utf8string& command, GameNode* sender);
    // The per-frame update of derived classes.
    virtual void Tick(int elapsedMs);
    virtual LuaTableRef GetClickHandler();
    // Turns a description of animation keywords into modifiers handed to the
    // tree (AnimTree::AddModifier); returns the last one made, or empty when
    // the description asked for nothing. Drawable nodes add their keywords
    // after the node's.
    virtual std::shared_ptr<Modifier> CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs);
    // The bits the render walk tests against its global mask (set only while
    // the renderer takes a screenshot); a plain node has them all.
    virtual uint32_t GetRenderMask() const;

    // ToStringable: the type and identity text, then the name in quotes.
    utf8string ToString() const override;
    // LuaObject: the Lua object's setup, then the node's keys.
    void Setup(const LuaVar& description) override;

    // --- accessors ---
    const utf8string& GetName() const { return m_name; }
    void SetName(const utf8string& name) { m_name = name; }
    const utf8string& GetSourceName() const { return m_sourceName; }
    void SetSourceName(const utf8string& name) { m_sourceName = name; }
    GameNode* GetParent() const { return m_parent; }
    GameNode* GetNextSibling() const { return m_nextSibling; }
    GameNode* GetPreviousSibling() const { return m_previousSibling; }
    GameNode* GetFirstChild() const { return m_firstChild; }
    GameNode* GetLastChild() const { return m_lastChild; }
    bool IsObsolete() const { return m_obsolete; }
    bool IsSuspended() const { return m_suspended; }
    void SetSuspended(bool suspended) { m_suspended = suspended; }
    bool IsVisible() const { return m_visible; }
    bool HasLuaTick() const { return m_luaTick; }
    // Set for good once a modifier takes the node as its client or target. A
    // node no modifier ever knew is in no modifier's keeping, so when it goes
    // the animation tree needs no search for it.
    void MarkKnownToModifiers() { m_knownToModifiers = true; }
    bool IsKnownToModifiers() const { return m_knownToModifiers; }

    // --- lookup ---
    // The first child (depth first when deep) with that name; obsolete
    // children and their subtrees are never found.
    GameNode* FindChild(const utf8string& name, bool deep) const;
    template <class T>
    T* FindChild(const utf8string& name, bool deep) const {
        return dynamic_cast<T*>(FindChild(name, deep));
    }
    GameNode* FindChildByTag(int tag, bool deep) const;
    // Marks the node found by a deep search obsolete and returns it.
    GameNode* RemoveChildByName(const utf8string& name);
    // The node after this one in a pre-order walk that stays inside root's
    // subtree (the whole tree for a null root); null at the end.
    GameNode* GetNext(const GameNode* root) const;

    class ChildIterator {
    public:
        explicit ChildIterator(const GameNode* parent) : m_node(parent ? parent->m_firstChild : nullptr) {}
        GameNode* operator*() const { return m_node; }
        GameNode* operator->() const { return m_node; }
        explicit operator bool() const { return m_node != nullptr; }
        ChildIterator& operator++() {
            m_node = m_node ? m_node->m_nextSibling : nullptr;
            return *this;
        }

    private:
        GameNode* m_node;
    };

    // Makes a node from a description with the application's object factory
    // (by its "class") and adds it as the last child; null when none is made.
    GameNode* AddChildFromDescription(const LuaVar& description);

    // --- tick ---
    // Arms (a value other than nil) or disarms the Lua onTick and stores it
    // raw in the node's table.
    void SetOnTick(const LuaVar& function);
    // What the update walk calls: the Lua onTick while one is found, else Tick.
    void TickNode(int elapsedMs);

    // --- transforms ---
    bool ComputeLocalToGlobalMatrix(Matrix3x3& matrix, const GameNode* stop, bool includeSelf);
    bool ComputeGlobalToLocalMatrix(Matrix3x3& matrix, const GameNode* stop, bool includeSelf);
    void ComputeRelativeMatrix(Matrix3x3& matrix, GameNode* other, bool includeSelf);
    bool GetScreenToLocalMatrix(Matrix3x3& matrix);
    float GetScreenX();
    float GetScreenY();
    Pointf GetScreenLocation();
    float GetParentScreenX();
    float GetParentScreenY();
    BoundingBox GetBoundingRect(bool includeChildren, bool includeSelf, const Matrix3x3& matrix);
    BoundingBox GetBoundingRectRelativeTo(bool includeChildren, bool includeSelf, GameNode* relativeTo);

    // --- debugging ---
    utf8string GetPathName() const;

    // --- the tree's link operations (GameTree.cpp) ---
    // Requests that would make a cycle (linking a node into its own subtree)
    // or an orphan list (linking next to a node without a parent, or next to
    // itself) are refused: the tree stays as it was and false is returned.
    static void Detach(GameNode* node);
    static bool AppendChild(GameNode* parent, GameNode* child);
    static bool PrependChild(GameNode* parent, GameNode* child);
    static bool InsertAfter(GameNode* reference, GameNode* node);
    static bool InsertBefore(GameNode* reference, GameNode* node);
    static void ReleaseChildren(GameNode* node);
    static void PurgeObsolete(GameNode* node);
    static GameNode* FindCommonAncestor(const GameNode* a, const GameNode* b);
    static void ReparentKeepingScreenPosition(GameNode* newParent, GameNode* sprite, bool asFirstChild,
                                              bool ignoreZeroScales);
    static void ReparentKeepingLocation(GameNode* newParent, GameNode* node, bool asFirstChild);
    static void MoveToParentAtScreenPosition(GameNode* newParent, GameNode* node, bool asFirstChild);
    static GameNode* VisitTree(GameNode* root, const NodeVisitor& visit);
    // Whether ancestor is the node itself or one of its ancestors.
    static bool IsSelfOrAncestor(const GameNode* ancestor, const GameNode* node);

    // --- Lua ---
    class GameNodeFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

protected:
    // For a destructor that has just ended the node's modifiers on the
    // animation tree: none is left there, so the base's own search would only
    // walk the whole tree again to find nothing.
    void ForgetModifiersEnded() { m_knownToModifiers = false; }

private:
    friend class TaskTickUpdate;

    // Unlinks the node from its parent's list; parent and both siblings null.
    static void Unlink(GameNode* node);
    // Links an unlinked node into parent's list just after `previous` (first
    // when null).
    static void LinkAfter(GameNode* parent, GameNode* previous, GameNode* node);
    static bool LinkAsFirstChild(GameNode* parent, GameNode* child);
    // Every table entry of a description's "children", in traversal order.
    void SetupChildren(const LuaVar& children);

    GameNode* m_parent = nullptr;
    // Siblings are linked both ways, so that a node leaves or joins its list
    // without a search.
    GameNode* m_nextSibling = nullptr;
    GameNode* m_previousSibling = nullptr;
    GameNode* m_firstChild = nullptr;
    GameNode* m_lastChild = nullptr;
    float m_x = 0.0f;
    float m_y = 0.0f;
    int32_t m_tag = 0;
    bool m_obsolete = false;
    bool m_suspended = false;
    bool m_visible = true;
    utf8string m_name;
    utf8string m_sourceName;
    bool m_luaTick = true;
    bool m_knownToModifiers = false;
    // The update walk's mark of the parent's pass that last ticked this node,
    // so a child moved further along during a pass is not ticked twice.
    uint64_t m_tickPass = 0;
};

// Makes plain nodes from descriptions (the class "GameNode").
class GameNode::GameNodeFactory : public FactoryFor<GameNode> {};

// A hold on a node for the length of a walk. A node nobody holds yet (a
// fresh root) is not held: releasing the hold would destroy it.
inline SmartPtr<GameNode> HoldIfOwned(GameNode* node) {
    return SmartPtr<GameNode>(node && !node->IsUnreferenced() ? node : nullptr);
}

}  // namespace KX
