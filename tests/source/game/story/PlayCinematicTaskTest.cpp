// The cinematic task: which manager plays the cinematic, the three ways
// the task ends: the manager's end of the cinematic, its removal, and its
// destruction, and a cinematic the player has seen, which is not told again.

#include "source/game/story/PlayCinematicTask.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/Scene.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Dialog.h"
#include "source/cm/level/CinematicManager.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/staff/HelperTaskFixture.h"
#include "tests/support/CommandRecordingScene.h"
#include "tests/support/LogCapture.h"

namespace {

// Makes cinematic tasks from Lua descriptions and steps them by hand through UpdateTasks on the
// director. One update starts a task, and a later one lets it notice that its cinematic is over.
// The tests watch the result from three sides: the task's own pointer to its manager, the
// manager's play state and the level's tree. What a player has seen is read from the current
// player of the application's player manager. The closing test uses no task and ends cinematics on
// managers directly, recording the commands they send.
class PlayCinematicTaskTest : public HelperTaskTest::HelperTaskFixture {
protected:
    PlayCinematicTaskTest() {
        // An existing dialogs table is kept and gains the entry a cinematic is shown with. Setting
        // that entry to nil makes the task end at once, as a later test does.
        world.Run("dialogs = dialogs or {} dialogs.cinematic = { class = 'CinematicWindow' }");
        scene = world.ShowProbeScene();
        director = AddCharacter("director");
    }

    // Looks at direct children of the level, so a manager that sits inside the game layer is not
    // counted. Zero therefore means that the task made none of its own.
    int ManagersBelowTheLevel() {
        int count = 0;
        for (KX::GameNode::ChildIterator child(level); child; ++child)
            count += dynamic_cast<CinematicManager*>(*child) ? 1 : 0;
        return count;
    }

    KX::Scene* scene = nullptr;
    Character* director = nullptr;
};

TEST_F(PlayCinematicTaskTest, TheLevelsManagerPlaysTheCinematicAndItsEndEndsTheTask) {
    ASSERT_NE(scene, nullptr);
    auto* manager = dynamic_cast<CinematicManager*>(Add("{ class = 'CinematicManager', name = 'CinematicManager' }"));
    ASSERT_NE(manager, nullptr);
    const auto task = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'intro' }", director);
    ASSERT_TRUE(task);
    director->UpdateTasks(16);
    EXPECT_EQ(task->GetManager(), manager);
    EXPECT_EQ(manager->GetCinematicName(), "intro");
    EXPECT_EQ(manager->GetPlayState(), CinematicManager::kStatePlaying);
    EXPECT_EQ(ManagersBelowTheLevel(), 0);
    // Three more seconds of updates show that time alone does not end the task; it waits for the
    // manager.
    for (int i = 0; i < 3; ++i) director->UpdateTasks(1000);
    EXPECT_FALSE(task->IsFinishedBit());

    manager->EndCinematic();
    // The task learns of the end by looking at its manager during an update, so one has to run
    // before the finished bit is checked. By then it has also dropped the manager.
    director->UpdateTasks(16);
    EXPECT_TRUE(task->IsFinishedBit());
    EXPECT_EQ(task->GetManager(), nullptr);
}

TEST_F(PlayCinematicTaskTest, WithoutAManagerInTheGameLayerEachStartMakesOneAndItsRemovalEndsTheTask) {
    ASSERT_NE(scene, nullptr);
    const auto first = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'one' }", director);
    director->UpdateTasks(16);
    CinematicManager* firstManager = first->GetManager();
    ASSERT_NE(firstManager, nullptr);
    // The new manager hangs on the level itself and not in the game layer, which is why the second
    // task below does not pick it up.
    EXPECT_EQ(firstManager->GetParent(), level);
    EXPECT_EQ(firstManager->GetName(), "CinematicManager");
    // Marked obsolete: done at the next update.
    firstManager->SetObsolete(true);
    director->UpdateTasks(16);
    EXPECT_TRUE(first->IsFinishedBit());

    const auto second = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'two' }", director);
    director->UpdateTasks(16);
    CinematicManager* secondManager = second->GetManager();
    ASSERT_NE(secondManager, nullptr);
    // The first manager is marked but not yet purged, so its address cannot have been reused and
    // comparing the two pointers is meaningful. For the same reason the count below is 2.
    EXPECT_NE(secondManager, firstManager);
    EXPECT_EQ(secondManager->GetCinematicName(), "two");
    EXPECT_EQ(ManagersBelowTheLevel(), 2);
    // Purged before the next update: the task ends without touching it.
    KX::WeakPtr<CinematicManager> watch(secondManager);
    secondManager->SetObsolete(true);
    // The raw pointer to the second manager dangles after this call. The weak pointer had to be
    // taken beforehand, and the assertion on it makes sure the next update really meets a manager
    // that is gone.
    KX::GameNode::PurgeObsolete(level);
    ASSERT_FALSE(watch.Lock());
    director->UpdateTasks(16);
    EXPECT_TRUE(second->IsFinishedBit());
}

// The first day's morning plays before every day made from it: a player
// sees it once, and the record of it outlives the level.
TEST_F(PlayCinematicTaskTest, APlayerSeesACinematicOnceAsTheirRecordSays) {
    ASSERT_NE(scene, nullptr);
    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    // The record belongs to the current player, so one must be added and selected before the task
    // starts.
    players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string("Ann")), false);
    players->SelectPlayerByName(KX::utf8string("Ann"));
    auto* player = dynamic_cast<Player*>(players->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    auto* manager = dynamic_cast<CinematicManager*>(Add("{ class = 'CinematicManager', name = 'CinematicManager' }"));
    ASSERT_NE(manager, nullptr);

    const auto first = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'morning' }", director);
    director->UpdateTasks(16);
    EXPECT_EQ(manager->GetPlayState(), CinematicManager::kStatePlaying);
    // The cinematic is recorded while it still plays, before EndCinematic is called, so breaking
    // it off midway would not make it unseen.
    EXPECT_TRUE(player->HasSeenAnimation(KX::utf8string("morning")));
    manager->EndCinematic();
    director->UpdateTasks(16);
    ASSERT_TRUE(first->IsFinishedBit());

    const auto again = Make<PlayCinematicTask>("PlayCinematicTask", "{ cinematicName = 'morning' }", director);
    director->UpdateTasks(16);
    // The manager from the first showing is still in the level and could play again. That it is
    // not playing, and that the task holds no manager, shows the record was checked before a
    // manager was put to work.
    EXPECT_NE(manager->GetPlayState(), CinematicManager::kStatePlaying);
    EXPECT_EQ(again->GetManager(), nullptr);
    director->UpdateTasks(16);
    EXPECT_TRUE(again->IsFinishedBit());
}

TEST_F(PlayCinematicTaskTest, ACinematicThatCannotBeShownIsOverAtOnce) {
    world.Run("dialogs.cinematic = nil");
    const auto task = Make<PlayCinematicTask>("PlayCinematicTask", "{}", director);
    // Capturing starts after the task is made, so the message must come from the update that tries
    // to start the cinematic.
    KX::TestSupport::LogCapture capture;
    director->UpdateTasks(16);
    EXPECT_TRUE(capture.Contains("cinematic"));
    director->UpdateTasks(16);
    EXPECT_TRUE(task->IsFinishedBit());
}

TEST_F(PlayCinematicTaskTest, ScriptsReadTheNameTheyWrote) {
    const auto task = Make<PlayCinematicTask>("PlayCinematicTask", "{}");
    world.State()->GetGlobals()["t"] = task->GetTable();
    // The value is read back through the script first and then through the C++ getter, which
    // proves that the write reached the task and did not just land in its Lua table.
    EXPECT_EQ(world.Run("t.cinematicName = 'finale'; return t.cinematicName").ToString(), "finale");
    EXPECT_EQ(task->GetCinematicName(), "finale");
}

TEST_F(PlayCinematicTaskTest, TheEndOfACinematicTakesAPlayerWhoAskedForItBackToTheMap) {
    KX::PlayerManager* players = world.App().GetPlayerManager().get();
    players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string("Ann")), false);
    players->SelectPlayerByName(KX::utf8string("Ann"));
    auto* player = dynamic_cast<Player*>(players->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    const KX::utf8string shift("script/levels/ward_day1.lua");
    // A level file is set so that both outcomes can be told apart: it stays when nobody asked for
    // the map and is emptied when the player did.
    player->SetLevelFile(shift);
    KX::Test::CommandRecordingScene* recorder = KX::Test::ShowCommandRecordingScene(world.App());
    ASSERT_NE(recorder, nullptr);

    auto* staying = dynamic_cast<CinematicManager*>(Add("{ class = 'CinematicManager', name = 'staying' }"));
    ASSERT_NE(staying, nullptr);
    staying->EndCinematic();
    EXPECT_TRUE(recorder->commands.empty()) << "nobody asked for the map";
    EXPECT_EQ(player->GetLevelFile(), shift);

    // Set after the first manager has ended, so that only the second one finds the request.
    player->SetReturnToMap(true);
    auto* leaving = dynamic_cast<CinematicManager*>(Add("{ class = 'CinematicManager', name = 'leaving' }"));
    ASSERT_NE(leaving, nullptr);
    leaving->EndCinematic();
    // Comparing the whole list also proves that the command was sent exactly once, and the senders
    // list names the manager itself as its source.
    EXPECT_EQ(recorder->commands, std::vector<std::string>{"map"});
    EXPECT_EQ(recorder->senders, std::vector<KX::GameNode*>{leaving});
    EXPECT_FALSE(player->GetReturnToMap()) << "the request is taken once";
    EXPECT_TRUE(player->GetLevelFile().IsEmpty());
}

}  // namespace
