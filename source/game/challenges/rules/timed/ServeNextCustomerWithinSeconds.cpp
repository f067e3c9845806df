/*
 * Watches the gap since the last delivered order: each tick fails the challenge once the gap
 * exceeds the goal and refreshes the countdown, while a delivery restarts the gap. Both do nothing
 * once the manager reports completion.
 */
#include "source/game/challenges/rules/timed/ServeNextCustomerWithinSeconds.h"

#include "engine/script/LuaObject.h"
#include "source/game/challenges/ChallengeManager.h"

ServeNextCustomerWithinSeconds::ServeNextCustomerWithinSeconds() { BindLuaClass("ServeNextCustomerWithinSeconds"); }

void ServeNextCustomerWithinSeconds::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_LastServeTime = static_cast<float>(m_Goal);
}

void ServeNextCustomerWithinSeconds::OnOrderDelivered(CustomerGroup*, int, const KX::utf8string&) {
    if (m_Manager->IsCompleted()) return;
    m_LastServeTime = m_Manager->GetLevelTime();
    UpdateProgress();
}

void ServeNextCustomerWithinSeconds::Update(int) {
    if (m_Manager->IsCompleted() || m_Manager->IsCompletedAtEnd()) return;
    if (m_Manager->GetLevelTime() - m_LastServeTime > static_cast<float>(m_Goal) * 1000.0f) FailNow();
    UpdateProgress();
}

// The whole seconds left.
void ServeNextCustomerWithinSeconds::RecalculateProgress() {
    // The elapsed time is cut to whole seconds before it is subtracted: with a goal of 10 and 3900
    // ms gone, this gives 10 - 3 = 7.
    m_Progress = m_Goal - static_cast<int>(m_Manager->GetLevelTime() - m_LastServeTime) / 1000;
}

void ServeNextCustomerWithinSeconds::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeNextCustomerWithinSeconds", "Challenge");
}
