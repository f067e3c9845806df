/*
 * Runs the pop, heart, sparkle and dialog effects on nodes in a simulated world and checks scale,
 * colour alpha, position, visibility and the obsolete mark at chosen moments. A test builds a
 * SpriteWorld, starts an effect on a node or layer, then moves the clock with AdvanceTo, which
 * takes an absolute time in milliseconds and, where given, a step size. Times therefore have to
 * rise within a world, and tests that start a second effect save world.now first. The heart tests
 * also depend on the global random generator: they seed it and a local copy alike, then repeat the
 * effect's draws in the same order.
 */
#include "source/cm/feedback/Effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Random.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierGroup.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

using SpriteExtTest::SpriteWorld;

TEST(Effects, APopSquashesAndStretchesThroughItsFiveSteps) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> node = world.Add(0.0f, 0.0f);
    node->SetName("badge");
    node->SetUniformScale(2.0f);
    // The arguments are start delay, end delay, remove, show, hide and collapse. With both delays
    // zero and all four switches off, the pop has to bring the node back to its base scale.
    std::shared_ptr<KX::ModifierGroup> pop = Effects::Pop(node.Get(), 0, 0, false, false, false, false);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->GetName(), "Pop badge");
    // Each row is the end of one step, with the base scale of 2 already multiplied in. Width and
    // height move against each other, so x and y add up to 4 in every row: the first step goes to
    // 1.2 and 0.8 of the base, giving 2.4 and 1.6.
    struct Sample {
        int ms;
        float x, y;
    } const samples[] = {
        {130, 2.4f, 1.6f}, {220, 1.6f, 2.4f}, {290, 2.2f, 1.8f}, {360, 1.8f, 2.2f}, {430, 2.0f, 2.0f},
    };
    for (const Sample& s : samples) {
        world.AdvanceTo(s.ms);
        EXPECT_NEAR(node->GetScaleX(), s.x, 1e-4f) << s.ms << " ms";
        EXPECT_NEAR(node->GetScaleY(), s.y, 1e-4f) << s.ms << " ms";
    }
    EXPECT_TRUE(node->IsVisible());
    EXPECT_FALSE(node->IsObsolete());
}

TEST(Effects, ThePopsSwitchesChooseHowItStartsAndEnds) {
    // Times follow from the 430 ms pop plus the delays. In "waits first", 210 ms is 10 ms into the
    // 130 ms first step, which grows linearly from 0 to 1.2, hence 1.2 / 13. In "removed", the
    // scale has reached 0 by 430 ms but the node stays until the end delay runs out at 530 ms. A
    // base scale of 0 is treated as 1.
    struct Case {
        const char* what;
        int startDelay, endDelay;
        bool remove, show, hide, collapse;
        float baseScale;
        int checkAt;
        float scaleAtCheck;  // x scale at checkAt
        int endAt;
        float endScale;
        bool visible, obsolete;
        float alpha;
    } const cases[] = {
        {"grows from nothing", 0, 0, false, true, false, false, 1.0f, 0, 0.0f, 430, 1.0f, true, false, 1.0f},
        {"waits first", 200, 0, false, true, false, false, 1.0f, 210, 1.2f / 13.0f, 630, 1.0f, true, false, 1.0f},
        {"no base scale", 0, 0, false, false, false, false, 0.0f, 130, 1.2f, 430, 1.0f, true, false, 1.0f},
        {"collapses", 0, 0, false, false, false, true, 1.0f, 0, 1.0f, 430, 0.0f, true, false, 1.0f},
        {"removed", 0, 100, true, false, false, false, 1.0f, 500, 0.0f, 540, 0.0f, false, true, 1.0f},
        {"hidden", 0, 0, false, false, true, false, 1.0f, 0, 1.0f, 450, 1.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SpriteWorld world;
        KX::SmartPtr<SpriteExt> node = world.Add(0.0f, 0.0f);
        node->SetUniformScale(c.baseScale);
        // Starting invisible makes the later visibility check prove that the show switch turned
        // the node on.
        if (c.show) node->SetVisible(false);
        Effects::Pop(node.Get(), c.startDelay, c.endDelay, c.remove, c.show, c.hide, c.collapse);
        world.AdvanceTo(c.checkAt);
        // Rows with checkAt 0 have just their end state compared.
        if (c.checkAt > 0) {
            EXPECT_NEAR(node->GetScaleX(), c.scaleAtCheck, 1e-4f) << c.what;
        }
        world.AdvanceTo(c.endAt);
        EXPECT_NEAR(node->GetScaleX(), c.endScale, 1e-4f) << c.what;
        EXPECT_EQ(node->IsVisible(), c.visible) << c.what;
        EXPECT_EQ(node->IsObsolete(), c.obsolete) << c.what;
        // Hiding works through the colour: the "hidden" row ends with alpha 0 while IsVisible
        // stays true and the scale is back at 1.
        EXPECT_FLOAT_EQ(node->GetColor().alpha, c.alpha) << c.what;
    }
}

TEST(Effects, APopChainedAfterAnotherStepStartsWhenThatStepEnds) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> node = world.Add(0.0f, 0.0f);
    std::shared_ptr<KX::ModifierGroup> chain = world.tree->AddGroup("chain");
    std::shared_ptr<KX::Modifier> wait = chain->AtEnd(std::make_shared<KX::ModifierDelay>(100));
    // The pop is hung behind the wait, and the returned modifier is the last of the chain, so its
    // finished bit tells that the whole pop is over.
    std::shared_ptr<KX::Modifier> last = Effects::BuildPopModifier(node.Get(), wait, 0, 0, true, true, false, false);
    ASSERT_TRUE(last);
    world.AdvanceTo(90);
    // A shown pop grows from nothing, so a scale still at 1 here proves that its starting scale is
    // not applied while the wait runs.
    EXPECT_FLOAT_EQ(node->GetScaleX(), 1.0f);
    // The wait and the pop take 100 + 430 = 530 ms, so 560 is past the end.
    world.AdvanceTo(560);
    EXPECT_TRUE(node->IsObsolete());
    EXPECT_TRUE(last->IsFinishedBit());
}

TEST(Effects, AHeartGrowsRisesEightyUnitsWhileItSwaysAndGoesWhenItHasFaded) {
    struct Case {
        const char* what;
        bool big;
        float scale;
        int step;
    } const cases[] = {{"big heart", true, 1.0f, 10}, {"big heart", true, 1.0f, 33}, {"small heart", false, 0.5f, 33}};
    for (const Case& c : cases) {
        SpriteWorld world;
        KX::GameNode* layer = world.level->GetGameLayer();
        // The effect draws from the global generator; the mirror has the same seed and so yields
        // the same numbers. The first two draws set the sway and are discarded here, but they must
        // be made or the third would not match the flight time.
        KX::Random::Seed(77);
        KX::Rand mirror(77);
        mirror.NextInt(150000);
        mirror.NextInt(20000);
        // A third draw of 1234567, for example, gives 123 and a flight of 823 ms.
        const int flight = 700 + mirror.NextInt(3000000) / 10000;
        if (c.big)
            Effects::FlyBigHeart(layer, 100.0f, 200.0f);
        else
            Effects::FlyHeart(layer, 100.0f, 200.0f, KX::utf8string("heart"), 0, c.scale);
        auto* heart = dynamic_cast<KX::Sprite*>(layer->GetLastChild());
        ASSERT_NE(heart, nullptr) << c.what;
        EXPECT_FLOAT_EQ(heart->GetScaleY(), 0.0f) << c.what;

        world.AdvanceTo(300, c.step);
        EXPECT_NEAR(heart->GetScaleX(), c.scale, 0.01f) << c.what;
        EXPECT_NEAR(heart->GetY(), 200.0f, 4.0f) << c.what;  // grown before it rises
        // Growing takes 300 ms and the rise takes flight + 500 ms. At 560 ms before the end the
        // heart must still be fully opaque, so the fade belongs to the last part of the rise.
        const int end = 300 + flight + 500;
        world.AdvanceTo(end - 560, c.step);
        EXPECT_FLOAT_EQ(heart->GetColor().alpha, 1.0f) << c.what;
        EXPECT_NE(heart->GetX(), 100.0f) << c.what << ": it sways";
        // The end rarely falls on a 33 ms step, so the heart is checked one step before it, when
        // it must still exist, and one step after, when it must be gone.
        world.AdvanceTo(end - c.step, c.step);
        EXPECT_FALSE(heart->IsObsolete()) << c.what;
        EXPECT_LT(heart->GetColor().alpha, 0.2f) << c.what;
        world.AdvanceTo(end + c.step, c.step);
        EXPECT_TRUE(heart->IsObsolete()) << c.what;
        EXPECT_FLOAT_EQ(heart->GetY(), 120.0f) << c.what;
    }
    Effects::FlyBigHeart(nullptr, 0.0f, 0.0f);  // nowhere to fly: nothing happens
}

TEST(Effects, ABurstMakesItsSparklesAndTheyAllGo) {
    // A count of -1 asks for the default of 40 sparkles, while 0 really means none.
    struct Case {
        int count;
        bool ring;
        int made;
    } const cases[] = {{-1, false, 40}, {-1, true, 40}, {0, false, 0}, {3, true, 3}};
    for (const Case& c : cases) {
        SpriteWorld world;
        KX::SmartPtr<SpriteExt> parent = world.Add(0.0f, 0.0f);
        Effects::SparkleBurst(parent.Get(), KX::Pointf(5.0f, 5.0f), nullptr, c.ring, 30.0f, c.count);
        int made = 0;
        for (KX::GameNode* node = parent->GetFirstChild(); node; node = node->GetNextSibling()) {
            ++made;
            EXPECT_FALSE(node->IsVisible());
        }
        EXPECT_EQ(made, c.made) << c.count;
        // Without ring they leave 20 ms apart, each running its one frame 60 ms.
        world.AdvanceTo(20 * 40 + 100);
        for (KX::GameNode* node = parent->GetFirstChild(); node; node = node->GetNextSibling()) {
            EXPECT_TRUE(node->IsObsolete()) << c.count;
            if (c.ring) {
                // Ring sparkles end at one of two distances from the centre (5, 5): the full
                // radius of 30, or 20.
                const float d = std::hypot(node->GetX() - 5.0f, node->GetY() - 5.0f);
                EXPECT_TRUE(std::fabs(d - 30.0f) < 0.01f || std::fabs(d - 20.0f) < 0.01f) << d;
            }
        }
    }
}

TEST(Effects, ADialogPopsInFromFourFifthsAndOutToThemThenGoes) {
    for (const int step : {10, 33}) {
        SpriteWorld world;
        KX::SmartPtr<SpriteExt> dialog = world.Add(0.0f, 0.0f);
        dialog->SetName("note");
        dialog->SetUniformScale(2.0f);
        std::shared_ptr<KX::ModifierGroup> in = Effects::PopDialogIn(dialog.Get());
        EXPECT_EQ(in->GetName(), "PopDialogIn note");
        // The starting state, 0.8 of the base scale and alpha 0, is set by the call itself, before
        // the clock moves.
        EXPECT_FLOAT_EQ(dialog->GetScaleX(), 1.6f);
        EXPECT_FLOAT_EQ(dialog->GetColor().alpha, 0.0f);
        // Opening takes 180 ms; the extra step lets it finish when 180 is not a multiple of the
        // step.
        world.AdvanceTo(180 + step, step);
        EXPECT_FLOAT_EQ(dialog->GetScaleY(), 2.0f) << step;
        EXPECT_FLOAT_EQ(dialog->GetColor().alpha, 1.0f) << step;

        const int start = world.now;
        std::shared_ptr<KX::ModifierGroup> out = Effects::PopDialogOut(dialog.Get(), 0);
        EXPECT_EQ(out->GetName(), "PopDialogOut note");
        world.AdvanceTo(start + 300 - step, step);
        EXPECT_TRUE(dialog->IsVisible()) << step;
        EXPECT_FALSE(dialog->IsObsolete()) << step;
        EXPECT_GT(dialog->GetColor().alpha, 0.0f) << step;
        world.AdvanceTo(start + 300 + step, step);
        EXPECT_FALSE(dialog->IsVisible()) << step;
        EXPECT_TRUE(dialog->IsObsolete()) << step;
        // Closing stops at four fifths of the base scale, 2.0 * 0.8, and does not shrink to
        // nothing.
        EXPECT_FLOAT_EQ(dialog->GetScaleX(), 1.6f) << step;
    }
}

TEST(Effects, ADialogOpensWithAnEasedOutScaleAndClosesWithAnEasedInOne) {
    // The alpha moves linearly alongside, so it tells how far each pop is.
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> dialog = world.Add(0.0f, 0.0f);
    dialog->SetUniformScale(2.0f);
    Effects::PopDialogIn(dialog.Get());
    int samples = 0;
    for (int t = 20; t < 180; t += 20) {
        world.AdvanceTo(t);
        const float e = dialog->GetColor().alpha;
        if (e <= 0.0f || e >= 1.0f) continue;
        ++samples;
        // With half the time gone, e is 0.5 and the eased progress is 2 * 0.5 - 0.25 = 0.75, so
        // the scale should be 1.9.
        EXPECT_NEAR((dialog->GetScaleX() - 1.6f) / 0.4f, 2.0f * e - e * e, 0.01f) << t << " ms";
    }
    // Samples at either end of the fade are skipped, so this count keeps the loop from passing
    // without having compared anything.
    EXPECT_GE(samples, 5);

    world.AdvanceTo(400);
    const int start = world.now;
    Effects::PopDialogOut(dialog.Get(), 200);
    world.AdvanceTo(start + 200);
    EXPECT_FLOAT_EQ(dialog->GetColor().alpha, 1.0f) << "it waits its delay";
    EXPECT_FLOAT_EQ(dialog->GetScaleX(), 2.0f);
    samples = 0;
    for (int t = start + 220; t < start + 500; t += 20) {
        world.AdvanceTo(t);
        const float e = 1.0f - dialog->GetColor().alpha;
        if (e <= 0.0f || e >= 1.0f) continue;
        ++samples;
        // Closing starts slowly: at e = 0.5 just a quarter of the 0.4 is gone, which again gives a
        // scale of 1.9.
        EXPECT_NEAR((2.0f - dialog->GetScaleX()) / 0.4f, e * e, 0.01f) << t - start << " ms";
    }
    EXPECT_GE(samples, 10);
}

TEST(Effects, WithoutARingTheSparklesLeaveTwentyMillisecondsApartWithOneTheyLeaveTogether) {
    for (const bool ring : {false, true}) {
        SpriteWorld world;
        KX::SmartPtr<SpriteExt> parent = world.Add(0.0f, 0.0f);
        Effects::SparkleBurst(parent.Get(), KX::Pointf(5.0f, 5.0f), nullptr, ring, 30.0f, 4);
        std::vector<int> shownAt(4, -1);
        for (int t = 0; t < 200; t += 5) {
            world.AdvanceTo(t + 5, 5);
            int i = 0;
            for (KX::GameNode* node = parent->GetFirstChild(); node; node = node->GetNextSibling(), ++i)
                if (shownAt[i] < 0 && node->IsVisible()) shownAt[i] = world.now;
        }
        // A sparkle that was not seen would leave -1 and spoil the differences below, so the test
        // stops here.
        for (int i = 0; i < 4; ++i) ASSERT_GE(shownAt[i], 0) << ring << " " << i;
        // The first needs no wait of its own, so it may leave a step before the 20 ms are up.
        EXPECT_GT(shownAt[1] - shownAt[0], ring ? -1 : 10) << ring;
        // Together with the line above, this pins the ring's gap to exactly 0 and the other to
        // more than 10 and at most 20 ms.
        EXPECT_LE(shownAt[1] - shownAt[0], ring ? 0 : 20) << ring;
        for (int i = 2; i < 4; ++i) EXPECT_EQ(shownAt[i] - shownAt[i - 1], ring ? 0 : 20) << ring << " " << i;
    }
}

TEST(Effects, AHeartSwaysSidewaysByItsDrawnAmplitudeWhileItRises) {
    // Seeds whose draws sway it to either side, by more than the least swing.
    for (const uint32_t seed : {77u, 5u, 1234u}) {
        SpriteWorld world;
        KX::GameNode* layer = world.level->GetGameLayer();
        KX::Random::Seed(seed);
        KX::Rand mirror(seed);
        // The four draws must stay in the effect's order: amplitude, side, flight, ramp. A second
        // draw of 13000 divides to 1 and flips the sway to the other side.
        float amplitude = static_cast<float>(15 + mirror.NextInt(150000) / 10000);
        if (mirror.NextInt(20000) / 10000 == 1) amplitude = -amplitude;
        const int flight = 700 + mirror.NextInt(3000000) / 10000;
        const int ramp = 1500 + mirror.NextInt(500);
        Effects::FlyBigHeart(layer, 100.0f, 200.0f);
        auto* heart = dynamic_cast<KX::Sprite*>(layer->GetLastChild());
        ASSERT_NE(heart, nullptr);
        // The rise tells how long the sway has run: both start when the heart has grown.
        for (int t = 400; t < 300 + flight + 400; t += 50) {
            world.AdvanceTo(t);
            // Y falls by 80 over flight + 500 ms. With a flight of 800, a heart at y 160 is
            // halfway, so the sway has run 650 ms.
            const float swayMs = (200.0f - heart->GetY()) / 80.0f * static_cast<float>(flight + 500);
            const float swing = amplitude * std::min(1.0f, swayMs / static_cast<float>(ramp));
            // The cosine repeats every 1500 ms while the swing grows from 0 to the full amplitude
            // over the ramp, so the heart leaves x 100 without a jump. With amplitude 20 and ramp
            // 1600, 750 ms gives a cosine of -1 and a swing of about 9.4, so x is near 90.6.
            EXPECT_NEAR(heart->GetX(), 100.0f + std::cos(4.0f * 3.14159265f * swayMs / 3000.0f) * swing, 0.5f)
                << "seed " << seed << " at " << t << " ms";
        }
    }
}

}  // namespace
