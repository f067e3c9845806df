#pragma once
// A challenge whose goal, progress and outcome the level script reports: it
// stages an event, tells the rule how far the player got as a fraction of
// the goal and whether the event was won or lost. The base of the rules that
// stage their own breakdowns, with what they share: showing a broken item
// through the script's trigger "showEventItem" and the "onEventHide" the
// script calls once it is put away.

#include <functional>

#include "source/game/challenges/Challenge.h"

namespace KX {
class GameNode;
}

class EventChallenge : public Challenge {
public:
    EventChallenge();
    void SetupEventChallenge(int goal, bool blinks) override;
    void OnEventProgress(float fraction) override;
    void OnEventCompleted() override;
    void OnEventFailed() override { FailNow(); }
    bool BlinksOnProgress() const override { return m_BlinksOnProgress; }

    class EventChallengeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

protected:
    // A broken item is the level object of the intact one's name with this after it.
    static constexpr const char* kBrokenSuffix = "_break";
    // The level script's fireTrigger("showEventItem", { name, resetShowForEvent,
    // cancelTasks when asked }).
    static void ShowEventItem(const KX::utf8string& name, bool cancelTasks);
    // Stores the function as the replacement's "onEventHide". The script may
    // call it any time later, so it must hold its rule and objects weakly.
    static void SetOnEventHide(KX::GameNode* replacement, std::function<void()> restore);
    bool IsSettled() const;

    bool m_BlinksOnProgress = false;
};

class EventChallenge::EventChallengeFactory : public KX::SharedFactoryFor<EventChallenge> {};
