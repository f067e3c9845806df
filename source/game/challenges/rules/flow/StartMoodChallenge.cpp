#include "source/game/challenges/rules/flow/StartMoodChallenge.h"

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/patients/CustomerGroup.h"

StartMoodChallenge::StartMoodChallenge() { BindLuaClass("StartMoodChallenge"); }

void StartMoodChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_StartMood = 3;
    if (!description.IsTable()) return;
    const KX::LuaVar mood = description.Get("mood");
    if (mood.IsNumber()) m_StartMood = static_cast<int>(mood.ToNumber());
}

void StartMoodChallenge::OnGroupArrived(CustomerGroup* group) {
    if (!group) return;
    // The change shows like any other (hearts, look, sound); the setter then
    // makes sure of the value where a group has no hearts to show it with.
    const int change = m_StartMood - group->GetMood();
    if (change != 0) group->ChangeMood(change);
    group->SetMood(m_StartMood);
    group->SetMoodEverDropped(false);
}

void StartMoodChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "StartMoodChallenge", "Challenge");
}
