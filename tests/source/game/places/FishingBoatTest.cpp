// A second order at the boat: the group sits down again, is handed the
// product with the effects of a delivery, and orders again; its own order
// stays as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/places/FishingBoat.h"
#include "source/game/products/Order.h"
#include "source/game/products/Step.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

class DeliveryLog : public ProductTest::RecordingChallenge {
public:
    void OnProductDelivered(CustomerGroup*, const KX::utf8string&, const KX::utf8string& product) override {
        log.push_back("product " + product.Bytes());
    }
    void OnDeliveredToGroup(CustomerGroup*) override { log.push_back("to group"); }
};

class FishingBoatTest : public GroupTest::GroupFixture {
protected:
    FishingBoatTest() { shift->challenges.SetCurrentChallenge(deliveries); }
    // A boat with two chairs, its level data read through Lua.
    FishingBoat* AddBoat() {
        auto* boat = dynamic_cast<FishingBoat*>(Add("{ class = 'FishingBoat', name = 'boat', x = 100, y = 100 }"));
        AddChair("boat_chair1", 100, 100);
        AddChair("boat_chair2", 100, 100);
        world.Run("boat:onLevelInitialized()");
        return boat;
    }
    bool Played(const std::string& name) const {
        for (const std::string& asked : sounds.asked)
            if (asked == name) return true;
        return false;
    }

    CmTest::SoundRecorder sounds;
    std::shared_ptr<DeliveryLog> deliveries = std::make_shared<DeliveryLog>();
};

TEST_F(FishingBoatTest, ASecondOrderSeatsTheGroupAgainHandsItOneProductAndLeavesItOrdering) {
    world.Run("level.productSettings = { ['#tea'] = { deliverSound = 'pour:sound', increaseHappiness = 2 } }");
    FishingBoat* boat = AddBoat();
    ASSERT_NE(boat, nullptr);
    ASSERT_NE(boat->GetChair(1), nullptr) << "the table's level data were read";
    CustomerGroup* group = Group(2);
    group->AssignTable(boat);
    auto own = std::make_shared<Order>();
    own->AddStep()->AddProduct(KX::utf8string("#fish"));
    group->SetOrder(own);
    group->OverwriteState(CustomerGroupState::Eating);
    group->SetMood(3);
    const int32_t served = group->GetServedProductCount();

    world.Run("boat:secondOrder(g, '#tea')");
    EXPECT_EQ(group->GetState(), CustomerGroupState::Ordering);
    EXPECT_EQ(group->GetServedProductCount(), served + 1);
    // Handed over first, then ordering again.
    EXPECT_EQ(deliveries->log, (std::vector<std::string>{"product #tea", "to group", "order g"}));
    EXPECT_TRUE(Played("pour:sound"));
    EXPECT_EQ(group->GetMood(), 5) << "the product's hearts";
    EXPECT_EQ(group->GetCustomers()[0].Lock()->GetChair(), boat->GetChair(0));
    EXPECT_EQ(group->GetCustomers()[1].Lock()->GetChair(), boat->GetChair(1));
    ASSERT_EQ(group->GetOrder(), own.get()) << "the group's own order stays";
    ASSERT_EQ(own->GetCurrentStep()->GetItemsToDeliver().Count(), 1);
    EXPECT_EQ(own->GetCurrentStep()->GetItemsToDeliver()[0].name, KX::utf8string("#fish"));

    // Any number of times; a product without settings still gives a heart.
    world.Run("boat:secondOrder(g, 'cake')");
    EXPECT_EQ(group->GetServedProductCount(), served + 2);
    EXPECT_EQ(group->GetMood(), 6);
    ASSERT_EQ(deliveries->log.size(), 6u);
    EXPECT_EQ(deliveries->log[3], "product #cake");
}

// Handed its product while it orders, the group still waits for its own
// order: after the rest that follows the gift its hearts fall again.
TEST_F(FishingBoatTest, AfterASecondOrderTheWaitingGroupKeepsLosingHearts) {
    world.Run("HeartBreakDelayTime = 48 levelDesc = { metadifficultyMoodMultiplier = { 1, 1, 1 } }");
    FishingBoat* boat = AddBoat();
    ASSERT_NE(boat, nullptr);
    CustomerGroup* group = Group(1, "moodDropTime = 160");
    group->AssignTable(boat);
    auto own = std::make_shared<Order>();
    own->AddStep()->AddProduct(KX::utf8string("#fish"));
    group->SetOrder(own);
    group->OverwriteState(CustomerGroupState::Thinking);
    group->SetState(CustomerGroupState::Ordering);
    group->ResetMoodDropTimer();
    // Frames of 16 ms until the mood falls below `below`; how many it took.
    const auto framesUntilBelow = [&](int below) {
        for (int frame = 1; frame <= 100; ++frame) {
            group->Tick(16);
            if (group->GetMood() < below) return frame;
        }
        return -1;
    };
    const int start = group->GetMood();
    const int first = framesUntilBelow(start);
    ASSERT_GT(first, 0) << "the group loses a heart while it orders";

    world.Run("boat:secondOrder(g, '#tea')");
    ASSERT_EQ(group->GetMood(), start) << "the gift gives the heart back";
    ASSERT_EQ(group->GetState(), CustomerGroupState::Ordering);
    const int again = framesUntilBelow(start);
    EXPECT_GT(again, 0) << "its patience runs on after the gift";
    EXPECT_LE(again, first + 4) << "the rest and a whole heart, as before the gift";
}

TEST_F(FishingBoatTest, ASecondOrderWithoutAGroupChangesNothing) {
    FishingBoat* boat = AddBoat();
    ASSERT_NE(boat, nullptr);
    world.Run("boat:secondOrder(nil, '#tea')");
    EXPECT_TRUE(deliveries->log.empty());
}

}  // namespace
