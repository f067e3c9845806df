// The challenge bar: its children found after its setup, the bracket marks
// of the ring by goal and progress, the timed slide, show and hide, the
// alert sign, and the click that asks the active scene for the menu.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/profile/Player.h"
#include "tests/source/dialogs/HintTestDialog.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"
#include "tests/support/CommandRecordingScene.h"

namespace {

using ChallengeBarTest::IsOpen;
using ChallengeBarTest::LevelFixture;

// Starts each test from the bar that the level fixture has already shown without a fade. The
// manager holds no challenge of the test's until RuleOf or the test itself gives it one.
class ChallengeBarWidget : public LevelFixture {
protected:
    // The rule has to be the manager's current one before the ring is refreshed, since
    // UpdateProgressRing takes no argument. Each call replaces the rule of the call before, so one
    // test can walk through several goals on the same bar.
    std::shared_ptr<Challenge> RuleOf(int goal, int progress) {
        auto rule = std::make_shared<Challenge>();
        rule->Setup(world.Run("return { goal = " + std::to_string(goal) + " }"));
        manager->SetCurrentChallenge(rule);
        rule->SetProgress(progress);
        bar->UpdateProgressRing();
        return rule;
    }
    int Reached() {
        int reached = 0;
        // A bracket's parent tells its state: reached ones hang under the ring, the others under
        // the gutter. The comparison adds 1 or 0.
        for (const auto& bracket : bar->GetBrackets()) reached += bracket->GetParent() == bar->GetRing();
        return reached;
    }
};

// The script lists the circle beside the slider, yet setup must leave it as the slider's child, so
// that it travels with the panel. The circle's 120 by 100 is deliberately uneven here: -60 is
// minus half its width and 50 is half its height, while half the slider's height would give 40.
TEST_F(ChallengeBarWidget, TheDescriptionsChildrenAreFoundByNameAndTheCircleMovesUnderThePanel) {
    world.Run(R"(
        made = root:addChild({ class = 'ChallengeBar', name = 'challenge_bar', openX = -300, closedX = -40,
            children = {
                { class = 'Button', name = 'slider', width = 400, height = 80,
                  children = { { class = 'Label', name = 'text', font = 'main_font:fonts' },
                               { class = 'Sprite', name = 'icon' } } },
                { class = 'Button', name = 'circle', width = 120, height = 100,
                  children = { { class = 'Sprite', name = 'gutter' }, { class = 'ThresholdSprite', name = 'bar' } } },
            } })
    )");
    auto* made = world.Root()->FindChild<ChallengeBar>(KX::utf8string("challenge_bar"), false);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetSlider(), nullptr);
    ASSERT_NE(made->GetCircle(), nullptr);
    EXPECT_NE(made->GetTextLabel(), nullptr);
    EXPECT_NE(made->GetIconSprite(), nullptr);
    EXPECT_NE(made->GetGutter(), nullptr);
    EXPECT_NE(made->GetRing(), nullptr);
    EXPECT_EQ(made->GetCircle()->GetParent(), made->GetSlider());
    EXPECT_EQ(made->GetSlider()->GetY(), 50.0f);
    EXPECT_EQ(made->GetCircle()->GetX(), -60.0f);
    EXPECT_EQ(made->GetCircle()->GetY(), 50.0f);
    // This bar was never shown, unlike the fixture's own, so it must still be transparent and its
    // circle must ignore input.
    EXPECT_FALSE(made->GetCircle()->IsSelfInputActive());
    EXPECT_TRUE(made->GetCircle()->GetTable().Get("onClick").IsFunction());
    EXPECT_EQ(made->GetCircle()->GetTable().Get("onClick"), made->GetSlider()->GetTable().Get("onClick"));
    EXPECT_EQ(made->GetColor().alpha, 0.0f);
}

// A goal of n gives n - 1 brackets, because the last step is the end of the arc and needs no mark.
TEST_F(ChallengeBarWidget, BracketsMarkEachStepOfGoalsUpTo31AndOnlyStepsStrictlyBelowTheFillAreReached) {
    RuleOf(31, 0);
    ASSERT_EQ(bar->GetBrackets().Count(), 30);
    EXPECT_EQ(Reached(), 0);
    for (const auto& bracket : bar->GetBrackets()) EXPECT_FLOAT_EQ(bracket->GetScale().x, 0.6f);
    // Bracket 1 of 31 sits one step along the arc from its start, facing out.
    const float start = -ChallengeBarTest::kArc / 2.0f - 3.14159265f / 2.0f;
    // With an arc of 5 radians the start is about -4.07 and this angle about -3.91, which puts the
    // bracket near (-28.8, 27.8) at radius 40. The arc is centred on the top of the ring, as y
    // grows downwards, and a bracket at the very top would have rotation 0.
    const float angle = ChallengeBarTest::kArc / 31.0f + start;
    EXPECT_NEAR(bar->GetBrackets()[0]->GetX(), std::cos(angle) * ChallengeBarTest::kRadius, 1e-3f);
    EXPECT_NEAR(bar->GetBrackets()[0]->GetY(), std::sin(angle) * ChallengeBarTest::kRadius, 1e-3f);
    EXPECT_NEAR(bar->GetBrackets()[0]->GetRotation(), angle + 3.14159265f / 2.0f, 1e-4f);

    // The brackets stand at 1/4, 2/4 and 3/4 and the fill ends at 2/4. Only the first is strictly
    // below it; the second, exactly at the end of the fill, still counts as not reached.
    RuleOf(4, 2);
    ASSERT_EQ(bar->GetBrackets().Count(), 3);
    EXPECT_EQ(Reached(), 1);
    EXPECT_EQ(bar->GetBrackets()[0]->GetParent(), bar->GetRing());
    EXPECT_EQ(bar->GetBrackets()[1]->GetParent(), bar->GetGutter());
    EXPECT_FLOAT_EQ(bar->GetBrackets()[0]->GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetRing()->GetProgress(), 0.5f);

    RuleOf(1, 1);
    EXPECT_EQ(bar->GetBrackets().Count(), 0);
    EXPECT_FLOAT_EQ(bar->GetRing()->GetProgress(), 1.0f);
    // 32 is the first goal past the limit, so the marks disappear altogether.
    RuleOf(32, 3);
    EXPECT_EQ(bar->GetBrackets().Count(), 0);

    auto hidden = std::make_shared<Challenge>();
    hidden->Setup(world.Run("return { goal = 4, bar = false }"));
    manager->SetCurrentChallenge(hidden);
    bar->UpdateProgressRing();
    EXPECT_FALSE(bar->GetRing()->IsVisible());
    EXPECT_FALSE(bar->GetGutter()->IsVisible());
}

TEST_F(ChallengeBarWidget, AnOpeningHeldFiveSecondsClosesItselfThenAndUnpinsAtBothFrameSizes) {
    // 5000 is no multiple of 33, so the hold ends between two ticks there: 151 ticks reach 4983
    // ms, still open, and one more reaches 5016 ms. With steps of 10 the last tick lands on 5000
    // exactly.
    for (const int step : {10, 33}) {
        SCOPED_TRACE(step);
        // Lets the bar settle closed first, so that each round sees a full opening.
        bar->Open(false, 0, false);
        Advance(500, step);
        bar->Open(true, 5000, true);
        EXPECT_TRUE(IsOpen(*bar));
        EXPECT_TRUE(bar->IsPinned());
        Advance(5000 - step, step);
        EXPECT_TRUE(IsOpen(*bar));
        EXPECT_NEAR(bar->GetSlider()->GetX(), ChallengeBarTest::kOpenX, 1e-3f);
        Advance(step, step);
        EXPECT_FALSE(IsOpen(*bar));
        EXPECT_FALSE(bar->IsPinned());
        Advance(400 + step, step);
        EXPECT_NEAR(bar->GetSlider()->GetX(), ChallengeBarTest::kClosedX, 1e-3f);
    }
    // Without a hold it stays open.
    bar->Open(true, 0, false);
    Advance(20000);
    EXPECT_TRUE(IsOpen(*bar));
}

TEST_F(ChallengeBarWidget, ShowingFadesInAndTakesClicksOnlyAtTheEndAndHidingFadesOut) {
    bar->Hide();
    Advance(1000);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_TRUE(bar->IsHidden());
    bar->SetVisible(true);
    bar->Show(true);
    EXPECT_FALSE(bar->IsHidden());
    // The two advances bracket the end of the fade: at 990 ms clicks are still refused, at 1020 ms
    // they are taken.
    Advance(990);
    EXPECT_FALSE(bar->GetCircle()->IsSelfInputActive());
    Advance(30);
    EXPECT_TRUE(bar->GetCircle()->IsSelfInputActive());
    EXPECT_FLOAT_EQ(bar->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetSlider()->GetColor().alpha, 1.0f);
    bar->Show(true);  // already shown: nothing
    bar->Hide();
    // No time passes after Hide, so the input must be cut by the call itself and not at the end of
    // a fade.
    EXPECT_FALSE(bar->GetCircle()->IsSelfInputActive());
    EXPECT_FLOAT_EQ(bar->GetTextLabel()->GetColor().alpha, 0.0f);
}

TEST_F(ChallengeBarWidget, TheAlertSignBlinksAndTakesItsGlowAwayWithIt) {
    bar->ShowAlert(2, 100);
    // The sign is found as the bar's last child, so this must be read before anything else is
    // added to the bar.
    KX::GameNode* alert = bar->GetLastChild();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetX(), -76.0f);
    EXPECT_EQ(alert->GetY(), 53.0f);
    ASSERT_NE(alert->GetFirstChild(), nullptr);
    // In 100 ms, two blinks of 200 ms, out in 100 ms.
    // In 100 ms, two blinks of 200 ms, out in 100 ms; each step of the chain
    // starts on the tick after the one before ends.
    int at = 0;
    // The parts add up to 100 + 2 * 200 + 100 = 600 ms, and the late starts of the steps are
    // allowed 100 ms more. The bound of 3000 ends the loop if the sign never goes, and the upper
    // check then fails.
    for (; at < 3000 && !alert->IsObsolete(); at += 10) Advance(10);
    EXPECT_GE(at, 600);
    EXPECT_LE(at, 700);
}

TEST_F(ChallengeBarWidget, AClickOnTheCircleAsksTheActiveSceneForTheMenu) {
    // The recording scene must be the active one before the click, because the command goes to
    // whichever scene is active.
    KX::Test::CommandRecordingScene* recorder = KX::Test::ShowCommandRecordingScene(world.App());
    ASSERT_NE(recorder, nullptr);
    bar->GetCircle()->GetTable()["onClick"].CallMethod0();
    ASSERT_EQ(recorder->commands.size(), 1u);
    EXPECT_EQ(recorder->commands[0], "menu_from_challenge");
    EXPECT_EQ(recorder->senders.back(), bar.Get());
}

TEST_F(ChallengeBarWidget, ASlideTurnedBackMidwayGoesBackFromWhereItStands) {
    bar->Open(false, 0, false);
    Advance(500);
    ASSERT_NEAR(bar->GetSlider()->GetX(), ChallengeBarTest::kClosedX, 1e-3f);
    bar->Open(true, 0, false);
    Advance(200);
    const float midway = bar->GetSlider()->GetX();
    // A margin of one unit at both ends proves that the slide really is under way when it is
    // turned back.
    ASSERT_LT(midway, ChallengeBarTest::kClosedX - 1.0f);
    ASSERT_GT(midway, ChallengeBarTest::kOpenX + 1.0f);
    bar->Open(false, 0, false);
    // Closing moves the slider right, every step, and never past the closed place.
    float last = midway;
    for (int t = 0; t < 420; t += 10) {
        Advance(10);
        const float x = bar->GetSlider()->GetX();
        // A closing slide that began again from the open place would jump left of the midway point
        // and fail here on an early step.
        EXPECT_GE(x, last - 1e-3f) << t << " ms";
        EXPECT_LE(x, ChallengeBarTest::kClosedX + 1e-3f) << t << " ms";
        last = x;
    }
    EXPECT_NEAR(last, ChallengeBarTest::kClosedX, 1e-3f);
}

TEST_F(ChallengeBarWidget, ItsHintPointsAtTheCircleFromBelowLeftClosesOnAnyClickAndIsSeenAtOnce) {
    // The hint dialog's description has to be in the script state before ShowHint can open it.
    world.Run(DialogTest::HintTestDialog("hint"));
    bar->ShowHint(KX::utf8string("CHALLENGE_LEVEL_METAGAME"));
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    auto* hint = dynamic_cast<HintDialog*>(scene->FindDialog(KX::utf8string("DIALOG_HINT")).Get());
    ASSERT_NE(hint, nullptr);
    const std::shared_ptr<HintDialogDescription> description = hint->GetDescription();
    EXPECT_EQ(description->hintId, "CHALLENGE_LEVEL_METAGAME");
    EXPECT_EQ(description->target.Lock().Get(), static_cast<KX::GameNode*>(bar->GetCircle()));
    ASSERT_EQ(description->subjects.Count(), 1);
    EXPECT_EQ(description->subjects[0].Lock().Get(), static_cast<KX::Sprite*>(bar->GetCircle()));
    // 66 is 64 + 2, so exactly two flags are set.
    EXPECT_EQ(description->flags, 66u);
    EXPECT_EQ(description->pointerType, HintDialogDescription::PointerTopRight);
    EXPECT_EQ(description->targetAnchor.kind, KX::AnchorPoint::BottomLeft);
    EXPECT_EQ(description->targetOffset, KX::Pointf(55.0f, -55.0f));
    // The hint is still open here, so it is marked as seen on showing and not on closing.
    EXPECT_TRUE(GetCurrentGamePlayer()->IsNeverShowHint(KX::utf8string("CHALLENGE_LEVEL_METAGAME")));
}

// Comparing images needs pictures that really load, hence the fixture with a renderer.
class ChallengeBarDrawing : public ChallengeBarTest::DrawingFixture {};

TEST_F(ChallengeBarDrawing, AReachedBracketShowsTheFullMarkAndTheOthersThePlainOne) {
    auto rule = std::make_shared<Challenge>();
    rule->Setup(world.Run("return { goal = 4 }"));
    manager->SetCurrentChallenge(rule);
    rule->SetProgress(2);
    bar->UpdateProgressRing();
    ASSERT_EQ(bar->GetBrackets().Count(), 3);
    const std::shared_ptr<KX::Image> full = Picture("challenge_bracket_full:gamescene");
    const std::shared_ptr<KX::Image> plain = Picture("challenge_bracket:gamescene");
    // Without this check two missing pictures would both be null, and the comparisons below could
    // pass without proving anything.
    ASSERT_TRUE(full && plain);
    // The two test pictures have the same pixels, so the marks are told apart by image object and
    // not by content.
    EXPECT_EQ(bar->GetBrackets()[0]->GetImage(), full);
    EXPECT_EQ(bar->GetBrackets()[1]->GetImage(), plain);
    EXPECT_EQ(bar->GetBrackets()[2]->GetImage(), plain);
}

TEST_F(ChallengeBarDrawing, AResizedWindowPutsTheBarAtItsRightEdge) {
    // Moves the bar off its place, so that only the message can bring it back. The expected 1024
    // is the window's width in units; in pixels it is 256 wide.
    bar->SetX(5.0f);
    world.App().SendMessage(KX::Message(KX::eMsgWindowResized), nullptr);
    EXPECT_FLOAT_EQ(bar->GetX(), 1024.0f);
    bar->SetX(5.0f);
    world.App().SendMessage(KX::Message(KX::eMsgActiveChanged), nullptr);
    EXPECT_FLOAT_EQ(bar->GetX(), 5.0f) << "other messages leave it";
}

}  // namespace
