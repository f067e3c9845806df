#include "source/cm/FloaterLayer.h"

#include "source/cm/FloaterSequence.h"

FloaterLayer::~FloaterLayer() { m_Sequences.Clear(); }

void FloaterLayer::Tick(int elapsedMs) { LevelLayer::Tick(elapsedMs); }

void FloaterLayer::TrackSequence(const KX::SmartPtr<FloaterSequence>& sequence) {
    m_Sequences.PushBack(KX::WeakPtr<FloaterSequence>(sequence));
}
