#pragma once
// FloaterLayer: the level's layer 10. Floater sequences are its children;
// each tick it makes the started floaters rise, stacks the floaters of one
// source as a column, slides columns of different sources apart, keeps
// every floater on the screen and lets go of sequences whose floaters are
// all gone.

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "source/cm/level/LevelLayer.h"

class BonusFloater;
class FloaterSequence;

// Orders floaters by the bottom of their floater boxes, top first; equal
// bottoms by address.
bool CompareFloatersByBottom(const BonusFloater* a, const BonusFloater* b);

class FloaterLayer : public LevelLayer {
public:
    FloaterLayer() = default;
    ~FloaterLayer() override;

    // The floaters' per-frame update.
    void Tick(int elapsedMs) override;

    // The creator of a batch hands it over once every floater of the batch
    // is set up; the sequence must also be a child of the layer.
    void AddSequence(const KX::SmartPtr<FloaterSequence>& sequence);
    const KX::KXVector<KX::WeakPtr<FloaterSequence>>& GetSequences() const { return m_Sequences; }

private:
    // Entries of sequences that died stay and are skipped.
    KX::KXVector<KX::WeakPtr<FloaterSequence>> m_Sequences;
};
