#pragma once
// ShiftSearch: the shift's own searches of a level's nodes: its tables,
// counters, patients, mood modifiers and rail waypoints. They follow the
// level's searches: children in sibling order, each before its own children;
// an obsolete node hides its whole subtree; the start node itself is never a
// candidate.

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"

namespace KX {
class GameNode;
}

class Counter;
class Customer;
class Level;
class MoodModifier;
class OnRailsWaypoint;
class Table;

namespace ShiftSearch {

OnRailsWaypoint* FindWaypointByName(KX::GameNode* start, const KX::utf8string& name, bool recursive);
int CollectTables(KX::GameNode* start, KX::KXVector<Table*>& out, bool recursive);
int CollectCounters(KX::GameNode* start, KX::KXVector<Counter*>& out, bool recursive);
int CollectCustomers(KX::GameNode* start, KX::KXVector<Customer*>& out, bool recursive);
int CollectMoodModifiers(KX::GameNode* start, KX::KXVector<MoodModifier*>& out, bool recursive);

// --- over a level's game layer ---
int GetTables(const Level& level, KX::KXVector<Table*>& out, bool recursive);
OnRailsWaypoint* GetWaypoint(const Level& level, const KX::utf8string& name);

// --- over the current level's game layer ---
// The shown tables no group holds.
KX::KXVector<Table*> GetFreeTables();
// Whether there are shown tables of the name and every one carries its
// upgrade mark; false without a level.
bool AreAllTablesUpgraded(const KX::utf8string& tableName, bool recursive);

}  // namespace ShiftSearch
