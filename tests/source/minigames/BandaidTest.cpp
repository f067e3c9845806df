/*
 * Plays the bandaid minigame with simulated pointer messages and checks what sticks, what is shown
 * and how the round ends. A test opens the minigame's frame, ticks it once so that things have
 * their places, then presses a bandaid, moves, ticks and releases; the bandaid's own position, the
 * placed count and the frame's state tell the outcome. Three fixtures differ in where the shapes
 * come from: the shared test set-up, a Lua table with mirrored shapes and a decoy, and the demo's
 * scripts. Whatever shapes the game has to be in place before the frame is opened.
 */
#include "source/minigames/Bandaid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Factory.h"
#include "engine/core/ObjectFactory.h"
#include "engine/widgets/Button.h"
#include "source/game/patients/Customer.h"
#include "source/game/places/CrimeSceneMarker.h"
#include "tests/source/minigames/MinigameTestSupport.h"

namespace {

// The frame is already open when a test body starts, so changes to the script tables or the
// patient come too late for it. Tests that need such changes use BandaidKnee, which opens the
// frame on demand.
class BandaidGame : public MinigameTest::MinigameFixture {
protected:
    // A failed ASSERT here keeps GoogleTest from running the test body, so the tests use frame and
    // game without checking them again.
    void SetUp() override {
        MinigameFixture::SetUp();
        frame = Open();
        ASSERT_NE(frame, nullptr);
        game = dynamic_cast<Bandaid*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        frame->Tick(100);  // placed and timed
    }
    // A point of the frame on the screen.
    KX::Pointf Screen(float x, float y) { return frame->LocalToGlobal(x, y, true); }
    // Presses the bandaid, carries it to (x, y) of the frame and lets go.
    void Carry(int id, float x, float y) {
        KX::Button* bandaid = game->GetBandaid(id);
        // The grip lies inside the bandaid, 50 right of and 20 below its position. That offset is
        // not kept while carrying: the bandaid's own position goes to the pointer, so (x, y) is
        // where the bandaid lands, not where the grip does.
        const KX::Pointf grip = Screen(bandaid->GetX() + 50.0f, bandaid->GetY() + 20.0f);
        Press(grip.x, grip.y);
        const KX::Pointf to = Screen(x, y);
        Move(to.x, to.y);
        // The tick comes between move and release so that the frame updates with the pointer at
        // its target before the drop is judged.
        frame->Tick(16);
        Release(to.x, to.y);
    }

    MinigameDialog* frame = nullptr;
    Bandaid* game = nullptr;
};

TEST_F(BandaidGame, TheDescriptionMakesTheNodesOfTheChosenVariation) {
    EXPECT_EQ(game->GetBandaidCount(), 2);
    ASSERT_NE(game->GetScratch(1), nullptr);
    // Past the last scratch the getter gives null, which the demo test further down relies on to
    // end its loop.
    EXPECT_EQ(game->GetScratch(2), nullptr);
    EXPECT_EQ(game->GetHeartPoints(), 12);
    // "yes" is no true value.
    EXPECT_FALSE(frame->IsCursorHidden());
    EXPECT_FALSE(game->GetShadow()->IsVisible());
    for (int id : {0, 1}) {
        EXPECT_FALSE(game->GetStuck(id)->IsVisible());
        // Before anything is placed, the hidden stuck bandaid of an index waits at the scratch of
        // the same index.
        EXPECT_FLOAT_EQ(game->GetStuck(id)->GetX(), game->GetScratch(id)->GetX());
    }
    EXPECT_TRUE(game->GetBandaid(1)->IsFlippedHorizontally());
    EXPECT_EQ(game->GetBandaid(1)->GetFrame(), 1);
}

TEST_F(BandaidGame, ABandaidFollowsThePointerAndSticksOnlyCloserThanHalfAScratch) {
    CmTest::SoundRecorder sounds;
    KX::Button* bandaid = game->GetBandaid(0);
    const KX::Pointf home = bandaid->GetLocation();
    const KX::Pointf grip = Screen(home.x + 50.0f, home.y + 20.0f);
    Press(grip.x, grip.y);
    EXPECT_EQ(game->GetHeld(), 0);
    EXPECT_EQ(Asked(sounds, "pick_up_bandaid"), 1);
    EXPECT_TRUE(game->GetShadow()->IsVisible());
    const KX::Pointf over = Screen(420.0f, 310.0f);
    Move(over.x, over.y);
    frame->Tick(16);
    EXPECT_FLOAT_EQ(bandaid->GetX(), 420.0f);
    // The shadow runs 10 to the right of the carried bandaid: 420 + 10 = 430.
    EXPECT_FLOAT_EQ(game->GetShadow()->GetX(), 430.0f);
    // An update without a pointer message leaves it there.
    frame->Tick(16);
    EXPECT_FLOAT_EQ(bandaid->GetX(), 420.0f);
    Release(over.x, over.y);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_EQ(bandaid->GetLocation().x, home.x) << "too far: back home";
    EXPECT_FALSE(game->GetShadow()->IsVisible());

    // Exactly half the width away is not close enough.
    Carry(0, 350.0f, 300.0f);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    // The right frame but mirrored differently never sticks there.
    Carry(1, 300.0f, 300.0f);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    // One unit nearer than the refused drop: 349 is 49 from the scratch at 300, under half its
    // width of 100, while 350 is exactly 50 away.
    Carry(0, 349.0f, 300.0f);
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_FALSE(bandaid->IsVisible());
    EXPECT_TRUE(game->GetStuck(0)->IsVisible());
    EXPECT_EQ(Asked(sounds, "place_bandaid"), 1);
    // One of two bandaids is placed, so the game has to go on.
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
}

TEST_F(BandaidGame, TheLastBandaidWinsAndTheGroupIsPaid) {
    const int scoreBefore = shift->GetScore().GetValue();
    Carry(0, 300.0f, 300.0f);
    Carry(1, 600.0f, 300.0f);
    // No tick follows the last release, so the win is decided within the drop itself. Closing
    // takes the two updates below, and the payment is checked after them.
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    // The 3 gained, at the 12 points the first test reads from GetHeartPoints(), make 36.
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 36);
}

TEST_F(BandaidGame, ADropAfterTheTimeRanOutStaysALoss) {
    Carry(0, 300.0f, 300.0f);
    KX::Button* last = game->GetBandaid(1);
    // Pressed by hand instead of through Carry, which would let go before the time could run out.
    const KX::Pointf grip = Screen(last->GetX() + 50.0f, last->GetY() + 20.0f);
    Press(grip.x, grip.y);
    ASSERT_EQ(game->GetHeld(), 1);
    // Held over its scratch while the time runs out, then let go.
    const KX::Pointf to = Screen(600.0f, 300.0f);
    Move(to.x, to.y);
    frame->Tick(16);
    ASSERT_FLOAT_EQ(last->GetX(), 600.0f);
    // Started after both pick-ups and the first placing, so the counts below cover just the time
    // running out and the late drop.
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    Release(to.x, to.y);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(game->GetPlacedCount(), 1);
    // Exactly one: the late release must neither report the loss again nor turn it into a win,
    // although the bandaid lies right on its matching scratch.
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_FALSE(game->GetShadow()->IsVisible());
    EXPECT_TRUE(last->IsVisible()) << "back home, not stuck";
}

TEST_F(BandaidGame, AClickWhileTheFrameIsPausedPicksNothingUp) {
    frame->SetState(MinigameDialog::kStatePaused);
    // Calls the handler directly, so the refusal has to come from the game's own check of the
    // frame's state and not from how pointer messages are delivered.
    game->OnClick(0);
    EXPECT_EQ(game->GetHeld(), -1);
}

// The crime scene's minigame opens the same frame, named for no group.
TEST_F(BandaidGame, TheCrimeScenesMinigameOpensIt) {
    // The frame from SetUp is closed first, because the new one is looked up by its dialog name.
    // From here on frame and game no longer stand for the open minigame; the test works with
    // opened instead.
    frame->DoneCloseMinigame();
    shift->ReadMinigames(world.Run("return { minigames = { 'bandaid' } }"));
    world.Run("levelDesc = levelDesc or {} levelDesc.bandaid = { 'easy' }");
    auto* marker = dynamic_cast<CrimeSceneMarker*>(Add("{ class = 'CrimeSceneMarker', name = 'A' }"));
    ASSERT_NE(marker, nullptr);
    marker->LaunchMinigame(KX::utf8string("bandaid"));
    auto opened = KX::SmartPtrCast<MinigameDialog>(Scene()->FindDialog(KX::utf8string("MINIGAME")));
    ASSERT_TRUE(opened);
    EXPECT_NE(dynamic_cast<Bandaid*>(opened->GetMinigame()), nullptr);
}

}  // namespace

namespace {

// A knee with four scratches: S0 (frame 0), S1 (frame 1, mirrored both
// ways), S2 (frame 1, mirrored only sideways) and a decoy S3 (frame 2); and
// three bandaids: B0 and B2 (frame 0) and B1 (frame 1, mirrored both ways).
// The backdrop and knee of a patient of gender "female" and race "b".
const char* const kKneeShapes = R"(
local function scratch(frame, x, h, v)
    return { isScratch = true, image = 'scratch:bandaid_minigame', frame = frame, x = x, y = 300, width = 100,
             height = 40, isFlippedHorizontal = h, isFlippedVertical = v }
end
local function bandaid(frame, x, h, v)
    return { isBandaid = true, frame = frame, x = x, y = 800, width = 100, height = 40, isFlippedHorizontal = h,
             isFlippedVertical = v }
end
Bandaid.background_female_b = { class = 'Sprite', name = 'backdrop_female_b' }
Bandaid.knee_b = { class = 'Sprite', name = 'knee_b' }
Bandaid.variations = { { difficulty = 'easy', hearts = { 30000, 20000, 10000 }, shapes = {
    scratch(0, 300), scratch(1, 600, true, true), scratch(1, 900, true, false), scratch(2, 1200),
    bandaid(0, 200), bandaid(1, 400, true, true), bandaid(0, 600),
} } }
)";

// A button that keeps the picture name its description gave (no picture
// loads without a renderer).
class SheetButton : public KX::Button {
public:
    void Setup(const KX::LuaVar& description) override {
        // The base class sets the button up as usual; the name is only copied beside it, so the
        // game's behaviour stays that of a plain button.
        KX::Button::Setup(description);
        sheet = description.Get("image").AsString().Bytes();
    }
    std::string sheet;
};

// Opening is left to OpenFor, since the shapes, the button class and the patient's looks must all
// be set before the game is made.
class BandaidKnee : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kKneeShapes);
        // Takes over the class name "Button" in the factory, so buttons made from descriptions
        // after this are SheetButtons and SheetOf can read their sheet.
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("Button"),
                                                        std::make_shared<KX::FactoryFor<SheetButton>>());
    }
    // The frame opened for a patient of that gender and race.
    MinigameDialog* OpenFor(const char* gender, const char* race) {
        Customer* patient = group->GetMainCustomer();
        if (!patient) return nullptr;
        // Set before Open, because the sheet, backdrop and knee are chosen from these values for
        // the game being opened. Null comes back when there is no patient, no frame or another
        // minigame in it, so callers assert on the result.
        patient->SetAppearance(KX::utf8string("gender"), KX::utf8string(gender), 0);
        patient->SetAppearance(KX::utf8string("race"), KX::utf8string(race), 0);
        frame = Open();
        game = frame ? dynamic_cast<Bandaid*>(frame->GetMinigame()) : nullptr;
        if (frame) frame->Tick(100);
        return game ? frame : nullptr;
    }
    // Pointer messages take screen points, while the tests name points of the frame.
    KX::Pointf Screen(float x, float y) { return frame->LocalToGlobal(x, y, true); }
    // The first half of a carry; DropAt is the second. Being apart, they let a test look at the
    // held bandaid and its shadow in between.
    void PickUp(int id) {
        KX::Button* bandaid = game->GetBandaid(id);
        const KX::Pointf grip = Screen(bandaid->GetX() + 50.0f, bandaid->GetY() + 20.0f);
        Press(grip.x, grip.y);
    }
    void DropAt(float x, float y) {
        const KX::Pointf to = Screen(x, y);
        Move(to.x, to.y);
        frame->Tick(16);
        Release(to.x, to.y);
    }

    // The sheet a bandaid's picture was asked from.
    static std::string SheetOf(KX::Button* bandaid) {
        auto* recorded = dynamic_cast<SheetButton*>(bandaid);
        return recorded ? recorded->sheet : "<not made by the factory>";
    }

    MinigameDialog* frame = nullptr;
    Bandaid* game = nullptr;
};

TEST_F(BandaidKnee, ThePatientsGenderPicksTheSheetAndWithTheRaceTheBackdropAndKnee) {
    struct Case {
        const char* gender;
        const char* race;
        const char* sheet;
        const char* backdrop;
        const char* knee;
    } const cases[] = {
        {"female", "b", "bandaids1:bandaid_minigame", "backdrop_female_b", "knee_b"},
        {"male", "b", "bandaids2:bandaid_minigame", nullptr, "knee_b"},
        {"", "", "bandaids2:bandaid_minigame", "bandaid_background", "bandaid_knee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gender '" << c.gender << "' race '" << c.race << "'");
        ASSERT_NE(OpenFor(c.gender, c.race), nullptr);
        for (int id = 0; id < game->GetBandaidCount(); ++id) {
            EXPECT_EQ(SheetOf(game->GetBandaid(id)), c.sheet) << id;
        }
        for (const char* name : {"backdrop_female_b", "bandaid_background"}) {
            // With no backdrop named, wanted is false for both names, so the male case demands
            // that neither the female backdrop nor the plain one is there.
            const bool wanted = c.backdrop && std::string(name) == c.backdrop;
            EXPECT_EQ(frame->FindChild(KX::utf8string(name), true) != nullptr, wanted) << name;
        }
        for (const char* name : {"knee_b", "bandaid_knee"})
            EXPECT_EQ(frame->FindChild(KX::utf8string(name), true) != nullptr, std::string(name) == c.knee) << name;
        // Closed before the next case, so that the next frame is made anew with the next patient's
        // looks.
        CloseNow(frame);
    }
}

TEST_F(BandaidKnee, ABandaidSticksOnlyOnAScratchOfItsShapeMirroredBothWaysAsItIs) {
    ASSERT_NE(OpenFor("female", "b"), nullptr);
    // Carried, the shadow takes the bandaid's shape and mirroring.
    PickUp(1);
    ASSERT_EQ(game->GetHeld(), 1);
    EXPECT_EQ(game->GetShadow()->GetFrame(), 1);
    EXPECT_TRUE(game->GetShadow()->IsFlippedHorizontally());
    EXPECT_TRUE(game->GetShadow()->IsFlippedVertically());
    // S2 differs only in its vertical mirroring: back home, the shadow plain again.
    DropAt(900.0f, 300.0f);
    EXPECT_EQ(game->GetPlacedCount(), 0);
    // The shadow node is shared by the bandaids, so a shape or mirroring left on it would show
    // under the next one picked up.
    EXPECT_EQ(game->GetShadow()->GetFrame(), 0);
    EXPECT_FALSE(game->GetShadow()->IsFlippedHorizontally());
    EXPECT_FALSE(game->GetShadow()->IsFlippedVertically());
    PickUp(1);
    // The same bandaid that S2 refused sticks on S1, at x 600, which has frame 1 and both
    // mirrorings; the failed drop has not spoiled it.
    DropAt(600.0f, 300.0f);
    EXPECT_EQ(game->GetPlacedCount(), 1);
    EXPECT_TRUE(game->GetStuck(1)->IsVisible());
}

TEST_F(BandaidKnee, EveryBandaidStuckWinsEvenTwoOnOneScratchWhileOtherScratchesStayBare) {
    ASSERT_NE(OpenFor("female", "b"), nullptr);
    PickUp(1);
    DropAt(600.0f, 300.0f);
    // B2 on S0: its own stuck bandaid shows there, not the one of S0's place in the list.
    PickUp(2);
    DropAt(300.0f, 300.0f);
    ASSERT_EQ(game->GetPlacedCount(), 2);
    EXPECT_TRUE(game->GetStuck(2)->IsVisible());
    // S2 at x 900 shares B2's index, S0 at x 300 is the one it was dropped on. Equal places show
    // that the stuck bandaid goes to the scratch that was hit.
    EXPECT_EQ(game->GetStuck(2)->GetLocation(), game->GetScratch(0)->GetLocation());
    EXPECT_FALSE(game->GetStuck(0)->IsVisible());
    // A stuck bandaid cannot be picked up again.
    game->OnClick(2);
    EXPECT_EQ(game->GetHeld(), -1);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // The last one on a scratch already covered still sticks and wins,
    // with S2 and S3 bare.
    PickUp(0);
    DropAt(300.0f, 300.0f);
    // Three bandaids are placed against four scratches, so winning counts bandaids and does not
    // ask for covered scratches.
    EXPECT_EQ(game->GetPlacedCount(), 3);
    EXPECT_TRUE(game->GetStuck(0)->IsVisible());
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
}

}  // namespace

namespace {

// The demo's own frame and Bandaid table, read from the checkout.
class DemoBandaid : public MinigameTest::MinigameFixture {
protected:
    // The checkout's scripts run after the base set-up, so a frame opened later is built from
    // their tables.
    void SetUp() override {
        MinigameFixture::SetUp();
        for (const char* file : {"content/engine/sprites.lua", "content/script/Minigames.lua"}) RunCheckoutFile(file);
    }
};

TEST_F(DemoBandaid, EachVariationMakesAGameWhoseEveryBandaidHasItsScratch) {
    for (const char* difficulty : {"easy", "hard"}) {
        SCOPED_TRACE(difficulty);
        MinigameDialog* frame = Open(difficulty);
        ASSERT_NE(frame, nullptr);
        auto* game = dynamic_cast<Bandaid*>(frame->GetMinigame());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->GetDifficultyName(), difficulty);
        EXPECT_EQ(frame->GetTimeValues().Count(), 4);
        // Guards the loop below, which would pass without checking anything if a variation had no
        // bandaids.
        EXPECT_GT(game->GetBandaidCount(), 1);
        for (int id = 0; id < game->GetBandaidCount(); ++id) {
            KX::Button* bandaid = game->GetBandaid(id);
            bool matched = false;
            for (int i = 0; game->GetScratch(i); ++i) {
                KX::Sprite* scratch = game->GetScratch(i);
                // The same three properties decide a drop: frame and both mirrorings. Two bandaids
                // may find the same scratch here, which the game allows as well.
                matched = matched || (scratch->GetFrame() == bandaid->GetFrame() &&
                                      scratch->IsFlippedHorizontally() == bandaid->IsFlippedHorizontally() &&
                                      scratch->IsFlippedVertically() == bandaid->IsFlippedVertically());
            }
            EXPECT_TRUE(matched) << "bandaid " << id;
        }
        CloseNow(frame);
    }
}

}  // namespace
