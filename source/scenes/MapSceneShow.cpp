// The map's show: everything the episode map does each time it comes on
// screen, in an order that matters. The refresh that celebrates new progress
// is queued half a second ahead, so that everything after it (the page the
// scroller shows, the menu overlay, the introductions, the music) is in place
// before its first animation runs.

#include <memory>

#include "engine/core/Log.h"
#include "engine/framework/AnimTree.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Random.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierRoot.h"
#include "engine/modifiers/ModifierWobble.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/MapEffects.h"
#include "source/scenes/MapScene.h"
#include "source/scenes/SwipeSpriteLight.h"

namespace {

// The celebrations start after the map has settled on screen.
constexpr int kRefreshDelayMs = 500;
constexpr int kBlinkFadeMs = 300;
// The arrows turn a page at this speed (units per frame).
constexpr float kArrowSpeed = MapScene::kPageTurnSpeed;
constexpr int kWobbleLegMs = 750;
constexpr float kRadiansPerDegree = 0.017453292f;
// The diamonds' sparkles sit this far left of the currency display's middle.
constexpr float kDiamondSparkleX = -300.0f;
// 15 or 16 degrees, by one fresh draw.
float WobbleAngle() { return (15.0f + static_cast<float>(KX::Random::Get().NextBits(32) % 2u)) * kRadiansPerDegree; }

}  // namespace

void MapScene::OnShow() {
    MazScene::OnShow();
    MazPlayer* player = GetCurrentMazPlayer();
    if (player) player->SetLevelEnded(false);
    if (const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot()) {
        // For the scripts: a blink to borrow, already running.
        auto blink =
            std::make_shared<KX::ModifierBlink>(0.0f, 1.0f, kBlinkFadeMs, kBlinkFadeMs, 0, 0, -1, false, KX::Easing());
        root->AtEnd(blink);
        GetTable()["blinkMod"] = blink->GetTable();
    }
    BindPages();
    ShowMetagameIntroduction();
    for (KX::Button* button : {m_DiamondButton.Get(), m_DiamondIcon.Get(), m_DiamondPlusButton.Get()})
        if (button) button->SetEnabled(true);
    UpdateDailyButton();

    std::shared_ptr<KX::Modifier> delay;
    if (const std::shared_ptr<KX::ModifierGroup> group = KX::AnimTree::AddGroupToActiveScene(KX::utf8string()))
        delay = group->AtEnd(KX::CreateDelayModifier(kRefreshDelayMs));
    RefreshMap(delay);

    if (MazDailyChallengesManager* daily = player ? player->GetDailyChallengesManager() : nullptr) daily->Update();
    UpdateDailyButton();
    ShowDailyIntroduction(0);
    BindScrollArrows();
    OnScrollChanged(0, false);
    PrepareChapterTitle();
    PlaceOnMapSpot();
    if (auto* neighbors = FindChild<KX::Button>(KX::utf8string("neighbors"), true)) {
        neighbors->SetVisible(false);
        neighbors->SetEnabled(false);
    }
    if (player) {
        const int diamonds = player->GetDiamonds();
        const bool fifthDay = player->GetUnlockedShift() == 5 && player->GetUnlockedEpisode() == 1;
        if (!player->GetNoDiamondsSeen() && (diamonds < 1 || fifthDay)) StartDiamondAttention();
        if (diamonds > 0) player->SetNoDiamondsSeen(false);
        if (player->CountTrophies() > 0)
            Hints::TryShowHint(KX::utf8string("TROPHIES_HINT"), [this] { ShowTrophiesHint(); });
        ShowDiamondsIntroduction();
        if (MazTrophyManager* trophies = player->GetTrophyManager()) trophies->CheckAllTrophies();
    }
    OpenPendingCrossPromotion();
    PlayMusic(KX::utf8string("main"));
}

// Each page is filled from its map file and laid beside the one before it.
void MapScene::BindPages() {
    KX::WeakPtr<MapScene> self(this);
    EpisodeSprite* previous = nullptr;
    for (const KX::SmartPtr<EpisodeSprite>& held : m_Episodes) {
        EpisodeSprite* page = held.Get();
        KX::WeakPtr<EpisodeSprite> weakPage(page);
        KX::LuaVar table = page->GetTable();
        table["onDayClick"].BindFunction([self, weakPage](const KX::LuaVar& dayTable) {
            KX::SmartPtr<MapScene> map = self.Lock();
            KX::SmartPtr<EpisodeSprite> clickedPage = weakPage.Lock();
            DaySprite* day = nullptr;
            if (map && clickedPage && dayTable.TryToObject(day) && day) map->OnDayClick(clickedPage.Get(), day);
        });
        table["onCheckedChanged"].BindFunction([self]() {
            if (KX::SmartPtr<MapScene> map = self.Lock()) map->UpdateDayGlows();
        });
        page->OnShow(this);
        if (previous) page->SetX(previous->GetRight());
        previous = page;
    }
}

// Once the metagame room is open: its introduction, and with it sparkles
// around its button for as long as the first presents wait.
void MapScene::ShowMetagameIntroduction() {
    MazPlayer* player = GetCurrentMazPlayer();
    auto* metagame = FindChild<KX::Button>(KX::utf8string("metagame"), true);
    if (!player || !metagame || !player->ShouldShowMetagameAfterLevel() || !metagame->IsVisible()) return;
    const KX::utf8string hint("METAGAME_HINT_2_1");
    if (!player->CanShowHint(hint) || player->GetUnlockedShift() < 3 || player->GetUnlockedEpisode() != 1) return;
    Hints::TryShowHint(hint, [this] { ShowMetagameHint(); });
    // Only asked, never marked: the sparkles come back on every show.
    if (!player->CanShowHint(KX::utf8string("FIRST_PRESENTS_PARTICLES")) || player->GetPlayerChanged()) return;
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    const float w = metagame->GetWidth();
    const float h = metagame->GetHeight();
    const std::shared_ptr<KX::ModifierGroup> group = root->AddGroup(KX::utf8string("newParticlesPresents"));
    group->AtEnd(MapEffects::Burst(metagame, -w / 2.0f, h / 2.0f))
        ->Also(MapEffects::Sparkle(metagame, -w / 2.0f + w / 4.0f, h / 2.0f))
        ->Also(MapEffects::Sparkle(metagame, -w / 2.0f - w / 4.0f, h / 2.0f));
}

void MapScene::BindScrollArrows() {
    KX::WeakPtr<MapScene> self(this);
    for (const bool next : {false, true}) {
        auto* arrow = FindRequiredChild<KX::Button>(next ? "scrollRight" : "scrollLeft");
        if (!arrow) continue;
        arrow->GetClickHandler().BindFunction([self, next]() {
            KX::SmartPtr<MapScene> map = self.Lock();
            if (!map || !map->m_Scroll) return;
            if (next)
                map->m_Scroll->ScrollToNextStop(kArrowSpeed);
            else
                map->m_Scroll->ScrollToPreviousStop(kArrowSpeed);
        });
        arrow->SetFrameToInputState(true);
    }
}

// The title and its frame turn about their middles; the title's text keeps
// to whole pixels.
void MapScene::PrepareChapterTitle() {
    if (!m_ChapterTitle) return;
    auto* label = m_ChapterTitle->FindChild<KX::Label>(KX::utf8string("episodeTitleLabel"), true);
    auto* frame = m_ChapterTitle->FindChild<KX::Sprite>(KX::utf8string("chapterTitleContainer"), true);
    if (label && frame) {
        label->SetAnchorKind(KX::AnchorPoint::Center);
        frame->SetAnchorKind(KX::AnchorPoint::Center);
    }
    if (label) label->SetRoundPos(true);
}

// The page the player last looked at, or the current episode's when the
// episode has just begun or none was kept; the menu overlay the player asked
// for comes up at once, without its entrance.
void MapScene::PlaceOnMapSpot() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    int spot = player->GetLastMapSpot();
    if (player->GetShift() == 1 || spot == -1) {
        spot = player->GetEpisode() - 1;
        player->SetLastMapSpot(spot);
    }
    if (!m_Scroll) return;
    m_Scroll->ScrollToStop(spot);
    if (player->GetPlayerChanged()) {
        OpenMapOverlay(false);
        player->SetPlayerChanged(false);
    }
    if (!m_ChapterTitle) return;
    const KX::LuaVar table = m_ChapterTitle->GetTable();
    const KX::LuaVar show = table.Get("show");
    if (show.IsFunction() || show.IsTable()) show.Call(table, KX::LuaVar::FromNumber(table.GetState(), spot));
}

// The diamond icon wobbles and sparkles until the player looks at it.
void MapScene::StartDiamondAttention() {
    KX::Button* icon =
        m_HudCounterGroup ? m_HudCounterGroup->FindChild<KX::Button>(KX::utf8string("icon"), true) : nullptr;
    if (!icon) {
        KX_LOG_ERROR("The map has no diamond \"icon\" in its currency display; the diamonds draw no attention");
        return;
    }
    m_DiamondAttention = KX::AnimTree::AddGroupToActiveScene(KX::utf8string());
    if (m_DiamondAttention) {
        const float a = -WobbleAngle();
        const float b = WobbleAngle();
        auto wobble = std::make_shared<KX::ModifierWobble>(a, a, b, b, kWobbleLegMs, -1, KX::Easing(1));
        wobble->SetClient(icon);
        m_DiamondAttention->AtEnd(wobble);
    }
    const std::shared_ptr<KX::ModifierRoot>& root = GetAnimRoot();
    if (!root) return;
    const float q = icon->GetWidth() * 0.125f;
    root->AddGroup(KX::utf8string("diamondParticles"))
        ->AtEnd(MapEffects::Sparkle(m_HudCounterGroup.Get(), kDiamondSparkleX - q, 0.0f))
        ->Also(MapEffects::Sparkle(m_HudCounterGroup.Get(), q + kDiamondSparkleX, 0.0f));
}
