// The day's end: the level-done dialog the finished shift opens, what its
// continue does in every mode, a scene without the dialog, and the notice
// that the shift's time is up.

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/TaskTickUpdate.h"
#include "engine/widgets/Button.h"
#include "source/dialogs/LevelDoneDialog.h"
#include "source/dialogs/ShiftClosedDialog.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/dialogs/DayEndTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A short shift whose day-end hooks are logged.
const char* const kDayEndLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 200 },
    onShowLevelDoneDialog = function(self) log('onShowLevelDoneDialog') end,
    onWinFinishDay = function(self) log('onWinFinishDay') end,
    createPostShiftAnimation = function(self) log('createPostShiftAnimation') end,
}
)";

// Each test opens a level from the script text above and then either lets the shift run out frame
// by frame or calls the show methods directly. The results are read from the hook log, the shift
// state and the scene.
class MazLevelDayEndTest : public DayEndTest::DayEndFixture {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) KX::TaskTickUpdate::TickTree(level, DayEndTest::kFrameMs);
    }
    KX::SmartPtr<LevelDoneDialog> LevelDone() {
        // A dialog of another class under this name gives null here, just like a missing one.
        return KX::SmartPtrCast<LevelDoneDialog>(scene->FindDialog(KX::utf8string("levelDone")));
    }
    // The click, then the frame its leave hands the day on in.
    void ClickContinue(LevelDoneDialog& dialog) {
        auto* button = dialog.FindChild<KX::Button>(KX::utf8string("continue"), true);
        // On failure this leaves the helper alone and the calling test goes on, so the checks
        // after a call still run.
        ASSERT_NE(button, nullptr);
        button->Click();
        Advance(DayEndTest::kFrameMs);
    }
    std::string Log() {
        std::string entries;
        const KX::LuaVar log = world.State()->GetGlobals().Get("hookLog");
        // Lua lists start at 1. The loop ends at the first entry that is not a string, and with no
        // log table at all the result is empty. Two hooks read as "a;b;".
        for (int i = 1; log.IsTable() && log.Get(i).IsString(); ++i)
            entries += std::string(log.Get(i).ToString().c_str()) + ";";
        return entries;
    }
};

TEST_F(MazLevelDayEndTest, TheFinishedShiftShowsItsResultAndContinuingEndsTheDayOnce) {
    ASSERT_NE(Open(kDayEndLevel), nullptr);
    // The frame limit turns a dialog that never comes into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 200 && !LevelDone(); ++i) Frames(1);
    // This reference keeps the dialog alive after it has left the scene, which the second click
    // below needs.
    const KX::SmartPtr<LevelDoneDialog> dialog = LevelDone();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetEndLevelInfo(), player->GetLastEndLevelInfo());
    EXPECT_FALSE(level->IsPlaying()) << "the story runs behind the dialog";
    // More frames with the dialog open must not announce it a second time.
    Frames(20);
    EXPECT_EQ(Log(), "onShowLevelDoneDialog;");

    ClickContinue(*dialog);
    // The second click goes to a dialog that has already handed the day on, so it must add nothing
    // to the log.
    ClickContinue(*dialog);
    EXPECT_EQ(Log(), "onShowLevelDoneDialog;onWinFinishDay;createPostShiftAnimation;");
    // The day stays in this state because the level's createPostShiftAnimation merely logs; the
    // next test replaces it with one that calls shiftPendingFinish and so moves on.
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finishing);
    EXPECT_FALSE(LevelDone());
    EXPECT_TRUE(level->IsSelfInputActive());
    EXPECT_TRUE(level->IsChildrenInputActive());
}

// Told that the staff go out before the day ends, the closed day walks them
// out after the result and then ends, though the result was shown in a story.
TEST_F(MazLevelDayEndTest, AfterTheResultTheStaffGoOutAndTheDayEnds) {
    // The line is appended to the level's script, so it runs after levelDesc exists and replaces
    // just that one hook.
    ASSERT_NE(Open(std::string(kDayEndLevel) +
                   "levelDesc.createPostShiftAnimation = function(self) self:shiftPendingFinish() end"),
              nullptr);
    for (int i = 0; i < 200 && !LevelDone(); ++i) Frames(1);
    const KX::SmartPtr<LevelDoneDialog> dialog = LevelDone();
    ASSERT_TRUE(dialog);
    // Set before the click, because continuing is what moves the state on and decides whether the
    // staff leave first.
    level->SetExitAllCharacters(true);
    ClickContinue(*dialog);
    EXPECT_EQ(level->GetShiftState(), ShiftState::CharactersLeaving);
    for (int i = 0; i < 50 && level->GetShiftState() != ShiftState::Finished; ++i) Frames(1);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finished);
    // The request is used up once the staff are out.
    EXPECT_FALSE(level->GetExitAllCharacters());
}

// Whatever the mode, the dialog's continue hands the day back to the level.
TEST_F(MazLevelDayEndTest, InEveryModeContinuingEndsTheDayHere) {
    struct Case {
        uint8_t mode;
        const char* log;
        const char* sceneAfter;
    } const cases[] = {
        {0, "onWinFinishDay;createPostShiftAnimation;", "game"},
        {1, "onWinFinishDay;createPostShiftAnimation;", "game"},
        {7, "onWinFinishDay;createPostShiftAnimation;", "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_NE(Open(kDayEndLevel), nullptr);
        world.Run("hookLog = {}");
        // The dialog is asked for directly, so the mode can be chosen and no shift has to run out
        // first.
        level->ShowLevelDone(c.mode);
        const KX::SmartPtr<LevelDoneDialog> dialog = LevelDone();
        ASSERT_TRUE(dialog);
        // Cleared again, since showing the dialog has logged its own hook and the case lists what
        // continuing does.
        world.Run("hookLog = {}");
        ClickContinue(*dialog);
        EXPECT_EQ(Log(), c.log);
        // A change of scene takes effect later than the call that asks for it, so the active scene
        // is read after things have settled.
        SettleScenes();
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetName(), c.sceneAfter);
    }
}

TEST_F(MazLevelDayEndTest, ASceneWithoutTheDialogLogsItAndTheDayStillEnds) {
    // With no dialog there is no button to press, so the level goes on by itself. Mode 0 runs the
    // win hooks and stays in the game scene; mode 1 skips them and leads to the map.
    struct Case {
        const char* description;
        uint8_t mode;
        const char* log;
        const char* sceneAfter;
    } const cases[] = {
        {"dialogs.levelDone = nil", 0, "onWinFinishDay;createPostShiftAnimation;", "game"},
        {"dialogs.levelDone = nil", 1, "", "map"},
        // A dialog of another class is no result dialog: taken out again.
        {"dialogs.levelDone = { class = 'MazDialog' }", 0, "onWinFinishDay;createPostShiftAnimation;", "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ASSERT_NE(Open(kDayEndLevel), nullptr);
        world.Run(c.description);
        world.Run("hookLog = {}");
        // Capturing starts right before the call, so a message from opening the level cannot
        // satisfy the check.
        KX::TestSupport::LogCapture capture;
        level->ShowLevelDone(c.mode);
        EXPECT_TRUE(capture.Contains("levelDone")) << capture.Text();
        EXPECT_FALSE(scene->HasDialog(KX::utf8string("levelDone")));
        // The show hook runs even when no dialog could be made.
        EXPECT_EQ(Log(), std::string("onShowLevelDoneDialog;") + c.log);
        SettleScenes();
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(Active()->GetName(), c.sceneAfter);
        // The case has changed the shared dialog descriptions, so the full content is loaded again
        // for the next one.
        world.Run(DayEndTest::kContent);
    }
}

TEST_F(MazLevelDayEndTest, TheShiftsCloseShowsOneNoticeInAGameplayLevelOnly) {
    ASSERT_NE(Open(kDayEndLevel), nullptr);
    // The shift flow's "onShiftClose" runs the level's own member.
    for (int i = 0; i < 100 && !scene->HasDialog(KX::utf8string("shift_close")); ++i) Frames(1);
    const KX::SmartPtr<KX::Dialog> first = scene->FindDialog(KX::utf8string("shift_close"));
    ASSERT_TRUE(first);
    EXPECT_NE(dynamic_cast<ShiftClosedDialog*>(first.Get()), nullptr);
    EXPECT_EQ(first->GetName(), "shift_close");

    // Asked again, the notice replaces the one shown.
    level->ShowShiftClosedDialog();
    const KX::SmartPtr<KX::Dialog> second = scene->FindDialog(KX::utf8string("shift_close"));
    ASSERT_TRUE(second);
    // Both notices are still held here, so they cannot share an address and the comparison is a
    // real one.
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->IsObsolete());
    // Taken out by hand, so that the next check cannot find this notice in place of a new one.
    scene->RemoveDialog(second);

    world.Run("level.isGamePlayLevel = false");
    level->ShowShiftClosedDialog();
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("shift_close")));

    // The level counts as gameplay again, which leaves the missing description as the one reason
    // why no notice appears.
    world.Run("level.isGamePlayLevel = true; dialogs.shift_close = nil");
    KX::TestSupport::LogCapture capture;
    level->ShowShiftClosedDialog();
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("shift_close")));
    EXPECT_TRUE(capture.Contains("shift_close"));
}

}  // namespace
