/*
 * Gives every tree node its default behaviour: position and flags, lookup, building from
 * description tables, ticking, transforms and the Lua class. Coordinate queries go through
 * ApplyTransform and ApplyInverseTransform, which the Compute functions multiply together along
 * the parent chain, so a class that overrides that pair changes the screen position and point
 * conversion of its whole subtree. Setup reads a node's own keys and then makes its children one
 * by one through AddChildFromDescription, which ends in AddChild. The m_luaTick flag links Reset,
 * SetOnTick and TickNode: while it is set, a tick looks for a Lua onTick before falling back to
 * Tick.
 */
#include "engine/framework/GameNode.h"

#include <cmath>
#include <lua5.1/lua.hpp>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNodeLuaFunctions.h"
#include "engine/framework/NodeAnimation.h"
#include "engine/modifiers/Modifier.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {

// Coordinates this close to the parent's origin contribute no transform.
constexpr float kTransformEpsilon = 0.001f;

// One axis is enough, and the comparison is strict: (0.0005, 2) is an offset, while (0.0005,
// -0.0005) is not.
bool IsOffset(float x, float y) { return std::fabs(x) > kTransformEpsilon || std::fabs(y) > kTransformEpsilon; }

// The first live child that matches, each child before its own children when
// deep; an obsolete node is passed over with everything below it.
template <class Match>
GameNode* FindBelow(const GameNode& parent, bool deep, const Match& match) {
    for (GameNode* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->IsObsolete()) continue;
        if (match(*child)) return child;
        if (deep) {
            // Depth wins over breadth: with children A and B, a match inside A is returned even
            // when B itself matches too.
            if (GameNode* found = FindBelow(*child, true, match)) return found;
        }
    }
    return nullptr;
}

}  // namespace

GameNode::GameNode(const utf8string& name) : m_name(name) { BindLuaClass("GameNode"); }

// The bases are default-constructed, so the copy starts with its own reference count and Lua
// object instead of sharing those of the source. Links, source name, obsolete mark and modifier
// mark keep their initial values, and m_luaTick starts true, so the copy's first tick looks for an
// onTick itself.
GameNode::GameNode(const GameNode& other)
    : BaseObject(),
      ToStringable(),
      RefCount(),
      LuaObject(),
      m_x(other.m_x),
      m_y(other.m_y),
      m_tag(other.m_tag),
      m_suspended(other.m_suspended),
      m_visible(other.m_visible),
      m_name(other.m_name) {
    BindLuaClass("GameNode");
}

GameNode::~GameNode() {
    // Drops the tree's references on the children while this node's own members still exist.
    ReleaseChildren(this);
    // Modifiers that animate this node lose their client and end. A node no
    // modifier ever held has none: most nodes die without a walk of the tree.
    if (!m_knownToModifiers) return;
    // The shared pointer keeps the animation tree alive for the length of the call; without a
    // global tree there is nothing to tell.
    if (std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal()) tree->OnNodeRemoved(this);
}

// --- virtual operations ---

void GameNode::Reset() {
    // The fields are written directly, so overridden setters do not run. Parent, siblings,
    // children, source name and the modifier mark stay as they are.
    m_name = utf8string();
    m_x = 0.0f;
    m_y = 0.0f;
    m_obsolete = false;
    m_suspended = false;
    m_visible = true;
    m_tag = 0;
    // Armed again because the node's own onTick is removed below, but its class may still supply
    // one; the next TickNode finds out and clears the flag if there is none.
    m_luaTick = true;
    // Raw, so the class's property setter for onTick does not run.
    const LuaVar& table = GetTable();
    if (lua_State* L = table.GetLuaState()) {
        LuaStackGuard guard(L);
        table.PushOn(L);
        if (lua_istable(L, -1)) {
            lua_pushliteral(L, "onTick");
            lua_pushnil(L);
            // Storing nil under a key removes it from a Lua table.
            lua_rawset(L, -3);
        }
    }
}

void GameNode::Describe(LuaVar& description) {
    // A description that is not a table becomes a new one, made in its own Lua state if it has
    // one, otherwise in the node's. With neither state available nothing can be written, and the
    // description is left unchanged.
    if (!description.IsTable()) {
        if (description.IsBound())
            description.SetNewTable();
        else if (GetTable().IsBound())
            description = GetTable().NewTable();
        else
            return;
    }
    const LuaVar& table = GetTable();
    if (table.IsTable()) {
        LuaVar classTable = table["class"];
        if (classTable.IsTable()) description["class"] = LuaVar(classTable["className"]);
    }
    // From here on only values that differ from the defaults are written, so a visible, unnamed
    // node at (0, 0) adds none of these keys. The keys are the ones Setup reads back; children are
    // not described.
    if (!m_name.IsEmpty()) description["name"] = m_name;
    if (GetX() != 0.0f) description["x"] = GetX();
    if (GetY() != 0.0f) description["y"] = GetY();
    if (m_suspended) description["suspended"] = true;
    if (!m_visible) description["visible"] = false;
    if (GetTag() != 0) description["tag"] = GetTag();
}

const std::shared_ptr<ClipShape>& GameNode::GetClipShape() {
    // One empty pointer shared by all callers, so that the returned reference stays valid after
    // the call.
    static const std::shared_ptr<ClipShape> none;
    return none;
}

void GameNode::Render(Graphics&) {}

void GameNode::RenderAfterChildren(Graphics&) {}

float GameNode::GetX() const { return m_x; }
void GameNode::SetX(float x) { m_x = x; }
float GameNode::GetY() const { return m_y; }
void GameNode::SetY(float y) { m_y = y; }

// Goes through the virtual setters, so a class that overrides SetX or SetY also sees moves made
// here.
void GameNode::SetLocation(float x, float y) {
    SetX(x);
    SetY(y);
}

Pointf GameNode::GetLocation() const { return Pointf(GetX(), GetY()); }
// A plain node has no size, so its corners and centre all fall on its location.
Pointf GameNode::GetTopLeft() const { return GetLocation(); }
Pointf GameNode::GetBottomRight() const { return GetLocation(); }
Pointf GameNode::GetCenter() const { return GetLocation(); }
Pointf GameNode::GetLocalTopLeft() const { return Pointf(0.0f, 0.0f); }
float GameNode::GetWidth() const { return 0.0f; }
float GameNode::GetHeight() const { return 0.0f; }
// The three global points are mapped from local coordinates using the virtual width and height, so
// a class with a size gets its real corners by overriding those two. For a plain node all three
// are the same point.
Pointf GameNode::GetGlobalTopLeft() { return LocalToGlobal(0.0f, 0.0f, true); }
Pointf GameNode::GetGlobalCenter() { return LocalToGlobal(GetWidth() * 0.5f, GetHeight() * 0.5f, true); }
Pointf GameNode::GetGlobalBottomRight() { return LocalToGlobal(GetWidth(), GetHeight(), true); }
Rectf GameNode::GetLocationRect() const { return Rectf(GetX(), GetY(), 0.0f, 0.0f); }

Pointf GameNode::GlobalToLocal(float x, float y) {
    Matrix3x3 matrix;
    // With no transform on the way to the root, screen and local coordinates coincide and the
    // point is returned as given. For a node at (10, 5) in a parent at (100, 50), the screen point
    // (115, 60) becomes (5, 5).
    if (ComputeGlobalToLocalMatrix(matrix, nullptr, true)) return matrix.Apply(x, y);
    return Pointf(x, y);
}

// Must stay the exact inverse of ApplyTransform, with the same threshold. A class that overrides
// one has to override the other, or points would no longer survive the way to the screen and back.
bool GameNode::ApplyInverseTransform(Matrix3x3& matrix) {
    if (!IsOffset(GetX(), GetY())) return false;
    matrix.SetTranslation(-GetX(), -GetY());
    return true;
}

Pointf GameNode::LocalToGlobal(float x, float y, bool includeSelf) {
    Matrix3x3 matrix;
    if (ComputeLocalToGlobalMatrix(matrix, nullptr, includeSelf)) return matrix.Apply(x, y);
    return Pointf(x, y);
}

bool GameNode::ApplyTransform(Matrix3x3& matrix) {
    if (!IsOffset(GetX(), GetY())) return false;
    matrix.SetTranslation(GetX(), GetY());
    return true;
}

// Without a size there is no area to report and no point can hit the node.
BoundingBox GameNode::GetBounds(const Matrix3x3&) { return BoundingBox::Empty(); }
bool GameNode::IsInside(float, float) { return false; }
int GameNode::GetTag() const { return m_tag; }
void GameNode::SetTag(int tag) { m_tag = tag; }

// Hands over to AddChild, so an override of AddChild covers this way of adding too.
GameNode* GameNode::AddChildShared(const SmartPtr<GameNode>& child) { return AddChild(child.Get()); }

GameNode* GameNode::AddChild(GameNode* child) {
    if (child) AppendChild(this, child);
    return child;
}

void GameNode::SetObsolete(bool obsolete) { m_obsolete = obsolete; }
void GameNode::SetVisible(bool visible) { m_visible = visible; }
bool GameNode::HasTooltip() const { return false; }
bool GameNode::IsInputListener() const { return false; }
void GameNode::ResetInputState() {}
void GameNode::HandleCommand(const utf8string&, GameNode*) {}
void GameNode::Tick(int) {}

LuaTableRef GameNode::GetClickHandler() { return LuaTableRef(LuaVar(), LuaVar()); }

std::shared_ptr<Modifier> GameNode::CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) {
    return NodeAnimation::CreateModifier(*this, tree, description, durationMs);
}

uint32_t GameNode::GetRenderMask() const { return 0xFFFFFFFFu; }

utf8string GameNode::ToString() const {
    utf8string text = ToStringable::ToString();
    if (!m_name.IsEmpty()) text += utf8string(" \"") + m_name + "\"";
    return text;
}

// --- lookup ---

GameNode* GameNode::FindChild(const utf8string& name, bool deep) const {
    return FindBelow(*this, deep, [&name](const GameNode& node) { return node.GetName() == name; });
}

GameNode* GameNode::FindChildByTag(int tag, bool deep) const {
    return FindBelow(*this, deep, [tag](const GameNode& node) { return node.GetTag() == tag; });
}

GameNode* GameNode::RemoveChildByName(const utf8string& name) {
    GameNode* found = FindChild(name, true);
    // The node is only marked: it stays linked, and the returned pointer stays usable, until the
    // tree is purged. Since lookups pass over marked nodes, a second call with the same name finds
    // the next node that bears it.
    if (found) found->SetObsolete(true);
    return found;
}

// Children come first, then the nearest following sibling of the node or of an ancestor below
// root. With root A holding B and D, and B holding C, the order from A is B, C, D and then null.
// Obsolete nodes are not passed over here, unlike in FindChild.
GameNode* GameNode::GetNext(const GameNode* root) const {
    if (m_firstChild) return m_firstChild;
    for (const GameNode* node = this; node != root; node = node->m_parent) {
        if (node->m_nextSibling) return node->m_nextSibling;
        // The top of the tree was reached without meeting root, which is how a walk with a null
        // root ends.
        if (!node->m_parent) return nullptr;
    }
    return nullptr;
}

GameNode* GameNode::AddChildFromDescription(const LuaVar& description) {
    ObjectFactory* factory = ObjectFactory::GetMain();
    if (!factory || !description.IsTable()) return nullptr;
    // This pointer and the cast one below hold the new object until the tree has taken its own
    // reference. When the object turns out not to be a node, letting go of it here is what drops
    // it.
    SmartPtr<RefCount> made = factory->CreateObjectFromDescription(description);
    if (!made) return nullptr;
    SmartPtr<GameNode> child = SmartPtrCast<GameNode>(made);
    if (!child) {
        KX_LOG_WARNING("A child of %s is not a node; it is dropped", GetPathName().c_str());
        return nullptr;
    }
    return AddChildShared(child);
}

void GameNode::SetupChildren(const LuaVar& children) {
    if (!children.IsTable()) return;
    // Take the entries first: making a child runs scripts, and a table must
    // not gain keys while it is being walked.
    KXVector<LuaVar> descriptions;
    for (LuaTableIterator it(children); !it.AtEnd(); it.Next())
        if (it.Value().IsTable()) descriptions.PushBack(it.Value());
    // Each child is added as the last one, so the order in which the table was walked becomes the
    // drawing and ticking order.
    for (const LuaVar& description : descriptions) AddChildFromDescription(description);
}

// --- tick ---

void GameNode::SetOnTick(const LuaVar& function) {
    // Nil also silences an onTick that the node's class supplies, because TickNode then no longer
    // looks for one. The flag is set even when there is no Lua table to store the function in.
    m_luaTick = !function.IsNil();
    const LuaVar& table = GetTable();
    lua_State* L = table.GetLuaState();
    if (!L || !table.IsTable()) return;
    LuaStackGuard guard(L);
    table.PushOn(L);
    lua_pushliteral(L, "onTick");
    function.PushOn(L);
    // A raw write is needed: the class maps writes to the onTick property to setOnTick, so an
    // ordinary write of a missing key would lead back into this method.
    lua_rawset(L, -3);
}

void GameNode::TickNode(int elapsedMs) {
    // The flag spares nodes without a Lua onTick the table lookup on each tick.
    if (m_luaTick) {
        const LuaVar& table = GetTable();
        if (lua_State* L = table.GetLuaState()) {
            LuaStackGuard guard(L);
            // The stack height before anything is pushed; both the retry below and the final call
            // count from it.
            const int base = lua_gettop(L);
            table.PushOn(L);
            if (lua_istable(L, -1)) {
                // The function usually sits in the node's own table: a raw hit
                // is what the ordinary read would give. Otherwise read through
                // the metatable, so an onTick of the node's class counts too.
                lua_pushliteral(L, "onTick");
                lua_rawget(L, -2);
                if (lua_isnil(L, -1)) {
                    // Clears the failed attempt, then pushes the function and the table in the
                    // order the other branch produces, so the code after both branches can rely on
                    // one layout.
                    lua_settop(L, base);
                    LuaVar(table["onTick"]).PushOn(L);
                    table.PushOn(L);
                } else {
                    lua_insert(L, -2);  // [onTick, table]
                }
                // The function now lies just below the table, which serves as its first argument,
                // self; the elapsed time becomes the second.
                if (!lua_isnil(L, -2)) {
                    lua_pushnumber(L, elapsedMs);
                    LuaVar::CallPrepared(table, 2, base);
                    // A Lua onTick replaces Tick rather than adding to it. A script that wants
                    // both calls the node's tick method itself.
                    return;
                }
            }
        }
        // Nothing was found, so later ticks go straight to Tick. An onTick added to the class
        // afterwards goes unnoticed until Reset or SetOnTick arms the flag again.
        m_luaTick = false;
    }
    Tick(elapsedMs);
}

// --- transforms ---

bool GameNode::ComputeLocalToGlobalMatrix(Matrix3x3& matrix, const GameNode* stop, bool includeSelf) {
    bool applied = false;
    // Climbs from the node, or from its parent without self, up to but not including stop; a null
    // stop means up to the root. A stop that is not on this path does not end the walk early.
    for (GameNode* node = includeSelf ? this : m_parent; node && node != stop; node = node->m_parent) {
        Matrix3x3 transform;
        if (node->ApplyTransform(transform)) {
            // The ancestor's transform goes on the left, so it acts after those of the nodes below
            // it. The result builds on what the caller passed in, so a plain conversion has to
            // start from an identity matrix. For a node at x 10 in a parent at x 100, local 0
            // becomes 10 and then 110.
            matrix = transform * matrix;
            applied = true;
        }
    }
    return applied;
}

bool GameNode::ComputeGlobalToLocalMatrix(Matrix3x3& matrix, const GameNode* stop, bool includeSelf) {
    bool applied = false;
    for (GameNode* node = includeSelf ? this : m_parent; node && node != stop; node = node->m_parent) {
        Matrix3x3 transform;
        if (node->ApplyInverseTransform(transform)) {
            // The reverse order of the local-to-global walk: each ancestor's inverse goes on the
            // right and so acts on a point before those of the nodes below it. Undoing the
            // outermost transform first matters as soon as a node scales or rotates.
            matrix = matrix * transform;
            applied = true;
        }
    }
    return applied;
}

void GameNode::ComputeRelativeMatrix(Matrix3x3& matrix, GameNode* other, bool includeSelf) {
    const GameNode* common = FindCommonAncestor(this, other);
    ComputeLocalToGlobalMatrix(matrix, common, includeSelf);
    if (other) other->ComputeGlobalToLocalMatrix(matrix, common, true);
}

bool GameNode::GetScreenToLocalMatrix(Matrix3x3& matrix) { return ComputeGlobalToLocalMatrix(matrix, nullptr, true); }

Pointf GameNode::GetScreenLocation() {
    Matrix3x3 matrix;
    ComputeLocalToGlobalMatrix(matrix, nullptr, true);
    // These two elements are the translation, which is where the node's origin (0, 0) lands. The
    // result of the call above can be ignored, because an untouched identity matrix gives (0, 0).
    return Pointf(matrix.m[2], matrix.m[5]);
}

float GameNode::GetScreenX() { return GetScreenLocation().x; }
float GameNode::GetScreenY() { return GetScreenLocation().y; }
// This is the parent's place on the screen, not its place within its own parent; a node without a
// parent gets 0.
float GameNode::GetParentScreenX() { return m_parent ? m_parent->GetScreenX() : 0.0f; }
float GameNode::GetParentScreenY() { return m_parent ? m_parent->GetScreenY() : 0.0f; }

// The matrix maps the parent's coordinates to the target space, so the node's own transform must
// not be in it yet. GetBounds receives it as it is, and the children receive it with this node's
// transform added.
BoundingBox GameNode::GetBoundingRect(bool includeChildren, bool includeSelf, const Matrix3x3& matrix) {
    BoundingBox box;
    if (includeSelf) box.Union(GetBounds(matrix));
    if (includeChildren && m_firstChild) {
        Matrix3x3 transform;
        // When the node has no transform the matrix stays an identity, so the result needs no
        // check.
        ApplyTransform(transform);
        const Matrix3x3 childMatrix = matrix * transform;
        // Obsolete children are left out with everything below them, but invisible ones still
        // count towards the box.
        for (GameNode* child = m_firstChild; child; child = child->m_nextSibling)
            if (!child->m_obsolete) box.Union(child->GetBoundingRect(true, true, childMatrix));
    }
    return box;
}

BoundingBox GameNode::GetBoundingRectRelativeTo(bool includeChildren, bool includeSelf, GameNode* relativeTo) {
    Matrix3x3 matrix;
    // Self is excluded because GetBoundingRect adds this node's own transform for the children.
    // Including it here would count it twice: children of a node at x 10 would be shifted by 20.
    if (relativeTo != this || includeSelf) ComputeLocalToGlobalMatrix(matrix, relativeTo, false);
    return GetBoundingRect(includeChildren, includeSelf, matrix);
}

// --- debugging ---

utf8string GameNode::GetPathName() const {
    // The source name, when set, takes precedence over the node's name.
    utf8string path = m_sourceName.IsEmpty() ? m_name : m_sourceName;
    if (path.IsEmpty()) {
        if (!m_parent) return utf8string("__root");
        // A nameless node is identified by its position among its siblings, counted from 0 with
        // obsolete ones included. The text !! marks a node that its parent's child list does not
        // contain.
        int index = 0;
        const GameNode* child = m_parent->m_firstChild;
        while (child && child != this) {
            child = child->m_nextSibling;
            ++index;
        }
        path = child ? utf8string::Format("%d", index) : utf8string("!!");
    }
    // A part that contains .lua or starts with @ ends the climb and becomes the head of the path.
    // The third, nameless child of panel inside menu.lua gives menu.lua|panel|2.
    if (path.Find(".lua") < 0 && !path.StartsWith("@") && m_parent) path = m_parent->GetPathName() + "|" + path;
    return path;
}

// --- description tables ---

void GameNode::Setup(const LuaVar& description) {
    // The base setup runs first, so the node's keys are applied to a Lua object that is already
    // set up.
    LuaObject::Setup(description);
    if (!description.IsTable()) return;
    utf8string name;
    // Each key is optional, and a setter runs only when its value was read, so missing keys leave
    // the node's current values alone. That is also why value and flag can be reused from key to
    // key.
    if (description.TryGetString("name", name)) SetName(name);
    float value = 0.0f;
    if (description.TryGetFloat("x", value)) SetX(value);
    if (description.TryGetFloat("y", value)) SetY(value);
    bool flag = false;
    if (description.TryGetBool("suspended", flag)) SetSuspended(flag);
    if (description.TryGetBool("visible", flag)) SetVisible(flag);
    int tag = 0;
    if (description.TryGetInt("tag", tag)) SetTag(tag);
    SetupChildren(description.Get("children"));
    LuaVar onTick = description.Get("onTick");
    // Anything that cannot be called is ignored, so a description without onTick does not disarm
    // one the node or its class already has.
    if (onTick.IsCallable()) SetOnTick(onTick);
}

}  // namespace KX

// --- Lua ---

namespace KX {

void GameNode::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    // The parent class is named in the definition below, so it has to exist first; the check
    // avoids defining it a second time.
    if (!IsLuaClassDefined(state, "LuaObject")) LuaObject::RegisterLuaClass(state);
    LuaVar classTable = DefineLuaClass(state, "GameNode", "LuaObject");
    RegisterLuaMethods(classTable);
}

void GameNode::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<GameNode> bind(state, classTable);
    LuaVar classes = bind.ClassTable();
    LuaVar getters = classes.GetGettersTable();
    LuaVar setters = classes.GetSettersTable();
    // A property entry names the same Lua function as the method entry.
    auto setter = [&](const char* property, const char* method) { setters[property].AssignFromRef(classes[method]); };
    auto getter = [&](const char* property, const char* method) { getters[property].AssignFromRef(classes[method]); };
    LuaVar engine = state->GetEngineTable();
    auto readOnly = [&](const char* method, const char* property) {
        // Calling the set method and assigning the property both end in the engine's error
        // function.
        classes[method].AssignFromRef(engine["errorFunction"]);
        setters[property].AssignFromRef(engine["errorFunction"]);
    };

    // Each method has to be bound before setter or getter names it, because those helpers read the
    // class table entry on the spot. Binding through a pointer to a virtual method still reaches
    // the override of a derived class.
    bind.Method("setX", &GameNode::SetX);
    setter("x", "setX");
    bind.Method("setY", &GameNode::SetY);
    setter("y", "setY");
    bind.Method("setName", [](GameNode* self, const utf8string& name) { self->SetName(name); });
    setter("name", "setName");
    bind.Method("setLocation", &NodeLua::SetLocation);
    setter("location", "setLocation");
    bind.Method("setSuspended", [](GameNode* self, bool suspended) { self->SetSuspended(suspended); });
    setter("suspended", "setSuspended");
    bind.Method("setVisible", &GameNode::SetVisible);
    setter("visible", "setVisible");
    // Lua integers arrive as long and are narrowed to the int that a tag is stored in.
    bind.Method("setTag", [](GameNode* self, long tag) { self->SetTag(static_cast<int>(tag)); });
    setter("tag", "setTag");
    readOnly("setTooltip", "tooltip");
    readOnly("setSibling", "sibling");
    readOnly("setChild", "child");
    readOnly("setParent", "parent");
    // No getter goes with this one: SetOnTick stores the function in the node's own table, where
    // an ordinary read finds it.
    bind.Method("setOnTick", [](GameNode* self, const LuaVar& function) { self->SetOnTick(function); });
    setter("onTick", "setOnTick");
    bind.Method("setObsolete", &GameNode::SetObsolete);
    setter("obsolete", "setObsolete");

    bind.Method("getX", &GameNode::GetX);
    getter("x", "getX");
    bind.Method("getY", &GameNode::GetY);
    getter("y", "getY");
    bind.Method("getName", [](GameNode* self) -> const utf8string& { return self->GetName(); });
    getter("name", "getName");
    bind.Method("getParentX", &GameNode::GetParentScreenX);
    getter("parentX", "getParentX");
    bind.Method("getParentY", &GameNode::GetParentScreenY);
    getter("parentY", "getParentY");
    bind.Method("getScreenX", &GameNode::GetScreenX);
    getter("screenX", "getScreenX");
    bind.Method("getScreenY", &GameNode::GetScreenY);
    getter("screenY", "getScreenY");
    bind.Method("getLocation", &NodeLua::GetLocation);
    getter("location", "getLocation");
    bind.Method("getScreenLocation", &NodeLua::GetScreenLocation);
    getter("screenLocation", "getScreenLocation");
    bind.Method("isSuspended", [](GameNode* self) { return self->IsSuspended(); });
    getter("suspended", "isSuspended");
    bind.Method("isVisible", [](GameNode* self) { return self->IsVisible(); });
    getter("visible", "isVisible");
    bind.Method("getTag", [](GameNode* self) { return static_cast<long>(self->GetTag()); });
    getter("tag", "getTag");
    bind.Method("getParent", [](GameNode* self) { return self->GetParent(); });
    getter("parent", "getParent");
    bind.Method("getSibling", [](GameNode* self) { return self->GetNextSibling(); });
    getter("sibling", "getSibling");
    bind.Method("getNext", [](GameNode* self, GameNode* root) { return self->GetNext(root); });
    getter("next", "getNext");
    // A plain node has no tooltip, so reading the property returns nothing.
    bind.Method("getTooltip", []() {});
    getter("tooltip", "getTooltip");
    bind.Method("isObsolete", [](GameNode* self) { return self->IsObsolete(); });
    getter("obsolete", "isObsolete");
    bind.BindToString();

    bind.Method("reset", &GameNode::Reset);
    bind.Method("setup", [](GameNode* self, const LuaVar& description) { self->Setup(description); });
    // Reaches the virtual Tick, not TickNode, so an onTick function can call it to run the
    // built-in update without calling itself again.
    bind.Method("tick", &GameNode::Tick);
    bind.Method("releaseChildren", [](GameNode* self) { GameNode::ReleaseChildren(self); });
    bind.Method("remove", &NodeLua::Remove);
    classes["removeFromParent"].AssignFromRef(classes["remove"]);
    bind.Method("newChild", &NodeLua::NewChild);
    bind.Method("addChild", &NodeLua::AddChild);
    bind.Method("becomeChildOf", &NodeLua::BecomeChildOf);
    bind.Method("bringToFront", &NodeLua::BringToFront);
    bind.Method("sendToBack", &NodeLua::SendToBack);
    bind.Method("moveBehind", &NodeLua::MoveBehind);
    bind.Method("moveInFrontOf", &NodeLua::MoveInFrontOf);
    bind.Method("cancelAnimations", &NodeLua::CancelAnimations);
    bind.Method("toNodeLocal", &NodeLua::ToNodeLocal);
    bind.Method("toLocal", &NodeLua::ToLocal);
    bind.Method("toNodeGlobal", &NodeLua::ToNodeGlobal);
    bind.Method("toGlobal", &NodeLua::ToGlobal);
    bind.Method("isInside", &GameNode::IsInside);
    bind.Method("getChild", &NodeLua::GetChild);
    // The same function under a shorter name. It is a method entry, not a property getter, so
    // scripts call it.
    classes["child"].AssignFromRef(classes["getChild"]);
    bind.Method("firstChild", &NodeLua::FirstChild);
    bind.Method("beginAnimation", &NodeLua::BeginAnimation);
    bind.Method("beginSimultaneousAnimation", &NodeLua::BeginSimultaneousAnimation);
    bind.Method("endSimultaneousAnimation", &NodeLua::EndSimultaneousAnimation);
    // Both node:addSequentialAnimation(position, { ... }), whose two values
    // arrive packed in one table, and the description alone,
    // node:addSequentialAnimation{ ... }. The position has no effect.
    bind.Method("addSequentialAnimation", [](GameNode* self, const LuaVar& arguments) {
        const LuaVar position = arguments.Get(1);
        const LuaVar packed = arguments.Get(2);
        // Only a number first and a table second count as the packed form: (3, { x = 10 }) passes
        // on { x = 10 }, while { x = 10 } alone has no entry 1 and is passed on whole. A lone
        // description whose entries 1 and 2 happen to be a number and a table would be taken for
        // the packed form.
        if (position.IsNumber() && packed.IsTable())
            NodeLua::AddSequentialAnimation(self, TruncateToInt(position.ToNumber()), packed);
        else
            NodeLua::AddSequentialAnimation(self, 0, arguments);
    });
    bind.Method("removeAllModifiers", &NodeLua::RemoveAllModifiers);
}

}  // namespace KX
