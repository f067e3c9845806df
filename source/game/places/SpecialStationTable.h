#pragma once
// SpecialStationTable: a table that can keep the worker who served its group.
// With waitAtStation on, a worker who finishes work here while the seated
// group eats is given an endless waiting task (and plays the waiting
// animation, when one is set) and stays until the group has eaten or a
// script lets it go. One worker waits here at a time.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "source/game/places/Table.h"

class Character;
class Task;

class SpecialStationTable : public Table {
public:
    // How long the waiting task would last: far longer than any meal.
    static constexpr int32_t kWaitDurationMs = 9999999;

    SpecialStationTable();
    ~SpecialStationTable() override;

    // The table's own work handling, then the worker may be kept here.
    void OnWorkFinish(WorkTask* task) override;

    // Lets the waiting worker go: the waiting task is taken from it and it
    // plays "idle". Nothing unless waitAtStation is on and a worker waits.
    void RemoveWaitHeroTask();
    // The group at this table has eaten: whoever waits here goes, and the
    // wait links pointing at this table are cleared.
    void OnGroupDoneEating();

    bool GetWaitAtStation() const { return m_WaitAtStation; }
    void SetWaitAtStation(bool wait) { m_WaitAtStation = wait; }
    const KX::utf8string& GetWaitAnimation() const { return m_WaitAnimation; }
    void SetWaitAnimation(const KX::utf8string& name) { m_WaitAnimation = name; }
    // Null once the worker has been let go or is gone.
    Character* GetWaitCharacter() const;
    // The waiting task last given here; it is kept after the worker goes.
    const std::shared_ptr<Task>& GetWaitTask() const { return m_WaitTask; }

    // --- Lua ---
    class SpecialStationTableFactory;
    // "SpecialStationTable" with base "Table".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::shared_ptr<Task> m_WaitTask;
    // Weak: a worker that goes away while waiting leaves nothing dangling.
    KX::WeakPtr<Character> m_WaitCharacter;
    bool m_WaitAtStation = false;
    KX::utf8string m_WaitAnimation;
};

class SpecialStationTable::SpecialStationTableFactory : public KX::FactoryFor<SpecialStationTable> {};
