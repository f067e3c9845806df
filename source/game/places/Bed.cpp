/*
 * Gives a table a dirty state of its own, in which the group can stay and wait for the cleaning.
 * SetTableState sends every other state to Table and does the dirty one by itself: plates, level
 * trigger, overhead, stored state and script hook, in that order. Whether the bed needs cleaning,
 * and which state it returns to afterwards, depends on the state of the group at it.
 * PlaceOverheadAtDirtyPosition is shared by the dirty image and the exclamation, and has to follow
 * the call that sets the overhead.
 */
#include "source/game/places/Bed.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"

namespace {

// The dirty overhead shows up without a pop when it replaces one.
constexpr int32_t kDirtyOverheadPopMode = 2;
constexpr int32_t kExclamationPopMode = 0;

// table:name(arguments...) when the table holds something callable there.
void CallIfCallable(const KX::LuaVar& table, const char* name, std::initializer_list<KX::LuaVar> arguments) {
    // The type is tested first, so a value that is no table is not searched; a hook the script
    // leaves out is skipped without an error.
    if (table.IsTable() && table.Get(name).IsCallable()) table[name].CallMethod(arguments);
}

bool WaitsForCleaning(const CustomerGroup* group) {
    return group && (group->GetState() == BedCustomerGroupState::AskCleanToOrder ||
                     group->GetState() == BedCustomerGroupState::AskCleanToPay);
}

}  // namespace

Bed::Bed() { BindLuaClass("Bed"); }

Bed::~Bed() = default;

void Bed::SetTableState(int32_t state) {
    if (state != TableState::Dirty) {
        Table::SetTableState(state);
        return;
    }
    UpdatePlates(TableState::Dirty);
    const KX::LuaVar table = GetTable();
    if (Level* level = GetCurrentLevel())
        CallIfCallable(level->GetTable(), "fireTrigger",
                       {KX::LuaVar::FromString(table.GetState(), KX::utf8string("tableDirty")), table});
    const KX::LuaVar image = table.IsTable() ? table.Get("dirtyBusyImage") : KX::LuaVar();
    // Without an image name the present overhead stays and is merely moved to the dirty position.
    if (image.IsString()) SetOverheadAnimation(image.ToString(), this, KX::utf8string(), kDirtyOverheadPopMode);
    PlaceOverheadAtDirtyPosition();
    // Stored after the trigger and before the hook: a script reacting to "tableDirty" runs before
    // Dirty is stored here, while onTableStateChanged runs after it.
    StoreTableState(TableState::Dirty);
    CallIfCallable(table, "onTableStateChanged", {});
}

void Bed::ResetTableState() {
    const CustomerGroup* group = GetCustomerGroup();
    // A group that has yet to order still needs the bed after cleaning, so it becomes Occupied.
    // With a group waiting to pay, or with none, it becomes Empty.
    const bool waitsToOrder = group && group->GetState() == BedCustomerGroupState::AskCleanToOrder;
    SetTableState(waitsToOrder ? TableState::Occupied : TableState::Empty);
}

bool Bed::NeedsCleaning() {
    // Being dirty is not enough: the bed must accept input, and its group must be in one of the
    // two asking states.
    return IsClickable() && IsInputActive() && GetTableState() == TableState::Dirty &&
           WaitsForCleaning(GetCustomerGroup());
}

bool Bed::ShowDirtyExclamation() {
    if (GetTableState() != TableState::Dirty) return false;
    // The old overhead is removed first, so the exclamation takes its place; the result tells the
    // caller whether it was shown.
    RemoveOverhead(false);
    SetOverheadAnimation(KX::utf8string("exclamation"), this, KX::utf8string(), kExclamationPopMode);
    PlaceOverheadAtDirtyPosition();
    return true;
}

void Bed::PlaceOverheadAtDirtyPosition() {
    const KX::LuaVar table = GetTable();
    const KX::LuaVar position = table.IsTable() ? table.Get("dirtyPosition") : KX::LuaVar();
    // Without a scripted position or an overhead nothing is moved.
    if (position.IsNil() || !GetOverhead()) return;
    KX::Pointf at{0.0f, 0.0f};
    position.ToPoint(at);
    GetOverhead()->SetLocation(at.x, at.y);
}

void Bed::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::LuaClassBinder<Bed> bind(state, KX::DefineLuaClass<Table>(state, "Bed", "Table"));
    bind.Property(
        "fakeCustomer",
        [state](Bed* b) {
            Object* object = b->GetFakeCustomer();
            // Scripts get the object's own table, or nil when none is set.
            return object ? object->GetTable() : KX::LuaVar(state);
        },
        [](Bed* b, const KX::LuaVar& value) {
            // Starts as null, so assigning nil from a script clears the link.
            Object* object = nullptr;
            if (!value.IsNil()) value.TryToObject(object);
            b->SetFakeCustomer(object);
        });
}
