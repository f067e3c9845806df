// The demo's level start card as a player sees it, drawn for real with its
// own pictures for the first day, never played: the day's teaser whole
// inside its box and clear of "play", a close button that shows what it
// does, the story day's rewards in coins, the best score on the card's light
// body below its band, "play" on the card clear of its edge, and rows that
// say what they are, with no picture that means nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Label.h"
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

// The card drawn without its children: its band, its body and its edge.
bool OnLightBody(uint32_t p) { return (p >> 16) > 0xD0 && ((p >> 8) & 0xFF) > 0xD0 && (p & 0xFF) > 0xD0; }

TEST_F(LevelStartLayoutTest, TheBestScoreStandsOnTheCardsLightBodyBelowItsBand) {
    const CardDraw::Region caption = Made("score_text");
    const CardDraw::Region figure = Made("score");
    ASSERT_GT(caption.Count(), 20);
    ASSERT_GT(figure.Count(), 5);
    std::vector<std::pair<KX::GameNode*, bool>> children;
    for (KX::GameNode* child = card->GetFirstChild(); child; child = child->GetNextSibling()) {
        children.emplace_back(child, child->IsVisible());
        child->SetVisible(false);
    }
    const std::vector<uint32_t> body = canvas.Draw(root.Get());
    for (const auto& [child, was] : children) child->SetVisible(was);
    for (const CardDraw::Region* part : {&caption, &figure}) {
        int onBand = 0;
        for (const auto& [x, y] : part->points) onBand += !OnLightBody(body[size_t(y) * CardDraw::kWidth + x]);
        EXPECT_EQ(onBand, 0) << "pixels of the best score off the card's light body";
    }
}

TEST_F(LevelStartLayoutTest, PlayLiesOnTheCardClearOfItsEdge) {
    const CardDraw::Region play = Made("play");
    ASSERT_GT(play.Count(), 100);
    std::vector<std::pair<KX::GameNode*, bool>> children;
    for (KX::GameNode* child = card->GetFirstChild(); child; child = child->GetNextSibling()) {
        children.emplace_back(child, child->IsVisible());
        child->SetVisible(false);
    }
    const CardDraw::Region panel = CardDraw::Made(canvas, root.Get(), card.Get());
    for (const auto& [child, was] : children) child->SetVisible(was);
    EXPECT_EQ(play.OutsideOf(panel), 0);
    // Below the button, the card's body before its edge: a few pixels at
    // this scale are about thirty units.
    EXPECT_GE(panel.Bottom() - play.Bottom(), 8);
}

// On a day without a challenge the mouse's row is the only row: it says what
// it is for, and nothing else is drawn on it.
TEST_F(LevelStartLayoutTest, TheMouseRowSaysWhatItIsAndNoPictureStandsOnItForNothing) {
    const CardDraw::Region row = Made("mouse_back");
    ASSERT_GT(row.Count(), 100);
    EXPECT_EQ(Shown("diamond_mouse").Count(), 0);
    EXPECT_EQ(Shown("diamond").Count(), 0);
    KX::GameNode* rowNode = Node("mouse_back");
    ASSERT_NE(rowNode, nullptr);
    int words = 0;
    for (KX::GameNode* child = rowNode->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (!dynamic_cast<KX::Label*>(child)) continue;
        const CardDraw::Region word = CardDraw::Made(canvas, root.Get(), child);
        words += word.Count();
        EXPECT_EQ(word.OutsideOf(row), 0);
    }
    EXPECT_GT(words, 100);
}

}  // namespace
