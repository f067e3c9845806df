/*
 * Keeps a sliding window of serve times: a delivered order appends the current level time and
 * ticks drop the entries that have aged out, so the progress can fall as well as rise.
 */
#include "source/game/challenges/rules/timed/ServeCustomersInAMinuteChallenge.h"

#include <algorithm>

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"

namespace {

constexpr float kWindowMs = 60000.0f;

}  // namespace

ServeCustomersInAMinuteChallenge::ServeCustomersInAMinuteChallenge() {
    BindLuaClass("ServeCustomersInAMinuteChallenge");
}

void ServeCustomersInAMinuteChallenge::OnOrderDelivered(CustomerGroup*, int, const KX::utf8string&) {
    if (m_Manager->IsCompleted()) return;
    m_ServeTimes.PushBack(m_Manager->GetLevelTime());
    UpdateProgress();
}

void ServeCustomersInAMinuteChallenge::Update(int) {
    const float start = m_Manager->GetLevelTime() - kWindowMs;
    if (start < 0.0f || m_ServeTimes.Count() == 0) return;
    // The list is in time order, so the first time inside the window ends the expired run: at
    // 75000 the start is 15000, so 14000 goes and 15000 stays.
    auto firstKept = std::find_if(m_ServeTimes.begin(), m_ServeTimes.end(), [start](float at) { return at >= start; });
    if (firstKept == m_ServeTimes.begin()) return;
    m_ServeTimes.Erase(m_ServeTimes.begin(), firstKept);
    UpdateProgress();
}

void ServeCustomersInAMinuteChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeCustomersInAMinuteChallenge", "Challenge");
}
