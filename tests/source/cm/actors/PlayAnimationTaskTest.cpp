// Animation tasks: the script face of their request, the frame count and
// length they report, what a start does to the sprite, when an update lets
// the task end, and the loop sample stopping however the task ends.

#include "source/cm/actors/PlayAnimationTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundServices.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"

namespace {

// Fixture with one sprite, the nurse, whose image comes from fake resources and whose sounds come
// from replaced services. Tests either hand a task to the nurse with Started and run frames, or
// set the actor and call OnStart and UpdateTimer themselves, which leaves the task system out and
// gives exact control over the elapsed time.
class PlayAnimationTaskTest : public ::testing::Test {
protected:
    // The sound services are shared by the whole program, so the ones found here are kept and put
    // back by the destructor; otherwise the replacement would leak into later tests.
    PlayAnimationTaskTest() : m_SavedSounds(KX::GetSoundServices()) {
        // Every sample exists, so a loop keeps its name on the sprite.
        KX::SoundServices services = m_SavedSounds;
        services.getSound = [](KX::Application* app, const KX::utf8string&) {
            return std::make_shared<KX::Sound>(app, 1.0f, 0.0f, 1.0f);
        };
        KX::SetSoundServices(services);
        // The name is built from the nurse's appearance entry, the animation and the default
        // section set below, so playing 'wave' finds this image of 8 frames.
        resources.Add("nurse_wave:ward", 8);
        level = world.MakeLevel();
        level->CreateTaskSystem();
        nurse = new Object();
        nurse->SetDefaultSection("ward");
        nurse->SetAppearanceEntry("base", "nurse", 0);
        world.State()->GetGlobals()["nurse"] = nurse->GetTable();
    }
    ~PlayAnimationTaskTest() override {
        // Tasks and nurse are let go before the level, and the saved sound services return only
        // when all of them have been released.
        tasks.clear();
        nurse = nullptr;
        ReleaseLevel(level);
        KX::SetSoundServices(m_SavedSounds);
    }

    // A task made by class name from the description, known to Lua as `t`.
    PlayAnimationTask* Make(const std::string& description) {
        KX::LuaVar table = world.Run("return " + description);
        table["class"] = "PlayAnimationTask";
        auto task = std::dynamic_pointer_cast<PlayAnimationTask>(
            world.App().GetObjectFactory()->CreateSharedObjectFromDescription(table));
        if (!task) return nullptr;
        tasks.push_back(task);
        // t follows the newest task, so script lines after a second Make no longer reach the first
        // one.
        world.State()->GetGlobals()["t"] = task->GetTable();
        return task.get();
    }
    // Handed to the nurse and started by its first frame.
    PlayAnimationTask* Started(const std::string& description) {
        PlayAnimationTask* task = Make(description);
        nurse->AddTask(tasks.back());
        nurse->UpdateTasks(16);
        return task;
    }
    KX::LuaVar Run(const std::string& code) { return world.Run(code); }

    LevelTest::LevelWorld world{CmTest::kScriptWithSound.c_str()};
    SpriteAnimationTest::FakeResources resources;
    KX::SmartPtr<Level> level;
    KX::SmartPtr<Object> nurse;
    std::vector<std::shared_ptr<PlayAnimationTask>> tasks;

private:
    KX::SoundServices m_SavedSounds;
};

TEST_F(PlayAnimationTaskTest, ScriptPropertiesFollowTheirOwnRules) {
    // All rows below work on this one task and see what earlier rows left, so a row that is about
    // a fallback first sets another value, as cycles = 4 does before setInfinite.
    ASSERT_TRUE(Make("{ animation = 'wave' }"));
    // Numbers lose their fraction towards zero: 37.9 becomes 37 and -2.5 becomes -2. An unknown
    // word turns frameTime or cycles into -1, but leaves whenFinished as it was. setInfinite makes
    // cycles -1 even when given false, assigning false to reversed does not undo a reversed
    // playback type, and 0 counts as true, as it does in Lua.
    struct Case {
        const char* assign;
        const char* read;
        const char* expected;
    } cases[] = {
        {"t.frameTime = 'calculate'", "t.frameTime", "-2"},
        {"t.frameTime = 'fast'", "t.frameTime", "-1"},
        {"t.frameTime = 37.9", "t.frameTime", "37"},
        {"t.cycles = -2.5", "t.cycles", "-2"},
        {"t.cycles = 'twice'", "t.cycles", "-1"},
        {"t.cycles = 4; t:setInfinite(false)", "t.cycles", "-1"},
        {"t.whenFinished = 'rewind'; t.whenFinished = 'later'", "t.whenFinished", "rewind"},
        {"t.playbackType = 'Reversed ping pong'; t.reversed = false", "t.reversed", "true"},
        {"t.playDuringStory = 0", "t.playDuringStory", "true"},
        {"t.playDuringStory = false; t.playDuringStory = nil", "t.playDuringStory", "nil"},
        {"t.duration = 750", "t.timer.duration", "750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assign);
        Run(c.assign);
        // tostring lets numbers, booleans and nil be compared as text in one table of cases.
        EXPECT_EQ(std::string(Run(std::string("return tostring(") + c.read + ")").ToString().c_str()), c.expected);
    }
    // The task's own reversed is the playback type; the flag stays with the request.
    PlayAnimationTask* plain = Make("{}");
    Run("t.reversed = true");
    EXPECT_EQ(plain->GetAnimation().playbackType, Animation::kPlayReversed);
    EXPECT_FALSE(plain->GetAnimation().reversed);
    Run("t.playbackType = ''");
    EXPECT_EQ(plain->GetAnimation().playbackType, Animation::kPlayReversed);
    // Unlike whenFinished, an unknown playback type does not keep the earlier value but goes back
    // to the default.
    Run("t.playbackType = 'sideways'");
    EXPECT_EQ(plain->GetAnimation().playbackType, Animation::kPlayDefault);
}

TEST_F(PlayAnimationTaskTest, FrameCountAndLengthReadTheSpritesImage) {
    // The count is end - start + 1 with frames numbered from 1. A start of -1 means frame 1, an
    // end of -1 means the last frame, and an end past the image is cut to it. So 3..5 gives 3,
    // -1..12 gives 8 - 1 + 1 = 8, and an explicit start of 0 gives 8 - 0 + 1 = 9.
    struct Case {
        int startFrame;
        int endFrame;
        int frameCount;
    } cases[] = {{0, -1, 9}, {-1, 4, 4}, {-1, 12, 8}, {-1, -1, 8}, {3, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startFrame << ".." << c.endFrame);
        PlayAnimationTask* task = Make("{}");
        task->SetActor(nurse.Get());
        // The count is read from the image the actor shows, so the nurse has to be playing the
        // animation before the task is asked.
        nurse->PlayAnimationByName("wave", -1, Animation::kStay, 50, 0, false, 1, -1, -1, Animation::FrozenFrames());
        ASSERT_EQ(nurse->GetImage()->GetFrameCount(), 8);
        Run("t.startFrame = " + std::to_string(c.startFrame) + "; t.endFrame = " + std::to_string(c.endFrame));
        EXPECT_EQ(Run("return t.frameCount").ToNumber(), c.frameCount);
    }
    // t is still the last task of the loop and has the nurse as its actor: 8 frames * 50 ms * 2
    // passes = 800.
    Run("t.startFrame = -1; t.endFrame = -1; t.cycles = 2; t.frameTime = 50");
    EXPECT_EQ(Run("return t.duration").ToNumber(), 800.0);
    Run("t:setInfinite()");
    // An endless animation has no length to report, which shows as a negative duration.
    EXPECT_LT(Run("return t.duration").ToNumber(), 0.0);
    // Without a sprite to ask the image counts one frame.
    Make("{ startFrame = -1, endFrame = -1 }");
    EXPECT_EQ(Run("return t.frameCount").ToNumber(), 1);
}

TEST_F(PlayAnimationTaskTest, AStartPlaysFlipsStretchesAndLoopsOnTheSprite) {
    // A function on the nurse's own table takes the place of the built-in loopSample, so the
    // request can be looked at. The pan arrives as nil because the description sets none.
    Run(R"(
        function nurse:loopSample(request)
            heard = request.sound .. ' ' .. tostring(request.volume) .. ' ' .. tostring(request.pan)
        end
    )");
    PlayAnimationTask* task = Started(
        "{ animation = 'wave', cycles = 2, frameTime = 'calculate', duration = 1200, flipped = true, "
        "loopSound = 'hum', volume = 0.5, modifyShadow = function(self) shadowed = self end }");
    ASSERT_TRUE(task);
    EXPECT_EQ(nurse->GetCurrentAnimation().animation, "wave");
    EXPECT_TRUE(nurse->IsFlippedHorizontally());
    // 1200 ms over 2 passes of 8 frames.
    EXPECT_EQ(nurse->GetCurrentAnimation().frameTime, 75);
    EXPECT_EQ(std::string(Run("return heard").ToString().c_str()), "hum 0.5 nil");
    // modifyShadow is called during the start and gets the task's own table as self.
    EXPECT_TRUE(Run("return shadowed == t").ToBoolean());

    // No stretching without passes or without a duration: the sprite keeps
    // the frame time it works out for the image.
    nurse->CancelTasks();
    Started("{ animation = 'wave', frameTime = 'calculate' }");
    const int32_t ownFrameTime = nurse->GetCurrentAnimation().frameTime;
    // If the sprite's own frame time happened to be 75, the checks below could not tell a
    // stretched animation from an unstretched one.
    ASSERT_NE(ownFrameTime, 75);
    for (const char* description : {"{ animation = 'wave', cycles = 0, frameTime = 'calculate', duration = 1200 }",
                                    "{ animation = 'wave', cycles = 2, frameTime = 'calculate' }"}) {
        SCOPED_TRACE(description);
        // Clears away the task before, so that the next frame starts the new one.
        nurse->CancelTasks();
        Started(description);
        EXPECT_EQ(nurse->GetCurrentAnimation().frameTime, ownFrameTime);
    }
}

TEST_F(PlayAnimationTaskTest, WaitingHoldsTheTaskOnlyWhileCountedPassesRemain) {
    // Done on the first update by default, leaving the animation playing.
    PlayAnimationTask* quick = Make("{ animation = 'wave', cycles = 3 }");
    quick->SetActor(nurse.Get());
    quick->OnStart();
    // Three passes are still to be played, but without wait they do not hold the task.
    EXPECT_TRUE(quick->UpdateTimer(16));

    // With wait, two conditions have to be met in turn: the 20 ms, passed by the second update at
    // 32, and then the passes of the sprite.
    PlayAnimationTask* task = Make("{ animation = 'wave', cycles = 3, frameTime = 10, wait = true, duration = 20 }");
    task->SetActor(nurse.Get());
    task->OnStart();
    EXPECT_FALSE(task->UpdateTimer(16));  // its own duration first
    EXPECT_FALSE(task->UpdateTimer(16));  // then the sprite's passes
    // No frame advances the sprite in this test, so its passes are used up by hand.
    nurse->GetCurrentAnimation().cycles = 0;
    EXPECT_TRUE(task->UpdateTimer(16));

    // An endless animation cannot hold it: it ends on its duration.
    PlayAnimationTask* endless =
        Make("{ animation = 'wave', cycles = -1, frameTime = 10, wait = true, duration = 20 }");
    endless->SetActor(nurse.Get());
    endless->OnStart();
    EXPECT_FALSE(endless->UpdateTimer(16));
    EXPECT_TRUE(endless->UpdateTimer(16));

    // Nor can anything on an actor that is no sprite.
    PlayAnimationTask* alone = Make("{ animation = 'wave', wait = true, duration = 20 }");
    // No actor was set, and the start still succeeds; after that the 20 ms alone decide.
    EXPECT_TRUE(alone->OnStart());
    EXPECT_FALSE(alone->UpdateTimer(16));
    EXPECT_TRUE(alone->UpdateTimer(16));
}

TEST_F(PlayAnimationTaskTest, TheLoopStopsWhenTheTaskFinishesOrIsCancelled) {
    // The frame that starts the task does not count towards its duration: 32 ms take two more
    // frames of 16, and the loop is still there after the first of them.
    PlayAnimationTask* finishing = Started("{ animation = 'wave', loopSound = 'hum', duration = 32 }");
    EXPECT_EQ(nurse->GetLoopSampleName(), "hum");
    nurse->UpdateTasks(16);
    EXPECT_EQ(nurse->GetLoopSampleName(), "hum");
    nurse->UpdateTasks(16);
    EXPECT_TRUE(finishing->IsDoneFlag());
    EXPECT_EQ(nurse->GetLoopSampleName(), "");

    // The negative duration leaves no timer to run out, so it is the cancel that ends this task
    // and its loop.
    PlayAnimationTask* cancelled = Started("{ animation = 'wave', loopSound = 'hum', duration = -1 }");
    EXPECT_EQ(nurse->GetLoopSampleName(), "hum");
    Run("nurse:cancelTasks()");
    EXPECT_TRUE(cancelled->IsDoneFlag());
    EXPECT_EQ(nurse->GetLoopSampleName(), "");

    // A loop the sprite took up since is not the task's to stop.
    PlayAnimationTask* replaced = Started("{ animation = 'wave', loopSound = 'hum', duration = -1 }");
    // The sprite now loops another sample than the one the task began. The cancel has to notice
    // this and leave it alone, or it would silence a sound it does not own.
    nurse->LoopSample("drone", 1.0f, 0.0f, 1.0f);
    level->GetTaskSystem()->CancelTask(replaced, nurse.Get());
    EXPECT_EQ(nurse->GetLoopSampleName(), "drone");
}

TEST_F(PlayAnimationTaskTest, ASkipEndsTheSpritesAnimationAtOnce) {
    Run("calls = 0");
    // Neither the 100000 ms nor the three passes can be over after one more frame, so whatever
    // finishes the task there is the skip.
    PlayAnimationTask* task = Started(
        "{ animation = 'wave', cycles = 3, frameTime = 10, wait = true, duration = 100000, "
        "onFinishedCallback = function() calls = calls + 1 end }");
    level->GetTaskSystem()->SetSkipping(true);
    nurse->UpdateTasks(16);
    EXPECT_TRUE(task->IsDoneFlag());
    // The skip reaches the sprite too: its remaining passes are gone, not just the task.
    EXPECT_EQ(nurse->GetCurrentAnimation().cycles, 0);
    // A skipped task still counts as finished, so its callback runs, and runs once.
    EXPECT_EQ(Run("return calls").ToNumber(), 1);
}

}  // namespace
