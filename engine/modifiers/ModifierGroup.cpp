#include "engine/modifiers/ModifierGroup.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

ModifierGroup::ModifierGroup(const utf8string& name) {
    m_Name = name;
    BindLuaClass("ModifierGroup");
}

int ModifierGroup::TickChildren(int ms, int key) {
    int left = ms;
    if (!m_Done && !m_Contents.IsEmpty()) {
        left = TickModifiers(m_Contents, ms, key);
        if (left < 0) return left;
    }
    // The children start with the time the contents left over.
    return Modifier::TickChildren(left, key);
}

// Always over for its parent's tick, which then goes on into TickChildren:
// the contents decide when the group is complete.
bool ModifierGroup::IsDone() const { return true; }

bool ModifierGroup::HasContents() const { return !m_Contents.IsEmpty(); }

// The purge removes a group once it has no contents left.
bool ModifierGroup::IsFinished() const { return m_Contents.IsEmpty(); }

void ModifierGroup::OnNodeRemoved(const GameNode* node) {
    Modifier::OnNodeRemoved(node);
    for (int i = 0; i < m_Contents.Count(); ++i) m_Contents[i]->OnNodeRemoved(node);
}

SmartPtr<GameNode> ModifierGroup::FindInheritedClient() {
    SmartPtr<GameNode> client = LockClient();
    return client ? client : Modifier::FindInheritedClient();
}

Modifier::Ptr ModifierGroup::AtEnd(const Ptr& m) {
    if (!DetachForLink(m, "add")) return m;
    m->m_Parent = SharedFromThis();
    m_Contents.PushBack(m);
    StampLinked(m);
    return m;
}

Modifier::Ptr ModifierGroup::FindByName(const utf8string& name) {
    if (!m_Done) {
        if (m_Name == name) return SharedFromThis();
        for (int i = 0; i < m_Contents.Count(); ++i) {
            Ptr found = m_Contents[i]->FindByName(name);
            if (found) return found;
        }
    }
    return Modifier::FindByName(name);
}

bool ModifierGroup::RemoveChild(Modifier* m) { return RemoveFromList(m_Contents, m) || Modifier::RemoveChild(m); }

void ModifierGroup::InsertChildAfter(Modifier* after, const Ptr& m) {
    if (!InsertAfterInList(m_Contents, after, m)) Modifier::InsertChildAfter(after, m);
}

void ModifierGroup::RemoveContents() {
    List dropped;
    dropped.Swap(m_Contents);
}

Modifier::Ptr ModifierGroup::GetContent(int index) const {
    if (index < 0 || index >= m_Contents.Count()) return nullptr;
    return m_Contents[index];
}

// --- Lua ---------------------------------------------------------------------

void ModifierGroup::RegisterLuaClass(LuaState* state) {
    LuaVar classTable = DefineLuaClass<Modifier>(state, "ModifierGroup", "Modifier");
    LuaClassBinder<ModifierGroup> binder(state, classTable);
    binder.Method("removeContents", [](ModifierGroup* g) { g->RemoveContents(); });
    // Every group answers isGroup with true, every other modifier with nil.
    classTable["isGroup"] = true;
    binder.Method("getContent", [](ModifierGroup* g, int index) -> LuaVar {
        Ptr content = g->GetContent(index);
        return content ? content->GetTable() : LuaVar();
    });
}

}  // namespace KX
