// What a group books when it pays (money by mood, the multiplied tip, the
// product tips, the challenge's veto), the bonuses a completed step earns
// while a hand-over collects them, and the group's floaters.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/modifiers/ModifierGroup.h"
#include "engine/modifiers/ModifierParticles.h"
#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/products/Order.h"
#include "source/game/products/OrderBalloon.h"
#include "source/game/scoring/PendingBonuses.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

// Writes down what paying groups tell the challenge; refuses payment at the moods it is given.
class PayChallenge : public Challenge {
public:
    // With refused empty, payment is accepted at every mood.
    bool MayPay(int mood) override { return refused.count(mood) == 0; }
    // The four hooks write to one log, so comparing it whole also checks their order and that no
    // other hook spoke up.
    void OnTipsEarned(int tips) override { log.push_back("tips " + std::to_string(tips)); }
    void OnFullOrderAtOnce(int count) override { log.push_back("full " + std::to_string(count)); }
    void OnDeliverCombo(int length) override { log.push_back("combo " + std::to_string(length)); }
    void OnQuickBonus(bool given) override { log.push_back(given ? "quick" : "no quick"); }
    std::set<int> refused;
    std::vector<std::string> log;
};

// Forwards the quick bonus to the group, as the places with tables do.
class ForwardingHandler : public GroupTest::RecordingHandler {
public:
    // A completed step reaches the group's AwardQuickBonus through its handler. An override that
    // just recorded the call would end the path here, and the challenge would hear neither "quick"
    // nor "no quick".
    void AwardQuickBonus(CustomerGroup* group, bool quick) override {
        calls.push_back(quick ? "quick" : "not quick");
        group->AwardQuickBonus(quick);
    }
};

// These descriptions are script globals, so a test can read back what the group wrote into them.
// The settings below them give a tea a tip of 2.
const char* const kFloaters = R"(
    floaters = {
        checkout = { text = "", bonus = { text = "%s" } },
        moodTip = { text = "", bonus = { text = "%s" } },
        checkoutChoiceTip = { text = "", bonus = { text = "%s" } },
        addHearts = { text = "hearts" },
        minigame = { text = "minigame" },
        generic = { text = "generic" },
        wishFountainCoin = { texts = { "COIN_A", "COIN_B" }, floaterXDisplacement = 7, floaterYDisplacement = -9 },
    }
    level.productSettings = { ['#tea'] = { productTip = 2 }, ['#soup'] = { productTip = 'much' } }
)";

class PayingTest : public GroupTest::GroupFixture {
protected:
    // The handler is named and added to the game layer here, so that ResolveHandler can find it
    // when Paying builds a group.
    PayingTest() {
        level->SetTopLayer(level->GetLayer(8));
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        // pays already exists at this point: member initialisers run before the constructor body,
        // even for members declared further down.
        shift->challenges.SetCurrentChallenge(pays);
        world.Run(kFloaters);
        handler = new ForwardingHandler();
        handler->SetName(KX::utf8string("table"));
        level->GetGameLayer()->AddChild(handler.Get());
    }

    // Two patients, the first worth 1/2/3/4/5 per product from angry to
    // ecstatic, a tip of 3 (+1 normal, +4 happy, +6 ecstatic), tip
    // multipliers 1.5 at beds and 3 at the counter; served two teas and a soup.
    CustomerGroup* Paying(int mood) {
        CustomerGroup* group = Group(2);
        world.Run(
            "for k, v in pairs({ moneyPerProductAngry = 1, moneyPerProductAnnoyed = 2, moneyPerProductNormal = 3,"
            " moneyPerProductHappy = 4, moneyPerProductEcstatic = 5, tip = 3, tipNormal = 1, tipHappy = 4,"
            " tipEcstatic = 6, bedTipMultiplier = 1.5, counterTipMultiplier = 3, quickBonus = 2 }) do p1[k] = v end");
        group->ResolveHandler();
        group->SetMood(mood);
        auto order = std::make_shared<Order>();
        Step* step = order->AddStep();
        // Added without a #, yet its tip is found under '#tea' in the product settings.
        step->AddProduct("tea");
        step->AddProduct("tea");
        order->AddStep()->AddProduct("soup");
        group->SetOrder(order);
        // Set by hand and not counted from the order. The money is paid for two products, while
        // the product tips come from the three products in the order.
        group->SetServedProductCount(2);
        return group;
    }
    int Score() const { return shift->GetScore().GetValue(); }
    // Writes each pending bonus as "kind: value xextra", with the fraction of extra cut off. An
    // empty result can mean that nothing is being collected or that nothing was earned.
    std::vector<std::string> Bonuses() {
        std::vector<std::string> lines;
        const PendingBonuses* bonuses = shift->GetPendingBonuses();
        if (!bonuses) return lines;
        for (const PendingBonusEntry& entry : bonuses->GetEntries())
            for (const PendingBonus& bonus : entry.bonuses)
                lines.push_back(std::to_string(bonus.kind) + ": " + std::to_string(bonus.value) + " x" +
                                std::to_string(static_cast<int>(bonus.extra)));
        return lines;
    }
    // The layer's list holds weak links, so the newest sequence is locked and handed out as a
    // strong pointer, which keeps it alive while a test reads it. Without sequences the pointer is
    // null.
    KX::SmartPtr<FloaterSequence> LastSequence() {
        const auto& sequences = shift->GetFloaterLayer()->GetSequences();
        return sequences.IsEmpty() ? KX::SmartPtr<FloaterSequence>() : sequences[sequences.Count() - 1].Lock();
    }

    std::shared_ptr<PayChallenge> pays = std::make_shared<PayChallenge>();
    KX::SmartPtr<ForwardingHandler> handler;
};

// The tip and its mood share are multiplied by the place's factor and cut to a whole number. For
// mood 7 at the bed the money is 4 x 2 = 8 and the tip (3 + 4) x 1.5 = 10.5, cut to 10; with 4 for
// the teas the score rises by 22. The challenge hears just the tips, 10 + 4 = 14.
TEST_F(PayingTest, APaymentBooksMoneyByMoodTheMultipliedTipAndTheProductTips) {
    AddTable("T", 0, 0, "place = 'bed'");
    struct Case {
        int mood;
        const char* place;
        bool atTable;
        int booked;
        int tips;
    };
    // The product tips are 2 + 2 (a soup's tip that is no number counts nothing).
    const Case cases[] = {
        {7, "counter", true, 4 * 2 + 10, 10 + 4},  // (3 + 4) x 1.5 at the table's bed, not the counter's 3
        {4, "", true, 3 * 2 + 6, 6 + 4},           // any middle mood pays as normal
        {2, "", true, 3 * 2 + 6, 6 + 4},
        {1, "", true, 2 * 2 + 4, 4 + 4},  // no mood share below normal: 3 x 1.5
        {8, "counter", false, 5 * 2 + 27, 27 + 4},
    };
    for (const Case& c : cases) {
        CustomerGroup* group = Paying(c.mood);
        group->SetPlace(KX::utf8string(c.place));
        // A table's place decides the multiplier even if the group's own place says counter. The
        // last case has no table, so there the counter's 3 applies.
        if (c.atTable) group->AssignTable(dynamic_cast<Table*>(level->GetObject(KX::utf8string("T"))));
        pays->log.clear();
        // The score runs on through the cases, so each one is measured as a difference.
        const int before = Score();
        group->HandleCustomerPay();
        EXPECT_EQ(Score() - before, c.booked + 4) << c.mood;
        EXPECT_EQ(pays->log, std::vector<std::string>{"tips " + std::to_string(c.tips)}) << c.mood;
        EXPECT_FALSE(group->HasLeftServed());
        EXPECT_FALSE(group->IsMoodDropEnabled()) << "a group that paid never loses hearts again";
        EXPECT_EQ(shift->GetCurrentCheckout(), nullptr) << "closed at once";
        // Gives the shared table T back before the next case seats its group there.
        group->AssignTable(nullptr);
    }

    // The group's own number replaces the money of every mood.
    CustomerGroup* own = Paying(0);
    // GetTable is the group's script table here, not its seat. The price is cut before it is
    // multiplied: 3 x 4 = 12, where 3.9 x 4 would come to 15.
    own->GetTable()["moneyPerProduct"] = 3.9;
    own->SetServedProductCount(4);
    // Mood 0 adds no share to the tip, so with a base of 0 just the product tips of 4 remain on
    // top of the 12.
    world.Run("p1.tip = 0");
    const int before = Score();
    own->HandleCustomerPay();
    EXPECT_EQ(Score() - before, 12 + 4);
}

// A refused payment and an empty bill both mark the group as having left served, and the challenge
// hears nothing. A group that never pays still reports its tips: with neither table nor place
// there is no multiplier, so 3 + 4 plus 4 for the teas makes 11.
TEST_F(PayingTest, AGroupOwedNothingLeavesServedUnlessItNeverPays) {
    struct Case {
        bool paysMoney;
        bool refused;
        bool withOrder;
        bool leaves;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {true, true, true, true, {}},              // the challenge refuses this mood: nothing booked
        {false, false, true, false, {"tips 11"}},  // never pays: books 0 with its product tips
        {true, false, false, true, {}},            // no order and no tip: nothing owed
    };
    for (const Case& c : cases) {
        CustomerGroup* group = Paying(7);
        if (!c.withOrder) {
            // At mood 7 the tip consists of the base and the happy share, so both must be 0 for
            // nothing to be owed.
            group->SetOrder(nullptr);
            world.Run("p1.tip = 0 p1.tipHappy = 0");
        }
        group->SetPaysMoney(c.paysMoney);
        // The refused mood is the one Paying(7) sets; the other cases empty the set again.
        pays->refused = c.refused ? std::set<int>{7} : std::set<int>{};
        pays->log.clear();
        const int before = Score();
        group->HandleCustomerPay();
        if (c.leaves) {
            EXPECT_EQ(Score(), before) << "nothing booked";
        }
        EXPECT_EQ(group->HasLeftServed(), c.leaves) << c.paysMoney << c.refused;
        EXPECT_EQ(pays->log, c.heard) << c.paysMoney << c.refused;
        EXPECT_FALSE(group->IsMoodDropEnabled());
    }
}

// A full order pays 6 for each product, so two give 12. The combo counts this delivery on top of
// the stored number: 1 becomes a length of 2 worth 10, 2 becomes 3 worth 15, and 0 earns nothing.
// The quick bonus comes last and is passed on even when it was missed.
TEST_F(PayingTest, AStepCompletedInAHandOverEarnsItsFullOrderAndComboBonuses) {
    world.Run("level.values = { moneyFullOrderAtOncePerProduct = 6 }");
    CustomerGroup* group = Paying(5);
    Step* step = group->GetOrder()->GetStep(0);

    // Without a hand-over collecting bonuses nothing happens at all.
    shift->SetDeliveryCombo(2);
    // A combo is set and quick is true, so the silence that follows is due to the lack of a
    // collection.
    group->GetFullOrderMoney(2, true, step);
    EXPECT_TRUE(pays->log.empty());
    EXPECT_TRUE(handler->calls.empty());

    Step* single = group->GetOrder()->GetStep(1);
    struct Case {
        int count;
        Step* step;
        int combo;
        std::vector<std::string> bonuses;
        std::vector<std::string> heard;
    };
    // With a null step there is no full-order bonus, even for three products; the combo is still
    // paid.
    const Case cases[] = {
        {2, step, 0, {"0: 12 x0"}, {"full 2", "no quick"}},
        {1, single, 1, {"1: 10 x2"}, {"combo 2", "no quick"}},  // one product is never a full order
        {3, nullptr, 2, {"1: 15 x3"}, {"combo 3", "no quick"}},
        {2, step, 2, {"0: 12 x0", "1: 15 x3"}, {"full 2", "combo 3", "no quick"}},
    };
    for (const Case& c : cases) {
        // Starts a fresh collection, so the bonuses of the case before do not show up in this one.
        shift->BeginPendingBonuses();
        shift->SetDeliveryCombo(c.combo);
        pays->log.clear();
        group->GetFullOrderMoney(c.count, false, c.step);
        EXPECT_EQ(Bonuses(), c.bonuses) << c.count << " " << c.combo;
        EXPECT_EQ(pays->log, c.heard) << c.count << " " << c.combo;
    }
    EXPECT_EQ(handler->calls.back(), "not quick");
}

// The bonus needs both state 1 and a value other than 0. A value of 2 still lifts the mood by just
// one, from 5 to 6, and the pending entry of kind 2 carries no money.
TEST_F(PayingTest, TheQuickBonusGivesAHeartOnlyInItsStateAndWithAValue) {
    CustomerGroup* group = Paying(5);
    KX::SmartPtr<OrderBalloon> balloon(new OrderBalloon());
    // The heart burst attaches to the group's balloon, which the end of the test checks through
    // the burst's client.
    group->SetOrderOverhead(balloon.Get());
    struct Case {
        int state;
        int value;
        bool given;
    };
    for (const Case& c : {Case{1, 2, true}, Case{0, 2, false}, Case{1, 0, false}}) {
        shift->BeginPendingBonuses();
        world.Run("p1.quickBonus = " + std::to_string(c.value));
        group->SetQuickBonus(c.state);
        // A given bonus raises the mood, so it goes back to 5 before each case.
        group->SetMood(5);
        pays->log.clear();
        group->AwardQuickBonus(true);
        EXPECT_EQ(group->GetMood(), c.given ? 6 : 5) << c.state << c.value;
        EXPECT_EQ(Bonuses(), c.given ? std::vector<std::string>{"2: 0 x0"} : std::vector<std::string>{});
        EXPECT_EQ(pays->log, std::vector<std::string>{c.given ? "quick" : "no quick"});
    }
    std::shared_ptr<KX::ModifierParticles> burst;
    // The root can hold other modifiers too, so the cast picks out the particle ones, and the last
    // of them is kept.
    for (const std::shared_ptr<KX::Modifier>& m : shift->GetAnimationRoot()->GetContents())
        if (auto particles = std::dynamic_pointer_cast<KX::ModifierParticles>(m)) burst = particles;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetEmitterName().Bytes(), "double_heart");
    EXPECT_EQ(burst->LockClient().Get(), balloon.Get());

    // Missed, or outside a hand-over.
    pays->log.clear();
    group->AwardQuickBonus(false);
    EXPECT_EQ(pays->log, std::vector<std::string>{"no quick"});
    shift->ShowPendingBonusFloaters();
    group->AwardQuickBonus(true);
    EXPECT_EQ(group->GetMood(), 5);
}

// Position and number are written into the shared description itself, which is why they can be
// read from the script global after the call. Another floater of the same kind would overwrite
// them.
TEST_F(PayingTest, FloatersOfHeartsAndScoresWriteTheirSharedDescription) {
    CustomerGroup* group = Paying(5);
    Customer* main = group->GetMainCustomer();
    main->SetX(100.0f);
    main->SetY(200.0f);
    main->SetSize(40.0f, 60.0f);
    group->ShowMinigameScoreFloater(70);
    const KX::LuaVar minigame = world.Run("return floaters.minigame");
    EXPECT_EQ(minigame.Get("x").ToNumber(), main->GetX());
    // 200 - 60 = 140, one patient's height up from the patient's own y.
    EXPECT_EQ(minigame.Get("y").ToNumber(), main->GetY() - 60.0f);
    EXPECT_EQ(minigame.Get("extraLabelValue").ToNumber(), 70);

    Table* table = AddTable("T", 0, 0);
    table->SetFloaterPositionX(30.0f);
    group->AssignTable(table);
    const int sequences = shift->GetFloaterLayer()->GetSequences().Count();
    group->CreateHeartsFloater(2);
    const KX::LuaVar hearts = world.Run("return floaters.addHearts");
    // Once the group has a table, the floater takes the table's position instead of the patient's.
    EXPECT_EQ(hearts.Get("x").ToNumber(), table->GetFloaterPosition().x);
    EXPECT_EQ(hearts.Get("y").ToNumber(), table->GetFloaterPosition().y);
    EXPECT_EQ(hearts.Get("extraLabelValue").ToNumber(), 2);
    EXPECT_EQ(shift->GetFloaterLayer()->GetSequences().Count(), sequences + 1);
}

TEST_F(PayingTest, AScriptedCoinJumpsWithTheTextOfItsSound) {
    Paying(5);
    const int sequences = shift->GetFloaterLayer()->GetSequences().Count();
    world.Run(
        "g:createCoinWithTrail({ origX = 100.8, origY = 200, duration = 500, height = 80, useTail = true,"
        " coinSound = 2 })");
    ASSERT_EQ(shift->GetFloaterLayer()->GetSequences().Count(), sequences + 1);
    KX::SmartPtr<FloaterSequence> sequence = LastSequence();
    // The coin comes first and its text second.
    ASSERT_EQ(sequence->GetFloaters().Count(), 2);
    BonusFloater* text = sequence->GetFloaters()[1].Lock().Get();
    // origX 100.8 and the displacement of 7 give 107 once the fraction is dropped; the y is 200 -
    // 9 = 191.
    EXPECT_EQ(text->GetX(), 107.0f);
    EXPECT_EQ(text->GetY(), 191.0f);
    EXPECT_TRUE(world.Run("return floaters.wishFountainCoin.x").IsNil()) << "the coin is a copy";

    // Later coins copy the description as it is at that moment, so taking the texts out of the
    // shared one affects the next coin.
    world.Run("floaters.wishFountainCoin.texts = nil g:createCoinWithTrail({ origX = 1, origY = 2 })");
    EXPECT_EQ(LastSequence()->GetFloaters().Count(), 1) << "without texts only the coin";
}

TEST_F(PayingTest, AFloatingHeartRisesFromTheTableOrTheServedPatient) {
    CustomerGroup* group = Paying(5);
    FloaterLayer* layer = shift->GetFloaterLayer();
    // Finds the newest heart as the last child of that name, since the first heart may still be in
    // the layer when the second is made. With no heart it returns (-1, -1) instead of reading
    // through null.
    const auto heartAt = [layer]() -> KX::Pointf {
        KX::GameNode* last = nullptr;
        for (KX::GameNode* child = layer->GetFirstChild(); child; child = child->GetNextSibling())
            if (child->GetName() == "big_heart") last = child;
        return last ? last->GetLocation() : KX::Pointf(-1.0f, -1.0f);
    };
    group->GetMainCustomer()->SetFloaterPositionY(-40.0f);
    group->CreateFloatingHeart();
    EXPECT_EQ(heartAt().y, group->GetMainCustomer()->GetFloaterPosition().y);

    Table* table = AddTable("T", 0, 0);
    // The table's offset of -70 differs from the patient's -40, which helps to tell the two
    // sources apart.
    table->SetFloaterPositionY(-70.0f);
    group->AssignTable(table);
    group->CreateFloatingHeart();
    EXPECT_EQ(heartAt().y, table->GetFloaterPosition().y);
}

}  // namespace
