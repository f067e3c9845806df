// A character's ingredient queue on the tray: the compound balloon that shows
// ingredients combining, gathering, clearing and its auto close, previews,
// and the Lua questions about the gathered ingredients.

#include "source/game/products/TrayQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "source/game/products/OrderBalloon.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Drives the queue directly, without work tasks: the tests call ShowInBalloon and Gather
// themselves and pass in whether the ingredients make a product, which the prediction would
// otherwise decide. They use the shared queue, which is the one for a null actor in C++ and for
// nil in Lua. An ingredient is shown first and gathered afterwards, and the next one shown joins
// the gathered ones in the same balloon. Balloon times run on the fixture's clock through
// AdvanceTo, while the auto close counts the milliseconds given to the tray's tick.
class TrayQueueTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->SetTopLayer(shift->GetLayer(8));
        world.Run("level.resourceSection = 'ward'");
        Picture("tray3:widebar", 300, 100);
        for (const char* name : {"iconX:ward_icons", "icon#Y:ward_icons", "iconX#Y:ward_icons", "compound_merge_plus"})
            Picture(name, 40, 40);
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
        station = Add("{ class = 'Object', name = 'station' }");
        queue = tray->GetQueue(nullptr);
    }

    IngDesc Ingredient(const char* name) { return IngDesc{KX::utf8string(name), KX::SmartPtr<Object>(station)}; }
    OrderBalloon* Balloon() const { return queue->GetCompoundBalloon(); }
    static float Alpha(const KX::Sprite* sprite) { return sprite->GetColor().alpha; }
    // Needs an open balloon; after the ingredients are cleared there is none to read from.
    std::shared_ptr<KX::Image> SlotImage(int index) const { return Balloon()->GetSlots()[index]->GetImage(); }

    Tray* tray = nullptr;
    Object* station = nullptr;
    TrayQueue* queue = nullptr;
};

// The fade takes the given duration but no less than 200 ms: 40 becomes 200, while 300 stays 300.
TEST_F(TrayQueueTest, ANewBalloonFadesInAboveTheWorkPlaceOverAtLeast200Ms) {
    struct Case {
        int duration;
        int fadeIn;
    };
    for (const Case& c : {Case{40, 200}, Case{300, 300}}) {
        SCOPED_TRACE(c.duration);
        CmTest::SoundRecorder sounds;
        // Lets go of the balloon of the first case, so that the second opens a new one with its
        // own fade and sound.
        queue->ClearCurrentIngredients();
        const int start = now;
        queue->ShowInBalloon(c.duration, KX::Pointf(400, 300), 1, Ingredient("X"), false, true);
        OrderBalloon* balloon = Balloon();
        ASSERT_NE(balloon, nullptr);
        // One layer below the top layer, which SetUp made layer 8.
        EXPECT_EQ(balloon->GetParent(), shift->GetLayer(7));
        EXPECT_EQ(balloon->GetFrameWidth(), 220);
        EXPECT_EQ(balloon->GetFrameHeight(), 120);
        EXPECT_EQ(SlotImage(0), pictures["iconX:ward_icons"]);
        EXPECT_EQ(SlotImage(1), pictures["compound_merge_plus"]);
        // Slot 0 holds the ingredient and slot 1 the plus. Slot 2 waits, invisible, for the second
        // ingredient.
        EXPECT_FLOAT_EQ(Alpha(balloon->GetSlots()[2].Get()), 0.0f);
        EXPECT_EQ(sounds.asked, (std::vector<std::string>{"balloon_pops_up:sound"}));
        AdvanceTo(start + c.fadeIn / 2);
        EXPECT_NEAR(Alpha(balloon), 0.5f, 0.05f);
        AdvanceTo(start + c.fadeIn);
        EXPECT_FLOAT_EQ(Alpha(balloon), 1.0f);
    }
}

TEST_F(TrayQueueTest, IngredientsThatMakeAProductMergeAndTheBalloonGoes620MsLater) {
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("X"), false, true);
    AdvanceTo(300);
    // X has to be gathered before #Y is shown; that is what makes #Y the second ingredient, placed
    // in slot 2, instead of the first.
    queue->Gather(Ingredient("X"));
    OrderBalloon* balloon = Balloon();
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("#Y"), true, true);
    EXPECT_EQ(Balloon(), balloon);
    EXPECT_EQ(SlotImage(0), pictures["iconX:ward_icons"]);
    EXPECT_EQ(SlotImage(2), pictures["icon#Y:ward_icons"]);
    // 120 ms apart, 200 ms moving together, then 300 ms fading out.
    AdvanceTo(300 + 320);
    // At 120 + 200 = 320 ms both pictures have reached x = 0 and lie on top of each other.
    EXPECT_FLOAT_EQ(balloon->GetSlots()[0]->GetLocation().x, 0.0f);
    EXPECT_FLOAT_EQ(balloon->GetSlots()[2]->GetLocation().x, 0.0f);
    AdvanceTo(300 + 610);
    // The last 300 ms of fading end at 620, so at 610 the balloon still exists.
    EXPECT_FALSE(balloon->IsObsolete());
    AdvanceTo(300 + 620);
    EXPECT_TRUE(balloon->IsObsolete());
}

// Same steps as a merge, but the fifth argument now says that no product is made yet. The balloon
// stays open and turns X + #Y into one joined picture followed by a plus, ready for a third
// ingredient.
TEST_F(TrayQueueTest, IngredientsThatDoNotMakeAProductYetShowTheirJoinedIcon) {
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("X"), false, true);
    AdvanceTo(300);
    queue->Gather(Ingredient("X"));
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("#Y"), false, true);
    OrderBalloon* balloon = Balloon();
    // Taken before time moves on, while the left picture is still in its resting place.
    const float leftX = balloon->GetSlots()[0]->GetLocation().x;
    AdvanceTo(300 + 290);
    EXPECT_EQ(SlotImage(0), pictures["iconX:ward_icons"]);
    AdvanceTo(300 + 310);
    // The swap falls between 290 and 310 ms. Slot 0 then shows the joined icon, and slot 2 has
    // been moved to the left place.
    EXPECT_EQ(SlotImage(0), pictures["iconX#Y:ward_icons"]);
    EXPECT_FLOAT_EQ(balloon->GetSlots()[2]->GetLocation().x, leftX);
    AdvanceTo(300 + 460);
    // By 460 ms the plus is fully visible again.
    EXPECT_FLOAT_EQ(Alpha(balloon->GetSlots()[1].Get()), 1.0f);
    AdvanceTo(2000);
    EXPECT_FALSE(balloon->IsObsolete());
}

TEST_F(TrayQueueTest, ClearingFadesTheBalloonOutAndForgetsTheIngredients) {
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("X"), false, true);
    queue->Gather(Ingredient("X"));
    // The queue forgets its balloon at once, but the balloon itself fades for another 500 ms. The
    // smart pointer keeps it readable for that time.
    KX::SmartPtr<OrderBalloon> balloon(Balloon());
    EXPECT_TRUE(queue->HasIngredientFrom(station));
    queue->ClearCurrentIngredients();
    EXPECT_EQ(Balloon(), nullptr);
    EXPECT_FALSE(queue->HasIngredientFrom(station));
    AdvanceTo(490);
    EXPECT_FALSE(balloon->IsObsolete());
    AdvanceTo(500);
    EXPECT_TRUE(balloon->IsObsolete());
}

// The time is reached at 990 + 10 = 1000 ms. It works once: the X gathered afterwards outlasts a
// tick of 2000 ms, so a script has to set the duration again for another close.
TEST_F(TrayQueueTest, AutoCloseClearsTheIngredientsOnceAfterItsTime) {
    world.Run("tray:setCompoundBallonAutoCloseDuration(nil, 1000)");
    queue->Gather(Ingredient("X"));
    tray->Tick(990);
    EXPECT_EQ(queue->GetCurrent().Count(), 1);
    tray->Tick(10);
    EXPECT_EQ(queue->GetCurrent().Count(), 0);
    queue->Gather(Ingredient("X"));
    tray->Tick(2000);
    EXPECT_EQ(queue->GetCurrent().Count(), 1);
}

// Previews and products are children of the same tray sprite, so their order and their tags are
// what tell them apart.
TEST_F(TrayQueueTest, PreviewsStayAfterTheProductsAndOutOfTheirList) {
    queue->Gather(Ingredient("X"));
    ASSERT_EQ(queue->GetPreviewNodes().Count(), 1);
    KX::Sprite* preview = queue->GetPreviewNodes()[0].Get();
    EXPECT_EQ(preview->GetTag(), TrayProductTag::Preview);
    EXPECT_EQ(preview->GetParent(), tray->GetTraySprite());
    queue->EnsurePreviewNodes(3);
    EXPECT_EQ(queue->GetPreviewNodes().Count(), 3);
    queue->EnsurePreviewNodes(0);
    // The number is a minimum. Asking for none keeps the three nodes that exist.
    EXPECT_EQ(queue->GetPreviewNodes().Count(), 3);
    KX::Sprite* product = tray->AddProduct(KX::utf8string("X"), KX::LuaVar());
    // The product goes in front of the previews although it was added after them, and the product
    // count leaves the previews out.
    EXPECT_EQ(tray->GetTraySprite()->GetFirstChild(), product);
    EXPECT_EQ(tray->GetProducts().Count(), 1);
}

TEST_F(TrayQueueTest, ScriptsReadTheGatheredIngredients) {
    queue->Gather(Ingredient("X"));
    queue->Gather(Ingredient("#Y"));
    // The names come joined in the order of gathering, as they are compared with the products on
    // offer.
    EXPECT_EQ(world.Run("return tray:getCurrentIngredients(nil)").ToString(), "X#Y");
    EXPECT_EQ(world.Run("return tray:getCurrentIngredientCount(nil)").ToNumber(), 2);
    EXPECT_TRUE(
        world.Run("local l = tray:getCurrentIngredientList(nil) return #l == 2 and l[2] == station").ToBoolean());
    // Indexes start at 1, as usual in Lua. With two ingredients gathered, 0 and 3 lie just outside
    // and give nil, not an error.
    EXPECT_TRUE(world.Run("return tray:getIngredientSource(nil, 1) == station").ToBoolean());
    for (const char* index : {"0", "3"})
        EXPECT_TRUE(world.Run(std::string("return tray:getIngredientSource(nil, ") + index + ") == nil").ToBoolean());
    // Without a balloon the station says where its product starts.
    world.Run("function station.getProductCenter(self) return { x = 7, y = 8 } end");
    EXPECT_EQ(world.Run("return tray:getProductScreenPos(nil, station).x").ToNumber(), 7);
    queue->ShowInBalloon(300, KX::Pointf(400, 300), 1, Ingredient("X"), false, false);
    // An open balloon takes precedence over the station's own answer, so the 7 is no longer
    // returned.
    EXPECT_NE(world.Run("return tray:getProductScreenPos(nil, station).x").ToNumber(), 7);
    // With no source given there is still a point to work with, taken while the balloon is open.
    EXPECT_TRUE(world.Run("return tray:getProductScreenPos(nil, nil).y ~= nil").ToBoolean());
}

}  // namespace
