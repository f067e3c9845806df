#include "source/cm/feedback/Effects.h"

#include <gtest/gtest.h>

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
    std::shared_ptr<KX::ModifierGroup> pop = Effects::Pop(node.Get(), 0, 0, false, false, false, false);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->GetName(), "Pop badge");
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
        if (c.show) node->SetVisible(false);
        Effects::Pop(node.Get(), c.startDelay, c.endDelay, c.remove, c.show, c.hide, c.collapse);
        world.AdvanceTo(c.checkAt);
        if (c.checkAt > 0) {
            EXPECT_NEAR(node->GetScaleX(), c.scaleAtCheck, 1e-4f) << c.what;
        }
        world.AdvanceTo(c.endAt);
        EXPECT_NEAR(node->GetScaleX(), c.endScale, 1e-4f) << c.what;
        EXPECT_EQ(node->IsVisible(), c.visible) << c.what;
        EXPECT_EQ(node->IsObsolete(), c.obsolete) << c.what;
        EXPECT_FLOAT_EQ(node->GetColor().alpha, c.alpha) << c.what;
    }
}

TEST(Effects, APopChainedAfterAnotherStepStartsWhenThatStepEnds) {
    SpriteWorld world;
    KX::SmartPtr<SpriteExt> node = world.Add(0.0f, 0.0f);
    std::shared_ptr<KX::ModifierGroup> chain = world.tree->AddGroup("chain");
    std::shared_ptr<KX::Modifier> wait = chain->AtEnd(std::make_shared<KX::ModifierDelay>(100));
    std::shared_ptr<KX::Modifier> last = Effects::BuildPopModifier(node.Get(), wait, 0, 0, true, true, false, false);
    ASSERT_TRUE(last);
    world.AdvanceTo(90);
    EXPECT_FLOAT_EQ(node->GetScaleX(), 1.0f);
    world.AdvanceTo(560);
    EXPECT_TRUE(node->IsObsolete());
    EXPECT_TRUE(last->IsFinishedBit());
}

TEST(Effects, ABigHeartRisesFromItsPointFadesAndGoes) {
    SpriteWorld world;
    KX::GameNode* layer = world.level->GetGameLayer();
    std::shared_ptr<KX::ModifierGroup> flight = Effects::FlyBigHeart(layer, KX::Pointf(100.0f, 200.0f));
    ASSERT_TRUE(flight);
    auto* heart = dynamic_cast<KX::Sprite*>(layer->GetLastChild());
    ASSERT_NE(heart, nullptr);
    EXPECT_FLOAT_EQ(heart->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(heart->GetY(), 200.0f);
    EXPECT_FLOAT_EQ(heart->GetScaleX(), 1.0f);

    world.AdvanceTo(500);
    EXPECT_FLOAT_EQ(heart->GetX(), 100.0f);
    EXPECT_LT(heart->GetY(), 200.0f);
    EXPECT_GT(heart->GetY(), 80.0f);
    EXPECT_LT(heart->GetColor().alpha, 1.0f);
    EXPECT_FALSE(heart->IsObsolete());
    world.AdvanceTo(1100);
    EXPECT_TRUE(heart->IsObsolete());

    EXPECT_FALSE(Effects::FlyBigHeart(nullptr, KX::Pointf(0.0f, 0.0f)));
}

}  // namespace
