/*
 * Builds short visual effects (sparkles, pops, flying hearts, dialog transitions, particle bursts)
 * as chains of modifiers that play out after the call returns. AtEnd queues a modifier behind
 * another and Also starts one beside another, so the order of these calls is the timeline. An
 * effect hangs on a modifier the caller passes, on a group from NewAnimationGroup or, for particle
 * bursts, on the level's animation root. Sprites made here for one effect end their chain with an
 * obsolete modifier, so nobody has to keep track of them.
 */
#include "source/cm/feedback/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/level/GameApp.h"
#include "source/cm/level/Level.h"

namespace Effects {

namespace {

// Queues m after head (or makes it the head when there is none yet) with
// the node as its client; m becomes the new head.
std::shared_ptr<KX::Modifier> Then(std::shared_ptr<KX::Modifier>& head, KX::Sprite* node,
                                   const std::shared_ptr<KX::Modifier>& m) {
    // Delays pass a null node because they act on nothing and only take up time in the chain.
    if (node) m->SetClient(node);
    if (head) head->AtEnd(m);
    head = m;
    return m;
}

// The squash-and-stretch steps: x and y factors of the base scale and the
// time of each step; the last step ends at the pop's end scale.
struct PopStep {
    float x;
    float y;
    int32_t ms;
};
// The steps take 360 ms and the last one adds 70, so a pop lasts 430 ms without its delays. In
// each step the two factors add up to 2, so what one axis gains the other loses.
constexpr PopStep kPopSteps[] = {{1.2f, 0.8f, 130}, {0.8f, 1.2f, 90}, {1.1f, 0.9f, 70}, {0.9f, 1.1f, 70}};
constexpr int32_t kLastStepMs = 70;

// A heart's flight: it grows, then rises while it sways and fades at the end.
constexpr float kHeartRise = 80.0f;
constexpr int32_t kHeartGrowMs = 300;
constexpr int32_t kHeartFadeMs = 500;
// Longer than the longest rise (999 + 500 ms), so a heart is gone before half of its sway has run.
constexpr int32_t kHeartSwayMs = 3000;
// Two full swings over the sway's time.
constexpr float kHeartSwayTurns = 4.0f * 3.14159265f;

// A dialog opens from and closes to this much of its base scale.
constexpr float kDialogPopScale = 0.8f;
constexpr int32_t kDialogPopInMs = 180;
constexpr int32_t kDialogPopOutMs = 300;

// The node's scale that a pop returns to; a node without one counts as 1.
float BaseScale(const KX::Sprite& node) { return node.GetScaleX() != 0.0f ? node.GetScaleX() : 1.0f; }

constexpr int32_t kDefaultSparkleCount = 40;
constexpr int32_t kBlendAdditive = 1;

}  // namespace

// The fade is only built and bound to the node; it does nothing until the caller queues it.
std::shared_ptr<KX::ModifierAlpha> FadeTo(KX::GameNode* node, float alpha, int32_t ms) {
    auto fade = std::make_shared<KX::ModifierAlpha>(alpha, ms, false, KX::Easing());
    fade->SetClient(node);
    return fade;
}

// Tries the active scene, then the global tree. The last resort is a group that no tree holds, so
// callers can still queue on the result without a check.
std::shared_ptr<KX::ModifierGroup> NewAnimationGroup(const KX::utf8string& name) {
    if (std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(name)) return group;
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) return tree->AddGroup(name);
    return std::make_shared<KX::ModifierGroup>(name);
}

// The after modifier must not be null, since the chain is queued on it directly. The fade, the
// move and the frame run all start together once the delay is over and last equally long, so the
// sparkle arrives just as it is fully faded and out of frames.
void CreateSparkle(KX::GameNode* parent, const KX::Pointf& from, const KX::Pointf& to,
                   const std::shared_ptr<KX::Modifier>& after, int32_t delayMs, int32_t frameTimeMs) {
    KX::SmartPtr<KX::Sprite> sparkle(new KX::Sprite(from.x, from.y, KX::GetImageResource(KX::utf8string("sparkle"))));
    sparkle->SetBlendMode(kBlendAdditive);
    sparkle->SetAnchorKind(4);
    // Hidden until its turn, or it would sit at the start point during the delay.
    sparkle->SetVisible(false);
    const bool backward = KX::Random::Get().NextInt(2) != 0;
    // At least one frame, so the duration cannot become zero through an empty frame count.
    const int32_t frames = std::max(sparkle->GetFrameCount(), 1);
    const int32_t duration = frameTimeMs * frames;

    std::shared_ptr<KX::Modifier> head = after;
    if (delayMs > 0) head = head->AtEnd(std::make_shared<KX::ModifierDelay>(delayMs));
    auto show = std::make_shared<KX::ModifierVisible>(true);
    show->SetClient(sparkle.Get());
    head->AtEnd(show);
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, duration, false, KX::Easing());
    fade->SetClient(sparkle.Get());
    show->Also(fade);
    auto move = std::make_shared<KX::ModifierLocationLine>(to.x, to.y, duration, false, KX::Easing());
    move->SetClient(sparkle.Get());
    head->AtEnd(move);
    std::shared_ptr<KX::ModifierFrame> frameRun = KX::ModifierFrame::Create(
        sparkle.Get(), frameTimeMs, 1, backward ? KX::ModifierFrame::kBackward : KX::ModifierFrame::kForward,
        KX::ModifierFrame::kLoop);
    head->AtEnd(frameRun);
    auto gone = std::make_shared<KX::ModifierObsolete>();
    gone->SetClient(sparkle.Get());
    // Removal hangs on the frame run, which ends together with the fade and the move.
    frameRun->AtEnd(gone);
    if (parent) parent->AddChild(sparkle.Get());
}

void SparkleBurst(KX::GameNode* parent, const KX::Pointf& centre, std::shared_ptr<KX::Modifier> after, bool ring,
                  float radius, int32_t count) {
    // CreateSparkle needs something to queue on, so a missing start gets a group of its own.
    if (!after) after = NewAnimationGroup(KX::utf8string());
    // A negative count asks for the default of 40; a count of 0 makes no sparkles and never
    // reaches the division by n.
    const int32_t n = count >= 0 ? count : kDefaultSparkleCount;
    KX::Rand& random = KX::Random::Get();
    for (int32_t i = 0; i < n; ++i) {
        // The integer division comes before the cast, so a ring divides the radius by 1 or 1.5: a
        // radius of 90 gives two rings, at 90 and 60. Without a ring the radius is ignored and
        // distances run from 10 to 44.
        int32_t distance;
        if (ring)
            distance = static_cast<int32_t>(radius / (1.0f + 0.5f * static_cast<float>(random.NextInt(20000) / 10000)));
        else
            distance = 10 + random.NextInt(350000) / 10000;
        // A whole number from 0 to 199, drawn anew for each sparkle and used as radians, which
        // scatters the directions. The first sparkle has i = 0 and so always flies along positive
        // x.
        const int32_t turns = random.NextInt(2000000) / 10000;
        const float angle = static_cast<float>(i) / static_cast<float>(n) * static_cast<float>(turns);
        const KX::Pointf to(centre.x + std::cos(angle) * static_cast<float>(distance),
                            centre.y + std::sin(angle) * static_cast<float>(distance));
        // A ring bursts all at once; otherwise each sparkle starts 20 ms after the one before, so
        // the last of 40 starts at 780 ms.
        if (ring)
            CreateSparkle(parent, centre, to, after, 0, 50);
        else
            CreateSparkle(parent, centre, to, after, 20 * i, 60);
    }
}

// Returns the last modifier of the chain, so the caller can queue what follows the pop. Without a
// node the start comes back as it is, with neither delay added.
std::shared_ptr<KX::Modifier> BuildPopModifier(KX::Sprite* node, const std::shared_ptr<KX::Modifier>& after,
                                               int32_t startDelayMs, int32_t endDelayMs, bool removeAtEnd,
                                               bool showAtStart, bool hideAtEnd, bool collapse) {
    std::shared_ptr<KX::Modifier> head = after ? after : NewAnimationGroup(KX::utf8string());
    if (!node) return head;
    // Read now, when the chain is built, and taken from the x scale for both axes. A node at scale
    // 0 pops to 1.
    const float base = BaseScale(*node);
    if (startDelayMs > 0) Then(head, nullptr, std::make_shared<KX::ModifierDelay>(startDelayMs));
    if (showAtStart) Then(head, node, std::make_shared<KX::ModifierVisible>(true));

    // A node that is shown by the pop grows from nothing; one already on screen starts from its
    // own scale, so it does not jump.
    float fromX = showAtStart ? 0.0f : base;
    float fromY = fromX;
    for (const PopStep& step : kPopSteps) {
        // Each step starts where the previous one ended. With a base of 2 the first goes to 2.4 by
        // 1.6 and the second from there to 1.6 by 2.4.
        Then(head, node,
             std::make_shared<KX::ModifierScale>(fromX, fromY, step.x * base, step.y * base, step.ms, KX::Easing(), 1));
        fromX = step.x * base;
        fromY = step.y * base;
    }
    // Collapse alone shrinks the node to nothing but leaves it in place; only removeAtEnd retires
    // it too.
    const float end = (removeAtEnd || collapse) ? 0.0f : base;
    Then(head, node, std::make_shared<KX::ModifierScale>(fromX, fromY, end, end, kLastStepMs, KX::Easing(), 1));

    if (endDelayMs > 0) Then(head, nullptr, std::make_shared<KX::ModifierDelay>(endDelayMs));
    if (removeAtEnd) {
        Then(head, node, std::make_shared<KX::ModifierVisible>(false));
        Then(head, node, std::make_shared<KX::ModifierObsolete>());
    } else if (hideAtEnd) {
        // Hides through alpha in 1 ms, so the node stays flagged visible. Removal takes precedence
        // when both are asked for.
        Then(head, node, std::make_shared<KX::ModifierAlpha>(0.0f, 1, false, KX::Easing()));
    }
    return head;
}

// Returns the group at the head of the chain, not its last modifier as BuildPopModifier does. A
// null node gives an empty group.
std::shared_ptr<KX::ModifierGroup> Pop(KX::Sprite* node, int32_t startDelayMs, int32_t endDelayMs, bool removeAtEnd,
                                       bool showAtStart, bool hideAtEnd, bool collapse) {
    std::shared_ptr<KX::ModifierGroup> group = NewAnimationGroup("Pop " + (node ? node->GetName() : KX::utf8string()));
    BuildPopModifier(node, group, startDelayMs, endDelayMs, removeAtEnd, showAtStart, hideAtEnd, collapse);
    return group;
}

void FlyHeart(KX::GameNode* parent, float x, float y, const KX::utf8string& imageName, int32_t frame, float scale) {
    if (!parent) return;
    KX::SmartPtr<KX::Sprite> heart(new KX::Sprite(x, y, KX::GetImageResource(imageName)));
    // Named after its picture ("big_heart"), so scripts and tests find it.
    const int section = imageName.Find(KX::utf8string(":"));
    // "big_heart:gamescene" becomes "big_heart"; a name without a colon is used whole.
    heart->SetName(section < 0 ? imageName : imageName.Substring(0, section));
    heart->SetFrame(frame);
    heart->SetAnchorKind(KX::AnchorPoint::Bottom);
    // Starts at zero size, so nothing shows until the grow step runs.
    heart->SetScaleX(0.0f);
    heart->SetScaleY(0.0f);
    KX::Rand& random = KX::Random::Get();
    // Sways 15 to 29 units, with the sign flipped half of the time so that hearts drift apart.
    int32_t sway = 15 + random.NextInt(150000) / 10000;
    if (random.NextInt(20000) / 10000 == 1) sway = -sway;
    // From 700 to 999 ms, drawn per heart so that hearts launched together do not move in step.
    const int32_t flightMs = 700 + random.NextInt(3000000) / 10000;
    parent->AddChildShared(heart);

    std::shared_ptr<KX::ModifierGroup> group = NewAnimationGroup(KX::utf8string());
    auto grow = std::make_shared<KX::ModifierScale>(0.0f, 0.0f, scale, scale, kHeartGrowMs, KX::Easing(), 1);
    grow->SetClient(heart.Get());
    group->AtEnd(grow);
    auto rise =
        std::make_shared<KX::ModifierLocationLine>(x, y, x, y - kHeartRise, flightMs + kHeartFadeMs, KX::Easing());
    // The rise drives only y and the sway only x; if either wrote both, they would overwrite each
    // other's position.
    rise->setX = false;
    rise->SetClient(heart.Get());
    grow->AtEnd(rise);
    const int32_t rampMs = 1500 + random.NextInt(500);
    auto swayWave = std::make_shared<KX::ModifierLocationWave>(KX::Pointf(x, y), 0.0f, static_cast<float>(sway), 0.0f,
                                                               kHeartSwayTurns, rampMs, kHeartSwayMs, 1);
    swayWave->setY = false;
    swayWave->SetClient(heart.Get());
    rise->Also(swayWave);
    auto wait = KX::CreateDelayModifier(flightMs);
    // The wait runs beside the rise so that the fade covers its last 500 ms. With a flight of 700
    // ms the rise lasts 1200 and the fade runs from 700 to 1200, after which the heart goes.
    rise->Also(wait);
    auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, kHeartFadeMs);
    fade->SetClient(heart.Get());
    wait->AtEnd(fade)->AtEnd(KX::CreateObsoleteModifier(heart));
}

void FlyBigHeart(KX::GameNode* parent, float x, float y) {
    FlyHeart(parent, x, y, KX::utf8string("big_heart:gamescene"), 0, 1.0f);
}

std::shared_ptr<KX::ModifierGroup> PopDialogIn(KX::Sprite* node) {
    std::shared_ptr<KX::ModifierGroup> group =
        NewAnimationGroup("PopDialogIn " + (node ? node->GetName() : KX::utf8string()));
    if (!node) return group;
    // The base must be read before the scale is changed below, or the dialog would open to 0.8 of
    // its size.
    const float base = BaseScale(*node);
    // Set directly rather than queued, so the dialog is already transparent and small before the
    // group first runs. A base of 0.5 starts at 0.4 and eases back to 0.5 in 180 ms.
    node->SetAlpha(0.0f);
    node->SetUniformScale(kDialogPopScale * base);
    auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, kDialogPopInMs, false, KX::Easing());
    fade->SetClient(node);
    group->AtEnd(fade);
    fade->Also(KX::CreateScaleModifier(node, base, kDialogPopInMs, false, KX::Easing::FromScriptName("easeOut")));
    return group;
}

std::shared_ptr<KX::ModifierGroup> PopDialogOut(KX::Sprite* node, int32_t delayMs) {
    std::shared_ptr<KX::ModifierGroup> group =
        NewAnimationGroup("PopDialogOut " + (node ? node->GetName() : KX::utf8string()));
    if (!node) return group;
    const float base = BaseScale(*node);
    std::shared_ptr<KX::Modifier> wait = group->AtEnd(KX::CreateDelayModifier(delayMs));
    auto fade = std::make_shared<KX::ModifierAlpha>(0.0f, kDialogPopOutMs, false, KX::Easing());
    fade->SetClient(node);
    wait->AtEnd(fade);
    // Shrinks beside the fade over the same 300 ms, so hanging the end of the chain on either
    // would give the same moment.
    std::shared_ptr<KX::Modifier> shrink = fade->Also(KX::CreateScaleModifier(
        node, kDialogPopScale * base, kDialogPopOutMs, false, KX::Easing::FromScriptName("easeIn")));
    KX::SmartPtr<KX::GameNode> held(node);
    // Hidden first and then retired; the dialog's scale and alpha are not restored.
    shrink->AtEnd(KX::CreateVisibleModifier(held, false))->AtEnd(KX::CreateObsoleteModifier(held));
    return group;
}

std::shared_ptr<KX::ParticleLibrary> EffectsLibrary() {
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    // Null when there is no application or no resource manager yet.
    return resources ? resources->GetParticleLibrary(KX::utf8string("effects:particles")) : nullptr;
}

// Unlike FadeTo, this queues the modifier itself, on the level's animation root, which must exist
// at the time of the call. The returned modifier lets the caller chain more onto the burst.
std::shared_ptr<KX::ModifierParticles> Burst(KX::GameNode* client, const KX::utf8string& emitter,
                                             const KX::Pointf& point, float scale) {
    auto burst = std::make_shared<KX::ModifierParticles>(EffectsLibrary(), emitter, point.x, point.y, 0, 1, scale);
    burst->SetClient(client);
    GetLevelAnimationRoot()->AtEnd(burst);
    return burst;
}

}  // namespace Effects
