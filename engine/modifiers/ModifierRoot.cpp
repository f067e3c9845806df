/*
 * Keeps the top of a modifier tree in place: its finished bit is set, yet IsFinished answers
 * false.
 */
#include "engine/modifiers/ModifierRoot.h"

#include "engine/script/LuaObject.h"

namespace KX {

ModifierRoot::ModifierRoot(const utf8string& name) {
    m_Name = name;
    SetFinishedBit();
}

void ModifierRoot::SetDone(bool done) {
    if (done == m_Done) return;
    m_Done = done;
    // Cancelling spreads down the tree; clearing the flag leaves the children as they are.
    if (!done) return;
    for (int i = 0; i < m_Children.Count(); ++i) {
        m_Children[i]->SetDone(true);
        m_Children[i]->MarkChildrenDone();
    }
}

bool ModifierRoot::IsFinished() const { return false; }

Modifier::Ptr ModifierRoot::FindByName(const utf8string& name) {
    if (!m_Done && m_Name == name) return SharedFromThis();
    return Modifier::FindByName(name);
}

// --- Lua ---------------------------------------------------------------------

void ModifierRoot::RegisterLuaClass(LuaState* state) {
    // The base class must be defined in Lua before this one names it as parent.
    if (!IsLuaClassDefined(state, "Modifier")) Modifier::RegisterLuaClass(state);
    DefineLuaClass(state, "ModifierRoot", "Modifier");
}

}  // namespace KX
