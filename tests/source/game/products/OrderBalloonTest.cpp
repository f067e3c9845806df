// The order balloon: its icon grid and frame, the truncation sign, the
// question mark, the quick-bonus fill and its script class.

#include "source/game/products/OrderBalloon.h"

#include <gtest/gtest.h>

#include "source/game/products/Step.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

class OrderBalloonTest : public ProductTest::ProductFixture {
protected:
    // A balloon with the frame picture and its borders, and a tip 60 wide:
    // the frame builder places the tip and reports the body's height.
    KX::SmartPtr<OrderBalloon> Balloon(int perRow, int maxIcons, int slots) {
        KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(perRow, maxIcons));
        balloon->SetImage(Picture("balloon:gamescene", 120, 120));
        balloon->SetBorders(40.0f, 40.0f, 40.0f, 40.0f);
        Picture("balloon_pointer1", 60, 100);
        for (int i = 0; i < slots; ++i) balloon->AddSlot(nullptr);
        return balloon;
    }

    static KX::Pointf At(KX::GameNode* node) { return node->GetLocation(); }
};

TEST_F(OrderBalloonTest, SlotsFillRowsOfTheirCountAndTheFrameFitsTheGrid) {
    struct Case {
        int perRow;
        int slots;
        int frameWidth;
        int frameHeight;
        KX::Pointf last;
    };
    // Body height = frame height here, so a grid of h rows starts at (frame - extent) / 2.
    const Case cases[] = {
        {2, 5, 234, 328, {-47.0f, (328 - 188) / 2 + 188.0f}},
        {2, 1, 140, 140, {0.0f, 70.0f}},
        {0, 4, 422, 140, {141.0f, 70.0f}},
        // A negative count is one row of any length too: the row never wraps.
        {-1, 4, 422, 140, {141.0f, 70.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perRow << " per row, " << c.slots << " slots");
        KX::SmartPtr<OrderBalloon> balloon = Balloon(c.perRow, 9, c.slots);
        balloon->UpdateLayout(c.slots);
        EXPECT_EQ(balloon->GetFrameWidth(), c.frameWidth);
        EXPECT_EQ(balloon->GetFrameHeight(), c.frameHeight);
        EXPECT_FLOAT_EQ(balloon->GetWidth(), static_cast<float>(c.frameWidth));
        const KX::Pointf last = At(balloon->GetSlots()[c.slots - 1].Get());
        EXPECT_FLOAT_EQ(last.x, c.last.x);
        EXPECT_FLOAT_EQ(last.y, c.last.y);
        EXPECT_EQ(balloon->GetTruncationSign(), nullptr);
    }
}

TEST_F(OrderBalloonTest, MoreItemsThanIconsHideTheLastIconBehindTheTruncationSign) {
    Step step;
    for (const char* name : {"#a", "#b", "#c", "#d", "#e"}) step.AddProduct(KX::utf8string(name));
    for (int perRow : {3, 2}) {
        SCOPED_TRACE(perRow);
        KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(perRow, 3));
        balloon->SetContentsFromStep(&step);
        balloon->UpdateLayout(step.GetItemsToDeliver().Count());
        const auto& slots = balloon->GetSlots();
        ASSERT_EQ(slots.Count(), 3);
        EXPECT_TRUE(slots[0]->IsVisible());
        EXPECT_TRUE(slots[1]->IsVisible());
        EXPECT_FALSE(slots[2]->IsVisible());
        KX::Sprite* sign = balloon->GetTruncationSign();
        ASSERT_NE(sign, nullptr);
        EXPECT_TRUE(sign->IsVisible());
        // The sign sits in the last cell of the grid, where the hidden icon
        // is when the row holds it, else one cell further.
        const KX::Pointf hidden = At(slots[2].Get());
        const KX::Pointf at = At(sign);
        EXPECT_FLOAT_EQ(at.y, hidden.y);
        EXPECT_FLOAT_EQ(at.x, perRow == 3 ? hidden.x : hidden.x + 94.0f);
    }

    // Laid out with no item count, the icons' maximum is the count: no sign.
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(3, 3));
    balloon->SetContentsFromStep(&step);
    balloon->UpdateLayout(9);
    balloon->UpdateLayout(0);
    EXPECT_FALSE(balloon->GetTruncationSign()->IsVisible());

    // A maximum of 0 still shows one icon; clearing takes every slot away.
    KX::SmartPtr<OrderBalloon> none(new OrderBalloon(2, 0));
    none->SetContentsFromStep(&step);
    EXPECT_EQ(none->GetSlots().Count(), 1);
    KX::SmartPtr<KX::Sprite> first = balloon->GetSlots()[0];
    balloon->ClearSlots();
    EXPECT_TRUE(balloon->GetSlots().IsEmpty());
    EXPECT_TRUE(first->IsObsolete());
}

TEST_F(OrderBalloonTest, IconsComeFromTheLevelsIconSection) {
    world.Run("level.resourceSection = 'ward'");
    auto icon = Picture("icon#a:ward_icons", 30, 30);
    Step step;
    step.AddProduct(KX::utf8string("#a"));
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(2, 6));
    balloon->SetContentsFromStep(&step);
    ASSERT_EQ(balloon->GetSlots().Count(), 1);
    EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), icon);
}

TEST_F(OrderBalloonTest, FittingCellsFollowsTheLargestSlotPicture) {
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(2, 6));
    balloon->AddSlot(Picture("big", 120, 100));
    balloon->AddSlot(Picture("small", 20, 20));
    world.State()->GetGlobals()["b"] = balloon->GetTable();
    world.Run("b:autoSize()");
    EXPECT_EQ(balloon->GetCellWidth(), 116);
    EXPECT_EQ(balloon->GetCellHeight(), 94);
    EXPECT_EQ(balloon->GetMarginX(), 82);
    EXPECT_EQ(balloon->GetMarginY(), 60);
}

TEST_F(OrderBalloonTest, HidingTheOrderFadesTheIconsAndShowsOneQuestionMark) {
    KX::SmartPtr<OrderBalloon> balloon = Balloon(2, 6, 2);
    balloon->UpdateLayout(2);
    world.Root()->AddChild(balloon.Get());
    auto marks = [&]() {
        int count = 0;
        for (KX::GameNode* child = balloon->GetFirstChild(); child; child = child->GetNextSibling())
            count += child->GetName() == "questionmark" && !child->IsObsolete();
        return count;
    };
    balloon->SetOrderShown(false);
    EXPECT_EQ(marks(), 1);
    AdvanceTo(500);
    EXPECT_FLOAT_EQ(balloon->GetSlots()[0]->GetColor().alpha, 0.0f);
    // The same state again only takes the question mark away.
    balloon->SetOrderShown(false);
    EXPECT_EQ(marks(), 0);
    balloon->SetOrderShown(true);
    AdvanceTo(1000);
    EXPECT_FLOAT_EQ(balloon->GetSlots()[1]->GetColor().alpha, 1.0f);
    EXPECT_FLOAT_EQ(balloon->GetColor().alpha, 1.0f);
}

TEST_F(OrderBalloonTest, TheQuickBonusFillIsClippedByItsProgress) {
    KX::SmartPtr<OrderBalloon> balloon = Balloon(2, 6, 1);
    balloon->UpdateLayout(1);
    world.State()->GetGlobals()["b"] = balloon->GetTable();
    world.Run("b:setQuickBonusProgress({ 0.5 })");
    EXPECT_EQ(balloon->GetQuickBonusFill(), nullptr);

    world.Run("b:createQuickBonusFill('general')");
    KX::BorderSprite* fill = balloon->GetQuickBonusFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(balloon->GetFirstChild(), fill);
    EXPECT_FLOAT_EQ(fill->GetHeight(), 140.0f);
    world.Run("b:setQuickBonusProgress({ 0.5, true })");
    const KX::Pointf top = fill->GetLocalTopLeft();
    ASSERT_TRUE(fill->GetClipShape());
    EXPECT_FLOAT_EQ(fill->GetClipShape()->GetBounds().y, top.y + 7.0f + (140.0f - 19.0f) * 0.5f);

    // Anything but false removes it.
    world.Run("b:removeQuickBonusFill(false)");
    EXPECT_EQ(balloon->GetQuickBonusFill(), fill);
    world.Run("b:removeQuickBonusFill({ 'x' })");
    EXPECT_EQ(balloon->GetQuickBonusFill(), nullptr);
    EXPECT_TRUE(fill->IsObsolete());
}

TEST_F(OrderBalloonTest, ScriptsSetTheRowAndAddSlotsByName) {
    auto pill = Picture("pill", 10, 10);
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon(2, 6));
    world.State()->GetGlobals()["b"] = balloon->GetTable();
    world.Run("b.maxSlotCount = 4; b.slots = { 'pill', 7, 'pill' }; b:update(2)");
    EXPECT_EQ(balloon->GetMaxSlotsPerRow(), 4);
    ASSERT_EQ(balloon->GetSlots().Count(), 2);
    EXPECT_EQ(balloon->GetSlots()[1]->GetImage(), pill);
    EXPECT_EQ(balloon->GetFrameWidth(), 94 + 140);
    EXPECT_EQ(world.Run("return b.maxSlotCount").ToNumber(), 4);
}

}  // namespace
