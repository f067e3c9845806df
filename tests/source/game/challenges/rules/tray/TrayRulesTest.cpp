// The tray rules on the hero's tray: locked slots, a tray that breaks,
// a limit on what is carried, hidden icons, products that fall off, full
// trays served and products of some categories carried at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/game/challenges/rules/tray/BlockedTraySlotsChallenge.h"
#include "source/game/challenges/rules/tray/BrokenTrayChallenge.h"
#include "source/game/challenges/rules/tray/LimitedTrayChallenge.h"
#include "source/game/challenges/rules/tray/MysteryTrayChallenge.h"
#include "source/game/challenges/rules/tray/NrOfCategoryOnTrayChallenge.h"
#include "source/game/challenges/rules/tray/ProductsFallFromTrayChallenge.h"
#include "source/game/challenges/rules/tray/ServeFullTraysChallenge.h"
#include "tests/source/game/products/ProductTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Puts one rule at a time on the shift's challenge manager and changes a real tray under it, then
// reads the outcome from product tags, slot counts, progress and the manager's verdict. Made hands
// the rule over; from then on filling, delivering and removing reach it by way of the tray, and
// only a few tests call the rule directly. A rule that tags or counts products has to be in place
// before they go on. FallingTest adds a task system and a scripted animation, so that a fall takes
// known time, and fills its tray before the rule is made.
class TrayRulesTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        // The expected numbers start from four slots; a test that needs another size sets it with
        // SetMaxSize.
        tray = shift->AddTray(nullptr, true, 4);
        tray->SetMainTray(true);
    }
    // The description is the text of a Lua table, evaluated behind a "return", and left out it is
    // an empty table. Setup runs before the manager gets the rule, so the manager never holds an
    // unconfigured one. In loops the new rule takes the place of the last case's rule, and its
    // progress starts afresh.
    template <class Rule>
    std::shared_ptr<Rule> Made(const std::string& description = "{}") {
        auto rule = std::make_shared<Rule>();
        rule->Setup(world.Run("return " + description));
        shift->challenges.SetCurrentChallenge(rule);
        return rule;
    }
    // Products on the tray, each "name:tag".
    std::vector<std::string> Products() const {
        // Keeps the order of the tray, so a position in the result is also the slot. In these
        // tests 33 is the tag of an ordinary product, 42 of a fixed one and 100 of one in a locked
        // slot.
        std::vector<std::string> shown;
        for (const auto& product : tray->GetProducts())
            shown.push_back(product->GetName().Bytes() + ":" + std::to_string(product->GetTag()));
        return shown;
    }
    // Fills the tray with the products, the given ones tagged 42.
    void Fill(const std::vector<std::string>& names, const std::vector<int>& fixed = {}) {
        // All products go on before any tag is set, because the indices count positions on the
        // tray. They match the given names only when the tray was empty before.
        for (const std::string& name : names) tray->AddProduct(KX::utf8string(name), KX::LuaVar());
        for (int index : fixed) tray->GetProducts()[index]->SetTag(TrayProductTag::Fixed);
    }
    // Takes the first products of the tray, so there must be at least that many. They are gathered
    // before the removal because it changes the list being read. This way out counts as a
    // delivery, where RemoveProduct counts as throwing away.
    void Deliver(int count) {
        KX::KXVector<KX::SmartPtr<KX::Sprite>> taken;
        for (int i = 0; i < count; ++i) taken.PushBack(tray->GetProducts()[i]);
        tray->RemoveProductsToTarget(taken, nullptr);
    }
    ChallengeManager& Manager() { return shift->challenges; }

    Tray* tray = nullptr;
};

TEST_F(TrayRulesTest, ABreakShrinksTheTrayToOneToSixSlotsAndDropsOnlyOrdinaryProductsFromTheEnd) {
    struct Case {
        const char* trigger;
        std::vector<int> fixed;
        int slots;
        std::vector<std::string> left;
    };
    // The products a, b, c, d on four slots, the listed ones fixed.
    const Case cases[] = {
        {"{}", {}, 3, {"#a:33", "#b:33", "#c:33"}},
        {"{}", {1}, 3, {"#a:33", "#b:42", "#c:33", "#d:33"}},
        {"{ size = 9 }", {}, 6, {"#a:33", "#b:33", "#c:33", "#d:33"}},
        {"{ size = 0 }", {1}, 1, {"#a:33", "#b:42"}},
        {"{ size = 2.9 }", {1}, 2, {"#a:33", "#b:42", "#c:33"}},
        {"{ size = 'big' }", {0}, 3, {"#a:42", "#b:33", "#c:33", "#d:33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        while (!tray->GetProducts().IsEmpty()) tray->RemoveProduct(tray->GetProducts()[0].Get());
        // The case before left the tray at another size, and the four products need four slots
        // again.
        tray->SetMaxSize(4);
        Fill({"#a", "#b", "#c", "#d"}, c.fixed);
        auto rule = Made<BrokenTrayChallenge>("{ goal = 2 }");
        rule->OnChallengeTrigger(world.Run("return " + std::string(c.trigger)));
        // Without a usable size the tray loses one slot, 4 to 3, and 'big' is treated the same. A
        // given size is cut to a whole number, 2.9 to 2, and held between 1 and 6, so 9 gives 6
        // and 0 gives 1.
        EXPECT_EQ(tray->GetMaxSize(), c.slots);
        // Fixed products take no part in the limit. With size 0 and b fixed, one slot remains: d
        // and c drop from the end, a fills the slot and b stays besides.
        EXPECT_EQ(Products(), c.left);
        // One trigger is one break, even when the size it gives makes the tray larger.
        EXPECT_EQ(rule->GetProgress(), 1);
    }
}

TEST_F(TrayRulesTest, TheBrokenTrayCountsBreaksWinsOnTheThirdStarAndIsJudgedByItsBreaksAtTheEnd) {
    auto rule = Made<BrokenTrayChallenge>("{ goal = 2 }");
    // Goes through the level's script entry, so the path from trigger to rule is tested too. Two
    // breaks without a size take the tray from 4 slots to 3 and then 2.
    world.Run("level:handleTrigger('challenge', {})");
    world.Run("level:handleTrigger('challenge', {})");
    EXPECT_EQ(tray->GetMaxSize(), 2);
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_FALSE(Manager().IsCompleted()) << "the goal alone does not win";
    // The rule itself says yes because its goal of 2 is met; the manager acts on that only later,
    // and before the end only the third star wins.
    EXPECT_TRUE(rule->IsCompleted());
    EXPECT_FALSE(Manager().OnStarReached(2));
    EXPECT_TRUE(Manager().OnStarReached(3));
}

TEST_F(TrayRulesTest, ALockedSlotLocksTheProductInItUntilItMovesToAFreeSlot) {
    // The description counts slots from 1 and IsSlotBlocked from 0, so 2 and 4 here are 1 and 3
    // below.
    auto rule = Made<BlockedTraySlotsChallenge>("{ blockedSlots = { 2, 4 } }");
    Fill({"#a", "#b", "#c"});
    EXPECT_EQ(Products(), (std::vector<std::string>{"#a:33", "#b:100", "#c:33"}));
    // The first product goes: b moves into slot 1 and is free again, c into the locked slot 2.
    tray->RemoveProduct(tray->GetProducts()[0].Get());
    EXPECT_EQ(Products(), (std::vector<std::string>{"#b:33", "#c:100"}));
    EXPECT_TRUE(rule->IsSlotBlocked(1));
    EXPECT_TRUE(rule->IsSlotBlocked(3));
    EXPECT_FALSE(rule->IsSlotBlocked(0));
}

TEST_F(TrayRulesTest, ASlotNumberOffTheTrayIsLoggedAndSkipped) {
    // Has to exist before the rule is made, since the bad numbers are logged while the rule is
    // being set up.
    KX::TestSupport::LogCapture log;
    auto rule = Made<BlockedTraySlotsChallenge>("{ blockedSlots = { 9, 0, -3, 1 } }");
    EXPECT_EQ(log.Count("slot 9 is not on a tray of 4 slots"), 1) << log.Text();
    // The three are 9, 0 and -3; only 1 lies within the four slots.
    EXPECT_EQ(log.Count("is not on a tray"), 3) << log.Text();
    EXPECT_TRUE(rule->IsSlotBlocked(0));
    // Runs past the end of the tray so that index 8, which slot 9 would stand for, is seen to be
    // left out and not merely kept for a larger tray.
    for (int slot = 1; slot < 12; ++slot) EXPECT_FALSE(rule->IsSlotBlocked(slot)) << slot;
    Fill({"#a", "#b", "#c", "#d"});
    EXPECT_EQ(Products(), (std::vector<std::string>{"#a:100", "#b:33", "#c:33", "#d:33"}));
}

TEST_F(TrayRulesTest, ALimitedTrayLosesOnTheProductAboveTheGoalAndOtherwisePasses) {
    auto rule = Made<LimitedTrayChallenge>("{ goal = 2 }");
    Fill({"#a", "#b"});
    Deliver(2);
    // Four products have gone on by now but never more than two at once. The limit is on what is
    // carried, so this is no loss and progress reads 2, not 4.
    Fill({"#a", "#b"});
    EXPECT_FALSE(Manager().IsFailed());
    EXPECT_EQ(rule->GetProgress(), 2);
    EXPECT_TRUE(rule->IsCompleted());
    EXPECT_FALSE(Manager().IsCompleted()) << "passes only at the end";
    // The third product while two are still carried breaks the limit, and the loss comes at once.
    Fill({"#c"});
    EXPECT_TRUE(Manager().IsFailed());
}

TEST_F(TrayRulesTest, ServedFullTraysCountOnlyWhenDeliveriesAloneEmptiedThem) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // "fill n", "deliver n", "throw"
        int counted;
    };
    const Case cases[] = {
        {"fill 3, deliver 2, deliver 1", {"fill 3", "deliver 2", "deliver 1"}, 1},
        {"one thrown away", {"fill 3", "deliver 1", "throw", "deliver 1"}, 0},
        {"full again", {"fill 3", "deliver 1", "fill 1", "deliver 3"}, 1},
        {"never full", {"fill 2", "deliver 2"}, 0},
    };
    // Three slots, so "fill 3" makes the tray full and "fill 2" does not. Each case also ends with
    // an empty tray, which the next one relies on.
    tray->SetMaxSize(3);
    for (const Case& c : cases) {
        auto rule = Made<ServeFullTraysChallenge>("{ goal = 5 }");
        for (const std::string& step : c.steps) {
            // The count is the last character, so it has to be a single digit. For "throw" the
            // result is meaningless and is not used.
            const int n = step.back() - '0';
            if (step.rfind("fill", 0) == 0)
                for (int i = 0; i < n; ++i) tray->AddProduct(KX::utf8string("#p"), KX::LuaVar());
            else if (step.rfind("deliver", 0) == 0)
                Deliver(n);
            else
                tray->RemoveProduct(tray->GetProducts()[0].Get());
        }
        // In "full again" the refill after one delivery makes the tray full once more, and the
        // three deliveries that empty it count as one tray. In the second case one product left
        // without being served, which spoils that tray.
        EXPECT_EQ(rule->GetProgress(), c.counted) << c.what;
    }
}

TEST_F(TrayRulesTest, ProductsOfTheCategoriesCountWhileTheyAreOnTheTray) {
    // Soup gets a category the rule does not ask for, so of the three products put on below only
    // two count.
    world.Run(
        "level.productSettings = { ['#tea'] = { category = 'drink' }, ['#pill'] = { category = 'pill' },"
        " ['#soup'] = { category = 'food' } }");
    auto rule = Made<NrOfCategoryOnTrayChallenge>("{ goal = 3, categories = { 'drink', 'pill' } }");
    EXPECT_EQ(rule->GetCategories(), (std::vector<KX::utf8string>{KX::utf8string("drink"), KX::utf8string("pill")}));
    Fill({"#tea", "#soup", "#pill"});
    EXPECT_EQ(rule->GetProgress(), 2);
    // The first product is the tea, so only the pill is left to count.
    Deliver(1);
    EXPECT_EQ(rule->GetProgress(), 1) << "a delivered one no longer counts";
    // The same product twice counts twice: pill, tea and tea reach the goal of 3 while the soup
    // takes up the fourth slot.
    Fill({"#tea", "#tea"});
    EXPECT_TRUE(Manager().IsCompleted());
}

TEST_F(TrayRulesTest, ALandedProductShowsTheMysteryPictureInPlaceOfItsIcon) {
    auto mystery = Picture("mystery_product", 40, 40);
    auto rule = Made<MysteryTrayChallenge>();
    KX::Sprite* product = tray->AddProduct(KX::utf8string("#a"), KX::LuaVar());
    // A sprite with no child has no icon to replace, and the rule must leave it so instead of
    // adding a picture.
    KX::SmartPtr<KX::Sprite> bare(new KX::Sprite());
    rule->OnTrayProductShown(bare.Get());
    EXPECT_EQ(bare->GetFirstChild(), nullptr);
    // Called directly in place of the landing; the rule then puts the picture on the product's
    // first child.
    rule->OnTrayProductShown(product);
    auto* icon = dynamic_cast<KX::Sprite*>(product->GetFirstChild());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetImage(), mystery);
}

// The level's task system answers "fallByTree" with an animation of 300 ms.
class FallingTest : public TrayRulesTest {
protected:
    void SetUp() override {
        TrayRulesTest::SetUp();
        // A fixed seed makes the drawn waits and the dropped products the same on every run.
        KX::Random::Seed(7);
        shift->CreateTaskSystem();
        // The Lua chunk below adds a function to this table, so the task system must exist and be
        // known as tasks before it runs.
        world.State()->GetGlobals()["tasks"] = shift->GetTaskSystem()->GetTable();
        // Scripts receive only the task's table, so the task itself is kept in waits for as long
        // as the test needs it.
        world.State()->GetGlobals()["newWaitTask"].BindFunction([this](int durationMs) {
            auto task = std::make_shared<Task>(durationMs);
            waits.push_back(task);
            return task->GetTable();
        });
        // Answers nil for other names or once noTree is set, and falls counts only the animations
        // really handed out. The wait of 300 ms is what gives a fall its length.
        world.Run(R"(
            falls = 0
            function tasks:createAnimation(name)
                if name ~= 'fallByTree' or noTree then return nil end
                falls = falls + 1
                local fall = tasks:newAnimation({ name = name }, {})
                fall:add(newWaitTask(300))
                return fall
            end
        )");
        Fill({"#a", "#b", "#c"}, {1});
    }
    // Lets the wait tasks go while the script world and the shift still stand, as TearDown runs
    // before the fixture's members are destroyed.
    void TearDown() override { waits.clear(); }
    int Falls() { return static_cast<int>(world.Run("return falls").ToNumber()); }
    // The rule is updated before the tasks in each step of 100 ms, so a fall started by an update
    // gets its first 100 ms in that same step. A time that is no multiple of 100 is rounded up to
    // the next step.
    void Tick(ProductsFallFromTrayChallenge& rule, int ms) {
        for (int i = 0; i < ms; i += 100) {
            rule.Update(100);
            shift->GetTaskSystem()->Tick(100);
        }
    }
    // Counts whatever hangs on the tray besides its own sprite, so the number means something only
    // when compared with one taken earlier.
    int Glows() const {
        int count = 0;
        for (KX::GameNode* child = tray->GetFirstChild(); child; child = child->GetNextSibling())
            count += child != tray->GetTraySprite();
        return count;
    }
    std::vector<std::shared_ptr<Task>> waits;
};

TEST_F(FallingTest, TheWarningComesAheadTheTreeFallsOnTimeAndOneOrTwoOrdinaryProductsDropWhenItEnds) {
    CmTest::SoundRecorder sounds;
    auto rule = Made<ProductsFallFromTrayChallenge>(
        "{ fallDurationMin = 10000, fallDurationMax = 10000, audioWarning = 'creak:sound' }");
    EXPECT_FLOAT_EQ(rule->GetFallTimer(), 10000.0f);
    // Leaves 600 ms on the timer, just short of the warning; the next step brings it to 500 ms.
    Tick(*rule, 9400);
    EXPECT_FALSE(rule->IsWarned());
    const auto creaks = [&sounds] { return std::count(sounds.asked.begin(), sounds.asked.end(), "creak:sound"); };
    EXPECT_EQ(creaks(), 0);
    const int glowsBefore = Glows();
    Tick(*rule, 100);
    EXPECT_TRUE(rule->IsWarned()) << "500 ms ahead";
    EXPECT_EQ(Glows(), glowsBefore + 1) << "the tray blinks";
    EXPECT_EQ(creaks(), 1) << "the warning sounds";
    Tick(*rule, 400);
    EXPECT_EQ(Falls(), 0);
    Tick(*rule, 100);
    EXPECT_EQ(Falls(), 1) << "at 10000 ms";
    // While the tree falls the timer is parked at a huge value, which updates cannot run down in
    // the length of a test.
    EXPECT_GT(rule->GetFallTimer(), 1e11f) << "no second fall while this one plays";
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    // Longer than the 300 ms of the animation, so the fall has ended and the drop is done.
    Tick(*rule, 400);
    EXPECT_EQ(Falls(), 1);
    const std::vector<std::string> left = Products();
    // Of three products the fixed b cannot go, so dropping one or two leaves two or one.
    ASSERT_TRUE(left.size() == 1u || left.size() == 2u) << left.size();
    EXPECT_NE(std::find(left.begin(), left.end(), "#b:42"), left.end()) << "a fixed product stays";
    // Drawn again when they dropped, during the last ticks.
    EXPECT_GT(rule->GetFallTimer(), 9500.0f);
    // The wait was drawn anew as exactly 10000 ms during the last 400 ms, so at most those few
    // ticks have been taken off it.
    EXPECT_LE(rule->GetFallTimer(), 10000.0f);
}

TEST_F(FallingTest, TheWaitIsDrawnBetweenMinimumAndMaximumAndAMaximumBelowTheMinimumWaitsTheMinimum) {
    struct Case {
        const char* keys;
        float least;
        float most;
    };
    // The maximum itself is not drawn, so 1000 to 3000 gives at most 2999. When the maximum is
    // lower than the minimum or left out, the wait is the minimum.
    const Case cases[] = {
        {"fallDurationMin = 1000, fallDurationMax = 3000", 1000.0f, 2999.0f},
        {"fallDurationMin = 5000, fallDurationMax = 1000", 5000.0f, 5000.0f},
        {"fallDurationMin = 2000", 2000.0f, 2000.0f},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            // The first wait is drawn as the rule is made, so a new draw needs a new rule.
            auto rule = Made<ProductsFallFromTrayChallenge>(std::string("{ ") + c.keys + " }");
            EXPECT_GE(rule->GetFallTimer(), c.least) << c.keys;
            EXPECT_LE(rule->GetFallTimer(), c.most) << c.keys;
        }
    }
}

TEST_F(FallingTest, WithoutTheTreeAnimationNothingFallsAndTheTimerStaysParked) {
    world.Run("noTree = true");
    auto rule = Made<ProductsFallFromTrayChallenge>("{ fallDurationMin = 1000, fallDurationMax = 1000 }");
    // The wait of 1000 ms ends early in this stretch and the script answers nil. The timer parked
    // then is not drawn again, as no fall ever ends.
    Tick(*rule, 5000);
    EXPECT_EQ(tray->GetProducts().Count(), 3);
    EXPECT_GT(rule->GetFallTimer(), 1e11f);
}

}  // namespace
