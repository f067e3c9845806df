/*
 * Runs a tree of modifiers in passes: TickModifiers starts and ticks the entries of a list and,
 * once an entry is over, hands its leftover milliseconds to its children through TickChildren,
 * which calls TickModifiers again. Two separate marks end a modifier: m_Done, set from outside by
 * SetDone, and the finished bit, set by Finish. Links are made in three steps: DetachForLink takes
 * a modifier from its old parent, the caller sets m_Parent and inserts it, and StampLinked gives
 * it a tree and the stamp TickModifiers compares with its key. The rest turns Lua values into
 * modifiers and binds the script methods.
 */
#include "engine/modifiers/Modifier.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectFactory.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

Modifier::Modifier() { BindLuaClass("Modifier"); }

Modifier::~Modifier() = default;

// ---------------------------------------------------------------------------
// Ticking

int Modifier::TickModifiers(const List& list, int ms, int key) {
    // An empty list uses no time, so a finished modifier without children passes its whole
    // leftover up.
    if (list.IsEmpty()) return ms;
    // Walk a copy: links made or dropped during the pass do not change it, and
    // nothing is destroyed while it is being ticked.
    const List pass(list);
    // The result is the smallest leftover of all entries, or -1 as soon as one is still busy. With
    // 16 ms and two finished entries leaving 10 and 4, it is 4.
    int result = ms;
    for (const Ptr& c : pass) {
        // An entry linked in while the tree's frame counter equals key carries that value as its
        // stamp and sits this pass out. Like a paused one it counts as busy, so the list is not
        // taken as over.
        if (c->m_TickStamp == key || c->m_Paused) {
            result = -1;
            continue;
        }
        int t = ms;
        // An entry that is already over is not ticked again; t stays at ms, so its children get
        // the full tick.
        if (!c->m_Done && !c->IsFinishedBit()) {
            if (!c->IsStarted()) {
                c->Start();
                // Set after Start returns, and set here rather than in Start, so an override of
                // Start need not do it.
                c->m_Status |= kStatusStarted;
            }
            const int r = c->Tick(ms);
            // A Tick that reports more time than it was given is cut back to ms, so children can't
            // run ahead of the tick.
            t = r < ms ? r : ms;
        }
        // Both conditions count: a leftover from an entry that is not done does not start its
        // children, and neither does a done entry that returned -1. In that case the children
        // begin in the next pass.
        if (t >= 0 && c->IsDone()) {
            const int d = c->TickChildren(t, key);
            if (d < result) result = d;
        } else {
            result = -1;
        }
    }
    return result;
}

int Modifier::TickChildren(int ms, int key) { return TickModifiers(m_Children, ms, key); }

// The Lua tick hook: a plain modifier runs until its onTick returns false.
int Modifier::Tick(int ms) {
    // Once disarmed, the whole tick passes through until SetOnTick or Setup arms the hook again.
    if (!m_TickHookArmed) return ms;
    if (HasPendingTable()) {
        // No script has reached it, so it has no hook of its own.
        m_TickHookArmed = false;
        return ms;
    }
    const LuaVar& table = GetTable();
    LuaVar hook = table.IsTable() ? table.Get("onTick") : LuaVar();
    if (!hook.HasValue()) {
        // Looked up once: a modifier without a hook pays no more lookups.
        m_TickHookArmed = false;
        return ms;
    }
    const LuaVar result = hook.Call(table, ModifierScript::NumberVar(table.GetState(), ms));
    double number = 0;
    // A number is the unused time and does not end the modifier by itself. If the hook returns 6
    // in a 16 ms tick, the children get those 6 ms only when the modifier is also done.
    if (ModifierScript::ToNumberIfNumeric(result, number)) return ModifierScript::TruncateToInt(number);
    // Only a real false ends it; a hook that returns nothing keeps running. The tick that ends it
    // still returns ms, so the children start with the full tick.
    if (result.IsBoolean() && !result.ToBoolean()) Finish();
    return ms;
}

bool Modifier::IsDone() const { return m_Done || IsFinishedBit(); }

// Leaves the finished bit alone and does not call Finish, so whatever a subclass does in Finish is
// not done for a cancelled modifier.
void Modifier::SetDone(bool done) { m_Done = done; }

// A client set beforehand wins. Otherwise the one found above is stored through SetClient, so
// overrides see it too; if there is none, the modifier runs without a client.
void Modifier::Start() {
    if (LockClient()) return;
    SmartPtr<GameNode> inherited = FindInheritedClient();
    if (inherited) SetClient(inherited.Get());
}

void Modifier::Finish() { SetFinishedBit(); }

bool Modifier::HasContents() const { return false; }

bool Modifier::IsFinished() const { return IsFinishedBit(); }

// ---------------------------------------------------------------------------
// The client

void Modifier::SetClient(GameNode* node) {
    // The node is marked before the link is stored; a null node simply empties both fields.
    if (node) node->MarkKnownToModifiers();
    m_Client = node;
    m_ClientIdentity = node;
}

void Modifier::ClearClient() {
    m_Client.Reset();
    m_ClientIdentity = nullptr;
}

SmartPtr<GameNode> Modifier::LockClient() const { return m_Client.Lock(); }

void Modifier::ObsoleteClient() {
    SmartPtr<GameNode> client = LockClient();
    if (client) client->SetObsolete(true);
}

// Ends this modifier if the node was its client, then tells the whole subtree. Children with other
// clients are untouched and still start, since a done modifier passes its ticks on.
void Modifier::OnNodeRemoved(const GameNode* node) {
    // By identity: the weak link may already report the node gone.
    if (node && node == m_ClientIdentity) {
        ClearClient();
        SetDone(true);
    }
    for (int i = 0; i < m_Children.Count(); ++i) m_Children[i]->OnNodeRemoved(node);
}

// This version only asks the parent and never offers its own m_Client; a client comes from an
// override further up, and the top of the tree gives an empty pointer.
SmartPtr<GameNode> Modifier::FindInheritedClient() {
    Ptr parent = m_Parent.lock();
    return parent ? parent->FindInheritedClient() : SmartPtr<GameNode>();
}

// ---------------------------------------------------------------------------
// Linking

Modifier::Ptr Modifier::SharedFromThis() {
    // The owner's pointer aimed at this modifier: the same ownership, without
    // the cast's type walk (the purge and every link ask for it).
    return Ptr(shared_from_this(), this);
}

// A modifier with no tree of its own, or whose tree is gone, uses the global one.
std::shared_ptr<AnimTree> Modifier::GetTree() const {
    std::shared_ptr<AnimTree> tree = m_Tree.lock();
    return tree ? tree : AnimTree::GetGlobal();
}

void Modifier::SetTree(const std::shared_ptr<AnimTree>& tree) {
    m_Tree = tree;
    for (int i = 0; i < m_Children.Count(); ++i) m_Children[i]->SetTree(tree);
}

// Fills in whichever side has no tree, including everything below it. It reads m_Tree directly,
// because GetTree would hide a missing tree behind the global one. When both have a tree, neither
// changes.
void Modifier::ShareTree(const Ptr& m) {
    std::shared_ptr<AnimTree> mine = m_Tree.lock();
    std::shared_ptr<AnimTree> theirs = m->m_Tree.lock();
    if (mine && !theirs) {
        m->SetTree(mine);
    } else if (theirs && !mine) {
        SetTree(theirs);
    }
}

int Modifier::CurrentStamp() const {
    std::shared_ptr<AnimTree> tree = GetTree();
    return tree ? tree->GetFrameCounter() : 0;
}

// Walks from this modifier up to the root. It also catches m == this, so a modifier can't be
// linked beside itself either.
bool Modifier::WouldEnclose(const Modifier* m) const {
    if (m == this) return true;
    for (Ptr p = m_Parent.lock(); p; p = p->m_Parent.lock()) {
        if (p.get() == m) return true;
    }
    return false;
}

bool Modifier::DetachForLink(const Ptr& m, const char* operation) {
    if (!m) return false;
    // A modifier linked below itself would own itself and tick without end.
    if (WouldEnclose(m.get())) {
        KX_LOG_WARNING("%s refused: the modifier would be linked below itself", operation);
        return false;
    }
    Ptr oldParent = m->m_Parent.lock();
    // Done before the new link is made, so the new position is looked up in a list that no longer
    // holds m.
    if (oldParent) oldParent->RemoveChild(m.get());
    return true;
}

// The tree is shared first, because the stamp is the frame counter of the tree this modifier has
// afterwards.
void Modifier::StampLinked(const Ptr& m) {
    ShareTree(m);
    m->m_TickStamp = CurrentStamp();
}

Modifier::Ptr Modifier::AtEndNow(const Ptr& m) {
    // A refused link, for a null m or one that encloses this modifier, returns m and changes
    // nothing.
    if (!DetachForLink(m, "atEnd")) return m;
    m->m_Parent = SharedFromThis();
    m_Children.PushBack(m);
    StampLinked(m);
    return m;
}

Modifier::Ptr Modifier::Also(const Ptr& m) {
    if (!DetachForLink(m, "also")) return m;
    Ptr parent = m_Parent.lock();
    m->m_Parent = parent;
    // Without a parent there is no list to insert into: m gets no owner here, and the caller's
    // pointer has to keep it alive.
    if (parent) parent->InsertChildAfter(this, m);
    StampLinked(m);
    return m;
}

Modifier::Ptr Modifier::AtEnd(const Ptr& m) { return AtEndNow(m); }

// Returns this modifier instead of m, so several followers can be added to it in one chain.
Modifier::Ptr Modifier::AtEndShared(const Ptr& m) {
    AtEnd(m);
    return SharedFromThis();
}

// Links through the virtual AtEnd, so a subclass can decide where the group goes; AtEndGroup goes
// straight to AtEndNow.
std::shared_ptr<ModifierGroup> Modifier::AddGroup(const utf8string& name) {
    auto group = std::make_shared<ModifierGroup>(name);
    AtEnd(group);
    return group;
}

std::shared_ptr<ModifierGroup> Modifier::AtEndGroup(const utf8string& name) {
    auto group = std::make_shared<ModifierGroup>(name);
    AtEndNow(group);
    return group;
}

std::shared_ptr<ModifierGroup> Modifier::AlsoGroup(const utf8string& name) {
    auto group = std::make_shared<ModifierGroup>(name);
    Also(group);
    return group;
}

// The search starts at this modifier, so a group finds itself.
std::shared_ptr<ModifierGroup> Modifier::FindParentGroup() {
    for (Ptr m = SharedFromThis(); m; m = m->m_Parent.lock()) {
        if (auto group = std::dynamic_pointer_cast<ModifierGroup>(m)) return group;
    }
    return nullptr;
}

bool Modifier::RemoveChild(Modifier* m) { return RemoveFromList(m_Children, m); }

void Modifier::InsertChildAfter(Modifier* after, const Ptr& m) { InsertAfterInList(m_Children, after, m); }

bool Modifier::RemoveFromList(List& list, Modifier* m) {
    int index = -1;
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i].get() == m) {
            index = i;
            break;
        }
    }
    if (index < 0) return false;
    const Ptr removed = list[index];  // keeps m alive to the end of the call
    // Its followers take its place in this list.
    if (!removed->m_Children.IsEmpty()) {
        const Ptr self = SharedFromThis();
        const List followers(removed->m_Children);
        for (const Ptr& f : followers) f->m_Parent = self;
        list.Insert(list.begin() + index, followers.begin(), followers.end());
        // The followers now stand in front of the removed entry. With A, B, C where B has X and Y,
        // index 1 becomes 3 in A, X, Y, B, C, and the erase leaves A, X, Y, C.
        index += followers.Count();
    }
    list.Erase(list.begin() + index);
    return true;
}

bool Modifier::InsertAfterInList(List& list, Modifier* after, const Ptr& m) {
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i].get() == after) {
            list.Insert(list.begin() + i + 1, m);
            return true;
        }
    }
    return false;
}

void Modifier::Remove() {
    const Ptr self = SharedFromThis();  // the parent's list may hold the last reference
    Ptr parent = m_Parent.lock();
    if (parent) parent->RemoveChild(this);
    m_Parent.reset();
    List dropped;
    // RemoveChild has already copied the followers to the parent's list, so they live on there.
    // Swapping first means m_Children is empty before any of them can be destroyed.
    dropped.Swap(m_Children);
}

// Cancels everything below this modifier but not the modifier itself.
void Modifier::MarkChildrenDone() {
    for (int i = 0; i < m_Children.Count(); ++i) {
        m_Children[i]->SetDone(true);
        m_Children[i]->MarkChildrenDone();
    }
}

// Searches depth first in list order and does not compare this modifier's own name; a match has to
// come from an override.
Modifier::Ptr Modifier::FindByName(const utf8string& name) {
    for (int i = 0; i < m_Children.Count(); ++i) {
        Ptr found = m_Children[i]->FindByName(name);
        if (found) return found;
    }
    return nullptr;
}

Modifier::Ptr Modifier::GetChild(int index) const {
    if (index < 0 || index >= m_Children.Count()) return nullptr;
    return m_Children[index];
}

// ---------------------------------------------------------------------------
// Lua

namespace {

// Never empty: the modifier itself when owned by a shared pointer.
Modifier::Ptr OwnedModifier(Modifier* m) {
    // shared_from_this throws for an object no shared pointer owns, so that case is reported as
    // null.
    if (!m || m->weak_from_this().expired()) return nullptr;
    return m->SharedFromThis();
}

// A modifier handed back to Lua: its table, copied while the object lives, so
// one that nothing keeps is returned as its (then deleted) table, never as a
// dangling pointer.
LuaVar TableOf(const Modifier::Ptr& m) { return m ? m->GetTable() : LuaVar(); }

utf8string GroupName(const LuaVar& value) {
    utf8string name;
    value.TryToString(name);
    return name;
}

}  // namespace

// The order matters: a modifier's own Lua value is a table as well, so an existing object is tried
// before the table is read as a description. A table that yields no modifier falls through to the
// later cases.
Modifier::Ptr Modifier::FromLua(const LuaVar& value) {
    Modifier* object = nullptr;
    if (value.TryToObject(object)) {
        if (Ptr m = OwnedModifier(object)) return m;
    }
    if (value.IsTable()) {
        if (ObjectFactory* factory = ObjectFactory::GetMain()) {
            Ptr m = std::dynamic_pointer_cast<Modifier>(factory->CreateSharedObjectFromDescription(value));
            if (m) return m;
        }
    }
    if (value.IsCallable()) {
        auto m = std::make_shared<Modifier>();
        m->SetOnTick(value);
        return m;
    }
    // Anything else: a wait of 0 ms that passes the whole tick on.
    return std::make_shared<ModifierDelay>(0);
}

void Modifier::SetOnTick(const LuaVar& value) {
    // An empty value switches the hook off. The raw write avoids the onTick setter bound below,
    // which would call this method again.
    m_TickHookArmed = value.HasValue();
    ModifierScript::RawSet(GetTable(), "onTick", value);
}

void Modifier::Setup(const LuaVar& description) {
    LuaObject::Setup(description);
    if (!description.IsTable()) return;
    const LuaVar client = description.Get("client");
    // Without a usable client entry the present client is kept.
    if (client.IsTable() ? client.GetCppField().IsLightUserdata() : client.IsLightUserdata()) {
        GameNode* node = nullptr;
        client.TryToObject(node);
        SetClient(node);
    }
    utf8string name;
    if (description.Get("name").TryToString(name)) m_Name = name;
    // An earlier tick may have disarmed the hook; arming it makes the next Tick look in the table
    // again.
    m_TickHookArmed = true;
    const LuaVar onTick = description.Get("onTick");
    if (onTick.IsCallable()) SetOnTick(onTick);
}

void Modifier::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass<LuaObject>(state, "Modifier", "LuaObject");
    RegisterLuaMethods(classTable);
}

void Modifier::RegisterLuaMethods(LuaVar& classTable) {
    LuaClassBinder<Modifier> binder(classTable.GetState(), classTable);

    auto getName = [](Modifier* m) { return m->GetName(); };
    auto getClient = [](Modifier* m) -> LuaVar {
        SmartPtr<GameNode> client = m->LockClient();
        return client ? client->GetTable() : LuaVar();
    };
    // Reads the finished bit only, so a modifier that was just cancelled does not count as done
    // here.
    auto getIsDone = [](Modifier* m) { return m->IsFinishedBit(); };
    auto getHasChildren = [](Modifier* m) { return !m->GetChildren().IsEmpty(); };
    auto getHasContents = [](Modifier* m) { return m->HasContents(); };
    auto setName = [](Modifier* m, const utf8string& name) { m->SetName(name); };
    auto setClient = [](Modifier* m, GameNode* node) { m->SetClient(node); };
    auto setOnTick = [](Modifier* m, const LuaVar& value) { m->SetOnTick(value); };

    binder.Method("getName", getName).Getter("name", getName);
    binder.Method("getClient", getClient).Getter("client", getClient);
    binder.Method("getIsDone", getIsDone).Getter("isDone", getIsDone);
    binder.Method("getHasChildren", getHasChildren).Getter("hasChildren", getHasChildren);
    binder.Method("getHasContents", getHasContents).Getter("hasContents", getHasContents);
    binder.Method("setName", setName).Setter("name", setName);
    binder.Method("setClient", setClient).Setter("client", setClient);
    binder.Method("setOnTick", setOnTick).Setter("onTick", setOnTick);
    binder.BindToString();
    binder.Method("setup", [](Modifier* m, const LuaVar& description) { m->Setup(description); });
    // Sets raw bits without calling Finish or Start. Bits 1 and 2 steer TickModifiers: clearing
    // bit 1 makes a modifier that is not over start again.
    binder.Method("setStatus", [](Modifier* m, int bits) { m->SetStatusBits(static_cast<uint32_t>(bits)); });
    binder.Method("clearStatus", [](Modifier* m, int bits) { m->ClearStatusBits(static_cast<uint32_t>(bits)); });
    binder.Method("add", [](Modifier* m, const LuaVar& value) { return TableOf(m->AtEnd(FromLua(value))); });
    binder.Method("addGroup", [](Modifier* m, const LuaVar& name) { return TableOf(m->AddGroup(GroupName(name))); });
    binder.Method("atEnd", [](Modifier* m, const LuaVar& value) { return TableOf(m->AtEndNow(FromLua(value))); });
    binder.Method("atEndGroup",
                  [](Modifier* m, const LuaVar& name) { return TableOf(m->AtEndGroup(GroupName(name))); });
    binder.Method("also", [](Modifier* m, const LuaVar& value) { return TableOf(m->Also(FromLua(value))); });
    binder.Method("alsoGroup", [](Modifier* m, const LuaVar& name) { return TableOf(m->AlsoGroup(GroupName(name))); });
    binder.Method("finish", [](Modifier* m) { m->Finish(); });
    // Does not unlink anything, unlike Modifier::Remove: the modifier stays in its list and its
    // children start in a following pass.
    binder.Method("remove", [](Modifier* m) { m->SetDone(true); });
    binder.Method("getChild", [](Modifier* m, int index) { return TableOf(m->GetChild(index)); });
}

}  // namespace KX
