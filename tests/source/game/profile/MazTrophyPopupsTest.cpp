// The trophy manager's popups over the game tree: their texts, their queue
// (a second popup waits for the first to end) and their nodes gone after.

#include <gtest/gtest.h>

#include <algorithm>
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

// The sound manager entry is added because the tests time the popups by the sound they play.
const std::string kPopupGame = std::string(GameTest::kHeadlessScript) + "{ name = 'SoundManager' },\n";

class MazTrophyPopupsTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp and keeps gtest from running the test body, so the tests
    // may use player and root unchecked.
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(cards.Install(world));
        // The text keys count trophies from one while the calls count from zero: AwardTrophy(17)
        // shows TROPHY18. Of the two, TROPHY17 alone has an achieved title, so both that variant
        // and the plain fallback are covered. The product key joins the room, the upgrade and a
        // letter for its number, c for 3.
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
        // The progress text shows 12345.5 as 12,345: the fraction is dropped, not rounded up.
        player->Setup(world.Run("return { _name = 'Ada', _velmiraDistance = 12345.5 }"));
        root = world.App().GetTreeRoot().Get();
        ASSERT_NE(root, nullptr);
    }

    // The popup panels now under the root.
    std::vector<KX::SmartPtr<KX::BorderSprite>> Panels() {
        // The smart pointers keep the panels alive after they leave the tree, so a test can still
        // ask IsObsolete and read the children. The order is that of the root's children, which
        // puts the popup asked for first at index 0.
        std::vector<KX::SmartPtr<KX::BorderSprite>> panels;
        for (KX::GameNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
            if (auto* panel = dynamic_cast<KX::BorderSprite*>(child)) panels.emplace_back(panel);
        return panels;
    }
    // nth counts labels from 0 and passes over other children such as the icon: for nth 1 the
    // first label raises seen to 1 and the second is returned. With too few labels a placeholder
    // text comes back, so the comparison fails.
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
    // Both panels are under the root before any frame has run; what waits is the second one's
    // animation.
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
    // One popup's turn lasts 4330 ms, so the second sounds at 4330 + 300 = 4630 ms. The tolerance
    // is two frames because the rounding of both turns can add up.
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
    // The total is now 6100 ms, just past 2000 ms in, 2000 ms held and 2000 ms out.
    Frames(4100);
    EXPECT_TRUE(panels[0]->IsObsolete());
}

TEST_F(MazTrophyPopupsTest, TheTrophyPopupOpensToFitItsTextsWithItsIconResting) {
    // The picture has to be there before the popup is made, and its name uses the one-based
    // number: trophy 17 takes trophy_icon_18.
    CardTest::NamedPictures pictures({"trophy_icon_18:trophies_ui"});
    player->GetTrophyManager()->ShowTrophyPopup(17, nullptr);
    const std::vector<KX::SmartPtr<KX::BorderSprite>> panels = Panels();
    ASSERT_EQ(panels.size(), 1u);
    KX::BorderSprite* panel = panels[0].Get();
    auto* icon = dynamic_cast<KX::Sprite*>(panel->GetFirstChild());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetImage(), pictures["trophy_icon_18:trophies_ui"]);
    auto* title = dynamic_cast<KX::Label*>(icon->GetNextSibling());
    auto* description = title ? dynamic_cast<KX::Label*>(title->GetNextSibling()) : nullptr;
    ASSERT_TRUE(title && description);
    const KX::Color gold = title->GetLayerColor(0);
    EXPECT_NEAR(gold.green, 227 / 255.0f, 1e-3);
    EXPECT_NEAR(title->GetLayerColor(1).red, 122 / 255.0f, 1e-3);
    EXPECT_NEAR(description->GetLayerColor(0).blue, 225 / 255.0f, 1e-3);
    const float wide = icon->GetWidth() + 80.0f + std::max(title->GetWidth(), description->GetWidth());
    // Open from 600 ms to 900 ms, the texts in by 1100 ms.
    Frames(1200);
    EXPECT_FLOAT_EQ(panel->GetWidth(), wide);
    // Positions count from the panel's middle: with an icon 100 wide in a panel 400 wide, x is 50
    // - 200 = -150, so the icon's middle lies half its width inside the left edge.
    EXPECT_FLOAT_EQ(icon->GetX(), icon->GetWidth() / 2.0f - wide / 2.0f);
    EXPECT_NEAR(icon->GetRotation(), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(title->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(panel->GetColor().alpha, 1.0f);
    // After the 2500 ms hold the texts go and the panel closes again.
    Frames(3000);
    EXPECT_FLOAT_EQ(title->GetColor().alpha, 0.0f);
    // At 4200 ms the panel is back at its closed width with the icon in the middle, shortly before
    // the turn ends at 4330 ms.
    EXPECT_FLOAT_EQ(panel->GetWidth(), 246.0f);
    EXPECT_FLOAT_EQ(icon->GetX(), 0.0f);
}

TEST_F(MazTrophyPopupsTest, TheProductPopupShowsTheUpgradesPictureAndTheNextPopupWaitsAQuarterSecondMore) {
    world.Run("episodeLevels = { { room = 'room1', shifts = { { { 'a.lua' } } } } }");
    CardTest::NamedPictures pictures({"tea-b:room1_choices"});
    MazTrophyManager* trophies = player->GetTrophyManager();
    trophies->ShowProductUnlockPopup(KX::utf8string("tea"), 2, nullptr);
    // Trophy and product popups share one queue, so this one waits though it is of another kind.
    trophies->ShowTrophyPopup(17, nullptr);
    const std::vector<KX::SmartPtr<KX::BorderSprite>> panels = Panels();
    ASSERT_EQ(panels.size(), 2u);
    auto* picture = dynamic_cast<KX::Sprite*>(panels[0]->GetFirstChild());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetImage(), pictures["tea-b:room1_choices"]);
    float widest = 0.0f;
    for (KX::GameNode* child = picture->GetNextSibling(); child; child = child->GetNextSibling())
        if (auto* label = dynamic_cast<KX::Label*>(child)) widest = std::max(widest, label->GetWidth());
    // The product panel has its full width before any frame has run, unlike the trophy panel,
    // which opens during its turn.
    EXPECT_FLOAT_EQ(panels[0]->GetWidth(), picture->GetWidth() + 20.0f + widest + 100.0f);
    // In 2000 ms, held 2000, out 2000, gone, 250 more; then the trophy's 300 ms turn.
    Frames(7000);
    const std::vector<int> times = cards.TimesPlayed("trophy_unlocked:sound");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1], 6000 + 250 + 300, 2 * CardTest::kFrameMs);
}

}  // namespace
