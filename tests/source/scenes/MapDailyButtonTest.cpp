// The map's daily button: hidden without an offer, the running challenge's
// missing stars as empty diamonds, one set of sparkles while none runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetServices.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/scenes/MapShowTestSupport.h"

namespace {

class MapDailyButtonTest : public MapShowTest::MapShowWorld {
protected:
    void SetUp() override {
        MapShowWorld::SetUp();
        // Pictures are not loaded without a window: the empty diamond stands in.
        KX::WidgetServices services = m_Saved;
        services.getImage = [this](const KX::utf8string& name) {
            return name == "diamond_empty_little:shift_start_ui" ? empty : nullptr;
        };
        KX::SetWidgetServices(services);
    }
    void TearDown() override {
        KX::SetWidgetServices(m_Saved);
        MapShowWorld::TearDown();
    }

    KX::Sprite* Node(MapScene& map, const char* name) { return map.FindChild<KX::Sprite>(KX::utf8string(name), true); }
    // Which of the three little diamonds show the empty picture.
    std::string EmptyDiamonds(MapScene& map) {
        std::string marks;
        for (const char* name : {"little_diamond_1", "little_diamond_2", "little_diamond_3"}) {
            KX::Sprite* diamond = Node(map, name);
            if (!diamond) ADD_FAILURE() << name << " is missing";
            marks += !diamond ? "?" : diamond->GetImage() == empty ? "o" : "x";
        }
        return marks;
    }

    const std::shared_ptr<KX::Image> empty = std::make_shared<KX::Image>();

private:
    KX::WidgetServices m_Saved = KX::GetWidgetServices();
};

TEST_F(MapDailyButtonTest, WithNothingOnOfferTheButtonHidesAndTheDiamondsStayAsTheyAre) {
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(Node(*map, "daily"), nullptr);
    EXPECT_FALSE(Node(*map, "daily")->IsVisible());
    EXPECT_EQ(EmptyDiamonds(*map), "xxx");
    EXPECT_EQ(RunningEffects(*map, Node(*map, "time_bg"), "sparkle_table"), 0);
}

// None running: all three empty and one set of sparkles, however often the
// button is updated; a challenge finished with two stars: only the third
// empty, and no sparkles.
TEST_F(MapDailyButtonTest, TheRunningChallengesStarsShowAndSparklesAskForOneWhileNoneRuns) {
    OfferDailyChallenges();
    player->SetNeverShowHint(KX::utf8string("DAILY_INTRODUCTION1"));
    player->SetNeverShowHint(KX::utf8string("DAILY_INTRODUCTION2"));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    KX::Sprite* clock = Node(*map, "time_bg");
    ASSERT_NE(Node(*map, "daily"), nullptr);
    EXPECT_TRUE(Node(*map, "daily")->IsVisible());
    EXPECT_EQ(EmptyDiamonds(*map), "ooo");
    map->UpdateDailyButton();
    map->UpdateDailyButton();
    Step(1500);
    EXPECT_EQ(RunningEffects(*map, clock, "sparkle_table"), 2);

    MazDailyChallengesManager* daily = player->GetDailyChallengesManager();
    daily->StartChallenge(KX::utf8string("ward_daily"), KX::utf8string("velmirra"));
    player->GetShiftStatisticsFor(1, 6).cplv = 2;
    MapScene* running = OpenMap();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(EmptyDiamonds(*running), "xxo");
    EXPECT_EQ(RunningEffects(*running, Node(*running, "time_bg"), "sparkle_table"), 0);
}

// The daily card closed: the button shows itself again, brought up to date.
TEST_F(MapDailyButtonTest, TheClosedDailyCardGivesTheButtonBackUpToDate) {
    OfferDailyChallenges();
    player->SetNeverShowHint(KX::utf8string("DAILY_INTRODUCTION1"));
    MapScene* map = OpenMap();
    ASSERT_NE(map, nullptr);
    map->HandleCommand(KX::utf8string("daily_btn"), nullptr);
    ASSERT_NE(Node(*map, "daily"), nullptr);
    Node(*map, "daily")->SetVisible(false);
    EXPECT_EQ(RunningEffects(*map, Node(*map, "time_bg"), "sparkle_table"), 0);
    map->OnDailyDialogClosed();
    ASSERT_NE(Node(*map, "daily"), nullptr);
    EXPECT_TRUE(Node(*map, "daily")->IsVisible());
    EXPECT_EQ(RunningEffects(*map, Node(*map, "time_bg"), "sparkle_table"), 2);
}

}  // namespace
