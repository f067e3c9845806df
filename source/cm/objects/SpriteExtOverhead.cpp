// What a level sprite shows above itself and how it draws attention: the
// overhead node (an icon or balloon, set, replaced and removed with or
// without the shared pop), its placement, where hint arrows point, and the
// alpha blink.

#include <algorithm>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/RenderState.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// A replacing overhead pops in once the old one has popped out.
constexpr int32_t kPopInAfterReplaceMs = 280;
// The overhead floats this far above the sprite's top.
constexpr float kOverheadLift = 5.0f;
// Hint arrows rise above overheads taller than this.
constexpr float kHintArrowClearance = 20.0f;

const KX::utf8string kDefaultOverheadSection("gamescene");

}  // namespace

// ---------------------------------------------------------------------------
// Overhead

void SpriteExt::SetOverheadPositionX(float x) { m_OverheadPosition.x = x; }

// The flag makes the height stick, even a height of 0. Without it UpdateOverheadPosition
// overwrites y at each call, while x is never overwritten and so needs no flag.
void SpriteExt::SetOverheadPositionY(float y) {
    m_OverheadPosition.y = y;
    m_SpriteFlags |= OverheadYSet;
}

void SpriteExt::SetOverheadParent(KX::GameNode* node) { m_OverheadParent = node; }

// The time is kept even when there is no overhead yet, and SetOverhead applies it to the next one.
void SpriteExt::SetOverheadFrameTime(int32_t ms) {
    m_OverheadFrameTime = ms;
    if (!m_Overhead) return;
    // The old modifier goes first, otherwise two of them would step frames at once.
    if (m_OverheadFrameModifier) m_OverheadFrameModifier->Remove();
    m_OverheadFrameModifier = KX::ModifierFrame::Create(m_Overhead.Get(), ms, -1, 0, 0);
    // On the level's root, so that it stops while the level is paused.
    if (m_OverheadFrameModifier) GetLevelAnimationRoot()->AtEnd(m_OverheadFrameModifier);
}

// The name may carry its section after the first colon: "bubble:shop" plays "bubble" from section
// "shop", while plain "bubble" is looked up in the default section. An empty name returns early
// and leaves the current overhead in place.
void SpriteExt::SetOverheadAnimation(const KX::utf8string& name, KX::GameNode* parent, const KX::utf8string& sound,
                                     int32_t popMode) {
    if (name.IsEmpty()) return;
    KX::SmartPtr<SpriteExt> overhead(new SpriteExt(0.0f, 0.0f));
    const std::string& bytes = name.Bytes();
    const size_t colon = bytes.find(':');
    if (colon == std::string::npos) {
        overhead->SetDefaultSection(kDefaultOverheadSection);
        overhead->SetBaseAnimation(name);
    } else {
        overhead->SetDefaultSection(KX::utf8string(bytes.substr(colon + 1)));
        overhead->SetBaseAnimation(KX::utf8string(bytes.substr(0, colon)));
    }
    // Anchored at its bottom edge, so that icons of different heights all stand on the same point
    // above the sprite.
    overhead->SetAnchorKind(KX::AnchorPoint::Bottom);
    SetOverhead(overhead, parent, sound, popMode);
}

void SpriteExt::SetOverheadImage(const std::shared_ptr<KX::Image>& image, KX::GameNode* parent,
                                 const KX::utf8string& sound, int32_t popMode) {
    KX::SmartPtr<SpriteExt> overhead(new SpriteExt(0.0f, 0.0f, image));
    overhead->SetAnchorKind(KX::AnchorPoint::Bottom);
    SetOverhead(overhead, parent, sound, popMode);
}

// A null overhead changes nothing; taking the current one away is left to RemoveOverhead.
void SpriteExt::SetOverhead(const KX::SmartPtr<SpriteExt>& overhead, KX::GameNode* parent, const KX::utf8string& sound,
                            int32_t popMode) {
    if (!overhead) return;
    // Pop mode 0 never pops, 1 always pops (the old one out, the new one in
    // after it), 2 pops only an overhead that replaces none.
    const bool replacing = m_Overhead != nullptr;
    int32_t delayMs = 0;
    if (replacing) {
        // This must come before m_Overhead is assigned, because RemoveOverhead works on that
        // member and clears it.
        RemoveOverhead(popMode == 1);
        if (popMode == 1) delayMs = kPopInAfterReplaceMs;
    }
    const bool animated = replacing ? popMode == 1 : popMode != 0;
    m_Overhead = overhead;

    if (animated) {
        // Whole-pixel snapping would make the growing icon jitter.
        overhead->SetUniformScale(0.0f);
        overhead->SetRoundPos(false);
        std::shared_ptr<KX::ModifierGroup> pop = Effects::Pop(overhead.Get(), delayMs, 0, false, true, false, false);
        // The callback holds the node weakly, so a waiting pop does not keep a removed overhead
        // alive, and it does nothing if the node is gone by then.
        KX::WeakPtr<SpriteExt> popped(overhead);
        pop->AtEndNow(KX::CreateFunctionModifier([popped]() {
            if (KX::SmartPtr<SpriteExt> node = popped.Lock()) node->SetRoundPos(true);
        }));
    } else {
        overhead->SetRoundPos(true);
    }

    if (!sound.IsEmpty()) {
        const Level* level = GetCurrentLevel();
        if (level && level->GetStoryCounter() <= 0) PlaySampleByName(sound, 1.0f, SpritePan(this), 1.0f);
    }

    // A frame modifier is bound to one node, so the stored time has to be applied again to each
    // new overhead.
    if (m_OverheadFrameTime > 0) SetOverheadFrameTime(m_OverheadFrameTime);

    // The caller's parent wins, then the one from SetOverheadParent, then the level's system
    // layer. With none of these the overhead is kept but has no parent.
    KX::GameNode* receiver = parent ? parent : m_OverheadParent;
    if (!receiver) {
        Level* level = GetCurrentLevel();
        receiver = level ? level->GetSystemLayer() : nullptr;
    }
    m_OverheadFloorLift = 0.0f;
    if (receiver) receiver->AddChild(overhead.Get());
    // Placed only after AddChild, since the location depends on which node the parent is.
    UpdateOverheadPosition();
}

void SpriteExt::RemoveOverhead(bool animated) {
    if (!m_Overhead) return;
    KX::SmartPtr<SpriteExt> overhead = m_Overhead;
    // Modifiers that the global tree still runs on the node are dropped first, so that they cannot
    // go on changing a node that is on its way out.
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(overhead.Get());
    // An overhead still at scale 0, such as a replacement waiting for its delayed pop-in, counts
    // as not shown and is discarded without a pop-out.
    const bool shown = overhead->GetScaleX() != 0.0f && overhead->GetScaleY() != 0.0f &&
                       overhead->GetColor().alpha != 0.0f && overhead->IsVisible();
    if (shown && animated) {
        Effects::Pop(overhead.Get(), 0, 0, true, false, false, false);
    } else if (shown) {
        overhead->SetObsolete(true);
        overhead->SetVisible(false);
    } else {
        overhead->SetObsolete(true);
    }
    // Cleared even while a pop-out still plays: the old node is no longer moved with the sprite,
    // and a new overhead can be set at once.
    m_Overhead = nullptr;
}

void SpriteExt::UpdateOverheadPosition() {
    if (m_Overhead) {
        // Without a set height the overhead sits on the sprite's top edge.
        if (!(m_SpriteFlags & OverheadYSet)) m_OverheadPosition.y = -GetAnchor().y;
        KX::GameNode* parent = m_Overhead->GetParent();
        const float x = GetX() + m_OverheadPosition.x;
        const float y = GetY() + m_OverheadPosition.y;
        if (parent) {
            // A child of the sprite is placed relative to it, so the sprite's own location is
            // taken off again. With the sprite at (100, 200), anchor y 60 and no offsets set,
            // another parent gets (100, 135) and the sprite itself as parent gets (0, -65).
            const KX::Pointf origin = parent == this ? GetLocation() : KX::Pointf(0.0f, 0.0f);
            m_Overhead->SetLocation(x - origin.x, y - origin.y - kOverheadLift);
        }
        const Level* level = GetCurrentLevel();
        // Sorting by floor applies only to an overhead that sits directly in the game layer and
        // has a nonzero m_OverheadFloor.
        if (m_OverheadFloor != 0.0f && parent && level &&
            parent == static_cast<const KX::GameNode*>(level->GetGameLayer())) {
            m_Overhead->SetWorldFloor(m_OverheadFloorLift != 0.0f ? y + m_OverheadFloorLift : GetWorldFloor());
            // The floor must be set before this call, which takes it as the sort value among the
            // siblings.
            m_Overhead->MoveAmongSiblingsByFloor(m_Overhead->GetWorldFloor(), parent->GetFirstChild());
            // This replaces the location set above and leaves out the lift: 140 instead of 135 in
            // a case with y 140.
            m_Overhead->SetLocation(x, y);
        }
    }
    // This is the sprite's own rounding, not the overhead's, and it is switched off even when
    // there is no overhead.
    SetRoundPos(false);
}

// A set position counts from the anchor, and (0, 0) means that none is set. Otherwise a visible
// overhead pushes the arrow up by its height beyond the clearance: a height of 50 gives y -30, and
// a height of 15 gives 0.
KX::Pointf SpriteExt::GetHintArrowPosition() const {
    if (m_HintArrowPosition.x != 0.0f || m_HintArrowPosition.y != 0.0f) {
        return KX::Pointf(GetAnchor().x + m_HintArrowPosition.x, GetAnchor().y + m_HintArrowPosition.y);
    }
    if (m_Overhead && m_Overhead->IsVisible()) {
        return KX::Pointf(0.0f, std::min(0.0f, kHintArrowClearance - m_Overhead->GetHeight()));
    }
    return KX::Pointf(0.0f, 0.0f);
}

// ---------------------------------------------------------------------------
// Blinking

void SpriteExt::Blink(float startAlpha, float endAlpha, int32_t timeToEndMs, int32_t timeBackMs, int32_t holdAtEndMs,
                      int32_t holdAtStartMs, int32_t count) {
    // Both directions use quadratic easing; the four times are in milliseconds.
    auto blink =
        std::make_shared<KX::ModifierBlink>(startAlpha, endAlpha, timeToEndMs, timeBackMs, holdAtEndMs, holdAtStartMs,
                                            count, true, KX::Easing(KX::EaseQuad, KX::EaseQuad));
    blink->SetClient(this);
    GetLevelAnimationRoot()->AtEnd(blink);
}

// One blink takes 250 ms: 100 to the end alpha, no hold there, 50 back and 100 held at the start
// alpha.
void SpriteExt::BlinkAlpha(float startAlpha, float endAlpha, int32_t count) {
    Blink(startAlpha, endAlpha, 100, 50, 0, 100, count);
}

// Goes from opaque to fully transparent and back.
void SpriteExt::BlinkTimes(int32_t count) { BlinkAlpha(1.0f, 0.0f, count); }

void SpriteExt::BlinkDefault() { BlinkTimes(3); }
