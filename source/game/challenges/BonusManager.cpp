#include "source/game/challenges/BonusManager.h"

void BonusManager::Update(int elapsedMs) {
    if (m_FinishDelayMs > 0) m_FinishDelayMs -= elapsedMs;
}

// No chain keeps the finish waiting yet.
void BonusManager::StartFinishDelay() { m_FinishDelayMs = 0; }
