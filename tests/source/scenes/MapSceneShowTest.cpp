// The map's show: pages bound side by side, the refresh half a second
// later, the page the scroller settles on, the menu overlay asked for, the
// diamonds' attention, and the trophies checked.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierDelay.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/dialogs/MapOverlay.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/DaySprite.h"
#include "source/scenes/EpisodeSprite.h"
#include "source/scenes/SwipeSpriteLight.h"
#include "tests/source/scenes/MapShowTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class MapSceneShowTest : public MapShowTest::MapShowWorld {
protected:
    // The delays queued in the scene's own groups.
    static std::shared_ptr<KX::ModifierDelay> QueuedDelay(MapScene& map) {
        for (const KX::Modifier::Ptr& child : map.GetAnimRoot()->GetChildren())
            if (auto* group = dynamic_cast<KX::ModifierGroup*>(child.get()))
                for (const KX::Modifier::Ptr& content : group->GetContents())
                    if (auto delay = std::dynamic_pointer_cast<KX::ModifierDelay>(content)) return delay;
        return nullptr;
    }
};

TEST_F(MapSceneShowTest, PagesLieSideBySideTheirScriptsReachTheMapAndTheRefreshWaitsHalfASecond) {
    player->UnlockLevel(1, 3);
    player->SetLastStartedShift(1, 2);
    player->SetLevelEnded(true);
    player->SetNeverShowHint(KX::utf8string("METAGAME_HINT_2_1"));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(player->GetLevelEnded());
    EXPECT_EQ(map->GetEpisode(2)->GetX(), map->GetEpisode(1)->GetRight());
    EXPECT_EQ(map->GetEpisode(2)->GetX(), 2048.0f);
    // The day itself is checked at once; what the refresh animates waits.
    EXPECT_TRUE(map->GetEpisode(1)->GetDay(2)->IsChecked());
    const std::shared_ptr<KX::ModifierDelay> delay = QueuedDelay(*map);
    ASSERT_NE(delay, nullptr);
    Step(480);
    EXPECT_FALSE(delay->IsDone());
    Step(40);
    EXPECT_TRUE(delay->IsDone());

    // The scripts' hooks: a day of page 2 by its page's onDayClick, the
    // glows by onCheckedChanged, and a running blink to borrow.
    player->UnlockLevel(2, 2);
    world.State()->GetGlobals()["page"] = map->GetEpisode(2)->GetTable();
    world.State()->GetGlobals()["day"] = map->GetEpisode(2)->GetDay(2)->GetTable();
    world.State()->GetGlobals()["map"] = map->GetTable();
    world.Run("page.onDayClick(day)");
    EXPECT_EQ(player->GetEpisode(), 2);
    EXPECT_EQ(player->GetShift(), 2);
    EXPECT_TRUE(map->HasDialog(KX::utf8string("levelStart")));
    world.Run("page.onCheckedChanged()");
    EXPECT_TRUE(map->GetEpisode(2)->GetDay(2)->GetGlow()->IsVisible());
    const KX::Modifier::Ptr blink = KX::Modifier::FromLua(world.Run("return map.blinkMod"));
    EXPECT_TRUE(blink && blink->IsStarted() && !blink->IsDone());

    auto* neighbors = map->FindChild<KX::Button>(KX::utf8string("neighbors"), true);
    ASSERT_NE(neighbors, nullptr);
    EXPECT_FALSE(neighbors->IsVisible() || neighbors->IsEnabled());
    auto* label = map->FindChild<KX::Label>(KX::utf8string("episodeTitleLabel"), true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetAnchor().kind, KX::AnchorPoint::Center);
    EXPECT_NE(label->GetFlags() & KX::roundPos, 0u);
}

// Which page the scroller settles on: the one kept, unless the episode has
// just begun or none was kept; a spot past the pages stops at the last.
TEST_F(MapSceneShowTest, TheScrollerSettlesOnTheKeptPageUnlessTheEpisodeHasJustBegun) {
    struct Case {
        int kept, episode, shift;
        float stop;
        int keptAfter;
    } const cases[] = {
        {-1, 2, 2, 1.0f, 1}, {0, 2, 1, 1.0f, 1}, {1, 1, 2, 1.0f, 1}, {0, 2, 2, 0.0f, 0}, {7, 1, 2, 1.0f, 7}};
    player->UnlockLevel(2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept << " " << c.episode << " " << c.shift);
        player->SetLastMapSpot(c.kept);
        player->SetLastStartedShift(c.episode, c.shift);
        world.Run("titleShown = {}");
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetScroll()->GetTargetStop(), c.stop);
        EXPECT_EQ(player->GetLastMapSpot(), c.keptAfter);
        EXPECT_EQ(Number("titleShown[1]"), c.keptAfter);
    }
}

// The menu asked for before the map came opens at once, without its
// entrance, and only once; the introductions still follow.
TEST_F(MapSceneShowTest, TheMenuAskedForOpensAtOnceAndOnlyOnce) {
    world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("MapOverlay"),
                                                    std::make_shared<MapOverlay::MapOverlayFactory>());
    player->UnlockLevel(1, 2);
    player->SetPlayerChanged(true);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    auto* overlay = dynamic_cast<MapOverlay*>(map->GetMapOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->m_SkipMenuShowAnimation);
    ASSERT_NE(map->FindChild<KX::Sprite>(KX::utf8string("trophy"), true), nullptr);
    EXPECT_FLOAT_EQ(map->FindChild<KX::Sprite>(KX::utf8string("trophy"), true)->GetColor().alpha, 0.0f);
    EXPECT_FALSE(player->GetPlayerChanged());
    EXPECT_EQ(OpenHintId(), "DIAMONDS_INTRODUCTION");
    MapScene* again = OpenMap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetMapOverlay(), nullptr);
}

// The diamond icon wobbles and sparkles while the player has no diamonds,
// or stands before the fifth day, unless the lack was already met; owning
// diamonds forgets that it was.
TEST_F(MapSceneShowTest, TheDiamondsDrawAttentionUntilTheLackWasMet) {
    struct Case {
        int diamonds, unlockedShift;
        bool seen, attention, seenAfter;
    } const cases[] = {{0, 2, false, true, false},
                       {3, 5, false, true, false},
                       {3, 5, true, false, false},
                       {3, 3, false, false, false},
                       {0, 2, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diamonds << " " << c.unlockedShift << " " << c.seen);
        player->AddCurrency(KX::utf8string(MazPlayer::kDiamonds), c.diamonds - player->GetDiamonds());
        player->ResetProgress();
        player->UnlockLevel(1, c.unlockedShift);
        player->SetNoDiamondsSeen(c.seen);
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        auto* hud = map->FindChild(KX::utf8string("hud_counter_group"), true);
        ASSERT_NE(hud, nullptr);
        auto* icon = hud->FindChild<KX::Sprite>(KX::utf8string("icon"), true);
        ASSERT_NE(icon, nullptr);
        Step(400);
        EXPECT_EQ(icon->GetRotation() != 0.0f, c.attention);
        EXPECT_EQ(RunningEffects(*map, hud, "sparkle_table"), c.attention ? 2 : 0);
        EXPECT_EQ(player->GetNoDiamondsSeen(), c.seenAfter);
        if (!c.attention) continue;
        // 15 or 16 degrees either way.
        EXPECT_LE(std::abs(icon->GetRotation()), 16.0f * 0.017453292f + 1e-5f);
        // The sparkles stand 300 units left of the counter's middle, an
        // eighth of the icon's width apart either way.
        const float q = icon->GetWidth() * 0.125f;
        const std::vector<KX::Pointf> places = RunningEffectPlaces(*map, hud, "sparkle_table");
        ASSERT_EQ(places.size(), 2u);
        EXPECT_FLOAT_EQ(places[0].x, -300.0f - q);
        EXPECT_FLOAT_EQ(places[1].x, q - 300.0f);
        EXPECT_FLOAT_EQ(places[0].y, 0.0f);
        EXPECT_FLOAT_EQ(places[1].y, 0.0f);
        // Looking at the diamonds ends it.
        map->OnDiamondPlusClick();
        EXPECT_EQ(RunningEffects(*map, hud, "sparkle_table"), 0);
    }
}

// The metagame room's introduction: its hint once the third day is open on
// the first episode and the hint not yet seen; then sparkles around the
// room's button while the first presents wait, no hint is open (the one
// just tried may have none to open in) and no menu was asked for.
TEST_F(MapSceneShowTest, TheMetagameIntroductionAndItsSparklesComeOnlyWhenTheirConditionsHold) {
    struct Case {
        const char* what;
        int episode, shift;
        bool hintSeen, presentsSeen, menuAsked, hintDialog;
        bool hint, sparkles;
    } const cases[] = {
        {"the third day open", 1, 3, false, false, false, true, true, false},
        {"the hint had nowhere to open", 1, 3, false, false, false, false, true, true},
        {"only the second day open", 1, 2, false, false, false, false, false, false},
        {"the hint already seen", 1, 4, true, false, false, false, false, false},
        {"the presents already seen", 1, 3, false, true, false, false, true, false},
        {"the menu asked for", 1, 3, false, false, true, false, true, false},
        {"the second episode reached", 2, 3, false, false, false, false, false, false},
    };
    world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("MapOverlay"),
                                                    std::make_shared<MapOverlay::MapOverlayFactory>());
    const KX::LuaVar hintDialog = world.Run("return dialogs.hint");
    ASSERT_TRUE(hintDialog.IsTable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.State()->GetGlobals()["dialogs"]["hint"] = c.hintDialog ? hintDialog : KX::LuaVar();
        player->ResetProgress();
        player->UnlockLevel(c.episode, c.shift);
        player->SetLastStartedShift(c.episode, c.shift);
        if (c.hintSeen) player->SetNeverShowHint(KX::utf8string("METAGAME_HINT_2_1"));
        if (c.presentsSeen) player->SetNeverShowHint(KX::utf8string("FIRST_PRESENTS_PARTICLES"));
        player->SetPlayerChanged(c.menuAsked);
        KX::TestSupport::LogCapture log;
        MapScene* map = OpenMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(log.Contains("for the hint \"METAGAME_HINT_2_1\""), c.hint && !c.hintDialog) << log.Text();
        auto* metagame = map->FindChild<KX::Button>(KX::utf8string("metagame"), true);
        ASSERT_NE(metagame, nullptr);
        EXPECT_EQ(OpenHintId() == "METAGAME_HINT_2_1", c.hint && c.hintDialog);
        const std::vector<KX::Pointf> sparkles = RunningEffectPlaces(*map, metagame, "sparkle_table");
        ASSERT_EQ(sparkles.size(), c.sparkles ? 2u : 0u);
        if (c.sparkles) {
            const float w = metagame->GetWidth();
            const float h = metagame->GetHeight();
            // The burst has played by now.
            const std::vector<KX::Pointf> burst = RunningEffectPlaces(*map, metagame, "got_expert", true);
            ASSERT_EQ(burst.size(), 1u);
            EXPECT_FLOAT_EQ(burst[0].x, -w / 2.0f);
            EXPECT_FLOAT_EQ(sparkles[0].x, -w / 2.0f + w / 4.0f);
            EXPECT_FLOAT_EQ(sparkles[1].x, -w / 2.0f - w / 4.0f);
            for (const KX::Pointf& at : {burst[0], sparkles[0], sparkles[1]}) EXPECT_FLOAT_EQ(at.y, h / 2.0f);
        }
        // The next show starts from a map without a hint.
        while (OpenHint()) CloseHint();
        player->SetPlayerChanged(false);
        if (map->GetMapOverlay()) map->GetMapOverlay()->RemoveFromScene();
    }
}

TEST_F(MapSceneShowTest, EveryTrophyWhoseGoalWasReachedIsAwardedOnTheShow) {
    player->AddWalkedMetres(40000.0f);
    EXPECT_NE(player->GetUpgradeStatus(KX::utf8string("trophy18")), 2);
    ASSERT_NE(OpenMap(), nullptr);
    EXPECT_EQ(player->GetUpgradeStatus(KX::utf8string("trophy18")), 2);
}

}  // namespace
