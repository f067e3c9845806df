#include "source/dialogs/LevelDoneDialog.h"

#include <gtest/gtest.h>

#include "engine/sound/ModifierSound.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/dialogs/DayEndTestSupport.h"

namespace {

// A level whose day end is logged.
const char* const kLevel = R"(
levelDesc = {
    class = 'MazLevel',
    values = { closeDelay = 100000 },
    onWinFinishDay = function(self) log('onWinFinishDay') end,
    createPostShiftAnimation = function(self) log('createPostShiftAnimation') end,
}
)";

class LevelDoneDialogTest : public DayEndTest::DayEndFixture {
protected:
    KX::SmartPtr<LevelDoneDialog> Show(const std::shared_ptr<EndLevelInfo>& info, uint8_t mode) {
        KX::SmartPtr<LevelDoneDialog> dialog =
            KX::SmartPtrCast<LevelDoneDialog>(Active()->CreateDialog(KX::utf8string("levelDone")));
        if (!dialog) return dialog;
        dialog->SetEndLevelInfo(info);
        dialog->SetMode(mode);
        Active()->ShowDialog(dialog);
        return dialog;
    }
    static KX::utf8string Text(LevelDoneDialog& dialog, const char* name) {
        auto* label = dialog.FindChild<KX::Label>(KX::utf8string(name), true);
        return label ? label->GetText() : KX::utf8string("<none>");
    }
    static int Frame(LevelDoneDialog& dialog, int star) {
        auto* sprite = dialog.FindChild<KX::Sprite>(KX::utf8string("star") + std::to_string(star).c_str(), true);
        return sprite ? sprite->GetFrame() : -1;
    }
    static void ClickContinue(LevelDoneDialog& dialog) {
        auto* button = dialog.FindChild<KX::Button>(KX::utf8string("continue"), true);
        ASSERT_NE(button, nullptr);
        button->Click();
    }
};

TEST_F(LevelDoneDialogTest, ShowsTheScoreTheResultAndTheStarsReached) {
    ASSERT_NE(Open(kLevel), nullptr);
    struct Case {
        int score;
        bool won;
        int stars;
        const char* result;
        int frames[3];
    } const cases[] = {
        {1234, true, 2, "Shift won", {2, 2, 0}},
        {0, false, 0, "Shift lost", {0, 0, 0}},
        // A lost challenge shift keeps its stars.
        {900, false, 3, "Shift lost", {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        KX::SmartPtr<LevelDoneDialog> dialog = Show(Record(c.score, c.won, c.stars), 0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Text(*dialog, "score_value"), std::to_string(c.score).c_str());
        EXPECT_EQ(Text(*dialog, "result_text"), c.result);
        for (int star = 1; star <= 3; ++star) EXPECT_EQ(Frame(*dialog, star), c.frames[star - 1]) << star;
        Active()->RemoveDialog(dialog);
    }
}

TEST_F(LevelDoneDialogTest, ContinuingInModeZeroEndsTheDayInTheLevelOnce) {
    ASSERT_NE(Open(kLevel), nullptr);
    KX::SmartPtr<LevelDoneDialog> dialog = Show(Record(10, true, 1), 0);
    ASSERT_TRUE(dialog);
    ClickContinue(*dialog);
    ClickContinue(*dialog);
    EXPECT_EQ(level->GetShiftState(), ShiftState::Finishing);
    EXPECT_EQ(Count("onWinFinishDay"), 1);
    EXPECT_EQ(Count("createPostShiftAnimation"), 1);
    SettleScenes();
    EXPECT_EQ(Active(), scene);
}

TEST_F(LevelDoneDialogTest, ContinuingInAnyOtherModeGoesToTheMapWithoutEndingTheDay) {
    ASSERT_NE(Open(kLevel), nullptr);
    const int32_t state = level->GetShiftState();
    KX::SmartPtr<LevelDoneDialog> dialog = Show(Record(10, true, 1), 1);
    ASSERT_TRUE(dialog);
    ClickContinue(*dialog);
    EXPECT_EQ(level->GetShiftState(), state);
    EXPECT_EQ(Count("onWinFinishDay"), 0);
    // The dialog leaves the game scene, so a later shift's "nextLevel" is not held by it.
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("levelDone")));
    SettleScenes();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetName(), "map");
}

TEST_F(LevelDoneDialogTest, TheEndSoundPlaysHalfASecondAfterOpeningUnlessTheLevelSwitchedItOff) {
    ASSERT_NE(Open(kLevel), nullptr);
    ASSERT_TRUE(KX::SoundManager::audioAvailable);
    KX::SmartPtr<LevelDoneDialog> dialog = Show(Record(10, true, 1), 0);
    ASSERT_TRUE(dialog);
    const std::shared_ptr<KX::ModifierSound> sound = dialog->GetEndSound();
    ASSERT_TRUE(sound);
    Advance(LevelDoneDialog::kEndSoundDelayMs - 20);
    EXPECT_FALSE(sound->HasPlayed());
    Advance(40);
    EXPECT_TRUE(sound->HasPlayed());
    Active()->RemoveDialog(dialog);

    world.Run("level.playEndLevelSound = false");
    ASSERT_FALSE(level->playEndLevelSound);
    dialog = Show(Record(10, true, 1), 0);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->GetEndSound());
}

}  // namespace
