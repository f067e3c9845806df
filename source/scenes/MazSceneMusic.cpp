// The music of the level a scene holds.

#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Level.h"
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

// Cinematics hang their manager under the level node, beside the layers,
// so the whole level is searched. Without a current game level there is no
// one to ask, and the music is left as it is.
bool MazScene::IsMusicLeftToACinematic() const {
    const auto* current = dynamic_cast<const MazLevel*>(GetCurrentLevel());
    return !current || HoldsCinematicManager(current);
}

void MazScene::UpdateLevelMusic() {
    // The walk for a cinematic manager is left out of the frames in which
    // the music has nothing to change.
    if (!m_Level || !m_Level->IsMusicOutOfDate()) return;
    if (IsMusicLeftToACinematic()) return;
    m_Level->UpdateMusic();
}

void MazScene::Tick(int elapsedMs) {
    KX::Scene::Tick(elapsedMs);
    UpdateLevelMusic();
}

void MazScene::OnActivate() {
    KX::Scene::OnActivate();
    UpdateLevelMusic();
}
