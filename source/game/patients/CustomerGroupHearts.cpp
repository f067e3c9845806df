// The nine hearts over a group: their layout for the mood, the draining of
// the current heart, the loss and refill animations, and where and whether
// they show.

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/NumberFormat.h"
#include "engine/framework/AnimTree.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierMoveShake.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/modifiers/ModifierWobble.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/LuaFields.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/places/Table.h"

namespace {

// Moods run from 0 to MaxMood, and each has its own heart, hence the extra one. The layout
// formulas subtract 4 from the index, which centers the row just as long as there are nine.
constexpr int32_t kHeartCount = CustomerGroup::MaxMood + 1;
// Hearts stand this far apart when built, and closer once laid out for a mood.
constexpr float kBuiltSpacing = 33.0f;
// Heart 0 lands at -80, heart 4 at 0 and heart 8 at 80.
constexpr float kSpacing = 20.0f;
constexpr float kScale = 0.75f;
// The unseen hearts fade by this much alpha per millisecond.
constexpr float kFadePerMs = 0.001f;
// The fill's clip reaches a little past the heart on both sides.
constexpr float kClipMargin = 5.0f;
// A child's hearts hang this high over its head.
constexpr float kChildHeartsY = -227.0f;
// An eating group's table takes clicks, and holds its hearts, this much
// longer than the gained hearts show.
constexpr float kHeartsOverTableAfterHideMs = 500.0f;

// The first two pictures are for full hearts, the golden one when the mood is at its maximum. The
// current heart is drawn from the other two: the empty picture on the heart itself and the fill as
// its child, which can be clipped.
const KX::utf8string kKept("mood_heart_little:gamescene");
const KX::utf8string kKeptGolden("mood_heart_little_golden:gamescene");
const KX::utf8string kEmpty("mood_heart_empty:gamescene");
const KX::utf8string kFill("mood_heart:gamescene");

std::shared_ptr<KX::Image> Picture(const KX::utf8string& name) { return KX::GetImageResource(name); }

// The fill must stay the first child of its heart, because this is how all the code here finds it.
// A null heart gives a null fill.
KX::Sprite* FillOf(KX::Sprite* heart) { return heart ? dynamic_cast<KX::Sprite*>(heart->GetFirstChild()) : nullptr; }

// Shows only the lower `shown` units of the fill's height.
void ClipFillTo(KX::Sprite* fill, float shown) {
    // Taking the anchor off the position gives the fill's top left corner, which the clip is
    // measured from.
    const float left = fill->GetX() - fill->GetAnchor().x;
    const float top = fill->GetY() - fill->GetAnchor().y;
    // With a height of 40 and 10 units shown, the clip starts 30 below the top and is 10 high, so
    // the heart drains from the top down.
    fill->SetClipRect(
        KX::Rectf(left - kClipMargin, top + fill->GetHeight() - shown, fill->GetWidth() + 2 * kClipMargin, shown));
}

// Binds a modifier to its node and hands the same pointer back, so that one can be created, bound
// and chained in a single expression.
template <class M>
std::shared_ptr<M> On(KX::GameNode* node, std::shared_ptr<M> modifier) {
    modifier->SetClient(node);
    return modifier;
}

bool HasAppearanceContaining(SpriteExt* sprite, const char* text) {
    // Just the "base" appearance counts, and the text may stand anywhere in its value.
    for (const SpriteExt::Appearance& appearance : sprite->GetAppearances())
        if (appearance.name == "base" && appearance.value.Find(KX::utf8string(text)) >= 0) return true;
    return false;
}

}  // namespace

// Builds a three-level tree: the group's node, the hearts in mood order, and one hidden fill in
// each heart. The order of creation matters, because Hearts() returns the children in sequence and
// the rest of the code uses that position as the mood value.
void CustomerGroup::CreateHeartsNode() {
    m_HeartsNode = new KX::Sprite();
    m_HeartsNode->SetName(KX::utf8string("hearts"));
    if (Level* level = GetCurrentLevel())
        if (LevelLayer* top = level->GetTopLayer()) top->AddChild(m_HeartsNode.Get());
    for (int32_t i = 0; i < kHeartCount; ++i) {
        KX::SmartPtr<KX::Sprite> heart(new KX::Sprite(std::floor((i - 4) * kBuiltSpacing), 0.0f, Picture(kKept)));
        heart->SetAnchorKind(KX::AnchorPoint::Center);
        KX::SmartPtr<KX::Sprite> fill(new KX::Sprite(0.0f, 0.0f, Picture(kFill)));
        fill->SetAnchorKind(KX::AnchorPoint::Center);
        fill->SetVisible(false);
        heart->AddChild(fill.Get());
        m_HeartsNode->AddChild(heart.Get());
    }
    // The row starts out transparent; ShowMoodHearts raises the alpha when the hearts are first
    // due.
    m_HeartsNode->SetAlpha(0.0f);
}

// Marks the node obsolete and lets go of it. Afterwards Hearts() is empty and ShowMoodHearts
// returns at once, so later calls do nothing to the hearts.
void CustomerGroup::ReleaseHeartsNode() {
    if (!m_HeartsNode) return;
    m_HeartsNode->SetObsolete(true);
    m_HeartsNode = nullptr;
}

KX::KXVector<KX::Sprite*> CustomerGroup::Hearts() const {
    KX::KXVector<KX::Sprite*> hearts;
    if (!m_HeartsNode) return hearts;
    for (KX::GameNode* child = m_HeartsNode->GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* heart = dynamic_cast<KX::Sprite*>(child)) hearts.PushBack(heart);
    return hearts;
}

// Finds the running animation by the name ShakeHeart stored in m_HeartShakeAnimation. The tag is
// reset even when there is no level to search.
void CustomerGroup::CancelHeartShake() {
    if (m_HeartsNode) m_HeartsNode->SetTag(0);
    Level* level = GetCurrentLevel();
    if (!level || !level->GetAnimationRoot()) return;
    KX::AnimTree::CancelModifier(level->GetAnimationRoot()->FindByName(m_HeartShakeAnimation));
}

void CustomerGroup::UnclipHeartFills() {
    for (KX::Sprite* heart : Hearts())
        if (KX::Sprite* fill = FillOf(heart)) fill->RemoveClipShape();
}

// Undoes everything the shake, the jump or a pop can have changed on a heart: position, scale,
// rotation and, on request, alpha. Callers leave alpha out when another change to it should go on.
void CustomerGroup::LayOutHeart(KX::Sprite* heart, int32_t index, bool withAlpha) {
    heart->SetLocation(std::floor((index - 4) * kSpacing), 0.0f);
    if (withAlpha) heart->SetAlpha(1.0f);
    heart->SetUniformScale(kScale);
    heart->SetRotation(0.0f);
}

// Puts the whole row back to rest for the current mood, with the current heart full. It leaves
// each heart's visibility alone; UpdateMoodHearts hides those above the mood.
void CustomerGroup::UpdateHeartSprites() {
    const KX::KXVector<KX::Sprite*> hearts = Hearts();
    for (int32_t i = 0; i < hearts.Count(); ++i) {
        KX::Sprite* heart = hearts[i];
        KX::Sprite* fill = FillOf(heart);
        if (fill) fill->RemoveClipShape();
        LayOutHeart(heart, i, true);
        const bool current = i == m_Mood;
        // At a mood of 8 the hearts 0 to 7 turn golden, and heart 8 is the empty picture with its
        // fill on top.
        heart->SetImage(Picture(current ? kEmpty : m_Mood == MaxMood ? kKeptGolden : kKept));
        if (fill) fill->SetVisible(current);
    }
    CancelHeartShake();
    ArmHeartBreak();
}

// Shows the hearts up to the mood and drains the current one as the mood timer runs. It stands
// back while gained hearts are animated, since AnimateGainedHearts then sets the same clips and
// pictures.
void CustomerGroup::UpdateMoodHearts() {
    if (m_HeartsShown > 0) return;
    const KX::KXVector<KX::Sprite*> hearts = Hearts();
    for (int32_t i = 0; i < hearts.Count(); ++i) {
        KX::Sprite* heart = hearts[i];
        heart->SetVisible(i <= m_Mood);
        if (i != m_Mood) continue;
        const int32_t duration = m_MoodTimer.GetDuration();
        KX::Sprite* fill = FillOf(heart);
        // Without a drop time nothing drains.
        if (duration == 0 || !fill) {
            // -1 means that no partial fill is showing. AnimateGainedHearts relies on this to skip
            // its refill phase.
            m_HeartFill = -1.0f;
            continue;
        }
        // The time is capped at the duration, so an overrun timer leaves 0 and not a negative
        // rest.
        const float left =
            duration < 0 ? 0.0f : static_cast<float>(duration - std::min(duration, m_MoodTimer.GetTime()));
        const float r = left / static_cast<float>(duration);
        // Draining starts late in the timer. With a duration of 10000, 8000 passed and a threshold
        // of 0.4, r is 0.2 and g is 0.5, so half the fill is left.
        if (r < m_MoodStartDecreaseAnimRelative) {
            if (!fill->IsVisible()) {
                fill->SetVisible(true);
                heart->SetImage(Picture(kEmpty));
            }
            const float g = r / m_MoodStartDecreaseAnimRelative;
            m_HeartFill = fill->GetHeight() * g;
            ClipFillTo(fill, fill->GetHeight() * g);
        } else {
            m_HeartFill = -1.0f;
        }
    }
}

// Runs in two phases over several frames: first the formerly current heart refills from where it
// had drained to, then the gained hearts pop up together. The second phase runs once, because it
// sets m_HeartsShown back to 0.
void CustomerGroup::AnimateGainedHearts(int32_t elapsedMs) {
    if (m_HeartsShown < 1) return;
    m_HeartAnimTime += static_cast<float>(elapsedMs);
    const KX::KXVector<KX::Sprite*> hearts = Hearts();
    if (hearts.IsEmpty()) return;
    // This is the heart that was current before the gain. With a mood of 5 after gaining 2, it is
    // heart 3, while hearts 4 and 5 are new.
    const int32_t first = m_Mood - m_HeartsShown;
    const int32_t last = std::min(m_Mood, hearts.Count() - 1);
    if (m_HeartAnimTime < m_MoodFillDuration && m_HeartFill >= 0.0f) {
        for (int32_t i = 0; i <= last; ++i) LayOutHeart(hearts[i], i, true);
        if (first < 0 || first > last) return;
        KX::Sprite* heart = hearts[first];
        heart->SetVisible(true);
        heart->SetRotation(0.0f);
        heart->SetImage(Picture(kEmpty));
        if (KX::Sprite* fill = FillOf(heart)) {
            fill->SetVisible(true);
            const float t = m_HeartAnimTime / m_MoodFillDuration;
            // Blends from the drained height to the full one. From 10 to 40 at half the time it
            // shows 25.
            ClipFillTo(fill, (1.0f - t) * m_HeartFill + t * fill->GetHeight());
        }
        return;
    }
    const KX::utf8string& kept = m_Mood == MaxMood ? kKeptGolden : kKept;
    for (int32_t i = 0; i <= last; ++i) {
        KX::Sprite* heart = hearts[i];
        KX::Sprite* fill = FillOf(heart);
        LayOutHeart(heart, i, false);
        // Hearts below the old current one were already full and just get their layout back.
        if (i < first) continue;
        // The old current heart becomes a full one; of the new hearts, the one at the mood value
        // gets the empty picture with a visible fill.
        const bool current = i == m_Mood && i != first;
        heart->SetImage(Picture(current ? kEmpty : kept));
        if (fill) {
            fill->RemoveClipShape();
            fill->SetVisible(current);
        }
        if (i == first) continue;
        // The pop grows the heart back from nothing to its laid-out size.
        Effects::Pop(heart, 0, 0, false, true, false, false);
        // This comes after Pop, which is called while the heart still has its laid-out scale.
        heart->SetUniformScale(0.0f);
    }
    // The floater needs the number of gained hearts, so it is created before the number is
    // cleared.
    CreateHeartsFloater(m_HeartsShown);
    m_HeartsShown = 0;
    m_HeartFill = -1.0f;
}

// Works out for this frame which node the hearts hang from and whether they are due, and passes
// both to ShowMoodHearts. On the way it fills in a moodHeartPos where the script gave none, which
// ShowMoodHearts reads from the host.
void CustomerGroup::CreateMoodHearts(int32_t elapsedMs) {
    if (!m_HeartsNode) return;
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    SpriteExt* overhead = table ? table->GetOverhead().Get() : nullptr;
    if (!overhead) {
        if (main && HasAppearanceContaining(main, "children")) {
            KX::LuaVar spot = main->GetTable().Get("moodHeartPos");
            if (!spot.IsTable()) {
                spot = main->GetTable().NewTable();
                main->GetTable()["moodHeartPos"] = spot;
            }
            // Just y is set, so an x the script gave stays as it is.
            spot["y"] = kChildHeartsY;
        }
    } else if (overhead->GetTable().Get("moodHeartPos").IsNil()) {
        KX::LuaVar spot = overhead->GetTable().NewTable();
        // An overhead 100 high gets y = -97, a little below its upper edge. This happens once, as
        // the value is no longer nil afterwards.
        spot["y"] = 3.0f - overhead->GetHeight();
        overhead->GetTable()["moodHeartPos"] = spot;
    }
    // A hidden overhead cannot carry the hearts, so they fall back to the main customer, who may
    // be missing too.
    SpriteExt* anchor = overhead && overhead->IsVisible() ? overhead : static_cast<SpriteExt*>(main);
    KX::GameNode* host = GetClickTarget(anchor);

    namespace S = CustomerGroupState;
    bool shown = IsMoodDropping() || m_MoodForceShow || m_State == S::Paying || m_State == S::InQueueAtCounter ||
                 m_State == S::WalkingToCounterFromTable || m_State == S::WaitingAtLookout ||
                 (m_State == S::Ordering && m_OrderOverhead && m_OrderOverhead->IsVisible());
    // Overrules all the reasons above: without a host there is no place for the hearts, and a
    // leaving group shows none.
    if (!host || m_State == S::Leaving) shown = false;
    ShowMoodHearts(elapsedMs, host, shown, false);
}

// Handles fading, parent and position of the row, then calls UpdateMoodHearts. When the hearts are
// not due it fades them and returns early, so they keep their last parent, position and fill while
// they vanish.
void CustomerGroup::ShowMoodHearts(int32_t elapsedMs, KX::GameNode* host, bool shown, bool placeOnlyOnHost) {
    if (!m_HeartsNode) return;
    namespace S = CustomerGroupState;
    Customer* main = GetMainCustomer();
    Table* table = GetAssignedTable();
    const bool eating = m_State == S::Eating;
    // Gained hearts are shown whatever the caller asked for, and the hide delay stays at 0 until
    // their animation is over, so the eating delay counts from its end.
    if (m_HeartsShown > 0) {
        shown = true;
        m_HeartsHideDelay = 0.0f;
    }

    if (shown && m_HeartsAppearPending) {
        m_HeartsNode->SetAlpha(1.0f);
        const KX::KXVector<KX::Sprite*> hearts = Hearts();
        Level* level = GetCurrentLevel();
        std::shared_ptr<KX::ModifierGroup> appear =
            level && level->GetAnimationRoot() ? level->GetAnimationRoot()->AddGroup(KX::utf8string("heartsAppear"))
                                               : nullptr;
        std::shared_ptr<KX::Modifier> previous;
        const int32_t lapse = KX::TruncateToInt(m_MoodHeartsAppearLapse);
        for (int32_t i = 0; i <= m_Mood && i < hearts.Count(); ++i) {
            hearts[i]->SetAlpha(0.0f);
            auto fade = On(hearts[i], std::make_shared<KX::ModifierAlpha>(1.0f, lapse, false, KX::Easing()));
            // The fades form a chain: the first hangs on the group, each later one starts when the
            // one before it ends. At a mood of 3 and a lapse of 100, four hearts appear within 400
            // ms.
            if (previous) {
                previous->AtEnd(fade);
            } else if (appear) {
                appear->AtEnd(fade);
            }
            previous = fade;
        }
        m_HeartsAppearPending = false;
    }
    // While the group eats, the hearts linger until the delay is used up, even though the caller
    // no longer wants them.
    if (eating && !shown && m_HeartsHideDelay < m_HeartsEatingHideDelay) shown = true;
    m_HeartsHideDelay += static_cast<float>(elapsedMs);

    if (!shown) {
        m_HeartsAppearPending = true;
        // A frame of 16 ms takes off 0.016, so a full fade lasts a second. The pending flag set
        // above makes the hearts appear one by one again next time.
        const float alpha = m_HeartsNode->GetColor().alpha - static_cast<float>(elapsedMs) * kFadePerMs;
        m_HeartsNode->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        return;
    }
    const bool placeable = placeOnlyOnHost ? host && m_State != S::Leaving : m_HeartsNode->GetParent() || host;
    if (placeable && m_HeartsNode->GetColor().alpha > 0.0f) {
        Level* level = GetCurrentLevel();
        // During eating the row hangs in the top layer instead of on the host, so its position
        // below is no longer relative to the host.
        KX::GameNode* parent = eating && level ? static_cast<KX::GameNode*>(level->GetTopLayer()) : host;
        if (parent && m_HeartsNode->GetParent() != parent) parent->AddChild(m_HeartsNode.Get());
        KX::Pointf pos(0.0f, 0.0f);
        if (host) host->GetTable().Get("moodHeartPos").ToPoint(pos);
        if (table && table->GetTable().Get("adaptHeartsPosition").ToBoolean() && dynamic_cast<Customer*>(host)) {
            // With adaptHeartsPosition and a customer as host, the main customer's height replaces
            // the y from the script.
            m_HeartsNode->SetLocation(pos.x, main ? -main->GetHeight() : 0.0f);
        } else {
            if (m_State == S::Ordering) m_BubbleYDisplacement = pos.y;
            // The top layer has no host to hang from: the hearts stay where
            // the order balloon was.
            if (ShowsEatingHeartsOverTable()) pos = GetOverheadPosition();
            const KX::LuaVar displacement = m_HeartAnimationParameters.IsTable()
                                                ? m_HeartAnimationParameters.Get("bubbleYDisplacement")
                                                : KX::LuaVar();
            const float y = pos.y + (displacement.IsNumber() ? static_cast<float>(displacement.ToNumber()) : 0.0f);
            m_HeartsNode->SetLocation(pos.x, y);
        }
    }
    UpdateMoodHearts();
}

// Counts from the last gained hearts through m_HeartsHideDelay: with an eating delay of 1500 it
// holds until 2000. GetClickTarget asks the same question, so clicks and hearts change over
// together.
bool CustomerGroup::ShowsEatingHeartsOverTable() const {
    Table* table = GetAssignedTable();
    return m_State == CustomerGroupState::Eating && table && !table->GetOverhead() &&
           m_HeartsHideDelay < m_HeartsEatingHideDelay + kHeartsOverTableAfterHideMs;
}

// Builds the loss of a heart as a chain: shake, jump up, fall while fading and scaling, then hide.
// The script table in m_HeartAnimationParameters supplies the numbers, and the sound is stored
// here but not played.
void CustomerGroup::ShakeHeart(KX::Sprite* heart) {
    if (!heart) return;
    Table* table = GetAssignedTable();
    // The table's name, or the group's without a table, is part of the animation name, so
    // CancelHeartShake can find this group's own animation.
    m_HeartShakeAnimation = KX::utf8string("shakeHeart_") + (table ? table->GetName() : GetName());
    if (KX::Sprite* fill = FillOf(heart)) {
        fill->SetVisible(false);
        fill->RemoveClipShape();
    }
    const KX::LuaVar& p = m_HeartAnimationParameters;
    const float shakeRotation = NumberField(p, "shakeRotation");
    const int32_t oneShake = KX::TruncateToInt(NumberField(p, "durationOfOneShake"));
    const int32_t jumpDuration = KX::TruncateToInt(NumberField(p, "jumpDuration"));
    const int32_t shakeDuration = KX::TruncateToInt(NumberField(p, "shakeDuration"));
    const float xShake = NumberField(p, "xShake");
    const int32_t xJump = KX::TruncateToInt(NumberField(p, "xJump"));
    const KX::LuaVar sound = p.IsTable() ? p.Get("loseHeartSound") : KX::LuaVar();
    m_HeartBreakSound = sound.IsString() ? sound.ToString() : KX::utf8string();
    const int32_t half = jumpDuration / 2;
    // The jump uses absolute positions, so the heart should be at its resting place when this is
    // called.
    const float x = heart->GetX();
    const float y = heart->GetY();

    Level* level = GetCurrentLevel();
    if (!level || !level->GetAnimationRoot()) return;
    std::shared_ptr<KX::ModifierGroup> group = level->GetAnimationRoot()->AddGroup(m_HeartShakeAnimation);
    // A shake duration of 500 with 100 per shake gives 5 shakes; a missing length of one shake
    // gives 0 rather than a division by zero.
    const int shakes = oneShake > 0 ? shakeDuration / oneShake : 0;
    auto shake = On(heart, std::make_shared<KX::ModifierShake>(-shakeRotation, shakeRotation, -shakeRotation,
                                                               shakeRotation, oneShake, shakes, KX::Easing()));
    group->AtEnd(shake);
    if (xShake != 0.0f) {
        auto beat =
            On(heart, std::make_shared<KX::ModifierHeartShake>(
                          xShake, KX::TruncateToInt(NumberField(p, "changeShakeState")), shakeDuration, KX::Easing()));
        beat->SetShakeCenter(x, y);
        shake->Also(beat);
    }
    // The jump's peak lies halfway along, in whole units: an xJump of 15 gives 7. The fall starts
    // from the same point the rise ends at, so the heart does not skip.
    const float midX = x + static_cast<float>(xJump / 2);
    auto up = On(heart, std::make_shared<KX::ModifierLocationLine>(x, y, midX, y + NumberField(p, "yJumpTop"), half,
                                                                   KX::Easing()));
    shake->AtEnd(up);
    auto down = On(heart, std::make_shared<KX::ModifierLocationLine>(
                              midX, y + NumberField(p, "yJumpTop"), x + static_cast<float>(xJump),
                              y + NumberField(p, "yJumpBottom"), half, KX::Easing()));
    up->AtEnd(down);
    down->Also(On(heart, std::make_shared<KX::ModifierAlpha>(0.0f, half, false, KX::Easing())));
    down->Also(On(heart, std::make_shared<KX::ModifierScale>(NumberField(p, "initialScale"),
                                                             NumberField(p, "finalScale"), half, KX::Easing(), 1)));
    // The heart ends up moved, transparent, scaled and hidden. LayOutHeart and UpdateMoodHearts
    // bring it back when it is needed again.
    down->AtEnd(On(heart, std::make_shared<KX::ModifierVisible>(false)));
}
