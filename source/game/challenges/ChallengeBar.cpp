/*
 * Builds and animates the challenge widget. Setup looks the children up by name, and the other
 * methods work through those pointers, so it has to run first. Fades, slides and blinks are not
 * drawn here but queued as modifiers under the level's animation root, which plays them over later
 * frames; groups with a fixed name let a new slide or blink cancel the one before it. Tick polls
 * the level's challenge manager and redraws the ring and its brackets, so progress needs no push
 * from outside. The node tag and m_Hidden record whether the bar is shown, and m_HoldMs when an
 * open panel closes by itself.
 */
#include "source/game/challenges/ChallengeBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/graphics/RenderState.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/AnchorPoint.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/SpriteLuaValues.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/app/MazApp.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/hints/Hints.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// Show and Hide compare the node tag with these values and leave early on a match, so a repeated
// call does not restart a fade.
constexpr int kShown = 1;
constexpr int kHidden = 0;
constexpr int kFadeMs = 1000;
// Delay and panel fade add up to kFadeMs (500 + 500 = 1000), so in Show the panel and the bar
// finish together. Change the three as a set.
constexpr int kSliderDelayMs = 500;
constexpr int kSliderFadeMs = 500;
constexpr int kSlideMs = 400;
constexpr int kCloseAfterHoldMs = 3000;
constexpr int kBlinkSettleMs = 100;
// These names are also the keys for cancelling. A group queued under a different name would not be
// found by the next slide or blink and would run against it.
constexpr const char* kMotion = "challenge_bar_motion";
constexpr const char* kBlink = "ChallengeBarBlink";
// Brackets exist for goals 2..31 and shrink sideways past 21 steps.
constexpr int kMinBracketGoal = 2;
constexpr int kMaxBracketGoal = 31;
constexpr int kShrinkFromGoal = 21;
// With goal 31 an empty bracket narrows by (31 - 21) / 25 = 0.4, to 0.6 of its width. The scale
// would reach zero at goal 46, which kMaxBracketGoal keeps out of reach.
constexpr float kShrinkSteps = 25.0f;
constexpr float kAlertX = -76.0f;
constexpr float kAlertY = 53.0f;
constexpr float kEffectScale = 3.0f;
constexpr uint32_t kHintFlags = HintDialogDescription::BlockInputToLevel | HintDialogDescription::CloseOnClickAnywhere;
constexpr float kHintOffset = 55.0f;
constexpr int kEaseOut = 3;

std::shared_ptr<KX::Image> ImageNamed(const KX::utf8string& name) {
    KX::Application* app = GetApp();
    KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
    return resources ? resources->GetImage(name) : nullptr;
}

// The node is bound here by hand because the fade is queued under the level's root or behind
// another modifier, neither of which belongs to the node.
std::shared_ptr<KX::Modifier> AlphaTo(KX::GameNode* node, float alpha, int ms) {
    auto fade = std::make_shared<KX::ModifierAlpha>(alpha, ms, false, KX::Easing());
    fade->SetClient(node);
    return fade;
}

std::shared_ptr<KX::Modifier> BlinkOf(KX::GameNode* node, float from, float to, int fadeMs, int count) {
    auto blink = std::make_shared<KX::ModifierBlink>(from, to, fadeMs, fadeMs, 0, 0, count, false, KX::Easing());
    blink->SetClient(node);
    return blink;
}

void CancelAll(const char* name) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->CancelAllAnimations(KX::utf8string(name));
}

void RemoveModifiersOf(KX::GameNode* node) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->RemoveModifiersOf(node);
}

// Sets both flags because Setup hangs the circle under the slider: the slider's children flag
// concerns the circle as well. A missing button is ignored.
void SetInput(KX::Button* button, bool active) {
    if (!button) return;
    button->SetSelfInputActive(active);
    button->SetChildrenInputActive(active);
}

// Gives a borrowed pointer that is null when there is no current level, so callers check it on
// each use and do not keep it.
ChallengeManager* LevelChallengeManager() {
    MazLevel* level = MazLevel::GetCurrent();
    return level ? level->GetChallengeManager() : nullptr;
}

}  // namespace

ChallengeBar::ChallengeBar() { BindLuaClass("ChallengeBar"); }

ChallengeBar::~ChallengeBar() = default;

void ChallengeBar::Setup(const KX::LuaVar& description) {
    KX::Sprite::Setup(description);
    m_Slider = FindChild<KX::Button>(KX::utf8string("slider"), true);
    m_Circle = FindChild<KX::Button>(KX::utf8string("circle"), true);
    m_Text = FindChild<KX::Label>(KX::utf8string("text"), true);
    m_Icon = FindChild<KX::Sprite>(KX::utf8string("icon"), true);
    m_Gutter = FindChild<KX::Sprite>(KX::utf8string("gutter"), true);
    m_Ring = FindChild<ThresholdSprite>(KX::utf8string("bar"), true);
    SetButtonsInputActive(false);
    // From here on the circle is the slider's child, so sliding the panel carries the circle and
    // its effects along.
    if (m_Slider && m_Circle) m_Slider->AddChild(m_Circle.Get());
    if (m_Circle) {
        // The handler is stored in a script table that may outlive the bar. A weak pointer keeps
        // it from holding the bar alive, and a click after the bar is gone does nothing.
        KX::WeakPtr<ChallengeBar> weak(this);
        m_Circle->GetTable()["onClick"].BindFunction([weak]() {
            if (KX::SmartPtr<ChallengeBar> bar = weak.Lock()) bar->OnClicked();
        });
        // Both buttons share one handler, so a click on the panel acts like a click on the circle.
        if (m_Slider) m_Slider->GetTable()["onClick"] = m_Circle->GetTable().Get("onClick");
    }
    UpdateProgressRing();
    // Starts transparent without touching the tag or m_Hidden; the first Show raises the alpha
    // from here.
    SetAlpha(0.0f);
    if (KX::Application* app = GetApp()) {
        app->AddListener(this);
        // The bar stands at the screen's right edge from the start: the
        // window may have taken its shape before the bar was made, and then
        // no change of it would ever place the bar.
        const float width = KX::GetGameWindowUnitWidth(app);
        if (width > 0.0f) SetX(width);
    }
}

void ChallengeBar::Layout() {
    KX::Sprite::Layout();
    if (!m_Circle) return;
    const float w = m_Circle->GetWidth();
    const float h = m_Circle->GetHeight();
    m_Circle->SetLocation(-w / 2.0f, h / 2.0f);
    if (m_Slider) m_Slider->SetY(h / 2.0f);
}

void ChallengeBar::Show(bool animated) {
    // Cleared before the early return, so IsHidden is right even when the tag already says shown.
    m_Hidden = false;
    if (GetTag() == kShown) return;
    // Only the circle is enabled here. The slider's enabled flag follows the open state and is set
    // in SlideOpen.
    if (m_Circle) m_Circle->SetEnabled(true);
    SetTag(kShown);
    // Drops a fade still running on the bar, such as one from Hide, which would otherwise pull the
    // alpha the other way.
    RemoveModifiersOf(this);
    std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!animated || !root) {
        SetAlpha(1.0f);
    } else {
        if (m_Slider) m_Slider->SetAlpha(0.0f);
        std::shared_ptr<KX::Modifier> fade = root->AtEnd(AlphaTo(this, 1.0f, kFadeMs));
        KX::WeakPtr<ChallengeBar> weak(this);
        // Runs beside the bar's fade, not after it: wait 500 ms, fade the panel in for 500 ms,
        // then let the buttons take input.
        fade->Also(std::make_shared<KX::ModifierDelay>(kSliderDelayMs))
            ->AtEnd(AlphaTo(m_Slider.Get(), 1.0f, kSliderFadeMs))
            ->AtEnd(KX::CreateFunctionModifier([weak]() {
                if (KX::SmartPtr<ChallengeBar> bar = weak.Lock()) bar->SetButtonsInputActive(true);
            }));
    }
    UpdateProgressRing();
}

void ChallengeBar::Hide() {
    m_Hidden = true;
    // Done before the tag check, so input goes off even when the bar already counts as hidden.
    SetButtonsInputActive(false);
    if (GetTag() == kHidden) return;
    if (m_Text) m_Text->SetAlpha(0.0f);
    if (m_Slider) m_Slider->SetEnabled(false);
    if (m_Circle) m_Circle->SetEnabled(false);
    SetTag(kHidden);
    RemoveModifiersOf(this);
    if (std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot())
        root->AtEnd(AlphaTo(this, 0.0f, kFadeMs))
            ->AtEnd(KX::CreateVisibleModifier(KX::SmartPtr<KX::GameNode>(this), false));
}

void ChallengeBar::Open(bool open, int holdMs, bool pinned) {
    SlideOpen(GetLevelAnimationRoot(), open, holdMs, pinned);
}

// Starts the move and the hold together. The countdown begins when the slide is queued, not when
// it ends, so a hold of 3000 ms includes the 400 ms of motion.
void ChallengeBar::SlideOpen(const std::shared_ptr<KX::Modifier>& root, bool open, int holdMs, bool pinned) {
    if (m_Slider) m_Slider->SetEnabled(open);
    GetTable()["isOpen"] = open;
    // A slide under way stops where it is, and the new one starts from there.
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->CancelAnimation(KX::utf8string(kMotion));
    // Both positions come from the bar's script table; a missing one reads as 0.
    const float target = TableNumber(open ? "openX" : "closedX");
    if (root && m_Slider) {
        auto slide = std::make_shared<KX::ModifierLocationLine>(target, 0.0f, kSlideMs, false, KX::Easing(kEaseOut));
        // Only x is animated. Layout sets the panel's y, and the 0.0f passed above would otherwise
        // drag it away from there.
        slide->setY = false;
        slide->SetClient(m_Slider.Get());
        auto group = std::make_shared<KX::ModifierGroup>(KX::utf8string(kMotion));
        group->AtEnd(slide);
        root->AtEnd(group);
    }
    // Closing clears the hold whatever was passed in, which ends the countdown in Tick. An opening
    // with 0 never starts one.
    m_HoldMs = open ? holdMs : 0;
    m_Pinned = pinned;
}

void ChallengeBar::SetText(const KX::utf8string& text) {
    if (m_Text) m_Text->SetText(text);
}

void ChallengeBar::SetIcon(const std::shared_ptr<KX::Image>& image) {
    if (m_Icon) m_Icon->SetImage(image);
}

void ChallengeBar::SetStatusIcon(const KX::utf8string& imageName) { SetIcon(ImageNamed(imageName)); }

void ChallengeBar::SetStatusIconScale(float scale) {
    if (!m_Icon) return;
    m_Icon->SetScaleX(scale);
    m_Icon->SetScaleY(scale);
}

void ChallengeBar::SetFillImage(const KX::utf8string& imageName) {
    if (m_Ring) m_Ring->SetThresholdMask(KX::GetMaskResource(imageName));
}

void ChallengeBar::StartBlink(int count, int fadeMs) {
    // Cancelled before the checks below, so the old blink stops even if no new one can be started.
    CancelAll(kBlink);
    std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!root || !m_Ring) return;
    auto group = std::make_shared<KX::ModifierGroup>(KX::utf8string(kBlink));
    // A cancelled blink can leave the ring half faded, so it is first brought to full alpha in 100
    // ms and blinks from there.
    group->AtEnd(AlphaTo(m_Ring.Get(), 1.0f, kBlinkSettleMs))->AtEnd(BlinkOf(m_Ring.Get(), 1.0f, 0.0f, fadeMs, count));
    root->AtEnd(group);
}

void ChallengeBar::StopBlink() {
    CancelAll(kBlink);
    std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!root || !m_Ring) return;
    // The settling fade carries the blink's name too, so a StartBlink that follows at once cancels
    // it instead of competing with it.
    auto group = std::make_shared<KX::ModifierGroup>(KX::utf8string(kBlink));
    group->AtEnd(AlphaTo(m_Ring.Get(), 1.0f, kBlinkSettleMs));
    root->AtEnd(group);
}

// Each call makes its own sign, so overlapping alerts do not share state.
void ChallengeBar::ShowAlert(int blinks, int durationMs) {
    KX::SmartPtr<KX::Sprite> alert(new KX::Sprite(kAlertX, kAlertY, ImageNamed(KX::utf8string("alert:gamescene"))));
    alert->SetAnchorKind(KX::AnchorPoint::Center);
    KX::SmartPtr<KX::Sprite> glow(new KX::Sprite(0.0f, 0.0f, ImageNamed(KX::utf8string("alert_glow:gamescene"))));
    glow->SetAnchorKind(KX::AnchorPoint::Center);
    glow->SetBlendMode(KX::eBlendAdditive);
    alert->AddChild(glow.Get());
    AddChild(alert.Get());
    alert->SetAlpha(0.0f);
    glow->SetAlpha(0.0f);
    std::shared_ptr<KX::ModifierGroup> root = GetLevelAnimationRoot();
    if (!root) return;
    // A strict chain: the sign fades in, its glow blinks, the sign fades out, and the last step
    // marks it obsolete. The glow is its child and needs no removal of its own.
    root->AtEnd(AlphaTo(alert.Get(), 1.0f, durationMs))
        ->AtEnd(BlinkOf(glow.Get(), 0.0f, 1.0f, durationMs, blinks))
        ->AtEnd(AlphaTo(alert.Get(), 0.0f, durationMs))
        ->AtEnd(KX::CreateObsoleteModifier(KX::SmartPtr<KX::GameNode>(alert.Get())));
}

void ChallengeBar::PlayEffect(const KX::utf8string& effectName) {
    if (!m_Circle) return;
    KX::SmartPtr<KX::ParticleEffect> effect(new KX::ParticleEffect(Effects::EffectsLibrary(), effectName));
    // Named after its emitter, so the bar's effects can be told apart in the tree.
    effect->SetName(effectName);
    effect->SetUniformScale(kEffectScale);
    effect->Start();
    m_Circle->AddChild(effect.Get());
}

void ChallengeBar::PlayRingSparkle() { PlayEffect(KX::utf8string("ring_sparkle")); }

void ChallengeBar::PlayTargetReached() { PlayEffect(KX::utf8string("target_reached")); }

void ChallengeBar::ShowHint(const KX::utf8string& hintId) {
    auto description = std::make_shared<HintDialogDescription>();
    description->hintId = hintId;
    description->target = KX::WeakPtr<KX::GameNode>(m_Circle.Get());
    if (m_Circle) description->subjects.PushBack(KX::WeakPtr<KX::Sprite>(m_Circle.Get()));
    description->flags = kHintFlags;
    description->pointerType = HintDialogDescription::PointerTopRight;
    description->targetAnchor = KX::AnchorPoint(KX::AnchorPoint::BottomLeft);
    description->targetOffset = KX::Pointf(kHintOffset, -kHintOffset);
    Hints::ShowHintDialog(description, KX::utf8string("hint"));
    // Marked as seen as soon as the dialog is requested, not when the player closes it.
    Hints::SetNeverShowHint(hintId);
}

// Safe to repeat each frame: it derives ring and brackets from the manager's current values and
// adds or drops only the difference in brackets.
void ChallengeBar::UpdateProgressRing() {
    ChallengeManager* manager = LevelChallengeManager();
    Challenge* rule = manager ? manager->GetCurrentChallenge() : nullptr;
    if (!rule) return;
    if (!rule->ShowsProgress()) {
        // Only a tag of 0 is changed, so a value set elsewhere survives the repeated calls.
        if (m_Text && m_Text->GetTag() == 0) m_Text->SetTag(1);
        if (m_Ring) m_Ring->SetVisible(false);
        if (m_Gutter) m_Gutter->SetVisible(false);
        return;
    }
    if (m_Ring) m_Ring->SetVisible(true);
    if (m_Gutter) m_Gutter->SetVisible(true);
    float fill = manager->GetProgressFraction();
    // Written so that a NaN fails the comparison and becomes 0 as well.
    fill = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f;
    const int goal = rule->GetGoal();
    // Brackets mark the borders between steps, one fewer than the steps: goal 5 needs 4, goal 1
    // none.
    const int wanted = goal - 1;
    if (goal >= kMinBracketGoal && goal <= kMaxBracketGoal && m_Gutter) {
        while (m_Brackets.Count() < wanted) {
            KX::SmartPtr<KX::Sprite> bracket(new KX::Sprite());
            m_Gutter->AddChild(bracket.Get());
            bracket->SetAnchorKind(KX::AnchorPoint::Center);
            m_Brackets.PushBack(bracket);
        }
        for (int k = 1; k <= m_Brackets.Count(); ++k) PlaceBracket(k, goal, fill);
    }
    // Goal 0 makes wanted -1, and the first test keeps that from being used as an index or size.
    // If the goal falls from 10 to 5, brackets 5 to 9 are retired and 4 stay.
    if (wanted >= 0 && m_Brackets.Count() > wanted) {
        for (int i = wanted; i < m_Brackets.Count(); ++i) m_Brackets[i]->SetObsolete(true);
        m_Brackets.Resize(wanted);
    }
    if (m_Ring) m_Ring->SetProgress(fill);
}

void ChallengeBar::PlaceBracket(int k, int goal, float fill) {
    KX::Sprite* bracket = m_Brackets[k - 1].Get();
    const float arc = TableNumber("arc");
    const float radius = TableNumber("radius");
    // Centres the arc on -pi/2. With an arc of pi and goal 4, start is -pi, and bracket 2 lands at
    // -pi + 2 * pi/4 = -pi/2, where its rotation is 0.
    const float start = -arc / 2.0f - kPi / 2.0f;
    const float angle = static_cast<float>(k) * (arc / static_cast<float>(goal)) + start;
    bracket->SetLocation(std::cos(angle) * radius, std::sin(angle) * radius);
    bracket->SetRotation(angle + kPi / 2.0f);
    // Strictly greater: at 2 of 4 the fill is 0.5, so bracket 1 (0.25) is reached, while bracket 2
    // (0.5) waits for the next step.
    const bool reached = fill > static_cast<float>(k) / static_cast<float>(goal);
    bracket->SetImage(
        ImageNamed(KX::utf8string(reached ? "challenge_bracket_full:gamescene" : "challenge_bracket:gamescene")));
    const float shrink = static_cast<float>(std::max(goal - kShrinkFromGoal, 0)) / kShrinkSteps;
    bracket->SetScaleX(reached ? 1.0f : 1.0f - shrink);
    // Reached marks hang under the ring and the others under the gutter. A bracket is moved only
    // when its side changes, since this runs on each tick.
    KX::GameNode* parent = reached ? static_cast<KX::GameNode*>(m_Ring.Get()) : m_Gutter.Get();
    if (parent && bracket->GetParent() != parent) parent->AddChild(bracket);
}

void ChallengeBar::SetButtonsInputActive(bool active) {
    SetInput(m_Slider.Get(), active);
    SetInput(m_Circle.Get(), active);
}

void ChallengeBar::OnClicked() {
    if (KX::Scene* scene = KX::Application::GetMainActiveScene())
        scene->HandleCommand(KX::utf8string("menu_from_challenge"), this);
}

void ChallengeBar::Tick(int elapsedMs) {
    KX::Sprite::Tick(elapsedMs);
    // Zero means no hold, so the close fires once. A hold of 2000 ms with 16 ms ticks ends on the
    // 125th tick.
    if (m_HoldMs > 0) {
        m_HoldMs -= elapsedMs;
        if (m_HoldMs <= 0) SlideOpen(GetLevelAnimationRoot(), false, kCloseAfterHoldMs, false);
    }
    UpdateProgressRing();
}

void ChallengeBar::OnMessage(const KX::Message& message) {
    if (message.type == KX::eMsgWindowResized) SetX(KX::GetGameWindowUnitWidth(GetApp()));
}

float ChallengeBar::TableNumber(const char* key) const {
    // Read afresh on each call, so a script that changes "arc" or "radius" sees the brackets move
    // on the next tick.
    const KX::LuaVar value = GetTable().Get(key);
    return value.IsNumber() ? static_cast<float>(value.ToNumber()) : 0.0f;
}

void ChallengeBar::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<ChallengeBar> binder(state, KX::DefineLuaClass<KX::Sprite>(state, "ChallengeBar", "Sprite"));
    // Reading and writing are not symmetric: scripts get the current image converted to a Lua
    // value, but assign an image name.
    binder.Property(
        "icon",
        [](ChallengeBar* bar) {
            KX::Sprite* icon = bar->GetIconSprite();
            return KX::SpriteLua::ImageToLua(bar->GetTable().GetState(), icon ? icon->GetImage() : nullptr);
        },
        [](ChallengeBar* bar, const KX::utf8string& name) { bar->SetStatusIcon(name); });
}
