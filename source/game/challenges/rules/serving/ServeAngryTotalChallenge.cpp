#include "source/game/challenges/rules/serving/ServeAngryTotalChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"

namespace {

constexpr int kAnnoyedMood = 1;

}  // namespace

ServeAngryTotalChallenge::ServeAngryTotalChallenge() { BindLuaClass("ServeAngryTotalChallenge"); }

void ServeAngryTotalChallenge::OnOrderDelivered(CustomerGroup*, int mood, const KX::utf8string&) {
    if (mood > kAnnoyedMood) return;
    if (m_Progress >= m_Goal) m_Manager->Fail(0);
    // The count moves on after the failure too, so the bar shows the overshoot.
    SetProgress(m_Progress + 1);
}

void ServeAngryTotalChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeAngryTotalChallenge", "Challenge");
}
