// The map's one-time introductions, chained one to the next as they close,
// and the map music chosen by the episode's room.

#include <gtest/gtest.h>

#include <string>

#include "engine/math/AnchorPoint.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/scenes/MapShowTestSupport.h"

namespace {

class MapIntroductionsTest : public MapShowTest::MapShowWorld {
protected:
    KX::GameNode* HintTarget() {
        HintDialog* hint = OpenHint();
        return hint && hint->GetDescription() ? hint->GetDescription()->target.Lock().Get() : nullptr;
    }
};

TEST_F(MapIntroductionsTest, TheTrophiesHintLeadsToTheDiamondsIntroductionAndBothAreShownOnce) {
    player->UnlockLevel(1, 2);
    player->GetTrophyManager()->AwardTrophy(3, false);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(OpenHintId(), "TROPHIES_HINT");
    EXPECT_EQ(HintTarget(), map->FindChild(KX::utf8string("trophy"), true));
    const HintDialogDescription& trophies = *OpenHint()->GetDescription();
    EXPECT_EQ(trophies.pointerType, HintDialogDescription::PointerTopRight);
    EXPECT_EQ(trophies.flags, 66u);
    EXPECT_EQ(trophies.targetOffset, KX::Pointf(-100.0f, 100.0f));
    CloseHint();
    EXPECT_EQ(OpenHintId(), "DIAMONDS_INTRODUCTION");
    EXPECT_EQ(HintTarget(), nullptr);
    CloseHint();
    EXPECT_EQ(OpenHint(), nullptr);
    ASSERT_NE(OpenMap(), nullptr);
    EXPECT_EQ(OpenHint(), nullptr);
}

// The diamonds' introduction waits for the second day of the first episode,
// and not while the menu is about to open.
TEST_F(MapIntroductionsTest, TheDiamondsIntroductionWaitsForTheSecondDayAndForNoMenu) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(OpenHint(), nullptr);
    player->UnlockLevel(1, 2);
    player->SetPlayerChanged(true);
    map->ShowDiamondsIntroduction();
    EXPECT_EQ(OpenHint(), nullptr);
    player->SetPlayerChanged(false);
    map->ShowDiamondsIntroduction();
    EXPECT_EQ(OpenHintId(), "DIAMONDS_INTRODUCTION");
}

// With challenges on offer the first daily hint comes centred; closing it
// brings the second, about the daily button; without an offer neither.
TEST_F(MapIntroductionsTest, TheDailyHintsComeInTurnOnlyWhileChallengesAreOffered) {
    // The trophies of the episodes this world lacks are won at the first show.
    player->SetNeverShowHint(KX::utf8string("TROPHIES_HINT"));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(OpenHint(), nullptr);
    OfferDailyChallenges();
    map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(OpenHintId(), "DAILY_INTRODUCTION1");
    EXPECT_TRUE(OpenHint()->IsAutoCenter());
    EXPECT_TRUE(player->IsNeverShowHint(KX::utf8string("DAILY_INTRODUCTION1")));
    CloseHint();
    ASSERT_EQ(OpenHintId(), "DAILY_INTRODUCTION2");
    EXPECT_EQ(HintTarget(), map->FindChild(KX::utf8string("daily_btn"), true));
    EXPECT_EQ(OpenHint()->GetDescription()->pointerType, HintDialogDescription::PointerBottomLeft);
    CloseHint();
    ASSERT_NE(OpenMap(), nullptr);
    EXPECT_EQ(OpenHint(), nullptr);
}

// The room's own music when the music section has it, else the plain one;
// the same name again changes nothing, whatever the room now is.
TEST_F(MapIntroductionsTest, TheMapMusicFollowsTheRoomOnceAndAnUnknownNameLeavesItPlaying) {
    player->UnlockLevel(2, 1);
    player->SetLastStartedShift(2, 1);
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMusicName(), "main");
    EXPECT_NE(PlayingMusic().find("map_room2_loop.ogg"), std::string::npos) << PlayingMusic();
    player->SetCurrentLevel(1, 1, 1);
    map->PlayMusic(KX::utf8string("main"));
    EXPECT_NE(PlayingMusic().find("map_room2_loop.ogg"), std::string::npos) << PlayingMusic();
    map->PlayMusic(KX::utf8string("missing"));
    EXPECT_EQ(map->GetMusicName(), "main");

    player->SetLastStartedShift(1, 2);
    MapScene* first = OpenMap();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(PlayingMusic().find("/map_loop.ogg"), std::string::npos) << PlayingMusic();
}

}  // namespace
