#include "source/cm/feedback/FloaterLayer.h"

#include <map>

#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/LuaTruth.h"

namespace {

constexpr float kRiseUnitsPerSecond = 90.0f;

bool IsReadyForRemove(KX::GameNode& node) { return IsTrue(node.GetTable().Get("readyForRemove")); }

bool IsActive(BonusFloater& floater) {
    return floater.IsStarted() && !floater.IsObsolete() && !IsReadyForRemove(floater);
}

}  // namespace

FloaterLayer::~FloaterLayer() { m_Sequences.Clear(); }

void FloaterLayer::Tick(int elapsedMs) {
    const float step = static_cast<float>(elapsedMs) * kRiseUnitsPerSecond / 1000.0f;
    for (const KX::WeakPtr<FloaterSequence>& entry : m_Sequences) {
        KX::SmartPtr<FloaterSequence> sequence = entry.Lock();
        if (!sequence || !sequence->IsStarted() || sequence->IsObsolete() || IsReadyForRemove(*sequence)) continue;
        bool anyLeft = false;
        // The last floater of each tag rises, when it is active.
        std::map<int, BonusFloater*> rising;
        for (const KX::WeakPtr<BonusFloater>& weak : sequence->GetFloaters()) {
            KX::SmartPtr<BonusFloater> floater = weak.Lock();
            if (!floater) continue;
            if (!floater->IsObsolete() && !IsReadyForRemove(*floater)) anyLeft = true;
            if (IsActive(*floater)) {
                rising[floater->GetTag()] = floater.Get();
            } else {
                rising.erase(floater->GetTag());
            }
        }
        if (!anyLeft) {
            MarkReadyForRemove(sequence.Get());
            continue;
        }
        for (const auto& [tag, floater] : rising) floater->SetY(floater->GetY() - step);
    }
}

void FloaterLayer::TrackSequence(const KX::SmartPtr<FloaterSequence>& sequence) {
    m_Sequences.PushBack(KX::WeakPtr<FloaterSequence>(sequence));
}
