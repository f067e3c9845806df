// What the level controller's script members do themselves: the array
// getters, the view position, the rooms, the default finish check and the
// mouse tick of objects that show themselves after a delay.

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaState.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/View.h"
#include "source/cm/objects/Object.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Counter.h"
#include "source/game/places/Table.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr float kDefaultViewX = 1213.0f;
constexpr float kDefaultViewY = 768.0f;

}  // namespace

// Returns a Lua array of the groups' own script tables, in sibling order. Just the game layer's
// direct children are looked at, and the array is empty without a game layer.
KX::LuaVar MazLevel::LuaCustomerGroups() {
    KX::LuaVar array = KX::LuaVar::NewTableOn(GetTable().GetState());
    if (!m_GameLayer) return array;
    int index = 1;
    // A group is listed once, where its main patient stands.
    for (KX::GameNode::ChildIterator child(m_GameLayer.Get()); child; ++child) {
        auto* customer = dynamic_cast<Customer*>(*child);
        if (!customer || customer->IsObsolete()) continue;
        CustomerGroup* group = customer->GetGroup();
        // The index moves on only when a group is added, so the array starts at 1 and has no
        // holes.
        if (group && group->GetMainCustomer() == customer) array[index++] = group->GetTable();
    }
    return array;
}

KX::LuaVar MazLevel::LuaTables() {
    KX::KXVector<Table*> tables;
    ShiftSearch::CollectTables(m_GameLayer.Get(), tables, false);
    return LuaTablesOf(GetTable().GetState(), tables);
}

KX::LuaVar MazLevel::LuaCounters() {
    KX::KXVector<Counter*> counters;
    ShiftSearch::CollectCounters(m_GameLayer.Get(), counters, false);
    return LuaTablesOf(GetTable().GetState(), counters);
}

KX::LuaVar MazLevel::GetViewPosition() {
    KX::LuaVar table = GetTable();
    KX::LuaVar position = table.Get("viewPos");
    if (!position.IsTable()) {
        position = KX::LuaVar::NewTableOn(table.GetState());
        position["x"] = kDefaultViewX;
        position["y"] = kDefaultViewY;
        // Stored back so that script and code share one table; what SetViewPosition writes into
        // the result is then seen under viewPos.
        table["viewPos"] = position;
    }
    return position;
}

void MazLevel::SetViewPosition(float x, float y) {
    KX::LuaVar position = GetViewPosition();
    position["x"] = x;
    position["y"] = y;
    // Without a view the position is still kept in the script table above.
    if (!m_View) return;
    // A scripted camera may look past the play area's edge.
    const bool clamp = m_View->GetClampToPlayArea();
    // The clamp has to be off before the move and is put back to its former setting afterwards,
    // whichever that was.
    m_View->SetClampToPlayArea(false);
    m_View->SetViewPosition(x, y);
    m_View->SetClampToPlayArea(clamp);
}

// Counts from 0; an index out of range gives null.
Area* MazLevel::GetRoom(int index) const {
    return index >= 0 && index < m_Areas.Count() ? m_Areas[index].Get() : nullptr;
}

// The shift may finish once no customer with a group is left at any depth. Customers without a
// group do not hold it up.
bool MazLevel::DefaultFinishShiftCheck() { return !m_GameLayer || !FindCustomerWithGroup(m_GameLayer.Get(), true); }

void MazLevel::MouseTick(Object* object, int elapsedMs) {
    auto* level = MazLevel::GetCurrent();
    if (!object || !level) return;
    // Ticks and scripts below may let go of the object, which is still needed for the mouse tip at
    // the end.
    const KX::SmartPtr<KX::GameNode> hold = KX::HoldIfOwned(object);
    // A running story stops the object's own tick, but not the rest of this method.
    if (level->m_StoryCounter <= 0) object->Tick(elapsedMs);
    if (object->IsClickable() && object->IsInputActive() && level->NeedsToAddLevelTime() && !level->isShiftClosed &&
        !object->IsVisible() && level->IsPlaying()) {
        KX::LuaVar table = object->GetTable();
        // Counts down in the object's script table: 500 with 16 ms elapsed leaves 484. Fractions
        // are dropped after the read, so 100.9 leaves 84.
        const int left = KX::TruncateToInt(table.Get("showDelay").AsNumber()) - elapsedMs;
        table["showDelay"] = left;
        if (left <= 0) {
            const KX::LuaVar doShow = table.Get("doShow");
            // The script makes the object appear; once it is visible the check above fails and the
            // countdown stops.
            if (doShow.IsCallable()) doShow.Call(table);
            level->m_MouseShown = true;
        }
    }
    // Runs on each tick that gets this far, whether or not the object was shown.
    level->ShowMouseTip(object, elapsedMs);
}
