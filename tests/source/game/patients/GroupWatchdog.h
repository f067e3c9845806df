#pragma once
// A guard for the tests that play groups through a visit: every watched
// group must change its state, or leave, within a limit of simulated play
// (60 s unless told). A group that stays longer in one state fails the test
// once, naming the group and the state it is stuck in. Step it after every
// frame with the frame's time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"

namespace GameTest {

class GroupWatchdog {
public:
    static constexpr int kDefaultLimitMs = 60000;

    explicit GroupWatchdog(int limitMs = kDefaultLimitMs) : m_LimitMs(limitMs) {}

    void Watch(CustomerGroup* group) {
        if (!group) return;
        m_Watched.push_back(Entry{KX::WeakPtr<CustomerGroup>(group), group->GetName().Bytes(), group->GetState(), 0});
    }

    // A group that is gone or leaving has done its part; every other one
    // counts the time since its last change of state.
    void Advance(int elapsedMs) {
        for (Entry& entry : m_Watched) {
            KX::SmartPtr<CustomerGroup> group = entry.group.Lock();
            if (entry.reported || !group || group->IsObsolete()) continue;
            if (group->GetState() == CustomerGroupState::Leaving) continue;
            if (group->GetState() != entry.state) {
                entry.state = group->GetState();
                entry.inStateMs = 0;
                continue;
            }
            entry.inStateMs += elapsedMs;
            if (entry.inStateMs <= m_LimitMs) continue;
            entry.reported = true;
            ADD_FAILURE() << "group '" << entry.name << "' stuck in state " << entry.state.Bytes() << " for "
                          << entry.inStateMs << " ms";
        }
    }

private:
    struct Entry {
        KX::WeakPtr<CustomerGroup> group;
        std::string name;
        KX::utf8string state;
        int inStateMs = 0;
        bool reported = false;
    };

    int m_LimitMs;
    std::vector<Entry> m_Watched;
};

}  // namespace GameTest
