#include "source/game/ChallengeManager.h"

#include "source/cm/Level.h"

ChallengeManager::ChallengeManager() { BindLuaClass("ChallengeManager"); }

ChallengeManager::ChallengeManager(Level*) : ChallengeManager() {}

void ChallengeManager::Update(int, float) {}

bool ChallengeManager::CheckCompletedAtEnd() { return false; }

KX::utf8string ChallengeManager::GetDescriptionText(const KX::utf8string&) const { return KX::utf8string(); }

KX::utf8string ChallengeManager::GetBarIcon(const KX::utf8string&) const { return KX::utf8string(); }

void ChallengeManager::OnTrayProductShown(KX::Sprite* product) {
    if (m_Current) m_Current->OnTrayProductShown(product);
}

bool ChallengeManager::OnStarReached(int stars) { return m_Current && m_Current->OnStarReached(stars); }

Challenge* ChallengeManager::ShiftChallenge() {
    Level* level = GetCurrentLevel();
    ChallengeManager* manager = level ? level->GetChallengeManager() : nullptr;
    return manager ? manager->GetCurrentChallenge() : nullptr;
}
