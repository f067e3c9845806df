#include "source/cm/FloaterLayer.h"

#include "source/cm/LuaTruth.h"

FloaterLayer::~FloaterLayer() { m_Floaters.Clear(); }

void FloaterLayer::Tick(int elapsedMs) {
    LevelLayer::Tick(elapsedMs);
    // A floater says it is done through its script field "readyForRemove".
    for (int i = m_Floaters.Count() - 1; i >= 0; --i) {
        KX::GameNode* floater = m_Floaters[i].Get();
        if (!floater || IsTrue(floater->GetTable().Get("readyForRemove"))) {
            if (floater) floater->SetObsolete(true);
            m_Floaters.Erase(m_Floaters.begin() + i);
        }
    }
}
