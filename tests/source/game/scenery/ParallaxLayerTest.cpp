// Parallax layers: the two copies of the picture a layer is built with, and
// the move of each tick, which keeps the layer within one period left of 0
// and reports a wrap; a layer without a positive period stays where it is.

#include "source/game/scenery/ParallaxLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"

#include "tests/source/game/products/ProductTestSupport.h"

namespace {

class ParallaxLayerTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override { Picture("street", 400, 50); }

    ParallaxLayer* Layer(const std::string& keys) {
        KX::SmartPtr<KX::RefCount> made = world.App().GetObjectFactory()->CreateObjectFromDescription(
            world.Run("return { class = 'ParallaxLayer', " + keys + " }"));
        layers.push_back(KX::SmartPtrCast<ParallaxLayer>(made));
        return layers.back().Get();
    }

    std::vector<KX::SmartPtr<ParallaxLayer>> layers;
};

TEST_F(ParallaxLayerTest, TheBackgroundIsShownTwiceSpacingPictureWidthsApart) {
    struct Case {
        const char* keys;
        float secondX;
    };
    const Case cases[] = {
        {"background = 'street'", 400.0f},
        {"background = 'street', spacing = 1.5", 600.0f},
        {"background = 'street', spacing = 0", 0.0f},
    };
    for (const Case& c : cases) {
        ParallaxLayer* layer = Layer(c.keys);
        ASSERT_NE(layer, nullptr) << c.keys;
        ASSERT_EQ(layer->GetBackgrounds().Count(), 2) << c.keys;
        for (const KX::SmartPtr<KX::Sprite>& copy : layer->GetBackgrounds()) {
            EXPECT_EQ(copy->GetParent(), layer) << c.keys;
            EXPECT_EQ(copy->GetImage(), pictures["street"]) << c.keys;
            EXPECT_FLOAT_EQ(copy->GetWidth(), 400.0f) << c.keys;
            EXPECT_FLOAT_EQ(copy->GetY(), 0.0f) << c.keys;
        }
        EXPECT_FLOAT_EQ(layer->GetBackgrounds()[0]->GetX(), 0.0f) << c.keys;
        EXPECT_FLOAT_EQ(layer->GetBackgrounds()[1]->GetX(), c.secondX) << c.keys;
    }
    EXPECT_TRUE(Layer("")->GetBackgrounds().IsEmpty());
    EXPECT_TRUE(Layer("background = 7")->GetBackgrounds().IsEmpty());
    // A missing picture still gives two copies, with nothing to show.
    ParallaxLayer* missing = Layer("background = 'nowhere'");
    ASSERT_EQ(missing->GetBackgrounds().Count(), 2);
    EXPECT_FALSE(missing->GetBackgrounds()[0]->GetImage());
}

TEST_F(ParallaxLayerTest, AMoveKeepsTheLayerWithinOnePeriodLeftOfZeroAndReportsAWrap) {
    struct Case {
        float x;
        int ms;
        float speed;
        const char* keys;
        float endX;
        bool wrapped;
    };
    const Case cases[] = {
        {-100.0f, 40, 100.0f, "speedMultiplier = 0.5", -98.0f, false},
        {-10.0f, 1000, 15.0f, "", -395.0f, true},
        {-390.0f, 1000, -20.0f, "", -10.0f, true},
        {0.0f, 1000, 5.0f, "", -395.0f, true},
        {-200.0f, 1000, 0.0f, "", -200.0f, false},
        // Landing exactly one period left of 0 is a lap: the layer comes back to 0.
        {-10.0f, 1000, -390.0f, "", 0.0f, true},
        {0.0f, 1000, -400.0f, "", 0.0f, true},
        // A layer at 0 that does not move still wraps, to 0.
        {0.0f, 16, 0.0f, "", 0.0f, true},
        // Several periods in one move: one wrap is reported.
        {-10.0f, 1000, 1000.0f, "", -210.0f, true},
        {-10.0f, 1000, -1000.0f, "", -210.0f, true},
        {-10.0f, 1000, 25.0f, "spacing = 0.5", -185.0f, true},
        {-300.0f, 1000, 10.0f, "speedMultiplier = -2", -320.0f, false},
    };
    for (const Case& c : cases) {
        ParallaxLayer* layer = Layer(std::string("background = 'street'") + (*c.keys ? ", " : "") + c.keys);
        layer->SetX(c.x);
        const std::string label = std::to_string(c.x) + " by " + std::to_string(c.speed) + " " + c.keys;
        EXPECT_EQ(layer->Scroll(c.ms, c.speed), c.wrapped) << label;
        EXPECT_FLOAT_EQ(layer->GetX(), c.endX) << label;
        EXPECT_FLOAT_EQ(layer->GetY(), 0.0f) << label;
    }
}

TEST_F(ParallaxLayerTest, WithoutAPositivePeriodTheLayerNeitherMovesNorWraps) {
    const char* const keys[] = {"", "background = 'nowhere'", "background = 'street', spacing = 0",
                                "background = 'street', spacing = -1"};
    for (const char* k : keys) {
        ParallaxLayer* layer = Layer(k);
        layer->SetX(0.0f);
        EXPECT_FALSE(layer->Scroll(40, 100.0f)) << k;
        EXPECT_FLOAT_EQ(layer->GetX(), 0.0f) << k;
    }
    // Made later through the script property, the same holds.
    ParallaxLayer* layer = Layer("name = 'band', background = 'street'");
    world.State()->GetGlobals()["band"] = layer->GetTable();
    world.Run("band.spacing = 0");
    EXPECT_FLOAT_EQ(layer->GetSpacing(), 0.0f);
    EXPECT_FALSE(layer->Scroll(40, 100.0f));
    EXPECT_FLOAT_EQ(layer->GetX(), 0.0f);
}

TEST_F(ParallaxLayerTest, ATinyPeriodWrapsInOneGoWhereStepwiseWrappingWouldStall) {
    // 400 × 1e-9: a step of the period is lost to rounding at x = -10.
    ParallaxLayer* layer = Layer("background = 'street', spacing = 1e-9");
    const float period = 400.0f * 1e-9f;
    layer->SetX(-10.0f);
    EXPECT_TRUE(layer->Scroll(16, 0.0f));
    EXPECT_GT(layer->GetX(), -period);
    EXPECT_LE(layer->GetX(), 0.0f);
}

TEST_F(ParallaxLayerTest, TheSettingsAreScriptPropertiesAndSpacingChangesOnlyThePeriodLater) {
    ParallaxLayer* layer = Layer("name = 'band', background = 'street', speedMultiplier = 0.25, spacing = 2");
    world.State()->GetGlobals()["band"] = layer->GetTable();
    EXPECT_DOUBLE_EQ(world.Run("return band.speedMultiplier").ToNumber(), 0.25);
    EXPECT_DOUBLE_EQ(world.Run("return band.spacing").ToNumber(), 2.0);
    EXPECT_FLOAT_EQ(layer->GetBackgrounds()[1]->GetX(), 800.0f);
    world.Run("band.spacing = 0.5; band.speedMultiplier = 1");
    EXPECT_FLOAT_EQ(layer->GetBackgrounds()[1]->GetX(), 800.0f) << "the second copy stays";
    layer->SetX(-10.0f);
    EXPECT_TRUE(layer->Scroll(1000, 15.0f));
    EXPECT_FLOAT_EQ(layer->GetX(), -195.0f) << "period 200";
}

}  // namespace
