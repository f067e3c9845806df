// The pressed ingredient button drawn for real (Mesa under Xvfb): it shrinks
// towards its centre for the draw and keeps its own place and scale.

#include <gtest/gtest.h>

#include "source/game/products/IngredientButton.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/source/cm/objects/SpriteExtTestSupport.h"

namespace {

class IngredientButtonRenderTest : public CmTest::ObjectFixture {
protected:
    SpriteExtTest::DrawnLevel drawn;
};

TEST_F(IngredientButtonRenderTest, APressedButtonShrinksTowardsItsCentreForTheDrawOnly) {
    if (!drawn.Open()) FAIL() << "no GL window";
    constexpr uint32_t kRed = 0xC80000;
    KX::SmartPtr<KX::GameNode> root(new KX::GameNode("root"));
    KX::SmartPtr<IngredientButton> button(new IngredientButton());
    button->SetImage(drawn.Solid(kRed, 20, 20));
    button->SetLocation(10.0f, 10.0f);
    button->SetMouseDownScale(0.5f);
    root->AddChild(button.Get());

    drawn.Draw(root.Get());
    EXPECT_TRUE(drawn.Near(drawn.Pixel(12, 12), kRed));
    EXPECT_TRUE(drawn.Near(drawn.Pixel(20, 20), kRed));
    // Pressed, the 20-unit square is drawn 10 units wide around the same centre.
    button->SetMouseState(Object::MouseStatePressed);
    drawn.Draw(root.Get());
    EXPECT_FALSE(drawn.Near(drawn.Pixel(12, 12), kRed));
    EXPECT_TRUE(drawn.Near(drawn.Pixel(16, 16), kRed));
    EXPECT_TRUE(drawn.Near(drawn.Pixel(20, 20), kRed));
    EXPECT_FALSE(drawn.Near(drawn.Pixel(26, 26), kRed));
    EXPECT_FLOAT_EQ(button->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.0f);
    root = nullptr;
}

}  // namespace
