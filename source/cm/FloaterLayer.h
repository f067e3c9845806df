#pragma once
// FloaterLayer: the level's layer 10, which holds the floaters of coins and
// hearts and lets go of those that are done.

#include <memory>

#include "engine/core/KXVector.h"
#include "source/cm/LevelLayer.h"

class FloaterLayer : public LevelLayer {
public:
    FloaterLayer() = default;
    ~FloaterLayer() override;

    // The floaters' per-frame update.
    void Tick(int elapsedMs) override;

    KX::KXVector<KX::SmartPtr<KX::GameNode>>& GetFloaters() { return m_Floaters; }

private:
    KX::KXVector<KX::SmartPtr<KX::GameNode>> m_Floaters;
};
