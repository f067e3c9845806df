// The music of the level a scene holds.

#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/scenes/MazScene.h"

namespace {

// Anywhere under the node; an obsolete node hides its whole subtree.
bool HoldsCinematicManager(const KX::GameNode* node) {
    for (KX::GameNode::ChildIterator child(node); child; ++child) {
        if ((*child)->IsObsolete()) continue;
        if (dynamic_cast<const CinematicManager*>(*child) || HoldsCinematicManager(*child)) return true;
    }
    return false;
}

}  // namespace

void MazScene::UpdateLevelMusic() {
    // The walk for a cinematic manager is left out of the frames in which
    // the music has nothing to change.
    if (!m_Level || !m_Level->IsMusicOutOfDate()) return;
    const Level* current = GetCurrentLevel();
    if (current && HoldsCinematicManager(current->GetGameLayer())) return;
    m_Level->UpdateMusic();
}

void MazScene::Tick(int elapsedMs) {
    KX::Scene::Tick(elapsedMs);
    UpdateLevelMusic();
}

void MazScene::OnShow() {
    KX::Scene::OnShow();
    UpdateLevelMusic();
}

void MazScene::OnActivate() {
    KX::Scene::OnActivate();
    UpdateLevelMusic();
}

void MazScene::OnDeactivate() {
    KX::Scene::OnDeactivate();
    UpdateLevelMusic();
}
