#pragma once
// DropperObject: a level character that stands in for an untidy patient and
// drops a product for it. Untidy groups register themselves with it; when the
// level script has played the drop it calls onDropDone, and every group still
// registered hears that the drop is done.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/game/characters/MazCharacter.h"

class CustomerGroup;

class DropperObject : public MazCharacter {
public:
    DropperObject();
    ~DropperObject() override;

    // Tells every registered group, in registration order, that the drop is
    // done; groups gone since they registered are passed over.
    void OnDropDone();

    void ClearGroups() { m_Groups.Clear(); }
    // No check for duplicates: a group added twice hears twice.
    void AddGroup(CustomerGroup* group);
    // The groups as registered, gone ones included.
    int GetGroupCount() const { return m_Groups.Count(); }

    const KX::utf8string& GetDropProductName() const { return m_DropProductName; }
    void SetDropProductName(const KX::utf8string& name) { m_DropProductName = name; }

    // --- Lua ---
    class DropperObjectFactory;
    // "DropperObject" with base "MazCharacter", whose members are bound on
    // the class's own table too; onDropDone and dropProductName.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Weak: the groups belong to the level and may go while registered.
    KX::KXVector<KX::WeakPtr<CustomerGroup>> m_Groups;
    KX::utf8string m_DropProductName;
};

// Registered under "DropperObject": a character set up from the description, then laid out.
class DropperObject::DropperObjectFactory : public KX::FactoryFor<DropperObject> {};
