// The finishing states' waits on the shift's workers, and the tutorial hints
// of the running shift.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/places/Table.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/shift/ShiftTestSupport.h"

namespace {

// A level of 1 s whose finish is logged; a hero and two tables, the second
// of which the test leaves dirty.
const char* const kFinishLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 1000 },
    objects = { { class = 'Character', name = 'hero', x = 25, y = 25 } },
    heroId = 'hero',
    finishShift = function(self) log('finishShift') end,
}
)";

class MazLevelFinishTest : public ShiftTest::ShiftFixture {
protected:
    Table* AddTable(int state) {
        KX::SmartPtr<Table> table(new Table());
        table->SetTableState(state);
        table->SetClickable(true);
        level->GetGameLayer()->AddChild(table.Get());
        return table.Get();
    }
    std::shared_ptr<Task> KeepBusy(Character* character) {
        auto task = std::make_shared<Task>(1000000);
        character->AddTask(task);
        return task;
    }
};

TEST_F(MazLevelFinishTest, ABusyHeroHoldsTheFinishWhileATableIsDirtyAndAnIdleOneDoesNot) {
    ASSERT_NE(Open(kFinishLevel), nullptr);
    Table* clean = AddTable(0);
    Table* dirty = AddTable(3);
    Table* after = AddTable(0);
    FramesUntil(ShiftState::FinishCheck, 500);
    ASSERT_EQ(level->GetShiftState(), ShiftState::FinishCheck);
    // The finish's start closed everything but the dirty table.
    EXPECT_FALSE(clean->IsClickable());
    EXPECT_TRUE(dirty->IsClickable());
    EXPECT_FALSE(after->IsClickable());
    EXPECT_EQ(Count("finishShift"), 0);

    const std::shared_ptr<Task> work = KeepBusy(level->GetHero());
    Frames(10);
    EXPECT_EQ(Count("finishShift"), 0);
    // The hero is idle again: the dirty table no longer holds the finish.
    level->GetTaskSystem()->CancelTasksFor(level->GetHero(), false);
    Frames(10);
    EXPECT_EQ(Count("finishShift"), 1);
}

TEST_F(MazLevelFinishTest, ABusyHeroWithoutDirtyTablesDoesNotHoldTheFinish) {
    ASSERT_NE(Open(kFinishLevel), nullptr);
    AddTable(0);
    FramesUntil(ShiftState::FinishCheck, 500);
    const std::shared_ptr<Task> work = KeepBusy(level->GetHero());
    Frames(5);
    EXPECT_EQ(Count("finishShift"), 1);
}

TEST_F(MazLevelFinishTest, StaffStillAtWorkHoldTheFinishStart) {
    ASSERT_NE(Open(kFinishLevel), nullptr);
    FramesUntil(ShiftState::EndDelay, 200);
    const std::shared_ptr<Task> work = KeepBusy(level->GetHero());
    Frames(100);
    EXPECT_EQ(level->GetShiftState(), ShiftState::FinishStart);
    // A character that does not leave at the end does not count.
    level->GetHero()->SetNeedsToExitForLevelEnd(false);
    Frame();
    EXPECT_EQ(level->GetShiftState(), ShiftState::BonusFinish);
}

TEST_F(MazLevelFinishTest, TutorialHintsWaitTwoSecondsAndComeOneAfterTheOther) {
    world.Run("dialogs = dialogs or {}; dialogs.hint = { class = 'HintDialog' }");
    // Long enough to see every hint while the shift runs.
    std::string script(kFinishLevel);
    script.replace(script.find("closeDelay = 1000"), 17, "closeDelay = 60000");
    ASSERT_NE(Open(script), nullptr);
    // What the hints are about, in sight: the hero's tray and the waiting
    // table.
    Tray* tray = level->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    tray->SetLocation(300.0f, 500.0f);
    AddTable(0)->SetName(KX::utf8string("table_wait-1"));
    const char* const hints[] = {"TrayIntroduction", "WrongItemOnTray", "BUY_WATER_DISPENSER_ID"};
    auto shown = [this](const char* id) { return player->IsNeverShowHint(KX::utf8string(id)); };
    FramesUntil(ShiftState::Running, 50);
    while (level->GetElapsedTime() + ShiftTest::kFrameMs < 2000.0f) Frame();
    for (const char* id : hints) EXPECT_FALSE(shown(id)) << id;

    Frame();
    ASSERT_GE(level->GetElapsedTime(), 2000.0f);
    EXPECT_TRUE(shown(hints[0]));
    EXPECT_FALSE(shown(hints[1]));
    // One at a time: the next waits while a hint is open.
    for (int i = 1; i < 3; ++i) {
        Frames(5);
        EXPECT_FALSE(shown(hints[i])) << hints[i];
        const KX::SmartPtr<KX::Dialog> open = scene->FindDialog(KX::utf8string("DIALOG_HINT"));
        ASSERT_FALSE(open.IsNull()) << hints[i];
        scene->RemoveDialog(open);
        Frame();
        EXPECT_TRUE(shown(hints[i])) << hints[i];
    }
}

// A hint about something the player cannot see would point at nothing: it
// waits, unseen, until its subject is there.
TEST_F(MazLevelFinishTest, ATutorialHintWaitsUntilWhatItIsAboutIsInSight) {
    world.Run("dialogs = dialogs or {}; dialogs.hint = { class = 'HintDialog' }");
    std::string script(kFinishLevel);
    script.replace(script.find("closeDelay = 1000"), 17, "closeDelay = 60000");
    ASSERT_NE(Open(script), nullptr);
    Tray* tray = level->AddTray(nullptr, true, 3);
    tray->SetMainTray(true);
    tray->SetLocation(300.0f, 500.0f);
    tray->SetVisible(false);
    const KX::utf8string trayHint("TrayIntroduction");
    const KX::utf8string tableHint("BUY_WATER_DISPENSER_ID");
    auto open = [this] { return scene->FindDialog(KX::utf8string("DIALOG_HINT")); };
    FramesUntil(ShiftState::Running, 50);
    while (level->GetElapsedTime() < 3000.0f) Frame();
    EXPECT_TRUE(open().IsNull());
    EXPECT_FALSE(player->IsNeverShowHint(trayHint));

    tray->SetVisible(true);
    Frame();
    ASSERT_FALSE(open().IsNull());
    EXPECT_TRUE(player->IsNeverShowHint(trayHint));
    scene->RemoveDialog(open());
    Frames(3);
    scene->RemoveDialog(open());
    Frames(3);
    ASSERT_TRUE(player->IsNeverShowHint(KX::utf8string("WrongItemOnTray")));
    // The shift has no waiting table: its hint never comes.
    Frames(50);
    EXPECT_TRUE(open().IsNull());
    EXPECT_FALSE(player->IsNeverShowHint(tableHint));
    // A waiting table off the screen is not in sight either.
    Table* waiting = AddTable(0);
    waiting->SetName(KX::utf8string("table_wait-1"));
    waiting->SetLocation(-5000.0f, 300.0f);
    Frames(5);
    EXPECT_TRUE(open().IsNull());
    waiting->SetLocation(400.0f, 300.0f);
    Frame();
    EXPECT_FALSE(open().IsNull());
    EXPECT_TRUE(player->IsNeverShowHint(tableHint));
}

}  // namespace
