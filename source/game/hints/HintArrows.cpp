// The hint arrows: requests, the arrow of the frame, and the arrow sprite.

#include <algorithm>

#include "engine/framework/AnimTree.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/HintArrowDescription.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

using Arrow = HintArrowDescription;
using ArrowPtr = std::shared_ptr<HintArrowDescription>;

constexpr int kSeenWaitMs = 30000;
constexpr int kShrinkMs = 300;
constexpr int kGlowDelayMs = 200;
constexpr int kGlowMs = 400;
constexpr float kWaveAmplitude = 8.0f;
constexpr int kWavePeriodMs = 600;
constexpr float kFullTurn = 6.2831855f;

// Without a current player the answer is false, so RequestArrow treats the id as already seen: no
// bonus, and the long wait for a new record.
bool CanShow(const KX::utf8string& id) {
    const Player* player = GetCurrentGamePlayer();
    return player && player->CanShowHint(id);
}

// The wait of a new record: seen ids wait long; a few ids have waits of
// their own; the rest the requested wait, else the engine's.
int FirstWait(const KX::utf8string& id, bool unseen, int requested, int engineDefault) {
    // The order of the tests matters: a seen id waits 30000 ms even if it is "cleaner", and an
    // unseen id containing ".ready" waits 3500 ms even when the caller asked for 500.
    if (!unseen) return kSeenWaitMs;
    if (id == "cleaner") return 10000;
    if (id == "mouse" || id == "customers waiting at dirty table") return 0;
    if (id.Find(KX::utf8string(".ready")) >= 0) return 3500;
    if (id.Find(KX::utf8string("Manual arrow")) >= 0) return 0;
    // A negative request means no wait of the caller's own; 0 is a real wait and makes the arrow
    // ready at once.
    return requested >= 0 ? requested : engineDefault;
}

int DirectionFromName(const KX::LuaVar& value, int fallback) {
    // The position in this list is returned as the direction, so the order must stay that of kUp,
    // kDown, kLeft and kRight: "left" is third and gives 2.
    static const char* const kNames[] = {"up", "down", "left", "right", nullptr};
    const int named = value.ToOption(kNames);
    return named >= 0 ? named : fallback;
}

float RotationOf(int direction) {
    // Angles in radians; down and kNone both leave the image unturned.
    switch (direction) {
        case Arrow::kUp: return 3.1415927f;
        case Arrow::kLeft: return 1.5707964f;
        case Arrow::kRight: return 4.712389f;
        default: return 0.0f;
    }
}

// The container named after the id at the position, turned by the
// direction, holding the arrow with its glow over it.
KX::SmartPtr<SpriteExt> BuildArrow(const KX::utf8string& id, int direction, const KX::Pointf& position,
                                   KX::SmartPtr<KX::Sprite>& glow) {
    KX::SmartPtr<SpriteExt> container(new SpriteExt(position.x, position.y));
    container->SetName(id);
    container->SetRotation(RotationOf(direction));
    KX::Application* application = GetApp();
    const KX::LuaVar imageName(application ? KX::LuaVar(application->GetLuaGlobal(KX::utf8string("hintArrowAnimation")))
                                           : KX::LuaVar());
    const std::shared_ptr<KX::Image> image =
        imageName.IsString() ? KX::GetImageResource(imageName.ToString()) : nullptr;
    KX::SmartPtr<KX::Sprite> arrow(new KX::Sprite());
    // Handed back to the callers because they choose the animation group for the pulse, and start
    // it after attaching the container.
    glow = KX::SmartPtr<KX::Sprite>(new KX::Sprite());
    for (KX::Sprite* sprite : {arrow.Get(), glow.Get()}) {
        if (image) sprite->SetImage(image);
        sprite->SetAnchorKind(KX::AnchorPoint::Bottom);
    }
    glow->SetBlendMode(KX::eBlendAdditive);
    arrow->AddChild(glow.Get());
    container->AddChild(arrow.Get());
    return container;
}

// After a moment the glow fades out and in again, without end.
void PulseGlow(KX::Sprite* glow, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!root || !glow) return;
    std::shared_ptr<KX::Modifier> delay = KX::CreateDelayModifier(kGlowDelayMs);
    root->Also(delay);
    auto pulse = std::make_shared<KX::ModifierAlpha>(0.0f, kGlowMs, false, KX::Easing());
    pulse->SetAlternate(true);
    pulse->SetRepeatCount(-1);
    pulse->SetClient(glow);
    delay->AtEnd(pulse);
}

}  // namespace

// There is one record per id. A repeated request refreshes the target, direction, importance and
// flags but keeps the wait and the time already waited, so asking again does not restart the
// delay.
ArrowPtr Hints::RequestArrow(float importance, const KX::utf8string& id, SpriteExt* target, int direction,
                             bool mayCancelCurrentHint, bool mayBeCancelledByOtherHint, int waitMs) {
    const bool unseen = CanShow(id);
    // Added to the parameter and not to the stored value, so repeated requests do not pile the
    // bonus up.
    if (unseen) importance += kUnseenBonus;
    ArrowPtr record;
    for (const ArrowPtr& known : m_Arrows)
        if (known->id == id) record = known;
    if (!record) {
        record = std::make_shared<HintArrowDescription>(id);
        record->waitMs = FirstWait(id, unseen, waitMs, m_DefaultWaitMs);
        m_Arrows.PushBack(record);
    }
    if (target) direction = DirectionFromName(target->GetTable().Get("hintArrowDirection"), direction);
    record->target = target;
    record->direction = direction;
    record->importance = importance;
    record->mayCancelCurrentHint = mayCancelCurrentHint;
    record->mayBeCancelledByOtherHint = mayBeCancelledByOtherHint;
    record->active = true;
    return record;
}

// Ages the waiting records by the time passed, picks one ready arrow, then brings the sprites in
// line with that choice.
void Hints::ChooseArrow(int elapsedMs) {
    const ArrowPtr current = m_CurrentArrow;
    ArrowPtr best;
    for (const ArrowPtr& record : m_Arrows) {
        if (!record->active) continue;
        // Tested again after the time is added, so a record can become ready within this call: at
        // 3400 of 3500 ms, a step of 100 is enough.
        if (!record->IsReady()) record->elapsedMs += elapsedMs;
        if (!record->IsReady()) continue;
        if (!best) {
            best = record;
            continue;
        }
        const bool mayReplace = record == current || record->mayCancelCurrentHint || !current || !current->active ||
                                current->mayBeCancelledByOtherHint;
        // Equal importance goes to the current arrow, so two equal hints do not take turns on
        // screen; between two others the earlier record stays.
        const bool ranks =
            record->importance > best->importance || (record->importance == best->importance && record == current);
        if (mayReplace && ranks) best = record;
    }
    if (!best) {
        m_CurrentArrow.reset();
        HideArrowsExcept(nullptr);
        return;
    }
    if (!current || current->id != best->id) {
        // Every other arrow waits its whole delay again.
        for (const ArrowPtr& record : m_Arrows)
            if (record != best) record->elapsedMs = 0;
    }
    m_CurrentArrow = best;
    const KX::SmartPtr<SpriteExt> target = best->target.Lock();
    // A request may have moved the arrow to another target. The old sprite then shrinks away, and
    // the block below builds a new one if there is a target.
    if (best->sprite && best->spriteTarget.Lock() != target) {
        RemoveArrowSprite(best->sprite.Get(), true);
        best->sprite = nullptr;
    }
    if (!best->sprite && target) {
        best->sprite = CreateArrowSprite(best->id, best->direction, target.Get(), KX::Pointf(0.0f, 0.0f), false);
        best->spriteTarget = target;
    }
    HideArrowsExcept(best);
}

void Hints::HideArrowsExcept(const ArrowPtr& kept) {
    // Copied: the list shrinks as it is walked.
    const KX::KXVector<ArrowPtr> records = m_Arrows;
    for (const ArrowPtr& record : records) {
        if (record == kept) continue;
        if (record->sprite) {
            RemoveArrowSprite(record->sprite.Get(), true);
            record->sprite = nullptr;
        }
        // Active records stay listed and can be chosen later. An id dropped here gets a new
        // record, with a new first wait, at its next request.
        if (!record->active) m_Arrows.Remove(record);
    }
}

void Hints::RemoveArrowSprite(SpriteExt* sprite, bool animated) {
    if (!sprite) return;
    if (!animated) {
        sprite->SetObsolete(true);
        return;
    }
    // The running modifiers go first, or the wave would go on moving the sprite while it shrinks.
    if (const std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(sprite);
    const std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!root) return;
    std::shared_ptr<KX::Modifier> shrink = KX::CreateScaleModifier(sprite, 0.0f, kShrinkMs, false, KX::Easing());
    root->Also(shrink);
    // Marked obsolete only when the shrink has ended, so the arrow stays visible for those 300 ms.
    shrink->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(sprite)));
}

KX::SmartPtr<SpriteExt> Hints::CreateArrowSprite(const KX::utf8string& id, int direction, SpriteExt* target,
                                                 const KX::Pointf& extraOffset, bool useLocalPosition) {
    if (!target) return KX::SmartPtr<SpriteExt>();
    Level* level = GetCurrentLevel();
    const float scale = level && level->GetScaleX() != 0.0f ? level->GetScaleX() : 1.0f;
    KX::GameNode* targetParent = target->GetParent();
    KX::Pointf position = target->GetGlobalTopLeft();
    if (targetParent)
        position = KX::Pointf(position.x - targetParent->GetScreenX(), position.y - targetParent->GetScreenY());
    // Screen distances are divided by the level's scale to get level units: a target at 300 in a
    // parent at 100, under scale 2, lies at 100. The fallback scale of 1 avoids a division by
    // zero.
    position = KX::Pointf(position.x / scale, position.y / scale);
    auto* shift = dynamic_cast<MazLevel*>(level);
    // These cases replace the position computed above. A local arrow becomes the target's sibling
    // and can use its location as it is; a direct child of a level layer uses its own top left;
    // during the tutorial the parent's top left is added.
    if (useLocalPosition) {
        position = target->GetLocation();
    } else if (dynamic_cast<LevelLayer*>(targetParent)) {
        position = target->GetTopLeft();
    } else if (shift && shift->IsTutorialActive() && targetParent) {
        const KX::Pointf parentTopLeft = targetParent->GetTopLeft();
        const KX::Pointf own = target->GetTopLeft();
        position = KX::Pointf(parentTopLeft.x + own.x, parentTopLeft.y + own.y);
    }

    KX::SmartPtr<KX::Sprite> glow;
    KX::SmartPtr<SpriteExt> container = BuildArrow(id, direction, position, glow);

    // A local arrow hangs beside its target. Others go to the level's top layer, or to the
    // target's parent when there is no level.
    KX::GameNode* parent = useLocalPosition ? targetParent : nullptr;
    if (!useLocalPosition) parent = level ? static_cast<KX::GameNode*>(level->GetTopLayer()) : targetParent;
    if (parent) parent->AddChild(container.Get());
    KX::utf8string parentName;
    // The target's script may name another node of the level as parent. The move keeps the arrow's
    // place on screen and comes before the wave, which is built around the container's location.
    if (target->GetTable().Get("hintArrowParent").TryToString(parentName) && level) {
        if (KX::GameNode* named = Level::FindNodeByName(level, parentName, true))
            KX::GameNode::MoveToParentAtScreenPosition(named, container.Get(), false);
    }

    PulseGlow(glow.Get(), GetLevelAnimationRoot());

    const KX::Pointf offset = GetArrowOffset(direction, target);
    // Must come before the wave starts, since the wave takes the location it finds as its base.
    container->SetLocation(container->GetX() + offset.x + extraOffset.x, container->GetY() + offset.y + extraOffset.y);
    StartArrowWave(container.Get(), direction);
    return container;
}

KX::Pointf Hints::GetArrowOffset(int direction, SpriteExt* target) {
    if (!target) return KX::Pointf(0.0f, 0.0f);
    const KX::Pointf hint = target->GetHintArrowPosition();
    const float w = target->GetWidth();
    const float h = target->GetHeight();
    const SpriteExt* overhead = target->GetOverhead().Get();
    // Never positive: a visible overhead 50 high gives 20 - 50 = -30, one 15 high gives 0. Only
    // the down arrow uses it.
    const float above = overhead && overhead->IsVisible() ? std::min(0.0f, 20.0f - overhead->GetHeight()) : 0.0f;
    KX::Pointf point;
    switch (direction) {
        case Arrow::kUp: point = KX::Pointf(w / 2.0f, h); break;
        case Arrow::kDown: point = KX::Pointf(w / 2.0f, h + above); break;
        case Arrow::kLeft: point = KX::Pointf(w, h / 2.0f); break;
        case Arrow::kRight: point = KX::Pointf(0.0f, h / 2.0f); break;
        default: point = KX::Pointf(w / 2.0f, 0.0f); break;
    }
    // A hint coordinate of 0 counts as not given, and each axis is judged alone: (40, 0) replaces
    // x and keeps the computed y.
    if (hint.x != 0.0f) point.x = hint.x;
    if (hint.y != 0.0f) point.y = hint.y;
    return point;
}

// The variant that needs no level: position is taken as given in the parent's coordinates, and
// pulse and wave run in a group of the active scene instead of the level's animation root.
KX::SmartPtr<SpriteExt> Hints::CreateArrowSprite(const KX::utf8string& id, int direction, KX::GameNode* parent,
                                                 const KX::Pointf& position) {
    KX::SmartPtr<KX::Sprite> glow;
    KX::SmartPtr<SpriteExt> container = BuildArrow(id, direction, position, glow);
    if (parent) parent->AddChild(container.Get());
    const std::shared_ptr<KX::ModifierGroup> root = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    PulseGlow(glow.Get(), root);
    StartArrowWave(container.Get(), direction, root);
    return container;
}

KX::SmartPtr<SpriteExt> Hints::CreateHintArrow(const KX::utf8string& name, int kind, KX::GameNode* target,
                                               const KX::Pointf& offset, bool show) {
    KX::GameNode* parent = target ? target->GetParent() : nullptr;
    // The arrow becomes a sibling of the target, so the target's own coordinates plus the offset
    // serve directly. Without a target or a parent the result is null.
    if (!parent) return KX::SmartPtr<SpriteExt>();
    const KX::Pointf at(target->GetX() + offset.x, target->GetY() + offset.y);
    KX::SmartPtr<SpriteExt> arrow = CreateArrowSprite(name, kind, parent, at);
    // A hidden arrow is fully built with its animations, so showing it later takes only the
    // visibility flag.
    arrow->SetVisible(show);
    return arrow;
}

void Hints::StartArrowWave(SpriteExt* container, int direction) {
    StartArrowWave(container, direction, GetLevelAnimationRoot());
}

void Hints::StartArrowWave(SpriteExt* container, int direction, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!container) return;
    auto wave = std::make_shared<KX::ModifierLocationWave>(container->GetLocation(), kWaveAmplitude, kWaveAmplitude,
                                                           0.0f, kFullTurn, kWavePeriodMs, kWavePeriodMs, -1);
    wave->lineMode = true;
    // Sideways arrows bob sideways; the others up and down.
    const bool sideways = direction == Arrow::kLeft || direction == Arrow::kRight;
    wave->xFactor = sideways ? 1 : 0;
    wave->yFactor = sideways ? 0 : 1;
    wave->SetClient(container);
    // Without a group the arrow does not bob, but it is still set to full scale and popped.
    if (root) root->Also(wave);
    container->SetScale(KX::Pointf(1.0f, 1.0f));
    Effects::Pop(container, 0, 0, false, true, false, false);
}
