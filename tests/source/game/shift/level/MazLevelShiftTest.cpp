// One shift through the level controller's states, stepped in 16 ms frames:
// the pre-shift animation, the start, the closing at the level duration, the
// wait for the last patients, the end delay, the finish with the script's
// finish hooks, the walk out and the scene's next level; each hook of the
// end of the shift runs once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/actors/Character.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/Table.h"
#include "source/game/products/Order.h"
#include "source/game/profile/EndLevelInfo.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

using ShiftTest::kFrameMs;

// A level of 3 s with a hero and a nurse, one area whose exit lies to the
// right, a pre-shift animation of 100 ms, and every hook of the shift's end
// logged. The script's finish moves on through the pending finish.
const char* const kShiftLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 3000, heroWalkSpeed = 2000 },
    grid = { class = 'Grid', gridWidth = 20, gridHeight = 4, cellWidth = 50, cellHeight = 50 },
    objects = {
        { class = 'Character', name = 'hero', x = 25, y = 25, walkSpeed = 2000 },
        { class = 'Character', name = 'nurse', x = 75, y = 25, walkSpeed = 2000 },
    },
    heroId = 'hero',
    areas = { { class = 'Area', exitList = { { 925, 25 } } } },
    eventDesc = {
        class = 'Event',
        onShiftClose = function(self) log('event.onShiftClose') end,
        onShiftFinishStart = function(self) log('event.onShiftFinishStart') end,
        onShiftStart = function(self) log('event.onShiftStart') end,
    },
    preInitializeLevel = function(self)
        function taskSystem:createAnimation(name)
            if name ~= 'preShift' then return nil end
            local story = taskSystem:newAnimation({ name = name }, {})
            story:add(newWaitTask(100))
            return story
        end
    end,
    onShiftStartBegin = function(self)
        log('onShiftStartBegin')
        getClass('MazLevel').onShiftStartBegin(self)
    end,
    onShiftStartEnd = function(self) log('onShiftStartEnd') end,
    onShiftClose = function(self) log('onShiftClose') end,
    onLevelEnd = function(self) log('onLevelEnd') end,
    finishShift = function(self)
        log('finishShift')
        self:shiftPendingFinish()
    end,
}
)";

class MazLevelShiftTest : public ShiftTest::ShiftFixture {};

TEST_F(MazLevelShiftTest, AShiftRunsFromItsStartToTheScenesNextLevelWithEachEndStepOnce) {
    // A shift of one part: its end leads to the map.
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kShiftLevel), nullptr);
    EXPECT_TRUE(level->IsGamePlayLevel());
    // The pre-shift animation holds the start back.
    EXPECT_LT(level->GetShiftState(), ShiftState::Starting);
    EXPECT_EQ(Count("onShiftStartBegin"), 0);
    const int startFrames = FramesUntil(ShiftState::Running, 50);
    EXPECT_GE(startFrames * kFrameMs, 100);
    EXPECT_LE(startFrames * kFrameMs, 100 + 3 * kFrameMs);
    EXPECT_EQ(Log(), (std::vector<std::string>{"onShiftStartBegin", "onShiftStartEnd", "event.onShiftStart"}));

    // The level time runs from the start; the shift closes at its duration.
    const int runFrames = FramesUntil(ShiftState::EndDelay, 400);
    EXPECT_EQ(level->GetLevelDuration(), 3000);
    EXPECT_GE(level->GetElapsedTime(), 3000.0f);
    EXPECT_LT(level->GetElapsedTime(), 3000.0f + 2 * kFrameMs);
    EXPECT_NEAR(runFrames * kFrameMs, 3000, 2 * kFrameMs);
    EXPECT_EQ(Count("onShiftClose"), 1);
    EXPECT_EQ(Count("event.onShiftClose"), 1);
    EXPECT_EQ(Count("onLevelEnd"), 1);
    EXPECT_TRUE(world.Run("return level.isShiftClosed").ToBoolean());

    // 1000 ms of end delay, then one frame for each finishing step.
    const int delayFrames = FramesUntil(ShiftState::FinishStart, 200);
    EXPECT_EQ(delayFrames, (1000 + kFrameMs - 1) / kFrameMs + 1);
    Frame();
    EXPECT_EQ(level->GetShiftState(), ShiftState::BonusFinish);
    EXPECT_EQ(Count("event.onShiftFinishStart"), 1);
    Frame();
    EXPECT_EQ(level->GetShiftState(), ShiftState::FinishCheck);

    // The script's finish hands the scene the next level: the map.
    Frames(20);
    EXPECT_EQ(Count("finishShift"), 1);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finished);
    EXPECT_EQ(Scenes()->GetRequestedName(), "map");
    // The scene paused the level once for the map: one "nextLevel" came.
    EXPECT_EQ(level->GetPauseCount(), 1);
    EXPECT_EQ(Count("onShiftClose"), 1);
    EXPECT_EQ(Count("onLevelEnd"), 1);
}

TEST_F(MazLevelShiftTest, AStartHookThatWaitsHoldsTheShiftStartingAndASecondStartDoesNothing) {
    std::string script(kShiftLevel);
    const std::string hook = "getClass('MazLevel').onShiftStartBegin(self)";
    script.replace(script.find(hook), hook.size(), "");
    ASSERT_NE(Open(script), nullptr);
    FramesUntil(ShiftState::Starting, 50);
    Frames(10);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Starting);
    world.Run("level:shiftStart()");
    EXPECT_EQ(Count("onShiftStartBegin"), 1);
    // The level time stands still before the shift runs.
    EXPECT_EQ(level->GetElapsedTime(), 0.0f);
    world.Run("getClass('MazLevel').onShiftStartBegin(level)");
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
}

TEST_F(MazLevelShiftTest, WithoutAutomaticStartThePreShiftWaitsForTheScript) {
    std::string script(kShiftLevel);
    script.replace(script.find("preInitializeLevel = function(self)"), 35,
                   "preInitializeLevel = function(self) self.autoStartShift = false;");
    ASSERT_NE(Open(script), nullptr);
    Frames(50);
    EXPECT_LT(level->GetShiftState(), ShiftState::Starting);
    EXPECT_EQ(Count("onShiftStartBegin"), 0);
    world.Run("level:shiftStart()");
    EXPECT_EQ(level->GetShiftState(), ShiftState::Running);
}

TEST_F(MazLevelShiftTest, TheDefaultFinishEndsTheLevelOnceWhileTheFinishCheckRepeats) {
    std::string script(kShiftLevel);
    const size_t start = script.find("    finishShift = function(self)");
    const size_t end = script.find("    end,\n", start) + 9;
    script.replace(start, end - start, "");
    // The result dialog holds the day's end until the player continues.
    world.Run("dialogs = dialogs or {}; dialogs.levelDone = { class = 'LevelDoneDialog' }");
    ASSERT_NE(Open(script), nullptr);
    FramesUntil(ShiftState::FinishCheck, 1000);
    auto* maz = dynamic_cast<MazPlayer*>(player);
    ASSERT_NE(maz, nullptr);
    Frame();
    EXPECT_TRUE(player->GetLevelEnded());
    // Taken away after the first finish, the end of level's result stays gone.
    player->SetLevelEnded(false);
    maz->SetLastEndLevelInfo(nullptr);
    Frames(30);
    EXPECT_EQ(level->GetShiftState(), ShiftState::FinishCheck);
    EXPECT_FALSE(player->GetLevelEnded());
    EXPECT_EQ(maz->GetLastEndLevelInfo(), nullptr);
    // Asked by the script again, it still does nothing more.
    world.Run("level:finishShift()");
    EXPECT_FALSE(player->GetLevelEnded());
}

// Outside gameplay the pending finish sends every leaving character to the
// exit, 500 ms apart in the game layer's order, and only then the next level.
TEST_F(MazLevelShiftTest, OutsideGameplayThePendingFinishWalksEveryoneOutThenTheNextLevelComesOnce) {
    std::string script(kShiftLevel);
    script.replace(script.find("    preInitializeLevel"), 0, "    isGamePlayLevel = false,\n");
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(script), nullptr);
    ASSERT_FALSE(level->IsGamePlayLevel());
    Character* hero = level->GetCharacter(KX::utf8string("hero"));
    Character* nurse = level->GetCharacter(KX::utf8string("nurse"));
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(nurse, nullptr);
    const float heroStart = hero->GetX();
    const float nurseStart = nurse->GetX();

    FramesUntil(ShiftState::Running, 50);
    world.Run("level:shiftPendingFinish()");
    EXPECT_EQ(level->GetShiftState(), ShiftState::CharactersLeaving);
    int heroLeft = -1;
    int nurseLeft = -1;
    for (int frame = 0; frame < 200 && level->GetShiftState() != ShiftState::Finished; ++frame) {
        Frame();
        if (heroLeft < 0 && hero->GetX() != heroStart) heroLeft = frame;
        if (nurseLeft < 0 && nurse->GetX() != nurseStart) nurseLeft = frame;
    }
    ASSERT_GE(heroLeft, 0);
    ASSERT_GE(nurseLeft, 0);
    // In the game layer's child order.
    KX::KXVector<Character*> order;
    Level::CollectCharacters(level->GetGameLayer(), order, false);
    ASSERT_EQ(order.Count(), 2);
    const int firstLeft = order[0] == hero ? heroLeft : nurseLeft;
    const int secondLeft = order[0] == hero ? nurseLeft : heroLeft;
    EXPECT_NEAR((secondLeft - firstLeft) * kFrameMs, 500, 2 * kFrameMs);
    EXPECT_FLOAT_EQ(hero->GetX(), 925.0f);
    EXPECT_FLOAT_EQ(nurse->GetX(), 925.0f);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finished);
    EXPECT_EQ(Scenes()->GetRequestedName(), "map");
    EXPECT_EQ(level->GetPauseCount(), 1);
}

// The level's script may name each character's exit.
TEST_F(MazLevelShiftTest, TheScriptsExitPositionReplacesTheAreasExit) {
    std::string script(kShiftLevel);
    script.replace(script.find("    preInitializeLevel"), 0,
                   "    isGamePlayLevel = false,\n"
                   "    getExitPositionForCharacter = function(level, character)\n"
                   "        if character.name == 'nurse' then return { x = 475, y = 125 } end\n"
                   "    end,\n");
    ASSERT_NE(Open(script), nullptr);
    FramesUntil(ShiftState::Running, 50);
    world.Run("level:shiftPendingFinish()");
    FramesUntil(ShiftState::Finished, 300);
    EXPECT_FLOAT_EQ(level->GetCharacter(KX::utf8string("hero"))->GetX(), 925.0f);
    const Character* nurse = level->GetCharacter(KX::utf8string("nurse"));
    EXPECT_FLOAT_EQ(nurse->GetX(), 475.0f);
    EXPECT_FLOAT_EQ(nurse->GetY(), 125.0f);
}

// A patient keeps the closed shift from ending while its group must leave
// first or its own order still has a step to come.
TEST_F(MazLevelShiftTest, APatientStillToBeServedKeepsTheClosedShiftOpen) {
    struct Case {
        const char* what;
        bool blocking;
        const char* state;
        int stepsAfterCurrent;
        bool holds;
    };
    const Case cases[] = {
        {"blocking group", true, "Eating", 0, true},
        {"blocking group leaving", true, "Leaving", 0, false},
        {"group that does not block", false, "Eating", 0, false},
        {"leaving, order not done", true, "Leaving", 1, true},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Open(kShiftLevel), nullptr) << c.what;
        FramesUntil(ShiftState::Running, 50);
        KX::SmartPtr<CustomerGroup> group(new CustomerGroup());
        group->SetState(KX::utf8string(c.state));
        group->SetBlockingForShiftFinish(c.blocking);
        KX::SmartPtr<Customer> patient(new Customer());
        patient->SetGroup(group.Get());
        auto order = std::make_shared<Order>();
        for (int i = 0; i <= c.stepsAfterCurrent; ++i) order->AddStep();
        patient->SetOrder(order);
        // Patients may stand deeper than the game layer's children.
        KX::SmartPtr<KX::GameNode> holder(new KX::GameNode());
        level->GetGameLayer()->AddChild(holder.Get());
        holder->AddChild(patient.Get());

        FramesUntil(ShiftState::EndDelay, 250);
        EXPECT_TRUE(world.Run("return level.isShiftClosed").ToBoolean()) << c.what;
        EXPECT_EQ(level->GetShiftState() == ShiftState::Running, c.holds) << c.what;
        patient->SetObsolete(true);
        KX::GameNode::Detach(patient.Get());
        Frame();
        EXPECT_EQ(level->GetShiftState(), ShiftState::EndDelay) << c.what;
    }
}

// A level with a challenge bar gets a new challenge manager at each shift
// start, shared with its script, and its event sets the challenge up.
TEST_F(MazLevelShiftTest, AShiftWithAChallengeBarStartsWithANewChallengeManager) {
    std::string script(kShiftLevel);
    script.replace(script.find("preInitializeLevel = function(self)"), 35,
                   "preInitializeLevel = function(self) self.hasEventBar = true;");
    script.replace(script.find("        onShiftStart = "), 0,
                   "        setupChallenge = function(self) log('event.setupChallenge') end,\n");
    ASSERT_NE(Open(script), nullptr);
    EXPECT_EQ(level->GetChallengeManager(), nullptr);
    FramesUntil(ShiftState::Running, 50);
    ChallengeManager* first = level->GetChallengeManager();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(world.Run("return level.challengeManager").ToLuaObject() == first);
    EXPECT_EQ(Count("event.setupChallenge"), 1);

    world.Run("level:shiftStart()");
    EXPECT_NE(level->GetChallengeManager(), first);
    EXPECT_EQ(Count("event.setupChallenge"), 2);
}

TEST_F(MazLevelShiftTest, TheScoreOfTheDaysLastShiftCarriesOver) {
    auto* maz = dynamic_cast<MazPlayer*>(player);
    ASSERT_NE(maz, nullptr);
    // Not the game's first shift, which starts from nothing.
    player->SetCurrentLevel(1, 2, 1);
    auto last = std::make_shared<EndLevelInfo>();
    last->m_Score = 420;
    // Showing the scene forgets an earlier result; the next part of a day,
    // built in the same scene, takes it over.
    ASSERT_NE(Open(kShiftLevel), nullptr);
    maz->SetLastEndLevelInfo(last);
    scene->LoadLevel();
    level = scene->GetLevel();
    ASSERT_NE(level, nullptr);
    FramesUntil(ShiftState::Running, 50);
    EXPECT_EQ(level->GetScore().GetValue(), 420);
    EXPECT_EQ(level->GetScore().GetDisplayedValue(), 420);
    EXPECT_EQ(maz->GetLastEndLevelInfo(), nullptr);
}

}  // namespace
