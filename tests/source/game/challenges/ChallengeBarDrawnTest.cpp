// The challenge bar's ring drawn for real (OpenGL under the virtual
// display): at half the goal the half of the ring that its fill mask
// reveals first shows, the other half does not.

#include <gtest/gtest.h>

#include <png.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Mask.h"
#include "source/cm/objects/ThresholdSprite.h"
#include "source/game/challenges/Challenge.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"
#include "tests/source/game/challenges/ChallengeBarTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace {

constexpr int kRingSide = 16;
constexpr uint32_t kRingTeal = 0x2A9D8F;

// The left half of the ring fills first: its mask level is low, the right
// half's high.
std::shared_ptr<KX::Mask> LeftFirstMask() {
    std::vector<uint8_t> levels;
    for (int y = 0; y < kRingSide; ++y)
        for (int x = 0; x < kRingSide; ++x) levels.push_back(x < kRingSide / 2 ? 60 : 200);
    // Written into the game's content, where the mask reads its files.
    const KX::TestSupport::PngLayout layout(kRingSide, kRingSide, PNG_COLOR_TYPE_GRAY, 8, false, levels);
    const std::vector<uint8_t> png = KX::TestSupport::EncodePng(layout);
    GameTest::WriteWholeFile("art/challenge_ring_fill.png", std::string(png.begin(), png.end()));
    auto mask = std::make_shared<KX::Mask>(KX::utf8string("art/challenge_ring_fill.png"), KX::Mask::kAlphaMask);
    EXPECT_EQ(mask->Load(0.5f), -1);
    return mask;
}

class ChallengeRingDrawn : public ChallengeBarTest::LevelFixture {
protected:
    void SetUp() override {
        ChallengeBarTest::LevelFixture::SetUp();
        if (!screen.Open()) FAIL() << "no GL window";
    }
    SpriteExtTest::DrawnLevel screen;
};

TEST_F(ChallengeRingDrawn, HalfTheGoalShowsTheHalfOfTheRingItsMaskRevealsFirst) {
    ThresholdSprite* ring = bar->GetRing();
    ring->SetThresholdMask(LeftFirstMask());
    ring->SetSourceImage(screen.Solid(kRingTeal, kRingSide, kRingSide));
    ring->SetLocation(10.0f, 10.0f);
    auto rule = std::make_shared<Challenge>();
    rule->Setup(world.Run("return { goal = 4 }"));
    manager->SetCurrentChallenge(rule);
    rule->SetProgress(2);
    bar->UpdateProgressRing();
    ASSERT_FLOAT_EQ(ring->GetProgress(), 0.5f);

    screen.Draw(ring);
    EXPECT_TRUE(screen.Near(screen.Pixel(12, 18), kRingTeal)) << std::hex << screen.Pixel(12, 18);
    EXPECT_FALSE(screen.Near(screen.Pixel(22, 18), kRingTeal)) << std::hex << screen.Pixel(22, 18);

    rule->SetProgress(4);
    bar->UpdateProgressRing();
    screen.Draw(ring);
    EXPECT_TRUE(screen.Near(screen.Pixel(22, 18), kRingTeal)) << std::hex << screen.Pixel(22, 18);
}

}  // namespace
