// The checkout at the register and the pending delivery bonuses: which
// floaters each shows, with which values, where and in which order, what the
// paying groups do afterwards, and what the challenge, the profile and the
// trophies hear of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/cm/feedback/BonusFloater.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/game/profile/MazPlayer.h"
#include "source/game/profile/MazTrophyManager.h"
#include "source/game/scoring/Checkout.h"
#include "source/game/scoring/PendingBonuses.h"
#include "tests/source/game/patients/CustomerGroupTestSupport.h"

namespace {

// Writes down what the checkout tells the challenge.
class CheckoutChallenge : public Challenge {
public:
    void OnCheckout(int count) override { log.push_back("checkout " + std::to_string(count)); }
    std::shared_ptr<KX::Modifier> GetScoreFloater(FloaterSequence*, BonusFloater* money,
                                                  const std::shared_ptr<KX::Modifier>&,
                                                  const std::shared_ptr<KX::Modifier>& chain) override {
        log.push_back("score floater " + std::to_string(money->GetBonuses().IsEmpty() ? 0 : money->GetBonuses()[0]));
        return chain;
    }
    void OnGroupLeave(CustomerGroup*, bool) override { ++leaves; }
    std::vector<std::string> log;
    int leaves = 0;
};

// Floater descriptions whose texts show the values they are given; the
// payment's text size grows with the amount.
const char* const kFloaters = R"(
    floaters = {
        checkout = { text = "", bonus = { text = "%s" }, extraText = { text = "%s" }, textSizes = { 10, 30 } },
        moodTip = { text = "", bonus = { text = "%s" } },
        checkoutChoiceTip = { text = "", bonus = { text = "%s" } },
        register = { text = "", bonus = { text = "%s" } },
        fullOrder = { text = "", bonus = { text = "%s" }, lineHeight = 33 },
        quickBonus = { text = "", bonus = { text = "%s" } },
        deliverCombo = { text = "", bonus = { text = "%s" }, extraText = { text = "x%s" } },
        generic = { text = "generic", textSize = 17 },
    }
    function getInterpolatedEmbedValueByValue(sizes, amount) return sizes[1] + amount end
)";

class MazLevelCheckoutTest : public GroupTest::GroupFixture {
protected:
    MazLevelCheckoutTest() {
        shift->SetFloaterLayer(dynamic_cast<FloaterLayer*>(shift->GetLayer(10)));
        shift->challenges.SetCurrentChallenge(checkouts);
        world.Run(kFloaters);
        player = world.App().GetCurrentMazPlayer();
    }

    // A group of two patients whose mood tip is 3 at mood Normal, 1 at
    // Happy (which has no value of its own) and 5 at Ecstatic.
    CustomerGroup* PayingGroup(int mood) {
        CustomerGroup* group = Group(2, "tip = 1, tipNormal = 2, tipEcstatic = 4, x = 40, y = 50");
        group->SetMood(mood);
        return group;
    }

    // The floaters of the last sequence in the floater layer, in order.
    std::vector<BonusFloater*> Floaters() {
        std::vector<BonusFloater*> shown;
        const auto& sequences = shift->GetFloaterLayer()->GetSequences();
        if (sequences.IsEmpty()) return shown;
        KX::SmartPtr<FloaterSequence> last = sequences[sequences.Count() - 1].Lock();
        for (const auto& weak : last->GetFloaters()) shown.push_back(weak.Lock().Get());
        return shown;
    }
    static std::string Describe(BonusFloater* floater) {
        std::string text = std::to_string(floater->GetTag()) + ":";
        for (const int value : floater->GetBonuses()) text += " " + std::to_string(value);
        if (KX::Label* extra = floater->GetExtraLabel()) text += " [" + extra->GetText().Bytes() + "]";
        return text;
    }
    std::vector<std::string> Described() {
        std::vector<std::string> lines;
        for (BonusFloater* floater : Floaters()) lines.push_back(Describe(floater));
        return lines;
    }

    void Pay(CustomerGroup* group, int money, int tips) {
        if (!shift->GetCurrentCheckout()) shift->BeginCheckout(nullptr);
        shift->GetCurrentCheckout()->AddPayment(group, money, tips);
        shift->CheckoutPendingPayments(nullptr, KX::LuaVar(), 0);
    }

    std::shared_ptr<CheckoutChallenge> checkouts = std::make_shared<CheckoutChallenge>();
    MazPlayer* player = nullptr;
};

TEST_F(MazLevelCheckoutTest, APaymentShowsMoneyAndTipsAtOnceAndTheGroupLeavesWhenTheyAreDone) {
    CustomerGroup* group = PayingGroup(5);
    const int scoreBefore = shift->GetScore().GetValue();
    shift->BeginCheckout(nullptr);
    // A second payment of the same group replaces the first.
    shift->GetCurrentCheckout()->AddPayment(group, 9, 9);
    Pay(group, 20, 4);

    EXPECT_EQ(shift->GetCurrentCheckout(), nullptr);
    EXPECT_EQ(group->GetState(), "PayingAnimation");
    // Money without the mood tip of 3, its amount beside it; then the two tips.
    EXPECT_EQ(Described(), (std::vector<std::string>{"0: 17 [17]", "0: 3", "0: 4"}));
    EXPECT_EQ(shift->GetScore().GetValue() - scoreBefore, 24);
    EXPECT_FLOAT_EQ(Floaters()[0]->GetTextSize(), 27.0f);
    EXPECT_EQ(Floaters()[0]->GetX(), group->GetMainCustomer()->GetFloaterPosition().x);
    // Count 0: the challenge hears of the score floater, not of a checkout.
    EXPECT_EQ(checkouts->log, (std::vector<std::string>{"score floater 17"}));

    AdvanceTo(1000);
    EXPECT_FALSE(group->HasLeftServed());
    AdvanceTo(1500);
    EXPECT_TRUE(group->HasLeftServed());
}

// A group may leave before its floaters end (an ordering queue sends a paid
// group off at once) or be kept by its place's script: the end of the
// floaters then neither tells the challenge of a second leave nor sends a
// kept group away.
TEST_F(MazLevelCheckoutTest, TheFloatersEndSendsAwayOnlyAGroupThatNeitherLeftNorWasKept) {
    struct Case {
        const char* what;
        bool leftBefore;
        bool kept;
        int leaves;
        bool leavingAfter;
    } const cases[] = {
        {"plain", false, false, 1, true},
        {"left already", true, false, 1, true},
        {"kept", false, true, 0, false},
    };
    int at = 0;
    for (const Case& c : cases) {
        CustomerGroup* group = PayingGroup(5);
        checkouts->leaves = 0;
        Pay(group, 20, 0);
        if (c.leftBefore) group->Leave(true);
        group->SetKeptAfterPaying(c.kept);
        at += 2000;
        AdvanceTo(at);
        EXPECT_EQ(checkouts->leaves, c.leaves) << c.what;
        EXPECT_EQ(group->GetState() == "Leaving", c.leavingAfter) << c.what;
    }
}

TEST_F(MazLevelCheckoutTest, ThePaymentsMoodDecidesItsTipFloaterAndTheGoldHeart) {
    struct Case {
        int mood;
        int money;
        std::vector<std::string> floaters;
        int goldHearts;
    };
    // An amount that is all tip shows no money floater; the tip still shows.
    const Case cases[] = {{5, 20, {"0: 17 [17]", "0: 3"}, 0},
                          {7, 20, {"0: 19 [19]", "0: 1"}, 0},
                          {8, 20, {"0: 15 [15]", "0: 5"}, 1},
                          {5, 3, {"0: 3"}, 0}};
    // One gold heart short of the gold-heart trophy: the ecstatic payment
    // earns it at once.
    while (player->GetCheckoutGoldHeart() < 199) player->AddCheckoutGoldHeart();
    const std::shared_ptr<Trophy> goldHeartTrophy = player->GetTrophyManager()->GetTrophy(14);
    ASSERT_NE(goldHeartTrophy, nullptr);
    for (const Case& c : cases) {
        const int before = player->GetCheckoutGoldHeart();
        checkouts->log.clear();
        Pay(PayingGroup(c.mood), c.money, 0);
        EXPECT_EQ(Described(), c.floaters) << c.mood << " " << c.money;
        EXPECT_EQ(player->GetCheckoutGoldHeart() - before, c.goldHearts);
        EXPECT_EQ(goldHeartTrophy->IsAchieved(*player), player->GetCheckoutGoldHeart() >= 200) << c.mood;
        EXPECT_EQ(checkouts->log.size(), 1u) << "the score floater hook runs for every payment";
    }
    EXPECT_TRUE(goldHeartTrophy->IsAchieved(*player));
}

TEST_F(MazLevelCheckoutTest, TheScriptsRegisterEndCountsTheGroupsServedThere) {
    Object* cashRegister = Add("{ class = 'Object', name = 'register3', x = 300, y = 200 }");
    ASSERT_EQ(shift->FindRegister(), cashRegister);
    struct Case {
        int count;
        std::vector<std::string> floaters;
        size_t awards;
    };
    const Case cases[] = {{1, {}, 0}, {2, {"-1: 2"}, 0}, {5, {"-1: 5"}, 1}};
    const std::shared_ptr<Trophy> bigCheckoutTrophy = player->GetTrophyManager()->GetTrophy(16);
    ASSERT_NE(bigCheckoutTrophy, nullptr);
    for (const Case& c : cases) {
        checkouts->log.clear();
        world.Run("level:onCashRegisterStart(register3) level:onCashRegisterEnd(register3, {}, " +
                  std::to_string(c.count) + ")");
        EXPECT_EQ(Described(), c.floaters) << c.count;
        EXPECT_EQ(checkouts->log, std::vector<std::string>{"checkout " + std::to_string(c.count)});
        EXPECT_EQ(bigCheckoutTrophy->IsAchieved(*player), c.awards > 0) << c.count;
        if (!c.floaters.empty()) {
            EXPECT_EQ(Floaters()[0]->GetX(), cashRegister->GetFloaterPosition().x);
        }
        EXPECT_EQ(shift->GetCurrentCheckout(), nullptr);
    }
}

TEST_F(MazLevelCheckoutTest, AGroupWithoutPatientsShowsItsFloatersAtItsTableElseTheRegisterElseTheWindowCentre) {
    Pay(Group(0), 10, 0);
    EXPECT_EQ(Described(), std::vector<std::string>{"0: 10 [10]"});
    const KX::Pointf centre = MazLevel::GetWindowCentre();
    EXPECT_EQ(Floaters()[0]->GetX(), centre.x);
    EXPECT_EQ(Floaters()[0]->GetY(), centre.y);

    Object* cashRegister = Add("{ class = 'Object', name = 'register', x = 300, y = 200 }");
    Pay(Group(0), 10, 0);
    EXPECT_EQ(Floaters()[0]->GetX(), cashRegister->GetFloaterPosition().x);
    EXPECT_EQ(Floaters()[0]->GetY(), cashRegister->GetFloaterPosition().y);

    // What the group was served at comes before the register.
    Table* table = AddTable("T", 120, 140);
    CustomerGroup* seated = Group(0);
    seated->AssignTable(table);
    Pay(seated, 10, 0);
    ASSERT_NE(table->GetFloaterPosition().x, cashRegister->GetFloaterPosition().x);
    EXPECT_EQ(Floaters()[0]->GetX(), table->GetFloaterPosition().x);
    EXPECT_EQ(Floaters()[0]->GetY(), table->GetFloaterPosition().y);
}

TEST_F(MazLevelCheckoutTest, PendingBonusesShowFullOrderThenQuickThenOneComboFloaterPerGroup) {
    CustomerGroup* first = PayingGroup(5);
    CustomerGroup* second = PayingGroup(5);
    // Nothing is booked before a worker starts on a group.
    EXPECT_EQ(shift->GetPendingBonuses(), nullptr);
    shift->BeginPendingBonuses();
    PendingBonuses* bonuses = shift->GetPendingBonuses();
    bonuses->AddDeliverCombo(first, 15, 3);
    bonuses->AddQuickBonus(first, 1, 0);
    bonuses->AddDeliverCombo(first, 10, 2);
    bonuses->AddFullOrder(second, 4, 2);
    bonuses->AddFullOrder(first, 5, 2);
    shift->ShowPendingBonusFloaters();

    EXPECT_EQ(shift->GetPendingBonuses(), nullptr);
    EXPECT_EQ(Described(), (std::vector<std::string>{"1: 10", "1: 0", "1: 10 15 [x3]", "2: 8"}));
    EXPECT_FLOAT_EQ(Floaters()[0]->GetLineHeight(), 33.0f);
}

TEST_F(MazLevelCheckoutTest, ABonusWhoseGroupIsGoneStandsOverTheHeroElseInTheWindowCentre) {
    for (const bool withHero : {false, true}) {
        Character* hero = nullptr;
        if (withHero) {
            hero = AddCharacter("hero", 70.0f, 80.0f);
            shift->SetHero(KX::SmartPtr<Character>(hero));
        }
        shift->BeginPendingBonuses();
        {
            KX::SmartPtr<CustomerGroup> gone = MakeGroup();
            shift->GetPendingBonuses()->AddFullOrder(gone.Get(), 5, 2);
        }
        shift->ShowPendingBonusFloaters();
        ASSERT_EQ(Described(), std::vector<std::string>{"1: 10"});
        const KX::Pointf expected = hero ? hero->GetCenter() : MazLevel::GetWindowCentre();
        EXPECT_EQ(Floaters()[0]->GetX(), expected.x) << withHero;
        EXPECT_EQ(Floaters()[0]->GetY(), expected.y) << withHero;
    }
}

TEST_F(MazLevelCheckoutTest, FloatersFromADescriptionMergeTheNamedEntry) {
    // An id that `floaters` lacks: the caller's description alone.
    world.Run("made = level:createFloater({ id = 'missing', text = '%s', score = 7, x = 5 })");
    ASSERT_EQ(Floaters().size(), 1u);
    EXPECT_EQ(Floaters()[0]->GetText(), "7");
    EXPECT_TRUE(world.Run("return made ~= nil").ToBoolean());

    KX::SmartPtr<FloaterSequence> text = shift->CreateTextFloater(KX::utf8string("WELL_DONE"), 120.0f, 90.0f);
    ASSERT_TRUE(text);
    ASSERT_EQ(Floaters().size(), 1u);
    EXPECT_FLOAT_EQ(Floaters()[0]->GetTextSize(), 17.0f);
    EXPECT_EQ(Floaters()[0]->GetX(), 120.0f);
    EXPECT_EQ(Floaters()[0]->GetY(), 90.0f);

    // Sized like a payment of its bonus score.
    shift->CreateFloater(world.Run("return { text = '', bonusScore = 12 }"));
    EXPECT_FLOAT_EQ(Floaters()[0]->GetTextSize(), 22.0f);
    EXPECT_EQ(Describe(Floaters()[0]), "0: 12");
}

TEST_F(MazLevelCheckoutTest, TheRegisterIsTheOneNamedSoElseTheFirstNumberedOne) {
    EXPECT_EQ(shift->FindRegister(), nullptr);
    Object* seventh = Add("{ class = 'Object', name = 'register7' }");
    EXPECT_EQ(shift->FindRegister(), seventh);
    Object* second = Add("{ class = 'Object', name = 'register2' }");
    EXPECT_EQ(shift->FindRegister(), second);
    Object* plain = Add("{ class = 'Object', name = 'register' }");
    EXPECT_EQ(shift->FindRegister(), plain);
}

TEST_F(MazLevelCheckoutTest, TheRegisterIsTheFirstLiveObjectOfItsNameAnywhereInTheLayer) {
    // A plain node of the name is no register; an object nested under a
    // later sibling still comes before one of a lower priority.
    KX::SmartPtr<KX::GameNode> notAnObject(new KX::GameNode());
    notAnObject->SetName("register");
    shift->GetGameLayer()->AddChild(notAnObject.Get());
    Object* fifth = Add("{ class = 'Object', name = 'register5' }");
    Object* gone = Add("{ class = 'Object', name = 'register1' }");
    gone->SetObsolete(true);
    EXPECT_EQ(shift->FindRegister(), fifth);

    // The layer orders its objects by depth: the shelf, higher up, comes first.
    Object* holder = Add("{ class = 'Object', name = 'shelf', y = 10 }");
    KX::SmartPtr<Object> nested(new Object());
    nested->SetName("register1");
    holder->AddChild(nested.Get());
    Object* later = Add("{ class = 'Object', name = 'register1', y = 500 }");
    EXPECT_EQ(shift->FindRegister(), nested.Get());
    nested->SetObsolete(true);
    EXPECT_EQ(shift->FindRegister(), later);

    // Names that only begin like the register's are not its.
    later->SetObsolete(true);
    Add("{ class = 'Object', name = 'register12' }");
    Add("{ class = 'Object', name = 'registers' }");
    EXPECT_EQ(shift->FindRegister(), fifth);
}

}  // namespace
