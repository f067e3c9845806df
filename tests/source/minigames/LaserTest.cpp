#include "source/minigames/Laser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetServices.h"
#include "tests/source/minigames/MinigameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A picture 1000 x 800 around the frame's origin; a head 100 wide whose
// slider runs on a bar 220 wide with a knob 20 wide, so the knob's travel
// on the head is -100 .. 100; lock-on within 50 units. "easy" has one
// tattoo at (200, 100); "hard" two, the later one at (200, 100).
const char* const kLaserTable = R"(
local picture = { class = 'Button', isBackground = true, name = 'laser_picture', width = 1000, height = 800 }
local function tattoo(x, y) return { isTattoo = true, name = 'tattoo', x = x, y = y, width = 80, height = 80 } end
Laser = {
    heartPoints = 7,
    target = { class = 'Sprite', name = 'laser_head', width = 100, height = 100 },
    glass = { class = 'Sprite', name = 'laser_glass', visible = false },
    innerTarget = { class = 'Sprite', name = 'laser_zone' },
    slider_bar = { class = 'Sprite', name = 'laser_bar', width = 220, height = 20 },
    slider = { class = 'Sprite', name = 'laser_knob', width = 20, height = 30 },
    led = { class = 'Sprite', name = 'laser_led' },
    freedom_wideness = 0.1,
    thresholdVal = 50.9,
    variations = {
        { difficulty = 'easy', value = 0.5, hearts = { 30000, 20000, 10000 },
          shapes = { picture, tattoo(200, 100) } },
        { difficulty = 'hard', value = '0.5', hearts = { 30000, 20000, 10000 },
          shapes = { picture, tattoo(-300, 0), tattoo(200, 100) } },
    },
}
)";

constexpr float kTattooX = 200.0f;
constexpr float kTattooY = 100.0f;

class LaserGame : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override {
        MinigameFixture::SetUp();
        world.Run(kLaserTable);
        Player()->MarkMinigameTutorialShown(KX::utf8string("laser"));
        KX::WidgetServices services = m_SavedServices;
        services.getImage = [this](const KX::utf8string& name) {
            std::shared_ptr<KX::Image>& image = pictures[name.Bytes()];
            if (!image) image = std::make_shared<KX::Image>();
            return image;
        };
        KX::SetWidgetServices(services);
    }
    void TearDown() override {
        KX::SetWidgetServices(m_SavedServices);
        MinigameFixture::TearDown();
    }

    // The laser frame, placed and timed; false when no laser game opened.
    bool Start(const char* difficulty = "easy") {
        frame = OpenGame("laser", difficulty);
        game = frame ? dynamic_cast<Laser*>(frame->GetMinigame()) : nullptr;
        if (!game) return false;
        frame->Tick(100);
        return true;
    }
    // Moves the pointer to a point of the frame and lets a frame pass.
    void MoveTo(float x, float y) {
        Move(frame->GetX() + x, frame->GetY() + y);
        frame->Tick(16);
    }
    void PressAt(float x, float y) { Press(frame->GetX() + x, frame->GetY() + y); }
    void ReleaseAt(float x, float y) { Release(frame->GetX() + x, frame->GetY() + y); }
    // The frame's x where the knob stands at the fraction t of its travel.
    static float PowerX(float t) { return kTattooX - 100.0f + 200.0f * t; }
    // Drags the head onto the tattoo and lets go there.
    void LockOn() {
        PressAt(0.0f, 0.0f);
        MoveTo(kTattooX, kTattooY);
        ReleaseAt(kTattooX, kTattooY);
    }
    // A press once locked on, the knob slid to t, and the release.
    void Fire(float t) {
        PressAt(PowerX(0.0f), kTattooY);
        MoveTo(PowerX(t), kTattooY);
        ReleaseAt(PowerX(t), kTattooY);
    }
    KX::Image* Picture(const char* name) { return pictures[name].get(); }

    MinigameDialog* frame = nullptr;
    Laser* game = nullptr;
    std::map<std::string, std::shared_ptr<KX::Image>> pictures;

private:
    KX::WidgetServices m_SavedServices = KX::GetWidgetServices();
};

TEST_F(LaserGame, TheDescriptionBuildsTheHeadOnTheFrameWithItsPartsOnTheHead) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(game->GetTattooCount(), 1);
    EXPECT_EQ(game->GetThreshold(), 50);
    EXPECT_EQ(game->GetHeartPoints(), 7);
    EXPECT_EQ(game->GetTarget()->GetParent(), frame);
    for (KX::Sprite* part :
         {game->GetGlass(), game->GetInnerTarget(), game->GetSliderBar(), game->GetSlider(), game->GetLed()}) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->GetParent(), game->GetTarget()) << part->GetName().c_str();
    }
    EXPECT_TRUE(game->GetGlass()->IsVisible()) << "shown whatever its description says";
    EXPECT_EQ(game->GetPhase(), Laser::kPhaseAiming);
}

TEST_F(LaserGame, TheHeldHeadFollowsThePointerOnThePictureAndLocksOnExactlyAtTheThreshold) {
    ASSERT_TRUE(Start());
    CmTest::SoundRecorder sounds;
    KX::Sprite* head = game->GetTarget();
    // Not pressed: the head stays.
    MoveTo(-200.0f, -200.0f);
    EXPECT_NE(head->GetX(), -200.0f);
    PressAt(0.0f, 0.0f);
    // The picture's edge holds the head's edge, in whole units.
    MoveTo(900.5f, -700.0f);
    EXPECT_FLOAT_EQ(head->GetX(), 450.0f);
    EXPECT_FLOAT_EQ(head->GetY(), -350.0f);
    // Just beyond the threshold, then an update with no pointer: nothing moves.
    MoveTo(kTattooX + 30.0f, kTattooY + 40.5f);
    EXPECT_EQ(game->GetPhase(), Laser::kPhaseAiming);
    NoInput();
    frame->Tick(16);
    EXPECT_FLOAT_EQ(head->GetX(), kTattooX + 30.0f);
    EXPECT_FLOAT_EQ(head->GetY(), kTattooY + 40.5f);
    EXPECT_EQ(game->GetLed()->GetImage().get(), nullptr);
    // Exactly 50 away locks on and snaps onto the tattoo.
    MoveTo(kTattooX + 30.0f, kTattooY + 40.0f);
    EXPECT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
    EXPECT_FLOAT_EQ(head->GetX(), kTattooX);
    EXPECT_FLOAT_EQ(head->GetY(), kTattooY);
    EXPECT_EQ(game->GetLed()->GetImage().get(), Picture("green_light:laser_minigame"));
    EXPECT_EQ(Asked(sounds, "tap_laser"), 1);
    // Locked on, the head never moves again.
    MoveTo(-300.0f, 0.0f);
    EXPECT_FLOAT_EQ(head->GetX(), kTattooX);
    EXPECT_EQ(Asked(sounds, "tap_laser"), 1);
}

TEST_F(LaserGame, TheKnobsTenthOfTheTravelLightsTheZone) {
    ASSERT_TRUE(Start());
    LockOn();
    // The press that locked on does not fire: the knob waits for the next.
    PressAt(PowerX(0.45f), kTattooY);
    ASSERT_TRUE(game->IsFiring());
    // value 0.5, width 0.1: green from 0.4 up to, not including, 0.7.
    struct Case {
        float t;
        bool green;
        float knobX;
    } const cases[] = {
        {0.45f, true, -10.0f}, {0.35f, false, -30.0f}, {0.75f, false, 50.0f}, {0.4f, true, -20.0f},
        {0.7f, false, 40.0f},  {0.69f, true, 38.0f},   {1.5f, false, 100.0f}, {-0.5f, false, -100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        MoveTo(PowerX(c.t), kTattooY);
        EXPECT_EQ(game->IsInGreenZone(), c.green);
        EXPECT_NEAR(game->GetSlider()->GetX(), c.knobX, 1e-3f);
        EXPECT_EQ(game->GetInnerTarget()->GetImage().get(),
                  Picture(c.green ? "green_target:laser_minigame" : "red_target:laser_minigame"));
    }
}

TEST_F(LaserGame, APressBeforeTheLockOnNeverFires) {
    ASSERT_TRUE(Start());
    PressAt(0.0f, 0.0f);
    MoveTo(kTattooX, kTattooY);
    ASSERT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
    // Still the same press: the knob does not follow and the release counts nothing.
    MoveTo(PowerX(0.45f), kTattooY);
    EXPECT_FALSE(game->IsFiring());
    EXPECT_FALSE(game->IsInGreenZone());
    ReleaseAt(PowerX(0.45f), kTattooY);
    EXPECT_EQ(game->GetHits(), 0);
}

TEST_F(LaserGame, TwoTattoosNeedTwoReleasesInTheZoneAndTheWinPaysTheGroup) {
    ASSERT_TRUE(Start("hard"));
    CmTest::SoundRecorder sounds;
    EXPECT_EQ(game->GetTattooCount(), 2);
    EXPECT_NE(frame->FindChild(KX::utf8string("tattoo"), true), game->GetTattoo());
    const int scoreBefore = shift->GetScore().GetValue();
    // The later tattoo is the one the head locks onto.
    LockOn();
    ASSERT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
    Fire(0.35f);
    EXPECT_EQ(game->GetHits(), 0);
    Fire(0.5f);
    EXPECT_EQ(game->GetHits(), 1);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 1);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateRunning);
    // The knob keeps its place between presses: a press and a release count again.
    PressAt(PowerX(0.5f), kTattooY);
    ReleaseAt(PowerX(0.5f), kTattooY);
    EXPECT_EQ(game->GetHits(), 2);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
    EXPECT_TRUE(frame->WasSuccess());
    frame->Tick(16);
    frame->Tick(16);
    EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
    EXPECT_EQ(group->gained, 3);
    EXPECT_EQ(shift->GetScore().GetValue(), scoreBefore + 21);
}

TEST_F(LaserGame, AReleaseAfterTheTimeRanOutAddsNoHitAndTheLossStands) {
    ASSERT_TRUE(Start());
    LockOn();
    PressAt(PowerX(0.0f), kTattooY);
    MoveTo(PowerX(0.5f), kTattooY);
    ASSERT_TRUE(game->IsInGreenZone());
    CmTest::SoundRecorder sounds;
    while (frame->GetState() == MinigameDialog::kStateRunning) frame->Tick(1000);
    ReleaseAt(PowerX(0.5f), kTattooY);
    EXPECT_EQ(game->GetHits(), 0);
    EXPECT_FALSE(frame->WasSuccess());
    EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
    EXPECT_EQ(Asked(sounds, "minigame_successful"), 0);
    EXPECT_EQ(Asked(sounds, "minigame_correct"), 0);
}

TEST_F(LaserGame, ADescriptionThatCannotBePlayedEndsFailedAtOnceNamingWhatIsMissing) {
    struct Case {
        const char* change;
        const char* logged;
    } const cases[] = {
        {"Laser.variations[1].shapes = { Laser.variations[1].shapes[1] }", "\"isTattoo\""},
        {"Laser.target = nil", "\"target\""},
        {"Laser.target = { class = 'NoSuchClass' }", "\"target\""},
        {"Laser.slider = nil", "\"slider\""},
        {"Laser.slider_bar = nil", "\"slider_bar\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.Run(kLaserTable);
        world.Run(c.change);
        KX::TestSupport::LogCapture log;
        CmTest::SoundRecorder sounds;
        ASSERT_TRUE(Start());
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateEnded);
        EXPECT_FALSE(frame->WasSuccess());
        EXPECT_EQ(Asked(sounds, "minigame_unsuccessful"), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // Input and updates that still arrive find nothing to break.
        PressAt(kTattooX, kTattooY);
        MoveTo(kTattooX, kTattooY);
        ReleaseAt(kTattooX, kTattooY);
        frame->Tick(16);
        EXPECT_EQ(frame->GetState(), MinigameDialog::kStateClosed);
        CloseNow(frame);
    }
}

// A zero-sized picture would pin the head around the frame's origin, out of
// reach of the tattoo: without a picture the head is not bounded.
TEST_F(LaserGame, WithoutAPictureTheHeadGoesWhereThePointerGoes) {
    world.Run("Laser.variations[1].shapes = { Laser.variations[1].shapes[2] }");
    KX::TestSupport::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(log.Contains("\"isBackground\"")) << log.Text();
    PressAt(0.0f, 0.0f);
    MoveTo(900.0f, -700.0f);
    EXPECT_FLOAT_EQ(game->GetTarget()->GetX(), 900.0f);
    EXPECT_FLOAT_EQ(game->GetTarget()->GetY(), -700.0f);
    MoveTo(kTattooX, kTattooY);
    EXPECT_EQ(game->GetPhase(), Laser::kPhaseLockedOn);
}

TEST_F(LaserGame, AMissingLookOfTheHeadIsLoggedAndPlayGoesOn) {
    world.Run("Laser.led = nil Laser.glass = nil");
    KX::TestSupport::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(log.Contains("\"led\"")) << log.Text();
    EXPECT_TRUE(log.Contains("\"glass\"")) << log.Text();
    LockOn();
    Fire(0.5f);
    EXPECT_TRUE(frame->WasSuccess());
}

}  // namespace
