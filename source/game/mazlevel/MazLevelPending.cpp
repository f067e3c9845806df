// Neutral bodies of the level controller's replaced and added operations
// whose own jobs are not built yet: each behaves as the plain level does.
// Building one moves it into the file of its job.

#include "source/game/mazlevel/MazLevel.h"

// --- story ---

void MazLevel::StartStory(bool animateBars, bool hideGui, bool playSound) {
    Level::StartStory(animateBars, hideGui, playSound);
}

void MazLevel::EndStory(bool animateBars, bool restoreGui) { Level::EndStory(animateBars, restoreGui); }

void MazLevel::EndStoryTaskStart(const KX::utf8string& storyName, bool flag) {
    Level::EndStoryTaskStart(storyName, flag);
}

void MazLevel::StartStoryTaskStart(const KX::utf8string& storyName) { Level::StartStoryTaskStart(storyName); }

// --- challenge link ---

void MazLevel::OnHeroWalked(float distance) { Level::OnHeroWalked(distance); }

void MazLevel::OnCharacterWalked(float distance, const KX::utf8string& characterName) {
    Level::OnCharacterWalked(distance, characterName);
}

void MazLevel::OnSelectionChanged() { Level::OnSelectionChanged(); }

// --- tutorial hints ---

// The per-object mouse tip is not built yet: objects tick without one.
void MazLevel::ShowMouseTip(Object*, int) {}
