#pragma once
// Groups of level objects ("breakObjects") break on timers drawn between
// "breakDurationMin" and "breakDurationMax": each object that has a broken
// replacement (its name with "_break") is taken out of play (and hidden with
// "hideItems") and the replacement goes to the level script to show. The
// replacement's "onEventHide" puts the group back and re-arms its timer,
// or completes the rule once enough items broke. A group the hero is
// working at waits a little longer.

#include <vector>

#include "source/game/challenges/rules/events/EventChallenge.h"

class Object;

class BreakingAppliancesChallenge : public EventChallenge {
public:
    static constexpr float kPostponeMs = 1200.0f;

    BreakingAppliancesChallenge();
    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    // The script's word counts only once the goal is reached.
    void OnEventCompleted() override;

    int GetBrokenCount() const { return m_BrokenCount; }
    // Milliseconds until the group breaks; 0 or less: not running.
    float GetBreakTimer(int group) const { return m_BreakTimers[static_cast<size_t>(group)]; }

    class BreakingAppliancesChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // A duration between the two; a maximum below the minimum gives the minimum.
    static float DrawDuration(int minMs, int maxMs);
    bool IsHeroWorkingAt(size_t group) const;
    void Break(size_t group);
    void Restore(size_t group, Object* replacement);

    std::vector<float> m_BreakTimers;
    std::vector<std::vector<KX::utf8string>> m_BreakGroups;
    int m_BrokenCount = 0;
    bool m_HideItems = false;
};

class BreakingAppliancesChallenge::BreakingAppliancesChallengeFactory
    : public KX::SharedFactoryFor<BreakingAppliancesChallenge> {};
