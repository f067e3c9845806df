// The presentation around a story: the time factor's swing to a stop and
// back, the HUD and bar fades, the GUI left hidden at the shift's finish,
// the cover after a skipped story, the skip button and the click-to-continue
// labels, also as the level's script members.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/AnimTree.h"
#include "engine/framework/Scene.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

constexpr int kStoryStepMs = 10;

// The level with the HUD parts a test gives it by hand.
class StoryLevel : public MazLevel {
public:
    void SetGui(KX::Sprite* hud, KX::Sprite* bar) {
        m_GuiHud = hud;
        m_GuiBar = bar;
    }
    void SetWidgets(KX::Sprite* skip, KX::Sprite* menu, KX::Sprite* click, KX::Sprite* clickMinigame,
                    KX::Sprite* skipMinigame) {
        m_SkipStoryButton = skip;
        m_MenuButton = menu;
        m_ClickToContinue = click;
        m_ClickToContinueMinigame = clickMinigame;
        m_SkipMinigameButton = skipMinigame;
    }
    bool IsSkipHiddenByTask() const { return m_SkipHiddenByTask; }
};

class MazLevelStoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        scene = world.ShowProbeScene();
        ASSERT_TRUE(scene);
        world.Run("storyFadeDuration = 1000 storyBarsDuration = 400");
        level = new StoryLevel();
        world.State()->GetGlobals()["level"] = level->GetTable();
        level->SetShiftState(ShiftState::Running);
        level->SetGui(hud.Get(), bar.Get());
        level->SetWidgets(skip.Get(), menu.Get(), click.Get(), clickMinigame.Get(), skipMinigame.Get());
        tree = KX::AnimTree::GetGlobal();
        ASSERT_TRUE(tree);
    }

    // The level's animations advanced by ms, in small steps.
    void Advance(int ms) {
        for (int done = 0; done < ms; done += kStoryStepMs) tree->Advance(kStoryStepMs);
    }
    float TimeFactor() { return level->GetTimeFactor(); }

    LevelTest::LevelWorld world;
    KX::SmartPtr<KX::Scene> scene;
    KX::SmartPtr<StoryLevel> level;
    std::shared_ptr<KX::AnimTree> tree;
    KX::SmartPtr<KX::Sprite> hud{new KX::Sprite()};
    KX::SmartPtr<KX::Sprite> bar{new KX::Sprite()};
    KX::SmartPtr<KX::Button> skip{new KX::Button()};
    KX::SmartPtr<KX::Button> menu{new KX::Button()};
    KX::SmartPtr<KX::Label> click{new KX::Label()};
    KX::SmartPtr<KX::Label> clickMinigame{new KX::Label()};
    KX::SmartPtr<KX::Button> skipMinigame{new KX::Button()};
};

TEST_F(MazLevelStoryTest, TheGameSlowsToAStopOverTheFadeAndASecondStartChangesNothing) {
    level->StartStory(true, true, true);
    EXPECT_EQ(level->GetStoryCounter(), 1);
    EXPECT_FLOAT_EQ(TimeFactor(), 1.0f);
    Advance(300);
    // A nested start neither restarts the swing nor raises the counter.
    level->StartStory(true, true, true);
    EXPECT_EQ(level->GetStoryCounter(), 1);
    Advance(200);
    EXPECT_NEAR(TimeFactor(), 0.5f, 0.011f);
    // The HUD is gone after the bars' fade; the bar too, as it is not at the side.
    EXPECT_NEAR(hud->GetColor().alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(bar->GetColor().alpha, 0.0f, 1e-4f);
    EXPECT_EQ(bar->GetTag(), 0);
    Advance(500);
    EXPECT_FLOAT_EQ(TimeFactor(), 0.0f);
}

TEST_F(MazLevelStoryTest, AStoryEndingMidSwingComesBackFromWhereTheGameStood) {
    level->isGuiAtSide = true;
    level->StartStory(true, true, false);
    Advance(400);
    // The bar at the side stays in view during the story.
    EXPECT_NEAR(bar->GetColor().alpha, 1.0f, 1e-4f);
    Advance(200);
    EXPECT_NEAR(TimeFactor(), 0.4f, 0.011f);
    level->EndStory(true, true);
    EXPECT_EQ(level->GetStoryCounter(), 0);
    EXPECT_NEAR(TimeFactor(), 0.4f, 0.011f);
    // The rest of the swing, 0.6 of the full fade, takes 600 ms.
    Advance(300);
    EXPECT_NEAR(TimeFactor(), 0.7f, 0.011f);
    Advance(300);
    EXPECT_FLOAT_EQ(TimeFactor(), 1.0f);
    EXPECT_NEAR(hud->GetColor().alpha, 1.0f, 1e-4f);
    EXPECT_EQ(bar->GetTag(), 1);
    EXPECT_TRUE(menu->IsEnabled());
}

TEST_F(MazLevelStoryTest, AStoryEndingWithoutRestoringLeavesTheGuiHiddenAndTheGameStopped) {
    level->StartStory(true, true, false);
    Advance(1000);
    level->EndStory(true, false);
    EXPECT_EQ(level->GetStoryCounter(), 0);
    Advance(1000);
    EXPECT_FLOAT_EQ(TimeFactor(), 0.0f);
    EXPECT_NEAR(hud->GetColor().alpha, 0.0f, 1e-4f);
}

TEST_F(MazLevelStoryTest, AtTheShiftsFinishTheGuiStaysHiddenUnlessAskedBackButTheWidgetsGoAway) {
    struct Case {
        int32_t state;
        bool barsAfterFinish;
        bool guiBack;
    };
    const Case cases[] = {
        {ShiftState::Finishing, false, false},
        {ShiftState::FinishCheck, false, false},
        {ShiftState::Finishing, true, true},
        {ShiftState::Running, false, true},
        // A lost challenge shift is not finishing yet.
        {ShiftState::ChallengeFailed, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " bars after finish " << c.barsAfterFinish);
        level->showGuiBarsAfterShiftFinish = c.barsAfterFinish;
        level->SetShiftState(ShiftState::Running);
        level->StartStory(false, true, false);
        Advance(1000);
        level->ShowSkip();
        menu->SetEnabled(false);
        Advance(300);
        level->SetShiftState(c.state);
        level->EndStory(false, true);
        Advance(1000);
        EXPECT_FLOAT_EQ(TimeFactor(), c.guiBack ? 1.0f : 0.0f);
        EXPECT_NEAR(hud->GetColor().alpha, c.guiBack ? 1.0f : 0.0f, 1e-4f);
        EXPECT_FALSE(skip->IsEnabled());
        EXPECT_NEAR(skip->GetColor().alpha, 0.0f, 1e-4f);
        EXPECT_TRUE(menu->IsEnabled());
    }
}

// The story that the level-done dialog starts must not leave the menu open
// behind it, nor may the finished shift on its way to the next level.
TEST_F(MazLevelStoryTest, TheMenuIsDisabledOnceTheResultShowsAndOnceTheShiftIsOver) {
    menu->SetEnabled(true);
    level->ShowLevelDone(1);
    EXPECT_FALSE(menu->IsEnabled()) << "the result shown";

    menu->SetEnabled(true);
    level->OnShiftFinishEnd();
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finished);
    EXPECT_FALSE(menu->IsEnabled()) << "the shift over";
}

TEST_F(MazLevelStoryTest, ALevelWithoutItsHudStillGetsItsSpeedBack) {
    level->SetGui(nullptr, bar.Get());
    level->StartStory(true, true, false);
    Advance(1000);
    EXPECT_FLOAT_EQ(TimeFactor(), 0.0f);
    // The bar alone is no GUI to hide.
    EXPECT_NEAR(bar->GetColor().alpha, 1.0f, 1e-4f);
    level->EndStory(true, true);
    Advance(1000);
    EXPECT_FLOAT_EQ(TimeFactor(), 1.0f);
}

TEST_F(MazLevelStoryTest, WithoutAFadeDurationTheSwingsCompleteAtOnce) {
    world.Run("storyFadeDuration = 'slow' storyBarsDuration = nil");
    level->StartStory(true, true, false);
    Advance(kStoryStepMs);
    EXPECT_FLOAT_EQ(TimeFactor(), 0.0f);
    EXPECT_NEAR(hud->GetColor().alpha, 0.0f, 1e-4f);
    level->EndStory(true, true);
    Advance(kStoryStepMs);
    EXPECT_FLOAT_EQ(TimeFactor(), 1.0f);
}

TEST_F(MazLevelStoryTest, OnlyASkippedStoryFadesTheCoverAway) {
    for (bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "played");
        KX::SmartPtr<KX::Sprite> holder(new KX::Sprite());
        KX::SmartPtr<KX::Sprite> cover(new KX::Sprite());
        cover->SetName(KX::utf8string("COVER_"));
        holder->AddChild(cover.Get());
        scene->GetDialogLayer()->AddChild(holder.Get());
        level->StartStory(false, false, false);
        level->hasSkipStory = skipped;
        level->EndStory(false, true);
        Advance(500);
        EXPECT_NEAR(cover->GetColor().alpha, skipped ? 0.5f : 1.0f, 0.011f);
        Advance(500);
        EXPECT_NEAR(cover->GetColor().alpha, skipped ? 0.0f : 1.0f, 1e-4f);
        KX::GameNode::Detach(holder.Get());
    }
}

TEST_F(MazLevelStoryTest, AClickToContinueLabelFadesInAfterItsDelayThenBlinksUntilHidden) {
    struct Case {
        int delayMs;
        int heldBackMs;  // how long the label stays out of view first
    };
    for (const Case& c : {Case{300, 0}, Case{0, 0}, Case{1300, 1000}}) {
        SCOPED_TRACE(c.delayMs);
        click->SetAlpha(0.0f);
        level->ShowClickToContinue(c.delayMs);
        if (c.heldBackMs > 0) {
            Advance(c.heldBackMs);
            EXPECT_NEAR(click->GetColor().alpha, 0.0f, 1e-4f);
            Advance(300);
        }
        Advance(400);
        EXPECT_NEAR(click->GetColor().alpha, 0.5f, 0.02f);
        Advance(400);
        EXPECT_NEAR(click->GetColor().alpha, 1.0f, 1e-4f);
        // It waits to be read, then blinks between full and half alpha.
        Advance(5000);
        EXPECT_NEAR(click->GetColor().alpha, 1.0f, 1e-4f);
        Advance(500);
        EXPECT_LT(click->GetColor().alpha, 0.99f);
        EXPECT_GE(click->GetColor().alpha, 0.5f);
        level->HideClickToContinue();
        Advance(200);
        EXPECT_GT(click->GetColor().alpha, 0.5f - 1e-4f);
        Advance(300);
        EXPECT_NEAR(click->GetColor().alpha, 0.0f, 1e-4f);
        // The blink is over: the label stays out of view.
        Advance(2000);
        EXPECT_NEAR(click->GetColor().alpha, 0.0f, 1e-4f);
    }
}

TEST_F(MazLevelStoryTest, TheSkipButtonComesOnlyDuringASkippableStoryAndATaskKeepsItAway) {
    level->CreateTaskSystem();
    world.Run("story = taskSystem:newAnimation({ name = 'story' }, {})");
    const KX::utf8string name("story");
    // The HUD makes the button disabled. No story is running yet.
    skip->SetEnabled(false);
    level->StartStoryTaskStart(name);
    EXPECT_FALSE(skip->IsEnabled());

    level->StartStory(false, false, false);
    level->StartStoryTaskStart(name);
    EXPECT_TRUE(skip->IsEnabled());
    Advance(300);
    EXPECT_NEAR(skip->GetColor().alpha, 1.0f, 1e-4f);

    // Hidden by a task, it stays away from later story steps.
    level->HideSkipFromTask();
    level->StartStoryTaskStart(name);
    EXPECT_FALSE(skip->IsEnabled());
    // Shown again by hand while the task's wish stands, it goes once the
    // story may no longer be skipped.
    level->ShowSkip();
    world.Run("story.animSkippable = false");
    level->StartStoryTaskStart(name);
    EXPECT_FALSE(skip->IsEnabled());

    // The level may forbid the button altogether.
    level->ShowSkipFromTask();
    level->HideSkip();
    world.Run("story.animSkippable = true level.allowSkipButton = false");
    level->StartStoryTaskStart(name);
    EXPECT_FALSE(skip->IsEnabled());

    // The story's end task forgets that it was skipped.
    level->hasSkipStory = true;
    level->EndStoryTaskStart(name, false);
    EXPECT_FALSE(level->hasSkipStory);
}

TEST_F(MazLevelStoryTest, TheScriptMembersShowAndHideTheWidgets) {
    world.Run(R"(
        texts = { MINIGAME_GO_ON = 'Click to go on' }
        level:showClickToContinueMinigame(0, 'MINIGAME_GO_ON')
        level:hideSkipFromTask()
        level:hideSkipButtonMinigame()
    )");
    EXPECT_EQ(clickMinigame->GetText(), "Click to go on");
    EXPECT_TRUE(level->IsSkipHiddenByTask());
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_FALSE(skipMinigame->IsVisible());
    EXPECT_FALSE(skipMinigame->IsEnabled());
    Advance(800);
    EXPECT_NEAR(clickMinigame->GetColor().alpha, 1.0f, 1e-4f);

    world.Run("level:hideClickToContinueMinigame() level:showClickToContinue(0)");
    Advance(500);
    EXPECT_NEAR(clickMinigame->GetColor().alpha, 0.0f, 1e-4f);
    world.Run("level:hideClickToContinue() level:hideSkip()");
    Advance(500);
    EXPECT_NEAR(click->GetColor().alpha, 0.0f, 1e-4f);

    // The minigame's skip button plays the named animation in place of its own click.
    world.Run("level:setSkipButtonMinigame('afterMinigame')");
    const KX::LuaVar handler = skipMinigame->GetTable().Get("onClick");
    EXPECT_TRUE(handler.IsFunction());
}

}  // namespace
