// The demo's level-done card as a player sees it, drawn for real with its own
// pictures after a won first day whose score passed all three stars, with
// the hidden mouse found: every figure inside the box it belongs to, the
// header's text on its banner, each star at rest on its own mark with its
// glows around it, the mouse's mark clear of the money, the buttons on the
// card, and a word beside each figure and mark that says what it is.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/framework/AnimTree.h"
#include "engine/framework/TaskTickUpdate.h"
#include "engine/io/PlayerManager.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/dialogs/CardDrawSupport.h"

namespace {

// Long enough for the entrance, the count-up, the stars' presentation and
// the mouse's mark.
constexpr int kSettledMs = 5000;
// Past all three stars.
constexpr int kThreeStarScore = 300;
constexpr int kTickMs = 16;

class LevelDoneLayoutTest : public CardDraw::CardWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start({"content/script/Scoring.lua", "content/script/LevelDone.lua"}));
    }

    // The first day played for `score` (its stars at 50, 150 and 250, won
    // with the first, each reached for the first time), the mouse found, the
    // card shown and left to settle, then placed on the canvas.
    void Open(int score) {
        auto info = std::make_shared<EndLevelInfo>();
        info->m_Episode = 1;
        info->m_Shift = 1;
        info->m_Score = score;
        info->m_Star1Score = 50;
        info->m_Star2Score = 150;
        info->m_Star3Score = 250;
        info->m_ScoreBarMax = 400;
        info->m_Won = score >= info->m_Star1Score;
        info->m_FoundMouse = true;
        info->m_FirstTimeStar1 = info->m_FirstTimeStar2 = info->m_FirstTimeStar3 = true;
        card = ShowCard<LevelDoneDialog>("levelDone", [&info](LevelDoneDialog& shown) { shown.SetEndLevelInfo(info); });
        ASSERT_TRUE(card);
        for (int ms = 0; ms < kSettledMs; ms += kTickMs) {
            KX::TaskTickUpdate::TickTree(root.Get(), kTickMs);
            world.App().GetAnimTree()->Advance(kTickMs);
        }
        card->SetUniformScale(CardDraw::kScale);
        // The header's top and the card's bottom both on the canvas.
        card->SetLocation(CardDraw::kWidth / 2.0f, 222.0f);
    }

    KX::GameNode* Node(const char* name, KX::GameNode* in = nullptr) {
        return CardWorld::Node(in ? in : card.Get(), name);
    }
    CardDraw::Region Made(const char* name, KX::GameNode* in = nullptr) { return MadeBy(in ? in : card.Get(), name); }
    // Star n's empty mark as it shows before its star covers it.
    CardDraw::Region Mark(int n) {
        KX::GameNode* star = Node((std::to_string(n) + "star").c_str());
        if (!star) return CardDraw::Region();
        const bool shown = star->IsVisible();
        star->SetVisible(false);
        const CardDraw::Region mark = Made((std::to_string(n) + "star_empty").c_str());
        star->SetVisible(shown);
        return mark;
    }

    // Star n as large as its empty mark and over it: centred on it, its top
    // and bottom tips on the mark's (where no bar runs under them).
    void ExpectStarOnItsMark(int n) {
        SCOPED_TRACE(n);
        const CardDraw::Region star = Made((std::to_string(n) + "star").c_str());
        const CardDraw::Region mark = Mark(n);
        ASSERT_GT(mark.Count(), 50);
        EXPECT_NEAR(star.MeanX(), mark.MeanX(), 1.5);
        EXPECT_NEAR(star.Top(), mark.Top(), 2);
        EXPECT_NEAR(star.Bottom(), mark.Bottom(), 2);
    }

    KX::SmartPtr<LevelDoneDialog> card;
};

TEST_F(LevelDoneLayoutTest, TheHeadersTextAndItsShadowLieOnItsBanner) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    const CardDraw::Region banner = Made("header");
    ASSERT_GT(banner.Count(), 1000);
    for (const char* name : {"header_text", "header_shadow"}) {
        SCOPED_TRACE(name);
        const CardDraw::Region text = Made(name);
        EXPECT_GT(text.Count(), 100);
        EXPECT_EQ(text.OutsideOf(banner), 0);
    }
}

TEST_F(LevelDoneLayoutTest, EachRewardsCoinAndAmountAndTheMoneyLieInsideTheirBoxes) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    struct Case {
        const char* box;
        const char* part;
    } const cases[] = {{"score1_counter", "star1_coin"}, {"score1_counter", "score1"},
                       {"score2_counter", "star2_coin"}, {"score2_counter", "score2"},
                       {"score3_counter", "star3_coin"}, {"score3_counter", "score3"},
                       {"money_container", "money"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const CardDraw::Region box = Made(c.box);
        const CardDraw::Region part = Made(c.part);
        EXPECT_GT(box.Count(), 100);
        EXPECT_GT(part.Count(), 20);
        EXPECT_EQ(part.OutsideOf(box), 0);
    }
}

// The figure of each star's reward pops up above the money box, within its
// width, and leaves the money in the box readable.
TEST_F(LevelDoneLayoutTest, TheTipFigurePopsUpJustAboveTheMoneyBox) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    auto* tip = dynamic_cast<KX::Sprite*>(Node("money_add"));
    ASSERT_NE(tip, nullptr);
    // As it stands once its pop is over, before it fades.
    tip->SetUniformScale(1.0f);
    tip->SetAlpha(1.0f);
    const CardDraw::Region box = Made("money_container");
    const CardDraw::Region figure = Made("money_add");
    ASSERT_GT(figure.Count(), 20);
    EXPECT_GE(figure.Left(), box.Left());
    EXPECT_LE(figure.Right(), box.Right());
    EXPECT_LT(figure.Bottom(), box.Top() + 3);
    EXPECT_GT(figure.Bottom(), box.Top() - 12);
}

TEST_F(LevelDoneLayoutTest, TheMouseMarkKeepsClearOfTheMoneyBox) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    const CardDraw::Region box = Made("money_container");
    const CardDraw::Region mark = Made("mouse");
    ASSERT_GT(mark.Count(), 50);
    EXPECT_EQ(mark.OutsideOf(box), mark.Count());
}

// After a three-star shift each presented star covers its own empty mark,
// as a star earned on an earlier play would.
TEST_F(LevelDoneLayoutTest, EachPresentedStarRestsOnItsOwnMark) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    for (int n = 1; n <= 3; ++n) ExpectStarOnItsMark(n);
}

// A shift played again and lost shows the stars of an earlier play as the
// card opened, each on its mark, as large as it.
TEST_F(LevelDoneLayoutTest, OnALostReplayTheStarsEarnedBeforeCoverTheirMarks) {
    auto* player = dynamic_cast<MazPlayer*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->GetShiftStatisticsFor(1, 1).cplv = 3;
    ASSERT_NO_FATAL_FAILURE(Open(40));
    for (int n = 1; n <= 3; ++n) ExpectStarOnItsMark(n);
}

TEST_F(LevelDoneLayoutTest, EachStarsGlowsTurnAroundItsMiddle) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    for (const char* n : {"1star", "2star", "3star"}) {
        KX::GameNode* star = Node(n);
        ASSERT_NE(star, nullptr);
        const CardDraw::Region body = Made(n);
        for (const char* glow : {"star_efect0", "star_efect1", "star_efect2"}) {
            SCOPED_TRACE(std::string(n) + " " + glow);
            const CardDraw::Region rays = Made(glow, star);
            ASSERT_GT(rays.Count(), 50);
            EXPECT_NEAR(rays.MeanX(), body.MeanX(), 1.5);
            EXPECT_NEAR(rays.MeanY(), body.MeanY(), 1.5);
        }
    }
}

TEST_F(LevelDoneLayoutTest, TheScoreReadsAsOneLineCaptionThenFigure) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    const CardDraw::Region caption = Made("score_text");
    const CardDraw::Region figure = Made("score");
    ASSERT_GT(caption.Count(), 50);
    ASSERT_GT(figure.Count(), 20);
    EXPECT_GT(figure.Left(), caption.Right());
    // A word's space apart at most, at a third of the card's size.
    EXPECT_LT(figure.Left() - caption.Right(), 20);
    EXPECT_NEAR(figure.MeanY(), caption.MeanY(), 3.0);
}

// The bar fills to where the score lies between the stars' marks: 100 lies
// halfway from the first star's 50 to the second's 150.
TEST_F(LevelDoneLayoutTest, TheBarFillsToTheScoreBetweenTheStarsMarks) {
    ASSERT_NO_FATAL_FAILURE(Open(100));
    const CardDraw::Region fill = Made("bar");
    const CardDraw::Region first = Mark(1);
    const CardDraw::Region second = Mark(2);
    ASSERT_GT(fill.Count(), 100);
    ASSERT_GT(first.Count(), 50);
    ASSERT_GT(second.Count(), 50);
    EXPECT_NEAR(fill.Right(), (first.MeanX() + second.MeanX()) / 2.0, 2.0);
}

// A lost shift offers the map and another try side by side: two buttons of
// one kind, as large as each other, in the cards' colours.
TEST_F(LevelDoneLayoutTest, OnALostShiftTheTwoButtonsAreAlike) {
    ASSERT_NO_FATAL_FAILURE(Open(40));
    const CardDraw::Region map = Made("continue");
    const CardDraw::Region retry = Made("retry");
    ASSERT_GT(map.Count(), 100);
    ASSERT_GT(retry.Count(), 100);
    EXPECT_NEAR(map.Right() - map.Left(), retry.Right() - retry.Left(), 1);
    EXPECT_NEAR(map.Bottom() - map.Top(), retry.Bottom() - retry.Top(), 1);
    EXPECT_NEAR(map.MeanY(), retry.MeanY(), 1.0);
    EXPECT_LT(map.Right(), retry.Left());
}

// Won with one button, lost with two: each lies on the card, clear of its
// bottom edge, not below it over the ward.
TEST_F(LevelDoneLayoutTest, TheButtonsLieOnTheCard) {
    for (const int score : {kThreeStarScore, 40}) {
        SCOPED_TRACE(score);
        ASSERT_NO_FATAL_FAILURE(Open(score));
        KX::GameNode* window = Node("score_window");
        ASSERT_NE(window, nullptr);
        std::vector<std::pair<KX::GameNode*, bool>> children;
        for (KX::GameNode* child = window->GetFirstChild(); child; child = child->GetNextSibling()) {
            children.emplace_back(child, child->IsVisible());
            child->SetVisible(false);
        }
        const CardDraw::Region panel = CardDraw::Made(canvas, root.Get(), window);
        for (const auto& [child, was] : children) child->SetVisible(was);
        ASSERT_GT(panel.Count(), 1000);
        for (const char* name : {"continue", "retry"}) {
            // A won shift's card has removed "retry".
            KX::GameNode* button = card->FindChild(KX::utf8string(name), true);
            if (!button || !button->IsVisible() || button->IsObsolete()) continue;
            SCOPED_TRACE(name);
            const CardDraw::Region drawn = Made(name);
            ASSERT_GT(drawn.Count(), 100);
            EXPECT_EQ(drawn.OutsideOf(panel), 0);
            EXPECT_GE(panel.Bottom() - drawn.Bottom(), 4);
        }
        card->SetObsolete(true);
        KX::GameNode::PurgeObsolete(root.Get());
    }
}

// The money earned, the row of the stars' rewards and the hidden mouse's
// mark each have a word beside them: left of the money's box, left of the
// first reward's box on its row, under the mouse's outline.
TEST_F(LevelDoneLayoutTest, EachFigureAndMarkHasAWordThatSaysWhatItIs) {
    ASSERT_NO_FATAL_FAILURE(Open(kThreeStarScore));
    const CardDraw::Region money = Made("money_container");
    const CardDraw::Region earned = Made("money_caption");
    ASSERT_GT(earned.Count(), 50);
    EXPECT_LT(earned.Right(), money.Left());
    EXPECT_NEAR(earned.MeanY(), money.MeanY(), 4.0);

    const CardDraw::Region reward = Made("score1_counter");
    const CardDraw::Region rewards = Made("rewards_caption");
    ASSERT_GT(rewards.Count(), 50);
    EXPECT_LT(rewards.Right(), reward.Left());
    EXPECT_NEAR(rewards.MeanY(), reward.MeanY(), 4.0);

    KX::GameNode* found = Node("mouse");
    ASSERT_NE(found, nullptr);
    found->SetVisible(false);
    const CardDraw::Region outline = Made("mouse_empty");
    found->SetVisible(true);
    const CardDraw::Region word = Made("mouse_caption");
    ASSERT_GT(word.Count(), 50);
    EXPECT_GT(word.Top(), outline.Bottom());
    EXPECT_NEAR(word.MeanX(), outline.MeanX(), 3.0);
}

}  // namespace
