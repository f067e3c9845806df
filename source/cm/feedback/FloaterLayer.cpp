#include "source/cm/feedback/FloaterLayer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/math/MathUtil.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/GameWindowSize.h"
#include "source/cm/level/LuaTruth.h"

namespace {

constexpr float kRiseUnitsPerSecond = 90.0f;
// Floaters stacked or pushed apart may still overlap by this share of their
// combined heights.
constexpr float kAllowedOverlap = 0.11f;
// Floaters of different sources that share no more than this much width
// leave each other be.
constexpr float kSideBySide = 20.0f;
constexpr float kPushSpeed = 10000.0f;
// How far beyond the top and bottom edges a floater may go.
constexpr float kVerticalMargin = 30.0f;

bool IsReadyForRemove(KX::GameNode& node) { return IsTrue(node.GetTable().Get("readyForRemove")); }

bool IsActive(BonusFloater& floater) {
    return floater.IsStarted() && !floater.IsObsolete() && !IsReadyForRemove(floater);
}

float Bottom(const KX::Rectf& r) { return r.y + r.height; }

// How far the upper rectangle reaches into the lower one beyond what they may share.
float Overlap(const KX::Rectf& upper, const KX::Rectf& lower) {
    return Bottom(upper) - lower.y - kAllowedOverlap * (lower.height + upper.height);
}

// The last floater of each tag rises, when it is active; a later floater of
// the tag that is not active (yet, or any more) holds the column still.
void Rise(FloaterSequence& sequence, float step) {
    std::map<int, BonusFloater*> rising;
    for (const KX::WeakPtr<BonusFloater>& weak : sequence.GetFloaters()) {
        KX::SmartPtr<BonusFloater> floater = weak.Lock();
        if (!floater) continue;
        if (IsActive(*floater)) {
            rising[floater->GetTag()] = floater.Get();
        } else {
            rising.erase(floater->GetTag());
        }
    }
    for (const auto& [tag, floater] : rising) floater->SetY(floater->GetY() - step);
}

// Earlier floaters of a tag sit above the later ones, so a column rises
// carried by its newest floater.
void Stack(const std::vector<BonusFloater*>& active) {
    for (size_t i = active.size(); i-- > 0;) {
        BonusFloater* lower = active[i];
        const KX::Rectf below = lower->GetFloaterRect();
        for (size_t j = 0; j < i; ++j) {
            BonusFloater* upper = active[j];
            if (upper->GetTag() != lower->GetTag()) continue;
            const float overlap = Overlap(upper->GetFloaterRect(), below);
            if (overlap > 0.0f) upper->SetY(upper->GetY() - overlap);
        }
    }
}

// A tag names a source within its sequence only: every floater shown on its
// own (a gained heart, a game's score) comes in a sequence of its own with
// tag 0, and two of those over one patient are two sources.
bool SameSource(BonusFloater& a, BonusFloater& b) { return a.GetTag() == b.GetTag() && a.GetParent() == b.GetParent(); }

// Floaters of different sources slide apart: the upper one of an
// overlapping pair eases upwards.
void Separate(std::vector<BonusFloater*>& active, int elapsedMs) {
    std::sort(active.begin(), active.end(), CompareFloatersByBottom);
    std::vector<std::pair<KX::Rectf, BonusFloater*>> sorted;
    sorted.reserve(active.size());
    for (BonusFloater* floater : active) sorted.emplace_back(floater->GetFloaterRect(), floater);
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const auto& [a, floater] = sorted[i];
        float push = 0.0f;
        for (size_t k = i + 1; k < sorted.size(); ++k) {
            const auto& [b, other] = sorted[k];
            if (SameSource(*other, *floater)) continue;
            const float overlap = Overlap(a, b);
            if (overlap > 0.0f && a.x + a.width - b.x - kSideBySide > 0.0f && b.x + b.width - a.x - kSideBySide > 0.0f)
                push = std::max(push, overlap);
        }
        if (push <= 0.0f) continue;
        float moved = 0.0f;
        KX::MoveTowards(static_cast<float>(elapsedMs), moved, push, floater->PushSpeed(), kPushSpeed, kPushSpeed,
                        kPushSpeed, false);
        floater->SetY(floater->GetY() - moved);
    }
}

// Keeps the floater with its labels inside the screen, up to the margin
// above and below.
void Clamp(BonusFloater& floater, const KX::Pointf& screen) {
    const KX::BoundingBox box = floater.GetBoundingRectRelativeTo(true, true, nullptr);
    if (box.IsEmpty()) return;
    if (box.minX < 0.0f) {
        floater.SetX(floater.GetX() - box.minX);
    } else if (box.maxX > screen.x) {
        floater.SetX(floater.GetX() - (box.maxX - screen.x));
    }
    if (box.minY < -kVerticalMargin) {
        floater.SetY(floater.GetY() + (-kVerticalMargin - box.minY));
    } else if (box.maxY > screen.y + kVerticalMargin) {
        floater.SetY(floater.GetY() - (box.maxY - screen.y - kVerticalMargin));
    }
}

}  // namespace

bool CompareFloatersByBottom(const BonusFloater* a, const BonusFloater* b) {
    const float ba = Bottom(a->GetFloaterRect());
    const float bb = Bottom(b->GetFloaterRect());
    return ba != bb ? ba < bb : a < b;
}

FloaterLayer::~FloaterLayer() { m_Sequences.Clear(); }

void FloaterLayer::Tick(int elapsedMs) {
    const float step = static_cast<float>(elapsedMs) * kRiseUnitsPerSecond / 1000.0f;
    std::vector<BonusFloater*> all;
    std::vector<BonusFloater*> active;
    for (const KX::WeakPtr<FloaterSequence>& entry : m_Sequences) {
        KX::SmartPtr<FloaterSequence> sequence = entry.Lock();
        if (!sequence || !sequence->IsStarted() || sequence->IsObsolete() || IsReadyForRemove(*sequence)) continue;
        bool anyLeft = false;
        active.clear();
        for (const KX::WeakPtr<BonusFloater>& weak : sequence->GetFloaters()) {
            KX::SmartPtr<BonusFloater> floater = weak.Lock();
            if (!floater) continue;
            if (!floater->IsObsolete() && !IsReadyForRemove(*floater)) anyLeft = true;
            if (IsActive(*floater)) active.push_back(floater.Get());
        }
        if (!anyLeft) {
            MarkReadyForRemove(sequence.Get());
            continue;
        }
        Rise(*sequence, step);
        Stack(active);
        all.insert(all.end(), active.begin(), active.end());
    }
    Separate(all, elapsedMs);
    const KX::Pointf screen = GameWindowUnitSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    for (BonusFloater* floater : all) Clamp(*floater, screen);
}

void FloaterLayer::AddSequence(const KX::SmartPtr<FloaterSequence>& sequence) {
    m_Sequences.PushBack(KX::WeakPtr<FloaterSequence>(sequence));
}
