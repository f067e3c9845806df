// The presentation around a level's stories: the game slows to a stop while
// a story runs and speeds up again after it, the HUD and the bar fade out
// and back, a sound marks the start, a cover fades after a skipped story,
// and the skip-story button and the blinking click-to-continue labels come
// and go. Every timed effect runs on the level's animation root.

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/feedback/Effects.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/NodeModifiers.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/scenes/MazScene.h"

namespace {

constexpr const char* kStoryStartSound = "ingamestorystarts:sound";
constexpr const char* kCoverName = "COVER_";
constexpr const char* kClickLabelGroup = "ClickToContinueLabel";
constexpr const char* kMinigameClickLabelGroup = "ClickToContinueMinigameLabel";
// A widget that goes away waits a moment, then fades out.
constexpr int kHideDelayMs = 200;
constexpr int kHideFadeMs = 300;
// A click-to-continue label shown later first fades out over this long.
constexpr int kLeadOutMs = 300;
constexpr int kLabelFadeInMs = 800;
// The label starts blinking once the player has had this long to read it.
constexpr int kBlinkWaitMs = 5000;

// A story timing global in whole milliseconds; anything but a number is 0.
int StoryGlobalMs(KX::LuaState* state, const char* name) {
    const KX::LuaVar value = state ? state->GetGlobals().Get(name) : KX::LuaVar();
    return value.IsNumber() ? static_cast<int>(value.ToNumber()) : 0;
}

void SetStoryButtonEnabled(KX::Sprite* sprite, bool enabled) {
    if (auto* button = dynamic_cast<KX::Button*>(sprite)) button->SetEnabled(enabled);
}

bool IsButtonEnabled(KX::Sprite* sprite) {
    auto* button = dynamic_cast<KX::Button*>(sprite);
    return button && button->IsEnabled();
}

// Ends every running animation of that name, on the application's tree and
// on the level's root (which runs by itself while no scene holds it).
void CancelAnimations(const KX::utf8string& name, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (std::shared_ptr<KX::AnimTree> tree = KX::AnimTree::GetGlobal()) tree->CancelAllAnimations(name);
    if (!root) return;
    for (KX::Modifier::Ptr m = root->FindByName(name); m; m = root->FindByName(name)) m->SetDone(true);
}

// The label goes away after a short wait, in a group of the given name.
void HideLabel(KX::Sprite* label, const char* group, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!label || !root) return;
    RemoveModifiersOfNode(label, root);
    CancelAnimations(KX::utf8string(group), root);
    root->AddGroup(KX::utf8string(group))
        ->AtEnd(std::make_shared<KX::ModifierDelay>(kHideDelayMs))
        ->AtEndNow(Effects::FadeTo(label, 0.0f, kHideFadeMs));
}

// The label fades in (after delayMs, when that is longer than its lead-out)
// and, once read, blinks until it is hidden.
void ShowLabel(KX::Sprite* label, const char* group, int delayMs, const std::shared_ptr<KX::ModifierGroup>& root) {
    if (!label || !root) return;
    RemoveModifiersOfNode(label, root);
    CancelAnimations(KX::utf8string(group), root);
    std::shared_ptr<KX::ModifierGroup> chain = root->AddGroup(KX::utf8string(group));
    KX::Modifier::Ptr last;
    const auto queue = [&](const KX::Modifier::Ptr& m) { last = last ? last->AtEndNow(m) : chain->AtEnd(m); };
    if (delayMs > kLeadOutMs) {
        queue(std::make_shared<KX::ModifierDelay>(delayMs - kLeadOutMs));
        queue(Effects::FadeTo(label, 0.0f, kLeadOutMs));
    }
    queue(Effects::FadeTo(label, 1.0f, kLabelFadeInMs));
    queue(std::make_shared<KX::ModifierDelay>(kBlinkWaitMs));
    auto blink = std::make_shared<KX::ModifierBlink>(1.0f, 0.5f, 1000, 1000, 0, 200, -1, false, KX::Easing());
    blink->SetClient(label);
    queue(blink);
}

}  // namespace

// --- the story counter's presentation ---

void MazLevel::StartStory(bool animateBars, bool hideGui, bool playSound) {
    // Only the first of nested starts acts: the counter never exceeds 1.
    if (m_StoryCounter == 0) {
        if (playSound) {
            if (std::shared_ptr<KX::Sound> sound = KX::GetSoundResource(GetApp(), KX::utf8string(kStoryStartSound)))
                sound->PlaySample(1.0f, 0.0f, 1.0f, false);
        }
        const float tf = GetTimeFactor();
        const int fadeMs = StoryGlobalMs(GetTable().GetState(), "storyFadeDuration");
        RestartTimeFactorFader(tf, 0.0f, static_cast<int>(static_cast<float>(fadeMs) * tf));
        m_AnimationRoot->AtEnd(m_TimeFactorFader);

        if (hideGui && m_GuiHud && m_GuiBar) {
            RemoveModifiersOfNode(m_GuiHud.Get(), m_AnimationRoot);
            RemoveModifiersOfNode(m_GuiBar.Get(), m_AnimationRoot);
            m_GuiBar->SetTag(0);
            const int barsMs = animateBars ? StoryGlobalMs(GetTable().GetState(), "storyBarsDuration") : 0;
            m_AnimationRoot->AtEnd(Effects::FadeTo(m_GuiHud.Get(), 0.0f, barsMs))
                ->Also(Effects::FadeTo(m_GuiBar.Get(), isGuiAtSide ? 1.0f : 0.0f, barsMs));
        }
    }
    Level::StartStory(animateBars, hideGui, playSound);
}

void MazLevel::EndStory(bool animateBars, bool restoreGui) {
    const int before = m_StoryCounter;
    Level::EndStory(animateBars, restoreGui);
    if (before > 0 && m_StoryCounter <= 0 && restoreGui) RestoreAfterStory(animateBars);
}

void MazLevel::RestoreAfterStory(bool animateBars) {
    KX::LuaState* state = GetTable().GetState();
    const int fadeMs = StoryGlobalMs(state, "storyFadeDuration");
    const float tf = GetTimeFactor();
    RestartTimeFactorFader(tf, 1.0f, static_cast<int>((1.0f - tf) * static_cast<float>(fadeMs)));
    // A level without its HUD or its bar still gets its speed back; only
    // the fades of the missing sprites are left out.
    const bool hasGui = m_GuiHud && m_GuiBar;
    if (hasGui) {
        RemoveModifiersOfNode(m_GuiHud.Get(), m_AnimationRoot);
        RemoveModifiersOfNode(m_GuiBar.Get(), m_AnimationRoot);
    }
    // At the shift's finish the GUI stays hidden (and the game stopped)
    // unless the level asks for its bars back.
    if (!IsShiftFinishing() || showGuiBarsAfterShiftFinish) {
        const int barsMs = animateBars ? StoryGlobalMs(state, "storyBarsDuration") : 0;
        if (hasGui) m_GuiBar->SetTag(1);
        if (hasSkipStory) FadeOutCover(fadeMs);
        m_AnimationRoot->AtEnd(m_TimeFactorFader);
        if (hasGui) {
            m_TimeFactorFader->Also(Effects::FadeTo(m_GuiHud.Get(), 1.0f, barsMs));
            m_TimeFactorFader->Also(Effects::FadeTo(m_GuiBar.Get(), 1.0f, barsMs));
        }
    }
    HideSkip();
    HideClickToContinue();
    SetStoryButtonEnabled(m_MenuButton.Get(), true);
}

void MazLevel::RestartTimeFactorFader(float from, float to, int durationMs) {
    // A swing still under way is dropped; the new one starts where it stood.
    if (m_TimeFactorFader) m_TimeFactorFader->SetDone(true);
    m_TimeFactorFader = std::make_shared<KX::ModifierAlpha>(from, to, durationMs);
}

void MazLevel::FadeOutCover(int durationMs) {
    KX::Scene* scene = KX::Application::GetMainActiveScene();
    KX::Layer* dialogs = scene ? scene->GetDialogLayer() : nullptr;
    auto* cover = dialogs ? dialogs->FindChild<KX::Sprite>(KX::utf8string(kCoverName), true) : nullptr;
    if (!cover) return;
    auto fade = std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, durationMs);
    fade->SetClient(cover);
    m_AnimationRoot->AtEnd(fade);
}

// --- the story's task steps ---

void MazLevel::StartStoryTaskStart(const KX::utf8string& storyName) {
    Level::StartStoryTaskStart(storyName);
    if (!m_SkipStoryButton) return;
    TaskSystem* tasks = GetTaskSystem();
    bool canSkip = true;
    if (tasks && tasks->HasNonSkippableOnFirstTimeAnimation()) canSkip = HasSeenCurrentStory();
    const bool skippable =
        m_StoryCounter > 0 && m_AllowSkipButton && tasks && tasks->HasSkippableAnimation() && canSkip;
    const bool enabled = IsButtonEnabled(m_SkipStoryButton.Get());
    if (skippable) {
        if (!enabled && !m_SkipHiddenByTask) ShowSkip();
    } else if (enabled && m_SkipHiddenByTask) {
        HideSkip();
    }
}

void MazLevel::EndStoryTaskStart(const KX::utf8string& storyName, bool flag) {
    Level::EndStoryTaskStart(storyName, flag);
    if (auto* scene = dynamic_cast<MazScene*>(KX::Application::GetMainActiveScene()))
        scene->OnEndStoryTaskStart(storyName);
    hasSkipStory = false;
}

bool MazLevel::HasSeenCurrentStory() const {
    auto* player = GetCurrentMazPlayer();
    if (!player) return true;
    // Before the shift's end the story before it counts, after it the one after it.
    return player->GetShiftFlag(player->GetEpisode(), GetCurrentShiftSlot(), !player->GetLevelEnded());
}

int MazLevel::GetCurrentShiftSlot() {
    const EpisodesConfig* episodes = EpisodesConfig::Current();
    const Player* player = dynamic_cast<Player*>(GetCurrentGamePlayer());
    if (!episodes || !player) return 0;
    return episodes->LookupShift(player->GetEpisode(), player->GetShift());
}

// --- the widgets ---

void MazLevel::ShowClickToContinue(int delayMs) {
    ShowLabel(m_ClickToContinue.Get(), kClickLabelGroup, delayMs, m_AnimationRoot);
}

void MazLevel::HideClickToContinue() { HideLabel(m_ClickToContinue.Get(), kClickLabelGroup, m_AnimationRoot); }

void MazLevel::ShowClickToContinueMinigame(int delayMs, const KX::utf8string& textId) {
    if (!m_ClickToContinueMinigame) return;
    if (auto* label = dynamic_cast<KX::Label*>(m_ClickToContinueMinigame.Get())) label->SetTextId(textId);
    ShowLabel(m_ClickToContinueMinigame.Get(), kMinigameClickLabelGroup, delayMs, m_AnimationRoot);
}

void MazLevel::HideClickToContinueMinigame() {
    HideLabel(m_ClickToContinueMinigame.Get(), kMinigameClickLabelGroup, m_AnimationRoot);
}

void MazLevel::HideSkip() {
    if (!m_SkipStoryButton) return;
    SetStoryButtonEnabled(m_SkipStoryButton.Get(), false);
    RemoveModifiersOfNode(m_SkipStoryButton.Get(), m_AnimationRoot);
    m_AnimationRoot->AtEnd(std::make_shared<KX::ModifierDelay>(kHideDelayMs))
        ->AtEndNow(Effects::FadeTo(m_SkipStoryButton.Get(), 0.0f, kHideFadeMs));
}

void MazLevel::HideSkipFromTask() {
    m_SkipHiddenByTask = true;
    HideSkip();
}

void MazLevel::HideSkipButtonMinigame() {
    if (!m_SkipMinigameButton) return;
    m_SkipMinigameButton->SetVisible(false);
    SetStoryButtonEnabled(m_SkipMinigameButton.Get(), false);
}

void MazLevel::SetSkipButtonMinigame(const KX::utf8string& animationName) {
    auto* button = dynamic_cast<KX::Button*>(m_SkipMinigameButton.Get());
    if (!button) return;
    // The handler lives in the button's own table, so it holds the level
    // and the button weakly.
    KX::WeakPtr<MazLevel> level(this);
    KX::WeakPtr<KX::Button> weakButton(button);
    button->GetClickHandler().BindFunction([level, weakButton, animationName]() {
        if (KX::SmartPtr<MazLevel> held = level.Lock()) held->PlayStoryAnimation(weakButton.Lock(), animationName);
    });
}
