// The trophy manager's popups over the game tree: their texts, their queue
// (a second popup waits for the first to end) and their nodes gone after.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GameTree.h"
#include "engine/widgets/BorderSprite.h"
#include "engine/widgets/Label.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "tests/source/dialogs/CardTestSupport.h"

namespace {

const std::string kPopupGame = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

class MazTrophyPopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(cards.Install(world));
        world.Run(R"(
            totalTrophyCount = 18
            texts = texts or {}
            texts.DIGIT_GROUPING_SYMBOL = ','
            texts.TROPHY18_TITLE = 'Walker'
            texts.TROPHY18_DESCRIPTION = 'Walked %p of %g metres'
            texts.TROPHY17_TITLE = 'Checkout'
            texts.TROPHY17_TITLE_ACHIEVED = 'Checked out'
            texts.TROPHY17_DESCRIPTION = 'Goal %g'
            texts.PRODUCT_UNLOCKED = 'New\nproduct'
            texts['PRODUCT_room1_tea-c'] = 'Green tea'
        )");
        player = std::make_unique<MazPlayer>();
        player->Setup(world.Run("return { _name = 'Ada', _velmiraDistance = 12345.5 }"));
        root = world.App().GetTreeRoot().Get();
        ASSERT_NE(root, nullptr);
    }

    // The popup panels now under the root.
    std::vector<KX::SmartPtr<KX::BorderSprite>> Panels() {
        std::vector<KX::SmartPtr<KX::BorderSprite>> panels;
        for (KX::GameNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* panel = dynamic_cast<KX::BorderSprite*>(child)) panels.emplace_back(panel);
        return panels;
    }
    static std::string LabelText(KX::GameNode* panel, int nth) {
        int seen = 0;
        for (KX::GameNode* child = panel->GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* label = dynamic_cast<KX::Label*>(child))
                if (seen++ == nth) return label->GetText().c_str();
        return "<none>";
    }
    void Frames(int ms) { cards.Frames(ms, nullptr); }

    sound_test::CaptureAudio audio{false};
    LevelTest::LevelWorld world{kPopupGame.c_str()};
    CardTest::CardRecorder cards;
    std::unique_ptr<MazPlayer> player;
    KX::GameNode* root = nullptr;
};

TEST_F(MazTrophyPopupsTest, TwoAwardsInOneFrameShowOneAfterTheOtherWithTheirTextsAndLeaveNothingBehind) {
    MazTrophyManager* trophies = player->GetTrophyManager();
    trophies->AwardTrophy(17, true);
    trophies->AwardTrophy(16, true);
    const std::vector<KX::SmartPtr<KX::BorderSprite>> panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(LabelText(panels[0].Get(), 0), "Walker");
    EXPECT_EQ(LabelText(panels[0].Get(), 1), "Walked 12,345 of 40,000 metres");
    EXPECT_EQ(LabelText(panels[1].Get(), 0), "Checked out") << "the achieved variant when the texts have it";
    EXPECT_EQ(LabelText(panels[1].Get(), 1), "Goal 1");

    Frames(10000);
    const std::vector<int> times = cards.TimesPlayed("trophy_unlocked:sound");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 300, CardTest::kFrameMs);
    EXPECT_NEAR(times[1], 4630, 2 * CardTest::kFrameMs);
    for (const KX::SmartPtr<KX::BorderSprite>& panel : panels) EXPECT_TRUE(panel->IsObsolete());

    // Once the queue has run out, the next popup starts at once.
    const int now = cards.now;
    trophies->ShowTrophyPopup(17, nullptr);
    Frames(400);
    ASSERT_EQ(cards.TimesPlayed("trophy_unlocked:sound").size(), 3u);
    EXPECT_NEAR(cards.TimesPlayed("trophy_unlocked:sound")[2] - now, 300, CardTest::kFrameMs);
}

TEST_F(MazTrophyPopupsTest, TheProductPopupNamesTheUpgradeByItsLetterSlidesInAndOutAndGoes) {
    world.Run("episodeLevels = { { room = 'room1', shifts = { { { 'a.lua' } } } } }");
    MazTrophyManager* trophies = player->GetTrophyManager();
    trophies->ShowProductUnlockPopup(KX::utf8string("tea"), 3, nullptr);
    const std::vector<KX::SmartPtr<KX::BorderSprite>> panels = Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(LabelText(panels[0].Get(), 0), "New product");
    EXPECT_EQ(LabelText(panels[0].Get(), 1), "Green tea");
    EXPECT_FLOAT_EQ(panels[0]->GetY(), -panels[0]->GetHeight()) << "it starts above the top edge";
    Frames(2000);
    EXPECT_NEAR(panels[0]->GetY(), 160.0f, 0.5f);
    EXPECT_NEAR(cards.FirstPlayed("trophy_unlocked:sound"), 2000, CardTest::kFrameMs);
    Frames(4100);
    EXPECT_TRUE(panels[0]->IsObsolete());
}

}  // namespace
