#include "source/game/challenges/ChallengeManager.h"

#include "source/cm/level/Level.h"
#include "source/game/shift/MazLevel.h"

ChallengeManager::ChallengeManager() { BindLuaClass("ChallengeManager"); }

ChallengeManager::ChallengeManager(Level*) : ChallengeManager() {}

void ChallengeManager::Update(int, float) {}

bool ChallengeManager::CheckCompletedAtEnd() { return false; }

KX::utf8string ChallengeManager::GetDescriptionText(const KX::utf8string&) const { return KX::utf8string(); }

KX::utf8string ChallengeManager::GetBarIcon(const KX::utf8string&) const { return KX::utf8string(); }

void ChallengeManager::OnTrayProductShown(KX::Sprite* product) {
    if (m_Current) m_Current->OnTrayProductShown(product);
}

// --- challenge link ---

void ChallengeManager::Complete() {
    if (m_Completed || m_Failed) return;
    m_Completed = true;
    if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeCompleted();
}

void ChallengeManager::Fail(int delayMs) {
    if (m_Completed || m_Failed) return;
    m_Failed = true;
    if (MazLevel* level = MazLevel::GetCurrent()) level->OnChallengeFailed(delayMs);
}

void ChallengeManager::OnTravel(float distance, const KX::utf8string& characterName) {
    if (distance > 0.0f && m_Current) m_Current->OnTravel(distance, characterName);
}

// A star reached completes the challenge when its rule says so; a settled
// challenge is not asked again.
bool ChallengeManager::OnStarReached(int stars) {
    if (m_Completed || m_Failed || !m_Current || !m_Current->OnStarReached(stars)) return false;
    Complete();
    return true;
}

Challenge* ChallengeManager::ShiftChallenge() {
    Level* level = GetCurrentLevel();
    ChallengeManager* manager = level ? level->GetChallengeManager() : nullptr;
    return manager ? manager->GetCurrentChallenge() : nullptr;
}
