/*
 * Turns the level script's reports into progress and completion of a challenge, and gives derived
 * rules two script hooks: firing the level's trigger to show an item, and storing a callback in a
 * level object's table. Both hooks do nothing when the script side they need is absent.
 */
#include "source/game/challenges/rules/events/EventChallenge.h"

#include "engine/framework/GameNode.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/challenges/ChallengeManager.h"

EventChallenge::EventChallenge() { BindLuaClass("EventChallenge"); }

void EventChallenge::SetupEventChallenge(int goal, bool blinks) {
    m_Goal = goal;
    m_BlinksOnProgress = blinks;
}

void EventChallenge::OnEventProgress(float fraction) {
    // The cast drops the decimals: a goal of 10 with a fraction of 0.59 gives 5. The goal must be
    // set before the first report, as it scales the fraction.
    SetProgress(static_cast<int>(static_cast<float>(m_Goal) * fraction));
}

void EventChallenge::OnEventCompleted() {
    if (m_Manager) m_Manager->Complete();
}

bool EventChallenge::IsSettled() const {
    return m_Manager && (m_Manager->IsCompleted() || m_Manager->IsCompletedAtEnd());
}

void EventChallenge::ShowEventItem(const KX::utf8string& name, bool cancelTasks) {
    Level* level = GetCurrentLevel();
    if (!level) return;
    KX::LuaVar table = level->GetTable();
    // A level whose table has no callable fireTrigger is left alone.
    if (!table.Get("fireTrigger").IsCallable()) return;
    KX::LuaVar params = KX::LuaVar::NewTableOn(table.GetState());
    params["name"] = name;
    params["resetShowForEvent"] = true;
    if (cancelTasks) params["cancelTasks"] = true;
    table["fireTrigger"].CallMethod(
        {KX::LuaVar::FromString(table.GetState(), KX::utf8string("showEventItem")), params});
}

void EventChallenge::SetOnEventHide(KX::GameNode* replacement, std::function<void()> restore) {
    // Only a node that is also a script object has a table to hold the callback; a null
    // replacement ends here too.
    auto* scripted = dynamic_cast<KX::LuaObject*>(replacement);
    if (!scripted) return;
    KX::LuaVar table = scripted->GetTable();
    table["onEventHide"].BindFunction(std::move(restore));
}

void EventChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<EventChallenge> binder(state,
                                              KX::DefineLuaClass<Challenge>(state, "EventChallenge", "Challenge"));
    (void)binder;
}
