/*
 * Clicks the parts of the yoga figure through their poses and checks the guide, the frame, the
 * sounds, the log and the score. A fixture registers made-up picture sheets with fixed pose
 * counts, runs a small Lua table and opens the game in its frame; the parts then get their
 * pictures, since the number of poses decides where a click wraps round. A part that reaches its
 * guide's pose is locked, and the last one to do so wins the game. A second fixture does the same
 * with the demo's own scripts and wins its difficulties by clicking alone.
 */
#include "source/minigames/Yoga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/source/cm/objects/SpriteExtAnimationSupport.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Both figures' parts 10 x 20, from sheets of four poses (head, hands) or
// three (legs). The variation starts the head on pose 1 for pose 0, the left
// hands already in their pose 3 and the right legs on pose 0 for pose 2;
// the others are in pose from the start.
const char* const kYogaTable = R"(
local function part(name, sheet, x)
    return { class = 'Button', name = name, image = sheet, x = x, y = 600, width = 10, height = 20 }
end
local function guide(name, sheet, ok, x)
    return { class = 'Sprite', name = name, image = sheet, ok_image = ok, x = x, y = 200 }
end
Yoga = {
    heartPoints = 9,
    velmirra_head = part('head', 'poses4:yoga', 100),
    velmirra_hands_left = part('hands_left', 'poses4:yoga', 200),
    velmirra_right_hands = part('hands_right', 'poses4:yoga', 300),
    velmirra_legs_left = part('legs_left', 'poses3:yoga', 400),
    velmirra_right_legs = part('legs_right', 'poses3:yoga', 500),
    guide_head = guide('guide_head', 'poses4:yoga', 'ok4:yoga', 100),
    guide_hands_left = guide('guide_hands_left', 'poses4:yoga', 'ok4:yoga', 200),
    guide_right_hands = guide('guide_hands_right', 'poses4:yoga', 'ok4:yoga', 300),
    guide_legs_left = guide('guide_legs_left', 'poses3:yoga', 'ok3:yoga', 400),
    guide_right_legs = guide('guide_legs_right', 'poses3:yoga', 'ok3:yoga', 500),
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 },
          shapes = { { name = 'mat', visible = true }, { name = 'cue', isTask = true } },
          starting_position = { 1.9, 3, 0, 0, 0 }, passcode = { 0, 3, 0, 0, 2 } },
    },
}
)";

// The lists in the table, the part numbers and the keys below share one order: head, left hands,
// right hands, left legs, right legs.
class YogaGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        // The number is the count of poses on the sheet; the guide's ok sheet needs as many as its
        // plain one, as the guide keeps its pose when the sheets are swapped.
        pictures.Add("poses4:yoga", 4);
        pictures.Add("ok4:yoga", 4);
        pictures.Add("poses3:yoga", 3);
        pictures.Add("ok3:yoga", 3);
        world.Run(kYogaTable);
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("yoga"));
    }
    // The yoga frame for the group, shown and timed; the game is null when
    // none was made.
    MinigameDialog* OpenYoga() {
        game = OpenHosted<Yoga>("yoga", "easy", frame);
        if (!frame) return nullptr;
        // Has to come before the first click: without a sheet a part has only one pose to be on.
        if (game) GivePartsTheirPictures();
        frame->Tick(100);
        return frame;
    }
    // A node's picture comes from the application's resources, which this
    // world does not have: the player's parts get theirs once made, by the
    // name their description gives, keeping the pose they were put on.
    void GivePartsTheirPictures() {
        const char* const keys[] = {"velmirra_head", "velmirra_hands_left", "velmirra_right_hands",
                                    "velmirra_legs_left", "velmirra_right_legs"};
        // The table is read from the Lua state as it stands now, so a change a test made before
        // opening is seen here too.
        const KX::LuaVar table = world.State()->GetGlobals().Get("Yoga");
        for (int part = 0; part < Yoga::kPartCount; ++part) {
            KX::Button* button = game->GetPart(part);
            // The cases that take a part out of the table also pass through here, so a button may
            // be missing.
            if (!button) continue;
            // Has to be set before the picture, or the head could lose the pose 1 it starts on.
            button->SetResetFrameOnSetImage(false);
            button->SetImage(KX::GetImageResource(table.Get(keys[part]).Get("image").AsString()));
        }
    }
    // A press and release on the part, as the player clicks it.
    void ClickPart(int part) {
        // Aims at the middle of the 10 x 20 part, so the head at (100, 600) is clicked at (105,
        // 610). The click goes through the frame's input, so a part whose input is off ignores it,
        // which a direct call of OnClick would not test.
        KX::Button* button = game->GetPart(part);
        const KX::Pointf at = frame->LocalToGlobal(button->GetX() + 5.0f, button->GetY() + 10.0f, true);
        Press(at.x, at.y);
        Release(at.x, at.y);
    }
    // Parts 0 to 2 are the head and hands with four poses, 3 and 4 the legs with three, and each
    // group has its own ok sheet.
    bool ShowsOk(int part) {
        return game->GetGuide(part)->GetImage() == pictures.Image(part < 3 ? "ok4:yoga" : "ok3:yoga");
    }

    // Stands in for the application's resources and lives as long as the fixture, so sheets added
    // in SetUp can be looked up throughout the test.
    SpriteAnimationTest::FakeResources pictures;
    MinigameDialog* frame = nullptr;
    Yoga* game = nullptr;
};

TEST_F(YogaGame, PartsStartInTheirPosesAndThoseAlreadyInTheGuidesPoseAreDoneFromTheStart) {
    ASSERT_NE(OpenYoga(), nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // Only the head (1 to 0) and the right legs (0 to 2) differ from the passcode; the start of
    // 1.9 counts as pose 1.
    EXPECT_EQ(game->GetToMatch(), 2);
    const int starts[] = {1, 3, 0, 0, 0};
    const int targets[] = {0, 3, 0, 0, 2};
    for (int part = 0; part < Yoga::kPartCount; ++part) {
        SCOPED_TRACE(part);
        const bool done = starts[part] == targets[part];
        EXPECT_EQ(game->GetPart(part)->GetFrame(), starts[part]);
        EXPECT_EQ(game->GetGuide(part)->GetFrame(), targets[part]);
        EXPECT_EQ(ShowsOk(part), done);
        EXPECT_EQ(game->GetPart(part)->IsSelfInputActive(), !done);
    }
    ASSERT_NE(frame->FindChild(KX::utf8string("mat"), true), nullptr);
    EXPECT_TRUE(frame->FindChild(KX::utf8string("mat"), true)->IsVisible());
    // A shape marked as a task is not found in the frame, while the plain one above is there and
    // visible.
    EXPECT_EQ(frame->FindChild(KX::utf8string("cue"), true), nullptr);
    // A part already in its pose takes no clicks.
    CmTest::SoundRecorder sounds;
    ClickPart(1);
    EXPECT_EQ(game->GetPart(1)->GetFrame(), 3);
    EXPECT_EQ(Asked(sounds, "yoga_position"), 0);
}

// The pose goes up by one with each click and wraps at the sheet's four: 1, 2, 3, then 0. The
// match counts only on arrival, so the guide keeps its plain sheet on the way.
TEST_F(YogaGame, AFourPosePartFromOneReachesPoseZeroOnTheThirdClick) {
    ASSERT_NE(OpenYoga(), nullptr);
    CmTest::SoundRecorder sounds;
    for (int expected : {2, 3}) {
        ClickPart(0);
        EXPECT_EQ(game->GetPart(0)->GetFrame(), expected);
        EXPECT_FALSE(ShowsOk(0));
    }
    ClickPart(0);
    EXPECT_EQ(game->GetPosition(0), 0);
    EXPECT_EQ(game->GetPart(0)->GetFrame(), 0);
    EXPECT_TRUE(ShowsOk(0));
    EXPECT_EQ(game->GetGuide(0)->GetFrame(), 0);
    EXPECT_FALSE(game->GetPart(0)->IsSelfInputActive());
    EXPECT_EQ(game->GetMatched(), 1);
    // The click that completes the pose makes the same sound as the two before it.
    EXPECT_EQ(Asked(sounds, "yoga_position"), 3);
    // Matched, it never moves again.
    ClickPart(0);
    EXPECT_EQ(game->GetPart(0)->GetFrame(), 0);
    EXPECT_EQ(game->GetMatched(), 1);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(YogaGame, TheLastPartInPoseWinsInTheSameClickAndTheGroupIsPaid) {
    ASSERT_NE(OpenYoga(), nullptr);
    const int scoreBefore = shift->GetScore().GetValue();
    // Three clicks take the head from 1 through 2 and 3 to 0; the right legs then need two, from 0
    // through 1 to 2.
    for (int i = 0; i < 3; ++i) ClickPart(0);
    ClickPart(4);
    EXPECT_EQ(game->GetPart(4)->GetFrame(), 1);
    ClickPart(4);
    EXPECT_TRUE(ShowsOk(4));
    // Checked before any update, so the win has to come from the click itself.
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // The group gains 3 and heartPoints is 9, so the score rises by 27.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 9);
}

TEST_F(YogaGame, ClicksAfterTheTimeRanOutMoveNothingAndTheLossStays) {
    ASSERT_NE(OpenYoga(), nullptr);
    for (int i = 0; i < 3; ++i) ClickPart(0);
    // Leaves the right legs on pose 1, one click short of the win, so a late click that still
    // counted would show at once.
    ClickPart(4);
    // Started after the four clicks above, so their sounds are not in the count of zero below.
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    // Calls the game directly, past the button, so the game itself has to refuse the click; the
    // release below tries the pointer's way as well.
    game->OnClick(4);
    const KX::Pointf at = frame->LocalToGlobal(game->GetPart(4)->GetX() + 5.0f, game->GetPart(4)->GetY() + 10.0f, true);
    Release(at.x, at.y);
    EXPECT_EQ(game->GetPart(4)->GetFrame(), 1);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    EXPECT_EQ(Asked(sounds, "yoga_position"), 0);
}

// Without a sheet the right legs have pose 0 alone, so no number of clicks brings them to the 2
// the passcode asks for.
TEST_F(YogaGame, APartWithoutPosesStaysOnItsOnlyOneAndItsUnreachablePoseIsLogged) {
    world.Run("Yoga.velmirra_right_legs.image = nil");
    KX::TestSupport::LogCapture log;
    ASSERT_NE(OpenYoga(), nullptr);
    EXPECT_TRUE(log.Contains("\"velmirra_right_legs\" can never reach pose 2")) << log.Text();
    for (int i = 0; i < 2; ++i) {
        ClickPart(4);
        EXPECT_EQ(game->GetPosition(4), 0);
        EXPECT_EQ(game->GetPart(4)->GetFrame(), 0);
    }
}

// Both lists must hold exactly five entries, one for each part: six, four and none are all
// refused. A guide whose class cannot be made is treated like one that is missing.
TEST_F(YogaGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"Yoga.variations[1].starting_position = { 0, 0, 0, 0, 0, 1 }", "6 entries in \"starting_position\""},
        {"Yoga.variations[1].passcode = { 0, 0, 0, 0, 0, 1 }", "6 entries in \"passcode\""},
        {"Yoga.variations[1].passcode = nil", "0 entries in \"passcode\""},
        {"Yoga.variations[1].starting_position = { 1, 1, 1, 1 }", "4 entries in \"starting_position\""},
        {"Yoga.velmirra_legs_left = nil", "\"velmirra_legs_left\" is missing"},
        {"Yoga.guide_head = nil", "\"guide_head\" is missing"},
        {"Yoga.guide_right_legs.class = 'NoSuchNode'", "\"guide_right_legs\" is missing or makes no sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The changes pile up in the Lua state, so the full table is run again before each one.
        world.Run(kYogaTable);
        world.Run(c.change);
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_NE(OpenYoga(), nullptr);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Nothing is expected after this click: the case passes if the ended game gets through it,
        // even with a part or guide gone.
        game->OnClick(0);
        CloseNow(frame);
    }
}

}  // namespace

namespace {

// The demo's own Yoga table, read from the checkout, with its pictures'
// pose counts as the drawing script makes them.
class DemoYoga : public YogaGame {
protected:
    // Names are put together from figure and part, such as "guide_ok_arm_left:yoga_minigame", and
    // have to match the image names in the demo's table, or the parts would not get their pose
    // counts.
    void SetUp() override {
        YogaGame::SetUp();
        for (const char* figure : {"velmirra", "guide", "guide_ok"}) {
            for (const char* part : {"head", "arm_left", "arm_right"})
                pictures.Add(std::string(figure) + "_" + part + ":yoga_minigame", 4);
            for (const char* part : {"leg_left", "leg_right"})
                pictures.Add(std::string(figure) + "_" + part + ":yoga_minigame", 3);
        }
        for (const char* file : {"content/engine/sprites.lua", "content/script/minigames/Yoga.lua"})
            RunCheckoutFile(file);
    }
};

TEST_F(DemoYoga, EachDifficultyHasPartsToMoveAndIsWonByClickingThemIntoThePose) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        game = OpenHosted<Yoga>("yoga", difficulty, frame);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(game, nullptr);
        // OpenYoga would do this, but it asks for the easy variation only, so the steps are
        // repeated here in the same order.
        GivePartsTheirPictures();
        frame->Tick(100);
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
        EXPECT_GT(game->GetToMatch(), 0);
        for (int part = 0; part < Yoga::kPartCount; ++part) {
            // A target equal to the frame count or above could not be reached, as poses count from
            // 0.
            ASSERT_LT(game->GetTarget(part), game->GetPart(part)->GetFrameCount()) << "part " << part;
            // A part already in pose takes no click, and one with four poses needs three at most.
            // The limit of four ends the loop even if a part never locks.
            for (int click = 0; click < 4 && game->GetPart(part)->IsSelfInputActive(); ++click) ClickPart(part);
            EXPECT_EQ(game->GetPosition(part), game->GetTarget(part)) << "part " << part;
        }
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

}  // namespace
