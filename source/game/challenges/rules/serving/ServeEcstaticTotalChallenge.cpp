/*
 * Counts departing groups whose mood is above 7, and turns a count short of the goal into a
 * failure when asked for completion.
 */
#include "source/game/challenges/rules/serving/ServeEcstaticTotalChallenge.h"

#include "engine/script/LuaObject.h"
#include "source/game/patients/CustomerGroup.h"

namespace {

constexpr int kHappyMood = 7;

}  // namespace

ServeEcstaticTotalChallenge::ServeEcstaticTotalChallenge() { BindLuaClass("ServeEcstaticTotalChallenge"); }

void ServeEcstaticTotalChallenge::OnGroupLeave(CustomerGroup* group, bool) {
    // A mood of 7 does not count, 8 does; a null group is ignored.
    if (group && group->GetMood() > kHappyMood) SetProgress(m_Progress + 1);
}

// Asked when the shift ends: short of the goal the challenge is lost.
bool ServeEcstaticTotalChallenge::IsCompleted() {
    // Returning here first keeps FailNow from running once the goal is reached.
    if (m_Progress >= m_Goal) return true;
    FailNow();
    return false;
}

void ServeEcstaticTotalChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeEcstaticTotalChallenge", "Challenge");
}
