// What the level framework's actors and objects tell the shift: the work
// done in the level and changes of stock, passed on to the shift's challenge
// and its clean-bonus chain; and how the shift's difficulty stretches later
// spawns.

#include "engine/core/NumberFormat.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/challenges/BonusManager.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

Challenge* ChallengeOf(MazLevel& level) {
    ChallengeManager* manager = level.GetChallengeManager();
    return manager ? manager->GetCurrentChallenge() : nullptr;
}

}  // namespace

void MazLevel::OnTaskAccepted(Task* task) {
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnTaskAccepted(task);
}

void MazLevel::OnWorkTaskStarted(WorkTask* task) {
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnWorkTaskStarted(task);
}

void MazLevel::OnObjectWorkTaskStarted(Task* task) {
    if (BonusManager* bonus = GetBonusManager()) bonus->OnWorkTaskStarted(task);
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnObjectWorkTaskStarted(task);
}

void MazLevel::OnObjectWorkTaskEnded(Task* task) {
    if (BonusManager* bonus = GetBonusManager()) bonus->OnWorkTaskEnded(task);
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnObjectWorkTaskEnded(task);
}

void MazLevel::OnObjectWorkStart(WorkTask* task) {
    // An object's work start tells the clean-bonus chain twice, as objects
    // always have; work that is not a cleaning only resets the chain, so the
    // second call changes nothing there.
    BonusManager* bonus = GetBonusManager();
    if (!bonus) return;
    bonus->OnWorkTaskStarted(task);
    bonus->OnWorkTaskStarted(task);
}

void MazLevel::OnObjectWorkFinish(Task* task) {
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnObjectWorkFinish(task);
}

void MazLevel::OnStockChanged(Object* object, int stock, int change) {
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnStockChanged(object, stock, change);
}

void MazLevel::OnStockAdded(const KX::utf8string& objectName, int stock, int change) {
    if (Challenge* challenge = ChallengeOf(*this)) challenge->OnStockAdded(objectName, stock, change);
}

int32_t MazLevel::GetLaterSpawnDelay(int32_t delay) {
    const float factor = GetMetadifficultyValue("metadifficultySpawnDelayMultiplier");
    return KX::TruncateToInt(static_cast<float>(delay) * factor);
}
