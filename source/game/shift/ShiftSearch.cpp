/*
 * Gives the shift typed searches over a level's nodes and answers two questions about its tables.
 * The named wrappers fix the node type and leave the walk to the shared search templates; the
 * level queries start them at the game layer. The last two functions look up the current level
 * themselves and cope with there being none.
 */
#include "source/game/shift/ShiftSearch.h"

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/NodeCollect.h"
#include "source/game/patients/Customer.h"
#include "source/game/places/Counter.h"
#include "source/game/places/Table.h"
#include "source/game/scenery/MoodModifier.h"
#include "source/game/scenery/OnRailsWaypoint.h"

namespace ShiftSearch {

OnRailsWaypoint* FindWaypointByName(KX::GameNode* start, const KX::utf8string& name, bool recursive) {
    return FindNamed<OnRailsWaypoint>(start, name, recursive);
}
int CollectTables(KX::GameNode* start, KX::KXVector<Table*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int CollectCounters(KX::GameNode* start, KX::KXVector<Counter*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int CollectCustomers(KX::GameNode* start, KX::KXVector<Customer*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}
int CollectMoodModifiers(KX::GameNode* start, KX::KXVector<MoodModifier*>& out, bool recursive) {
    return CollectAll(start, out, recursive);
}

int GetTables(const Level& level, KX::KXVector<Table*>& out, bool recursive) {
    // Emptied here so that a list used before doesn't keep tables from an earlier search.
    out.Clear();
    return CollectTables(level.GetGameLayer(), out, recursive);
}

OnRailsWaypoint* GetWaypoint(const Level& level, const KX::utf8string& name) {
    return FindWaypointByName(level.GetGameLayer(), name, true);
}

KX::KXVector<Table*> GetFreeTables() {
    KX::KXVector<Table*> free;
    Level* current = GetCurrentLevel();
    if (!current) return free;
    // Walks the layer's children itself instead of using CollectTables, so there is no recursive
    // choice here.
    for (KX::GameNode::ChildIterator child(current->GetGameLayer()); child; ++child) {
        Table* table = dynamic_cast<Table*>(*child);
        if (table && table->IsVisible() && !table->GetCustomerGroup()) free.PushBack(table);
    }
    return free;
}

bool AreAllTablesUpgraded(const KX::utf8string& tableName, bool recursive) {
    Level* current = GetCurrentLevel();
    if (!current) return false;
    KX::KXVector<Table*> tables;
    CollectTables(current->GetGameLayer(), tables, recursive);
    // Keeps an empty match from passing as success: with no shown table of the name the loop ends
    // with false.
    bool any = false;
    for (Table* table : tables) {
        // Hidden tables and those of another name neither count nor block the answer.
        if (!table->IsVisible() || table->GetTableName() != tableName) continue;
        // One unmarked table settles it: of three shown tables with two marked, the result is
        // false.
        if (!table->GetUpgradeMark()) return false;
        any = true;
    }
    return any;
}

}  // namespace ShiftSearch
