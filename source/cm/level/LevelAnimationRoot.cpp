/*
 * Keeps the level's animation group unfinished, even with nothing to run, until LetGo.
 */
#include "source/cm/level/LevelAnimationRoot.h"

#include "source/cm/level/Level.h"

LevelAnimationRoot::LevelAnimationRoot() : KX::ModifierGroup(KX::utf8string(Level::kAnimationRootName)) {}

bool LevelAnimationRoot::IsFinished() const { return !m_Kept && KX::ModifierGroup::IsFinished(); }
