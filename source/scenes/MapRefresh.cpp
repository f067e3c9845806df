// The map's refresh: every page brought in line with the player's progress,
// what is new played as one staged animation after the modifier handed in.
// Each day starts from an anchor of its own on that modifier; the anchors of
// days whose unlock is still to be celebrated lie 50 ms apart.

#include <memory>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/script/LuaTableRef.h"
#include "engine/widgets/WidgetServices.h"
#include "source/cm/feedback/Effects.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/ShopButton.h"
#include "source/scenes/SurpriseBoxSprite.h"

namespace {

// Each day whose unlock is still to be celebrated starts this much after the previous one.
constexpr int kUnlockStaggerMs = 50;
constexpr int kPinRevealDelayMs = 400;
constexpr int kPinRevealMs = 500;
constexpr int kPinRevealEasing = 5;
constexpr float kClickFixScale = 3.0f;
constexpr int kShopPulseWaitMs = 600;
constexpr int kShopPulseStepMs = 200;
constexpr int kDayMarkerDelayMs = 8000;

std::shared_ptr<KX::Modifier> DelayAfter(const std::shared_ptr<KX::Modifier>& after, int ms) {
    return after ? after->AtEnd(KX::CreateDelayModifier(ms)) : nullptr;
}

// After `after`: a wait, then the stall squeezes, swells and settles.
void PulseShop(ShopButton& shop, const std::shared_ptr<KX::Modifier>& after) {
    if (!after) return;
    struct Step {
        float scale;
        int easing;
    } const steps[] = {{0.7f, 3}, {1.6f, 1}, {1.0f, 2}};
    std::shared_ptr<KX::Modifier> last = DelayAfter(after, kShopPulseWaitMs);
    for (const Step& step : steps)
        last =
            last->AtEnd(KX::CreateScaleModifier(&shop, step.scale, kShopPulseStepMs, false, KX::Easing(step.easing)));
}

// Playtests show only the episodes up to `PlaytestEpisode`.
bool HiddenForPlaytest(int episode) {
    KX::Application* application = KX::Application::GetMain();
    if (!application) return false;
    const KX::LuaVar playtest(application->GetLuaGlobal(KX::utf8string("doPlaytest")));
    const KX::LuaVar last(application->GetLuaGlobal(KX::utf8string("PlaytestEpisode")));
    return playtest.IsBoolean() && playtest.ToBoolean() && last.IsNumber() && last.ToNumber() < episode;
}

// The pins of a day: shown once it has a star; a day finished for the first
// time grows them from nothing 400 ms after its anchor, with sparkles at
// the first.
void RevealPins(const KX::KXVector<KX::SmartPtr<SpriteExt>>& pins, const ShiftStatistics& record, bool newlyCompleted,
                const std::shared_ptr<KX::Modifier>& anchor, const std::shared_ptr<KX::ModifierRoot>& sceneRoot) {
    if (pins.Count() == 0) return;
    const bool shown = record.cplv > 0;
    // Without a chain the pins would stay at nothing: they show as they are.
    const bool grow = newlyCompleted && anchor;
    const std::shared_ptr<KX::Modifier> reveal = grow ? DelayAfter(anchor, kPinRevealDelayMs) : nullptr;
    std::shared_ptr<KX::Modifier> previous;
    for (const KX::SmartPtr<SpriteExt>& pin : pins) {
        pin->SetVisible(shown);
        const KX::LuaVar frameTime = pin->GetTable().Get("pinFrameTime");
        if (shown && frameTime.IsNumber() && sceneRoot)
            sceneRoot->AtEnd(KX::ModifierFrame::Create(pin.Get(), static_cast<int>(frameTime.ToNumber()), -1, 0, 0));
        if (!grow) continue;
        const float scaleX = pin->GetScaleX();
        const float scaleY = pin->GetScaleY();
        pin->SetUniformScale(0.0f);
        auto scale = std::make_shared<KX::ModifierScale>(0.0f, 0.0f, scaleX, scaleY, kPinRevealMs,
                                                         KX::Easing(kPinRevealEasing), 1);
        scale->SetTargetSettings(pin.Get());
        if (previous) {
            previous->Also(scale);
        } else {
            reveal->AtEnd(scale);
            if (KX::GameNode* parent = pin->GetParent()) {
                auto sparkles =
                    std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string("click_fix"),
                                                            pin->GetX(), pin->GetY(), 0, 1, kClickFixScale);
                sparkles->SetClient(parent);
                anchor->Also(sparkles);
            }
        }
        previous = scale;
    }
}

}  // namespace

void MapScene::RefreshMap(const std::shared_ptr<KX::Modifier>& after, int) {
    Layout();
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    const int currentEpisode = player->GetEpisode();
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = config ? config->GetEpisodeCount() : 0;
    int delayMs = 0;
    bool anyNewCompletion = false;

    for (int episode = 1; episode <= episodes; ++episode) {
        EpisodeSprite* page = GetEpisode(episode);
        if (!page) continue;
        ShopButton* shop = page->GetShopButton();
        const int dayCount = config->CountEpisodeShiftsMatching(episode);
        for (int number = 1; number <= dayCount; ++number) {
            const std::shared_ptr<KX::Modifier> anchor = DelayAfter(after, delayMs);
            ShiftStatistics& record = player->GetShiftStatisticsFor(episode, number);
            DaySprite* day = page->GetDay(number);
            bool newlyCompleted = false;
            if (day) {
                for (const KX::SmartPtr<KX::Sprite>& star : day->GetStars()) star->SetAlpha(0.0f);
                newlyCompleted = record.cplv >= 1 && record.hssa < 1;
                anyNewCompletion = anyNewCompletion || newlyCompleted;
                const bool unlockPending =
                    player->IsShiftUnlocked(day->GetEpisodeId(), day->GetIndexId()) && !record.sua;
                day->UpdateProgress(record, false, anchor);
                for (const KX::SmartPtr<SurpriseBoxSprite>& box : page->GetSurpriseBoxes()) {
                    if (box->GetEpisodeId() == episode && box->GetIndexId() == number && record.cplv > 0 &&
                        box->GetStateValue() == SurpriseBoxSprite::kClosed) {
                        box->SetState(KX::utf8string("available"));
                        box->Refresh();
                    }
                }
                for (const KX::SmartPtr<SurpriseBoxSprite>& box : page->GetSurpriseBoxes()) box->UpdateImage();
                if (unlockPending) delayMs += kUnlockStaggerMs;
            }
            if (static_cast<size_t>(number) <= page->GetPinsByDay().size())
                RevealPins(page->GetPinsByDay()[static_cast<size_t>(number - 1)], record, newlyCompleted, anchor,
                           GetAnimRoot());
            if (shop) {
                if (player->GetUnlockedEpisode() < episode) {
                    shop->SetEnabled(false);
                    shop->SetImage(KX::GetImageResource(KX::utf8string("button_shop_unavailable:map_scene")));
                    if (KX::Sprite* coin = shop->GetCoin()) coin->SetAlpha(0.0f);
                } else if (player->GetUnlockedShift() == 3) {
                    PulseShop(*shop, anchor);
                }
            }
            if (HiddenForPlaytest(episode)) {
                if (day) day->SetVisible(false);
                if (shop) shop->SetVisible(false);
            }
        }
    }

    const std::shared_ptr<KX::Modifier> end = DelayAfter(after, delayMs);
    int reached = player->GetUnlockedEpisode();
    if (reached > episodes) {
        player->RecomputeUnlockedPosition();
        reached = player->GetUnlockedEpisode();
    }
    // A finished game may leave the reached episode past the last page.
    EpisodeSprite* reachedPage = GetEpisode(reached);
    if (reachedPage && reachedPage->GetShopButton() && player->GetUnlockedShift() == 3)
        PulseShop(*reachedPage->GetShopButton(), end);

    if (anyNewCompletion && reached <= episodes) {
        const int skipped = player->GetUnlockedShift() - 1;
        // A challenge day passed by: its record says whether it was ever won
        // (the unlocked position lies past it either way).
        if (skipped >= 1 && config->IsChallengeShift(reached, skipped) &&
            player->GetShiftStatisticsFor(reached, skipped).ntsf == 0 && reached < episodes &&
            !HasDialog(KX::utf8string("DIALOG_HINT")) && !player->CanShowHint(KX::utf8string("CHALLENGE_MAP")))
            m_DayMarkerCountdown = kDayMarkerDelayMs;
    }

    EpisodeSprite* current = GetEpisode(currentEpisode);
    if (DaySprite* day = current ? current->GetDay(player->GetShift()) : nullptr) day->SetChecked(true);
    UpdateDayGlows();
    MazPlayer::SaveProfiles();
}

void MapScene::QueueRefresh() { RefreshMap(KX::AnimTree::AddGroupToActiveScene(KX::utf8string()), 0); }
