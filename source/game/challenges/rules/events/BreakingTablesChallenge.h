#pragma once
// The table a marked group ("breaking") leaves breaks: it is taken out of
// play (and hidden with "hideTable") and its broken replacement, the level
// object named after it with "_break", goes to the level script to show.
// The replacement's "onEventHide" puts the table back. A table without a
// replacement never breaks.

#include "source/game/challenges/rules/events/EventChallenge.h"

class Table;

class BreakingTablesChallenge : public EventChallenge {
public:
    BreakingTablesChallenge();
    void Setup(const KX::LuaVar& description) override;
    void OnGroupLeave(CustomerGroup* group, bool served) override;

    class BreakingTablesChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    static bool Breaks(CustomerGroup& group, Table& table);
    void ShowFloater(Table& table);

    bool m_HideTable = false;
};

class BreakingTablesChallenge::BreakingTablesChallengeFactory : public KX::SharedFactoryFor<BreakingTablesChallenge> {};
