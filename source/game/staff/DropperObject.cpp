/*
 * Keeps weak links to customer groups and passes the end of a product drop on to those still
 * alive, once Lua calls onDropDone. The list survives the call, so a second onDropDone tells the
 * same groups again unless ClearGroups ran in between.
 */
#include "source/game/staff/DropperObject.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/patients/CustomerGroup.h"

DropperObject::DropperObject() { BindLuaClass("DropperObject"); }

DropperObject::~DropperObject() = default;

// Null is ignored, so a link is never empty when added.
void DropperObject::AddGroup(CustomerGroup* group) {
    if (group) m_Groups.PushBack(KX::WeakPtr<CustomerGroup>(group));
}

void DropperObject::OnDropDone() {
    // A group told of the drop may run scripts that register groups anew;
    // the groups told are those registered when the drop ended.
    const KX::KXVector<KX::WeakPtr<CustomerGroup>> groups = m_Groups;
    // Lock gives a strong reference for the length of the call, so a group dropped by its own
    // script lives until OnDropDone returns.
    for (const KX::WeakPtr<CustomerGroup>& link : groups)
        if (KX::SmartPtr<CustomerGroup> group = link.Lock()) group->OnDropDone();
}

void DropperObject::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaVar classTable = KX::DefineLuaClass<MazCharacter>(state, "DropperObject", "MazCharacter");
    MazCharacter::RegisterLuaMembers(classTable);
    using D = DropperObject;
    KX::LuaClassBinder<D> bind(state, classTable);
    bind.Method("onDropDone", [](D* d) { d->OnDropDone(); })
        .Property(
            "dropProductName", [](D* d) { return d->GetDropProductName(); },
            [](D* d, const KX::utf8string& name) { d->SetDropProductName(name); });
}
