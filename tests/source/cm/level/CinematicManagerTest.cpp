// The cinematic player frame by frame: preloading behind its percentage, the
// first task and the cover, chains that hand over at once or on finishing,
// presses that finish only skippable tasks, the skip control, and the end
// (pause given back once, the manager done), also when the scene cannot show
// the window and when the window outlives its player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/InputHandler.h"
#include "engine/framework/MouseMessageData.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/cm/level/LevelHost.h"
#include "tests/source/cm/cinematics/CinematicTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// The three tasks that create objects hand over without waiting, skippable holds back its
// successor through waitToFinish, and steady has no canSkip and no nextTask. A duration of -1
// keeps both moveScene tasks running until something finishes them, so a test can rely on a
// playing cinematic for as many frames as it needs.
const char* const kMorning = R"(morning = { canSkip = true,
    skipButton = { class = 'CinematicObject', name = 'skipControl', children = {
        { class = 'Label', name = 'skipLabel', text = 'skip' },
        { class = 'Button', name = 'skipButton', width = 80, height = 30 } } },
    animTask = {
        { id = 'nurse', object = { class = 'CinematicObject', name = 'nurse' }, width = 100, height = 200,
          nextTask = 'doctor' },
        { id = 'doctor', object = { class = 'CinematicObject', name = 'doctor' }, nextTask = 'sign' },
        { id = 'sign', object = { class = 'CinematicObject', name = 'sign' }, nextTask = 'skippable' },
        { id = 'skippable', type = 'moveScene', duration = -1, canSkip = true, waitToFinish = true,
          nextTask = 'steady' },
        { id = 'steady', type = 'moveScene', duration = -1, waitToFinish = true },
    } })";

// The game's side of a skipped story, written down.
class SkipRecordingHost : public LevelHost {
public:
    void MarkStorySkipped() override { skipped = true; }
    bool skipped = false;
};

class CinematicPlayer : public CinematicTest::CinematicFixture {
protected:
    CinematicPlayer() { world.Run(kMorning); }
    ~CinematicPlayer() override {
        // m_Host is set only once RecordSkips has run. Without this check a test that never called
        // it would install the empty m_Replaced and throw away the host in place.
        if (m_Host) SetLevelHost(m_Replaced);
    }

    // The host installed for this test; the one it replaces comes back after.
    SkipRecordingHost& RecordSkips() {
        auto host = std::make_shared<SkipRecordingHost>();
        // Meant for one call per test: a second call would store the first recorder in m_Replaced,
        // and the original host would not come back.
        m_Replaced = SetLevelHost(host);
        m_Host = host;
        return *host;
    }

    std::vector<std::string> Running() const {
        std::vector<std::string> ids;
        for (CinematicTask* task : Manager()->GetRunning()) ids.push_back(task->GetId().c_str());
        return ids;
    }
    void Press() {
        KX::MouseMessageData mouse{};
        window->OnMouseLeftDown(mouse);
    }
    void Release() {
        KX::MouseMessageData mouse{};
        window->OnMouseLeftUp(mouse);
    }

private:
    std::shared_ptr<SkipRecordingHost> m_Host;
    std::shared_ptr<LevelHost> m_Replaced;
};

TEST_F(CinematicPlayer, PreloadsAllButTheLastCreateOneAFrameThenStartsTheFirstTaskUnderTheCover) {
    ASSERT_NE(scene, nullptr);
    Play("morning");
    ASSERT_TRUE(window);
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStatePlaying);
    // nurse, doctor and sign describe an object each; the two moveScene tasks add nothing to this
    // list. Only the first two are preloaded, so one made object is 1 of 2, or 50%, and the second
    // brings 100%.
    EXPECT_EQ(Manager()->GetCreateDescriptions().size(), 3u);
    Frame();
    ASSERT_NE(Manager()->GetProgressLabel(), nullptr);
    EXPECT_EQ(Manager()->GetProgressLabel()->GetText(), "50%");
    // In the window, at the middle of the game's window (this world has none
    // open: the cinematic window, which covers it, gives its size).
    ASSERT_EQ(world.App().GetGameWindow(), nullptr);
    EXPECT_EQ(Manager()->GetProgressLabel()->GetParent(), static_cast<KX::GameNode*>(window.Get()));
    EXPECT_GT(window->GetWidth(), 0.0f);
    EXPECT_FLOAT_EQ(Manager()->GetProgressLabel()->GetX(), window->GetWidth() / 2.0f);
    EXPECT_FLOAT_EQ(Manager()->GetProgressLabel()->GetY(), window->GetHeight() / 2.0f);
    EXPECT_FALSE(Manager()->IsLoaded());
    Frame();
    EXPECT_EQ(Manager()->GetProgressLabel()->GetText(), "100%");
    EXPECT_EQ(Manager()->GetMadeObjects().size(), 2u);
    EXPECT_TRUE(Running().empty());
    Frame();
    EXPECT_TRUE(Manager()->IsLoaded());
    EXPECT_FALSE(Manager()->GetProgressLabel()->IsVisible());
    EXPECT_EQ(Running(), std::vector<std::string>{"nurse"});
    ASSERT_NE(Find("nurse"), nullptr);
    EXPECT_EQ(Find("nurse")->GetParent(), window->GetObjectsLayer());
    ASSERT_NE(Manager()->GetCover(), nullptr);
    EXPECT_EQ(Manager()->GetCover()->GetParent(), window->GetBarsLayer());
    EXPECT_EQ(Manager()->GetCover()->GetWidth(), 3000.0f);

    // The chain hands over at once: the first finishes in the next update,
    // and the rest of the chain starts at its end, the last create making
    // its object then.
    Frame();
    // doctor and sign do not wait, so one pass runs on through them and stops at skippable, whose
    // waitToFinish holds steady back.
    EXPECT_EQ(Running(), (std::vector<std::string>{"doctor", "sign", "skippable"}));
    EXPECT_NE(Find("sign"), nullptr);
    EXPECT_EQ(Manager()->GetMadeObjects().size(), 3u);
    Frame();
    EXPECT_EQ(Running(), (std::vector<std::string>{"skippable"}));
}

TEST_F(CinematicPlayer, ACinematicWithOneCreateShowsNoProgressAndTasksWithoutWaitingStartInOnePass) {
    world.Run(R"(single = { animTask = {
        { id = 'a', object = { class = 'CinematicObject', name = 'a' }, nextTask = 'b' },
        { id = 'b', type = 'moveScene', nextTask = 'c' },
        { id = 'c', type = 'moveScene' } } })");
    Play("single");
    // The one create is also the last, which is left out of preloading, so there is no percentage
    // to show and the first frame already starts a.
    Frame();
    EXPECT_EQ(Manager()->GetProgressLabel(), nullptr);
    EXPECT_EQ(Running(), std::vector<std::string>{"a"});
    Frame();
    // b has no waitToFinish, so c starts in the same pass. Neither gives a duration, so both end
    // in the next frame, and with no task left the cinematic ends by itself.
    EXPECT_EQ(Running(), (std::vector<std::string>{"b", "c"}));
    Frame();
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStateEnded);
    EXPECT_TRUE(Manager()->IsObsolete());
}

TEST_F(CinematicPlayer, TheCoverFadesAwayHalfASecondAfterLoading) {
    Play("morning");
    LoadFully();
    // Held weakly because the cover goes away during the loop. Either sign counts as gone, an
    // expired pointer or a node marked obsolete, and the 1000 ms limit keeps a cover that stays
    // from hanging the test.
    KX::WeakPtr<CinematicObject> cover(Manager()->GetCover());
    int elapsed = 0;
    while (elapsed < 1000 && cover.Lock() && !cover.Lock()->IsObsolete()) {
        Frame();
        elapsed += CinematicTest::kFrameMs;
    }
    EXPECT_NEAR(elapsed, 500, CinematicTest::kFrameMs + CinematicTest::kFrameMs / 2);
}

TEST_F(CinematicPlayer, APressFinishesOnlyTheRunningSkippableTasks) {
    Play("morning");
    LoadFully();
    Frames(3);
    ASSERT_EQ(Running(), std::vector<std::string>{"skippable"});
    // Ten more frames show that a duration of -1 does not run out, so the change below comes from
    // the press.
    Frames(10);
    EXPECT_EQ(Running(), std::vector<std::string>{"skippable"});
    Press();
    Frame();
    EXPECT_EQ(Running(), std::vector<std::string>{"steady"});
    Press();
    Frames(3);
    EXPECT_EQ(Running(), std::vector<std::string>{"steady"});
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStatePlaying);
}

TEST_F(CinematicPlayer, TheSkipControlComesThreeSecondsAfterLoadingAndEndsTheCinematicAsSkipped) {
    // The reference points into the recording host, which the fixture keeps alive through m_Host
    // until the test is over. The host is installed before Play so that the skip finds it.
    bool& skipped = RecordSkips().skipped;
    const int pausesBefore = level->GetPauseCount();
    Play("morning");
    LoadFully();
    int elapsed = 0;
    while (!window->GetSkipButton() && elapsed < 5000) {
        Frame();
        elapsed += CinematicTest::kFrameMs;
    }
    EXPECT_NEAR(elapsed, 3000, CinematicTest::kFrameMs);
    ASSERT_NE(window->GetSkipButton(), nullptr);
    EXPECT_TRUE(window->GetSkipButton()->IsVisible());
    EXPECT_TRUE(window->GetSkipButton()->IsEnabled());

    window->GetSkipButton()->Click();
    EXPECT_TRUE(skipped);
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStateEnded);
    EXPECT_TRUE(Manager()->IsObsolete());
    EXPECT_FALSE(window->GetSkipButton()->IsEnabled());
    EXPECT_EQ(level->GetPauseCount(), pausesBefore);
    // A second click finds the player done.
    skipped = false;
    // The button is disabled by now, so the window's handler is called directly to show that it
    // ignores a late click without the button's help.
    window->OnClick(0);
    EXPECT_FALSE(skipped);
}

TEST_F(CinematicPlayer, WithoutCanSkipTheSkipControlIsBuiltHiddenAndDisabled) {
    world.Run("morning.canSkip = false");
    Play("morning");
    LoadFully();
    // The division rounds down, so the three seconds need extra frames to be surely over. With a
    // frame of 16 ms, for example, 3000 / 16 gives 187 frames or 2992 ms, which falls short, while
    // two more make 3024 ms.
    Frames(3000 / CinematicTest::kFrameMs + 2);
    // The button exists here too, so its presence says nothing about whether skipping is allowed;
    // visibility and the enabled state do.
    ASSERT_NE(window->GetSkipButton(), nullptr);
    EXPECT_FALSE(window->GetSkipButton()->IsVisible());
    EXPECT_FALSE(window->GetSkipButton()->IsEnabled());
}

TEST_F(CinematicPlayer, WithoutTheWindowTheCinematicEndsAtOnce) {
    world.Run("dialogs.cinematic = nil");
    KX::TestSupport::LogCapture capture;
    Play("morning");
    EXPECT_TRUE(capture.Contains("cinematic"));
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStateEnded);
    EXPECT_TRUE(Manager()->IsObsolete());
    EXPECT_EQ(level->GetPauseCount(), 0);
}

TEST_F(CinematicPlayer, AWindowOfAnotherClassCountsAsNone) {
    world.Run("dialogs.cinematic = { class = 'Dialog' }");
    Play("morning");
    EXPECT_EQ(Manager()->GetPlayState(), CinematicManager::kStateEnded);
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("cinematic")));
}

TEST_F(CinematicPlayer, TheEndLowersARaisedPauseOnceAndHidesTheWindowOnlyWhenAsked) {
    // Two pauses let two endings be counted: the first play takes the count from 2 to 1, the
    // second from 1 to 0.
    level->IncPaused();
    level->IncPaused();
    Play("morning");
    Manager()->EndCinematic();
    EXPECT_EQ(level->GetPauseCount(), 1);
    EXPECT_TRUE(scene->HasDialog(KX::utf8string("cinematic")));

    world.Run("morning.hideDialog = true");
    Play("morning");
    CinematicWindow* second = window.Get();
    Manager()->EndCinematic();
    EXPECT_EQ(level->GetPauseCount(), 0);
    for (const auto& dialog : scene->GetDialogs()) EXPECT_NE(dialog.Get(), second);
}

// A story's cut-scene runs over a level nobody paused for it: its end gives
// back no pause, neither one it never had nor one raised meanwhile (a hint
// opened while it played keeps the level paused).
TEST_F(CinematicPlayer, ACinematicStartedOnARunningLevelLowersNoPauseAtItsEnd) {
    ASSERT_EQ(level->GetPauseCount(), 0);
    KX::TestSupport::LogCapture capture;
    Play("morning");
    Manager()->EndCinematic();
    EXPECT_EQ(level->GetPauseCount(), 0);
    EXPECT_FALSE(capture.Contains("pause count")) << "an unmatched resume";

    Play("morning");
    level->IncPaused();
    Manager()->EndCinematic();
    EXPECT_EQ(level->GetPauseCount(), 1);
    EXPECT_TRUE(level->IsSuspended());
}

TEST_F(CinematicPlayer, ALeftoverWindowTakesPressesAndReleasesAfterItsPlayerIsGone) {
    // Borrows morning.skipButton, which the fixture's constructor has already defined. There is no
    // hideDialog, so the window stays in the scene after the end and can outlive its player.
    world.Run(R"(drag = { skipButton = morning.skipButton, canSkip = true, animTask = {
        { id = 'd', type = 'moveScene', clickType = 'drag', canSkip = true,
          clickButton = { dragTarget = { class = 'CinematicObject', name = 'holder' },
                          dragButton = { class = 'Button', name = 'handle', width = 40, height = 40 },
                          dragPositions = { { x = 0, y = 100 } } } } } })");
    Play("drag");
    LoadFully();
    ASSERT_EQ(window->GetDragTasks().size(), 1u);
    // The drag is still in progress when the cinematic is skipped below, so the ending must also
    // empty the window's list of drag tasks, or it would keep referring to a player that is gone.
    Task("d")->OnClick(1);
    ASSERT_TRUE(Task("d")->IsDragging());
    Frames(3000 / CinematicTest::kFrameMs + 2);
    ASSERT_NE(window->GetSkipButton(), nullptr);
    window->GetSkipButton()->Click();
    EXPECT_TRUE(window->GetDragTasks().empty());
    Frames(2);
    // The ended player is merely marked obsolete; this purge removes it, and the check after it
    // makes sure the handlers below really run without one.
    KX::GameNode::PurgeObsolete(level);
    ASSERT_EQ(Manager(), nullptr);
    // Every handler of the window now runs without its player.
    Press();
    Release();
    window->OnClick(0);
    Frames(3);
}

TEST_F(CinematicPlayer, ACinematicPlayedTwiceInOneLuaStateFindsItsLocalizedResourcesAgain) {
    // sign() returns a fresh table for each call, so a and b are separate descriptions naming the
    // same localized resource. The third create, other, is the last and so is not preloaded, which
    // puts both signs in the preload.
    world.Run(R"(local function sign() return { class = 'CinematicObject', name = 'sign', isLocalized = true,
                                           baseAnimation = 'sign:cine_ward' } end
        twice = { animTask = { { id = 'a', object = sign() }, { id = 'b', object = sign() },
                               { id = 'c', object = { class = 'CinematicObject', name = 'other' } } } })");
    for (int play = 0; play < 2; ++play) {
        Play("twice");
        LoadFully();
        ASSERT_NE(Find("sign"), nullptr) << "play " << play;
        EXPECT_EQ(Find("sign")->GetBaseAnimation(), "sign_en") << "play " << play;
        // The script's own table must keep the name as written. Were the resolved sign_en stored
        // back into it, the second play would start from a different name than the first.
        EXPECT_EQ(world.Run("return twice.animTask[1].object.baseAnimation").ToString(), "sign:cine_ward");
        Manager()->EndCinematic();
    }
}

}  // namespace
