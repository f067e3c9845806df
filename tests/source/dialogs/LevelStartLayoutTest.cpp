// The demo's level start card as a player sees it, drawn for real with its
// own pictures for the first day, never played: the day's teaser whole
// inside its box and clear of "play", a close button that shows what it
// does, and the story day's rewards in coins.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/io/PlayerManager.h"
#include "source/dialogs/LevelStartDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/CardDrawSupport.h"

namespace {

constexpr int kStartTickMs = 16;

class LevelStartLayoutTest : public CardDraw::CardWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start({"content/script/Dialogs.lua", "content/script/Scoring.lua"}));
        auto* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        player->SetCurrentLevel(1, 1, 1);
        card = ShowCard<LevelStartDialog>("levelStart");
        ASSERT_TRUE(card);
        for (int ms = 0; ms < LevelStartDialog::kPopInMs + 100; ms += kStartTickMs)
            world.App().GetAnimTree()->Advance(kStartTickMs);
        card->SetUniformScale(CardDraw::kScale);
        card->SetLocation(CardDraw::kWidth / 2.0f, CardDraw::kHeight / 2.0f);
    }

    KX::GameNode* Node(const char* name) { return CardWorld::Node(card.Get(), name); }
    CardDraw::Region Made(const char* name) { return MadeBy(card.Get(), name); }
    // The pixels that change when the node, as the card left it, is hidden.
    CardDraw::Region Shown(const char* name) {
        KX::GameNode* node = Node(name);
        if (!node) return CardDraw::Region();
        const bool visible = node->IsVisible();
        const std::vector<uint32_t> asLeft = canvas.Draw(root.Get());
        node->SetVisible(false);
        const std::vector<uint32_t> hidden = canvas.Draw(root.Get());
        node->SetVisible(visible);
        return CardDraw::Changed(asLeft, hidden);
    }

    KX::SmartPtr<LevelStartDialog> card;
};

TEST_F(LevelStartLayoutTest, TheTeaserReadsWholeInsideItsBoxWithNothingOverIt) {
    const CardDraw::Region box = Made("description_layout");
    const CardDraw::Region teaser = Made("teaser");
    KX::GameNode* play = Node("play");
    ASSERT_NE(play, nullptr);
    play->SetVisible(false);
    const CardDraw::Region whole = Made("teaser");
    play->SetVisible(true);
    ASSERT_GT(whole.Count(), 100);
    EXPECT_EQ(teaser.Count(), whole.Count()) << "part of the teaser lies under play";
    EXPECT_EQ(whole.OutsideOf(box), 0);
}

// A light cross on its face, the whole of it on the card.
TEST_F(LevelStartLayoutTest, TheCloseButtonShowsALightCrossOnItsFace) {
    const CardDraw::Region button = Made("close");
    ASSERT_GT(button.Count(), 100);
    KX::GameNode* close = Node("close");
    ASSERT_NE(close, nullptr);
    close->SetVisible(false);
    const CardDraw::Region panel = CardDraw::Made(canvas, root.Get(), card.Get());
    close->SetVisible(true);
    EXPECT_EQ(button.OutsideOf(panel), 0);

    const std::vector<uint32_t> frame = canvas.Draw(root.Get());
    const auto at = [&frame](int x, int y) { return frame[size_t(y) * CardDraw::kWidth + x]; };
    const auto light = [](uint32_t p) { return (p >> 16) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xD0; };
    const int cx = (button.Left() + button.Right()) / 2;
    const int cy = (button.Top() + button.Bottom()) / 2;
    const int arm = (button.Right() - button.Left()) * 3 / 10;
    EXPECT_TRUE(light(at(cx, cy))) << std::hex << at(cx, cy);
    // Between the cross's arms: the face, the same on both sides.
    for (int x : {cx - arm, cx + arm}) {
        EXPECT_FALSE(light(at(x, cy))) << std::hex << at(x, cy);
        EXPECT_TRUE(button.Has(x, cy));
    }
    EXPECT_EQ(at(cx - arm, cy), at(cx + arm, cy));
}

TEST_F(LevelStartLayoutTest, AStoryDaysRewardsShowCoinsWithTheirAmountsInsideTheirBoxes) {
    for (const char* n : {"1", "2", "3"}) {
        SCOPED_TRACE(n);
        const std::string i(n);
        EXPECT_EQ(Shown(("diamond" + i).c_str()).Count(), 0);
        EXPECT_EQ(Shown(("diamond_empty" + i).c_str()).Count(), 0);
        const CardDraw::Region box = Made((i + "reward_layout").c_str());
        for (const std::string& part : {"coin" + i, "reward" + i + "star_label"}) {
            SCOPED_TRACE(part);
            const CardDraw::Region shown = Shown(part.c_str());
            EXPECT_GT(shown.Count(), 20);
            EXPECT_EQ(shown.OutsideOf(box), 0);
        }
    }
}

}  // namespace
