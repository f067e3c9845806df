/*
 * Plays the x-ray game as a player would and checks what the bones, the frame, the sounds, the log
 * and the score show for it. One fixture runs a small Lua table into the test world, opens the
 * game in its frame and turns frame coordinates into presses, moves and releases. A bone has to be
 * pressed first, follows the pointer on an update, and is set or left lying by the release. The
 * helpers share the frame and game pointers, so a test opens the game before using them. A second
 * fixture runs the demo's own scripts and plays its difficulties to a win.
 */
#include "source/minigames/XRay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Picture 1 with three bones 80 x 40: bone 0 (home 300, 300) and bone 1
// (home 400, 200, set at 410, 205) lie displaced; bone 2 is in place.
const char* const kXRayTable = R"(
XRay = {
    heartPoints = 7,
    background_1 = { class = 'Sprite', name = 'xray_picture', width = 800, height = 600 },
    parts_1 = {
        { name = 'bone0', x = 300, y = 300, width = 80, height = 40, brokenX = 600, brokenY = 500 },
        { name = 'bone1', x = 400, y = 200, width = 80, height = 40, brokenX = 700, brokenY = 100,
          overrideX = 410, overrideY = 205 },
        { name = 'bone2', x = 100, y = 100, width = 80, height = 40, brokenX = 900, brokenY = 900 },
    },
    debug_label = { class = 'Label', name = 'xray_debug', visible = true },
    variations = {
        { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, background = 1.9, broken_parts_ids = { 0, 1 } },
    },
}
)";

// SetUp runs the table again for each test, so a test may change the Lua table before it opens the
// game without touching the next test.
class XRayGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kXRayTable);
        if (MazPlayer* player = Player()) player->MarkMinigameTutorialShown(KX::utf8string("xray"));
    }
    // The x-ray frame for the group, shown and timed; the game is null when
    // none was made.
    MinigameDialog* OpenXRay() {
        game = OpenHosted<XRay>("xray", "easy", frame);
        if (!frame) return nullptr;
        frame->Tick(100);
        return frame;
    }
    // Bones and targets are given in the frame's coordinates, while the pointer helpers are fed
    // global ones.
    KX::Pointf Screen(float x, float y) { return frame->LocalToGlobal(x, y, true); }
    // Grips the bone by the middle of its 80 x 40 box, wherever it lies now: bone 0 at (600, 500)
    // is pressed at (640, 520). The offset fits only the sizes in the table above.
    void PressBone(int id) {
        KX::Button* bone = game->GetBone(id);
        const KX::Pointf grip = Screen(bone->GetX() + 40.0f, bone->GetY() + 20.0f);
        Press(grip.x, grip.y);
    }
    // The pointer at (x, y) of the frame for one update.
    void DragTo(float x, float y) {
        const KX::Pointf to = Screen(x, y);
        Move(to.x, to.y);
        frame->Tick(16);
    }
    // Runs no update, so what a test reads right after this comes from the release itself.
    void ReleaseAt(float x, float y) {
        const KX::Pointf to = Screen(x, y);
        Release(to.x, to.y);
    }
    // Leaves the bone set if its home falls in the square around (x, y), or lying at (x, y) if
    // not.
    void Carry(int id, float x, float y) {
        PressBone(id);
        DragTo(x, y);
        ReleaseAt(x, y);
    }

    // Null until the game is opened. The helpers use both pointers without a check, so a test
    // asserts on the opening first.
    MinigameDialog* frame = nullptr;
    XRay* game = nullptr;
};

// A bone has a button to carry it by and a picture to show it in place; the button is visible
// while the bone is displaced, the picture once it is not.
TEST_F(XRayGame, TheBrokenBonesLieDisplacedAndTheOthersShowTheirPictureInPlace) {
    ASSERT_NE(OpenXRay(), nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    EXPECT_NE(frame->FindChild(KX::utf8string("xray_picture"), true), nullptr) << "picture 1.9 is picture 1";
    EXPECT_EQ(game->GetBrokenCount(), 2);
    EXPECT_EQ(game->GetBone(0)->GetLocation(), KX::Pointf(600.0f, 500.0f));
    EXPECT_EQ(game->GetBone(0)->GetFrame(), 0);
    EXPECT_TRUE(game->GetBone(0)->IsVisible());
    EXPECT_FALSE(game->GetBonePicture(0)->IsVisible());
    EXPECT_FALSE(game->GetBone(2)->IsVisible());
    EXPECT_TRUE(game->GetBonePicture(2)->IsVisible());
    EXPECT_EQ(game->GetBonePicture(2)->GetLocation(), KX::Pointf(100.0f, 100.0f));
    EXPECT_EQ(game->GetSnapRect().width, 200.0f);
    EXPECT_TRUE(game->GetDebugLabel()->IsVisible());
}

// The square around the pointer takes its left and top edges, not its
// right and bottom ones.
TEST_F(XRayGame, ABoneSnapsOnTheSquaresLeftAndTopEdgesButNotOnItsRightAndBottomOnes) {
    ASSERT_NE(OpenXRay(), nullptr);
    CmTest::SoundRecorder sounds;
    PressBone(0);
    ASSERT_EQ(game->GetSelected(), 0);
    EXPECT_EQ(Asked(sounds, "pick_up_bone"), 1);
    struct Case {
        const char* edge;
        float x, y;
        bool snaps;
    } const cases[] = {
        {"left", 400.0f, 300.0f, true},           {"top", 300.0f, 400.0f, true},
        {"right", 200.0f, 300.0f, false},         {"bottom", 300.0f, 200.0f, false},
        {"past the left", 400.5f, 300.0f, false}, {"inside", 350.0f, 250.0f, true},
    };
    // The bone stays held through the whole loop, so one that snapped must also come loose again.
    // With the pointer at (400, 300) the square spans 300 to 500 across and just takes in the home
    // at 300; at (200, 300) it spans 100 to 300 and misses it; at 400.5 it starts at 300.5, too
    // far right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        DragTo(c.x, c.y);
        EXPECT_EQ(game->GetBone(0)->GetLocation(), c.snaps ? KX::Pointf(300.0f, 300.0f) : KX::Pointf(c.x, c.y));
        EXPECT_EQ(game->GetSnapRect(), KX::Rectf(c.x - 100.0f, c.y - 100.0f, 200.0f, 200.0f));
    }
    // This text comes from the loop's last case, so it changes if the cases are reordered.
    EXPECT_EQ(game->GetDebugLabel()->GetText(), "350,250 (0)");
    // An update without a pointer message leaves the bone where it is.
    frame->Tick(16);
    EXPECT_EQ(game->GetBone(0)->GetLocation(), KX::Pointf(300.0f, 300.0f));
}

// At 401 the square starts at 301 and misses the home at 300; at 399 it starts at 299 and the bone
// is set. The second press still hits because the grip is taken from the bone's current location.
TEST_F(XRayGame, ABoneLetGoAwayFromItsPlaceStaysThereAndCanBeTakenAgain) {
    ASSERT_NE(OpenXRay(), nullptr);
    CmTest::SoundRecorder sounds;
    Carry(0, 401.0f, 300.0f);
    EXPECT_EQ(game->GetSelected(), -1);
    EXPECT_FALSE(game->IsInPlace(0));
    EXPECT_EQ(game->GetBone(0)->GetLocation(), KX::Pointf(401.0f, 300.0f));
    EXPECT_EQ(Asked(sounds, "place_bone"), 0);
    Carry(0, 399.0f, 300.0f);
    EXPECT_TRUE(game->IsInPlace(0));
    EXPECT_EQ(Asked(sounds, "place_bone"), 1);
    EXPECT_FALSE(game->GetBone(0)->IsVisible());
    EXPECT_FALSE(game->GetBone(0)->IsSelfInputActive());
    EXPECT_TRUE(game->GetBonePicture(0)->IsVisible());
    EXPECT_EQ(game->GetBonePicture(0)->GetLocation(), KX::Pointf(300.0f, 300.0f));
    // A set bone is never picked up again.
    game->OnClick(0);
    EXPECT_EQ(game->GetSelected(), -1);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(XRayGame, SettingTheLastBoneWinsAndTheGroupIsPaid) {
    ASSERT_NE(OpenXRay(), nullptr);
    const int scoreBefore = shift->GetScore().GetValue();
    Carry(0, 300.0f, 300.0f);
    // The square here spans 350 to 550 across and 150 to 350 down, so the home (400, 200) is well
    // inside although the pointer is 50 off both ways.
    Carry(1, 450.0f, 250.0f);
    // Set at its override position.
    EXPECT_EQ(game->GetBonePicture(1)->GetLocation(), KX::Pointf(410.0f, 205.0f));
    EXPECT_EQ(game->GetBone(1)->GetLocation(), KX::Pointf(410.0f, 205.0f));
    // No update has run since the release, so setting the last bone ends the game by itself; the
    // two updates below close the frame.
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 3 * 7);
}

TEST_F(XRayGame, ABoneLetGoOnItsPlaceAfterTheTimeRanOutStaysALoss) {
    ASSERT_NE(OpenXRay(), nullptr);
    Carry(0, 300.0f, 300.0f);
    PressBone(1);
    DragTo(400.0f, 200.0f);
    // While carried, the bone lies at its home and not at its override (410, 205), which counts
    // only once it is set.
    ASSERT_EQ(game->GetBone(1)->GetLocation(), KX::Pointf(400.0f, 200.0f));
    // Recording starts after bone 0 was set, so its sound does not spoil the count of zero below.
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    ReleaseAt(400.0f, 200.0f);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_FALSE(game->IsInPlace(1));
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_EQ(game->GetSelected(), -1);
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    EXPECT_EQ(Asked(sounds, "place_bone"), 0);
}

// Ids count from 0, so 2 is the last good one of three bones, and a bad id spoils the list even
// beside a good 0. The game object is still made; it is the frame that has already ended when the
// opening returns.
TEST_F(XRayGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceAndSaysWhy) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"XRay.variations[1].broken_parts_ids = { 0, 3 }", "names bone 3 of 3"},
        {"XRay.variations[1].broken_parts_ids = { -1 }", "names bone -1 of 3"},
        {"XRay.parts_1 = nil", "\"parts_1\" is missing"},
        {"XRay.parts_1 = {}", "\"parts_1\" is missing or lists no bones"},
        {"XRay.background_1 = nil", "\"background_1\" is missing"},
        {"XRay.variations[1].background = 2", "\"background_2\" is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Undoes the change of the case before, so that each case fails for its own reason alone.
        world.Run(kXRayTable);
        world.Run(c.change);
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_NE(OpenXRay(), nullptr);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        CloseNow(frame);
    }
}

TEST_F(XRayGame, WithoutItsDebugLabelTheGameStillPlays) {
    // Unlike a missing picture or bone list, a missing label is only logged, and dragging has to
    // work without it.
    world.Run("XRay.debug_label = nil");
    KX::TestSupport::LogCapture log;
    ASSERT_NE(OpenXRay(), nullptr);
    EXPECT_TRUE(log.Contains("\"debug_label\" is missing")) << log.Text();
    Carry(0, 300.0f, 300.0f);
    Carry(1, 400.0f, 200.0f);
    EXPECT_TRUE(frame->WasSuccess());
}

}  // namespace

namespace {

// The demo's own X-ray table, read from the checkout.
class DemoXRay : public XRayGame {
protected:
    void SetUp() override {
        XRayGame::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/minigames/XRay.lua"})
            RunCheckoutFile(file);
    }
};

TEST_F(DemoXRay, EachDifficultyStartsWithEveryBrokenBoneOutOfReachOfItsPlaceAndCanBeWon) {
    for (const char* difficulty : {"easy", "medium", "hard"}) {
        SCOPED_TRACE(difficulty);
        // Opened directly because OpenXRay asks for the easy variation only.
        game = OpenHosted<XRay>("xray", difficulty, frame);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(game, nullptr);
        frame->Tick(100);
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        ASSERT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
        ASSERT_GT(game->GetBrokenCount(), 0);
        for (int id = 0; id < game->GetBoneCount(); ++id) {
            // Bones that are not broken count as in place from the start.
            if (game->IsInPlace(id)) continue;
            const KX::Pointf from = game->GetBone(id)->GetLocation();
            const KX::Pointf to = game->GetTargetPosition(id);
            // The square reaches 100 from the pointer, so a gap of 100 along one axis is enough; a
            // bone 99 off both ways would fail here.
            EXPECT_TRUE(std::abs(from.x - to.x) >= 100.0f || std::abs(from.y - to.y) >= 100.0f) << "bone " << id;
            // The bones carry no size without their pictures: picked up as
            // their button would.
            game->OnClick(id);
            // Dropped 30 off both ways, so the win does not depend on hitting the exact spot.
            DragTo(to.x + 30.0f, to.y - 30.0f);
            ReleaseAt(to.x + 30.0f, to.y - 30.0f);
            EXPECT_TRUE(game->IsInPlace(id)) << "bone " << id;
        }
        EXPECT_TRUE(frame->WasSuccess());
        CloseNow(frame);
    }
}

}  // namespace
