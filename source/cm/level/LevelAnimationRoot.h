#pragma once
// LevelAnimationRoot: the group "Level Animation Root" on which the level
// queues its animations. A plain group with nothing left to run counts as
// finished, and the purge takes it out of its tree; the level's root would
// then be cut loose in a quiet moment and nothing queued on it later would
// ever run. While its level lives the root is kept: it stays in the tree
// even when empty. Let go (its level is gone), it is a plain group again and
// leaves the tree once what still runs on it is over.

#include "engine/modifiers/ModifierGroup.h"

class LevelAnimationRoot : public KX::ModifierGroup {
public:
    LevelAnimationRoot();

    bool IsFinished() const override;
    void LetGo() { m_Kept = false; }

private:
    bool m_Kept = true;
};
