// The next-action rules frame by frame in a running shift: each rule's arrow
// waits its delay, shows at what the rule points at and goes as soon as its
// cause does; the cleaner's own work and the order of dirty tables, a
// subject whose hints are used up, groups that keep their orders from the
// hints, and the tips the stations queue by their state.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/dialogs/HintDialog.h"
#include "source/dialogs/HintDialogDescription.h"
#include "source/game/places/TableState.h"
#include "source/game/products/IngredientButton.h"
#include "source/game/products/Order.h"
#include "source/game/products/TrayQueue.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/hints/HintsTestSupport.h"

namespace {

// Puts a running shift into the state that one hint rule looks for, steps it with Frame() and
// reads back what the engine made of it. ShownArrow() and ShownTarget() tell what is on screen
// after a rule's delay, while Requested() finds a rule's request after a single frame, so tests of
// what is asked for need no waiting. HintRuleArrows runs one shared test over a table of rules,
// with Cause and Cure picking their steps by the rule's name. State carries over from frame to
// frame, so the order of changes and Frame() calls is part of what is tested.
class HintRulesTest : public HintsTest::HintsFixture {
protected:
    void SetUp() override {
        HintsTest::HintsFixture::SetUp();
        table->SetClickable(true);
        kettle = Add("{ class = 'Object', name = 'kettle', x = 400, y = 300 }");
        // Both arguments are ignored, so a make hint for any product points at the kettle. Lua
        // looks the global up by the object's name when the function is called. A test that needs
        // a second maker defines the function anew.
        world.Run("function level:getObjectInLevelThatCanMakeIngredient(w, item) return kettle end");
    }
    // Work of the actor at the object: its own, or waiting in the level's task system.
    void OwnWork(Actor* actor, Object* object) { actor->AddOwnTask(Work(actor, object)); }
    // ASSERT_TRUE leaves just this helper when the task system refuses the task; the calling test
    // goes on with the failure recorded.
    void QueuedWork(Actor* actor, Object* object) { ASSERT_TRUE(level->GetTaskSystem()->AddTask(Work(actor, object))); }
    // Every task is also kept in the work list, so it outlives the call even where a caller passes
    // on a bare pointer, as the refill test does with Work(hero, shelf).get().
    std::shared_ptr<WorkTask> Work(Actor* actor, Object* object) {
        auto task = std::make_shared<WorkTask>();
        task->SetActor(actor);
        task->SetWorkObject(object);
        work.push_back(task);
        return task;
    }
    // A group of two at the table with that mood, in that state.
    CustomerGroup* SeatedGroup(const char* state, int mood) {
        CustomerGroup* group = Group(2);
        group->AssignTable(table);
        group->SetMood(mood);
        // The state is written last, so the named one stands whatever seating or the mood did to
        // it.
        group->OverwriteState(KX::utf8string(state));
        return group;
    }
    // The target the arrow on screen points at; null when none is shown.
    KX::GameNode* ShownTarget() const {
        // A current record without a sprite counts as not shown. The target is a weak reference,
        // so null can also mean that the target itself is gone.
        const std::shared_ptr<HintArrowDescription>& current = hints->GetCurrentArrow();
        return current && current->sprite ? static_cast<KX::GameNode*>(current->target.Lock().Get()) : nullptr;
    }
    bool Known(const std::string& id) const {
        // Goes through all the engine's records and not just the current one, so a record that
        // lingers with no arrow on screen is found too.
        for (const std::shared_ptr<HintArrowDescription>& record : hints->GetArrows())
            if (record->id == id.c_str()) return true;
        return false;
    }

    Object* kettle = nullptr;
    std::vector<std::shared_ptr<Task>> work;
};

// One rule: what brings its arrow, what takes the cause away, and what the
// arrow is.
struct RuleArrow {
    // The key that Cause and Cure compare against, and the source of the test's name.
    const char* rule;
    // The id of the engine's record; some ids end in the name of the object or table concerned, as
    // in "Stockshelf".
    const char* id;
    // Game time between the cause and the arrow; with 0 the arrow must be up on the first frame.
    int waitMs;
    // The rank without the bonus for an unseen hint, which the test adds itself.
    float importance;
};

class HintRuleArrows : public HintRulesTest, public ::testing::WithParamInterface<RuleArrow> {
protected:
    // Brings the rule's cause about; what its arrow must point at.
    SpriteExt* Cause(const std::string& rule) {
        if (rule == "manual") {
            Object* sign = Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
            // The rule asks the object's own script, so Cure ends it by defining the same function
            // to return false.
            world.Run("function sign:needsHintArrow() return true end");
            return sign;
        }
        if (rule == "stock") {
            Object* shelf = Add("{ class = 'Object', name = 'shelf', x = 300, y = 100, notifyObjectId = 'store' }");
            Object* store = Add("{ class = 'Object', name = 'store', x = 500, y = 100, initialMaxStock = 4 }");
            // The stock is counted at the store, but the arrow belongs on the shelf, which is tied
            // to it by notifyObjectId.
            store->SetStock(0);
            return shelf;
        }
        if (rule == "waiting at dirty table") {
            // A dirty table also sets off the "cleaner" rule at the same target. That one waits
            // 10000 ms and ranks 700 against 1150 here, so the group's arrow is the one seen.
            SeatedGroup("WaitingAtDirtyTable", 3);
            table->SetTableState(TableState::Dirty);
            return table;
        }
        if (rule == "dirty table") {
            table->SetTableState(TableState::Dirty);
            return table;
        }
        if (rule == "entertainer") {
            KX::SmartPtr<StationaryCharacter> clown(new StationaryCharacter());
            clown->SetName(KX::utf8string("clown"));
            // The caller gets a bare pointer that is used after the local smart pointer is gone,
            // so the clown has to live on as a child of the game layer.
            level->GetGameLayer()->AddChild(clown.Get());
            shift->SetEntertainer(clown.Get());
            // A mood of 1 calls for the entertainer, while the 2 that Cure sets is already enough
            // to end the rule.
            SeatedGroup("Eating", 1);
            return clown.Get();
        }
        if (rule == "make") {
            Ordering({"#tea"});
            return kettle;
        }
        if (rule == "deliver") {
            // The same order as in "make", with the tea now on the tray: that one product turns
            // the arrow from the kettle to the table.
            Ordering({"#tea"});
            tray->AddProduct(KX::utf8string("#tea"), KX::LuaVar());
            return table;
        }
        // The "tray full" rule, reached without a check of the name, so a new rule needs its own
        // branch above. Of the three products on the tray just #cake is ordered and #tea is still
        // missing; Cure takes one product off, and two no longer count as full.
        Ordering({"#tea", "#cake"});
        for (const char* product : {"#soup", "#bread", "#cake"})
            tray->AddProduct(KX::utf8string(product), KX::LuaVar());
        return table;
    }
    // Takes the cause away.
    void Cure(const std::string& rule) {
        // Relies on the objects that Cause made for the same rule. "dirty table" and "deliver" end
        // because work at the table is under way: the table stays dirty and the tea stays on the
        // tray.
        if (rule == "manual") world.Run("function sign:needsHintArrow() return false end");
        if (rule == "stock") level->GetObject(KX::utf8string("store"))->SetStock(1);
        if (rule == "waiting at dirty table") table->SetTableState(TableState::Occupied);
        if (rule == "dirty table") OwnWork(hero, table);  // the cleaner (the hero here) is on its way
        if (rule == "entertainer") table->GetCustomerGroup()->SetMood(2);
        if (rule == "make") tray->AddProduct(KX::utf8string("#tea"), KX::LuaVar());
        if (rule == "deliver") QueuedWork(hero, table);
        if (rule == "tray full") tray->RemoveProduct(tray->GetProducts()[0].Get());
    }
};

TEST_P(HintRuleArrows, ShowsAfterItsWaitAtItsTargetAndGoesWithItsCause) {
    const RuleArrow& rule = GetParam();
    SpriteExt* target = Cause(rule.rule);
    ASSERT_NE(target, nullptr);
    int shownAt = -1;
    // Counts game time from the cause and stops at the first sight of the arrow, or 200 ms after
    // it was due.
    for (int t = HintsTest::kFrameMs; t <= rule.waitMs + 200 && shownAt < 0; t += HintsTest::kFrameMs) {
        Frame();
        if (ShownArrow() == rule.id) shownAt = t;
    }
    ASSERT_GE(shownAt, 0) << "never shown";
    EXPECT_GE(shownAt, rule.waitMs);
    // Allows for a wait that is no whole number of frames. With a wait of 0 it leaves just the
    // first frame, since the second would already give 2 * kFrameMs.
    EXPECT_LT(shownAt, rule.waitMs + 2 * HintsTest::kFrameMs);
    EXPECT_EQ(ShownTarget(), static_cast<KX::GameNode*>(target));
    EXPECT_EQ(hints->GetCurrentArrow()->importance, Hints::kUnseenBonus + rule.importance);
    // Over the target's top centre, in the level's top layer.
    const KX::SmartPtr<SpriteExt> sprite = hints->GetCurrentArrow()->sprite;
    EXPECT_EQ(sprite->GetParent(), static_cast<KX::GameNode*>(level->GetTopLayer()));
    EXPECT_FLOAT_EQ(sprite->GetX(), target->GetTopLeft().x + target->GetWidth() / 2.0f);

    // The smart pointer taken above keeps the sprite alive after the engine drops its record, so
    // its end can still be examined.
    Cure(rule.rule);
    Frame();
    // Another arrow may follow at once: the tea that cures "make" is the very cause of "deliver".
    // So the test asks for the absence of this id, not for an empty screen.
    EXPECT_NE(ShownArrow(), rule.id);
    EXPECT_FALSE(Known(rule.id)) << "its record is forgotten";
    // Moves the animation tree alone, without Frame(), so the arrow's shrinking runs to its end
    // apart from the rules.
    for (int t = 0; t < 320; t += HintsTest::kFrameMs) world.App().GetAnimTree()->Advance(HintsTest::kFrameMs);
    EXPECT_TRUE(sprite->IsObsolete()) << "shrunk away and removed";
    EXPECT_FLOAT_EQ(sprite->GetScaleX(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rules, HintRuleArrows,
                         ::testing::Values(RuleArrow{"manual", "Manual arrow for 'sign'", 0, 999999.0f},
                                           RuleArrow{"stock", "Stockshelf", 2000, 100000000.0f},
                                           RuleArrow{"waiting at dirty table", "customers waiting at dirty table", 0,
                                                     1150.0f},
                                           RuleArrow{"dirty table", "cleaner", 10000, 700.0f},
                                           RuleArrow{"entertainer", "entertainerclown", 2000, 170.0f},
                                           // A subject kept from frame to frame ranks 100 above a new one.
                                           RuleArrow{"make", "make #tea", 2000, 400.0f},
                                           RuleArrow{"deliver", "deliver to customert1", 2000, 600.0f},
                                           RuleArrow{"tray full", "deliver_products_tray_full", 2000, 600.0f}),
                         [](const ::testing::TestParamInfo<RuleArrow>& info) {
                             // GoogleTest takes no spaces in a parameter name, so "tray full"
                             // becomes "trayfull". The names must still differ after that. The
                             // cast is there because isalnum is undefined for negative char
                             // values.
                             std::string name;
                             for (const char* c = info.param.rule; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(HintRulesTest, AStoreThatRanOutIsPointedAtUntilTheHeroFirstRefillsItAndNeverAgain) {
    Object* shelf = Add("{ class = 'Object', name = 'shelf', x = 300, y = 100, notifyObjectId = 'store' }");
    Object* store = Add("{ class = 'Object', name = 'store', x = 500, y = 100, initialMaxStock = 4 }");
    // A store that keeps no stock, and one the level does not hold.
    Add("{ class = 'Object', name = 'jugs', x = 300, y = 300, notifyObjectId = 'jug' }");
    Add("{ class = 'Object', name = 'jug', x = 500, y = 300, initialMaxStock = 0 }");
    Add("{ class = 'Object', name = 'cups', x = 300, y = 500, notifyObjectId = 'nowhere' }");
    // One of four left is enough to keep the hint away; it takes a stock of 0 to raise it.
    store->SetStock(1);
    level->GetObject(KX::utf8string("jug"))->SetStock(0);
    Frame();
    EXPECT_EQ(Requested("Stockshelf"), nullptr) << "stock left";
    store->SetStock(0);
    Frame();
    EXPECT_NE(Requested("Stockshelf"), nullptr);
    EXPECT_EQ(Requested("Stockjugs"), nullptr);
    EXPECT_EQ(Requested("Stockcups"), nullptr);

    // The hero's first refill retires the hint: a later shortage shows nothing.
    ASSERT_TRUE(shelf->OnWorkStart(Work(hero, shelf).get()));
    EXPECT_FALSE(player->CanShowHint(KX::utf8string("Stockshelf")));
    // Filled and emptied again with a frame after each change, so the rule meets a new shortage
    // and not the old one going on.
    store->SetStock(4);
    Frame();
    store->SetStock(0);
    Frame();
    EXPECT_EQ(Requested("Stockshelf"), nullptr);
}

TEST_F(HintRulesTest, TheCleanerPointsAtTheLastDirtyTableItIsNotAlreadyCleaningAndABlockedOneAtNone) {
    Table* second = AddTable("t2", 300, 100);
    second->SetClickable(true);
    for (Table* dirty : {table, second}) dirty->SetTableState(TableState::Dirty);
    // The game layer keeps its own order of its objects.
    Table* later = nullptr;
    // A later match overwrites an earlier one, so the walk ends on the table nearest the end of
    // the layer. The cast is sound because the node was just matched to one of the two tables.
    for (KX::GameNode* node = level->GetGameLayer()->GetFirstChild(); node; node = node->GetNextSibling())
        if (node == table || node == second) later = static_cast<Table*>(node);
    Table* earlier = later == table ? second : table;
    Frame();
    ASSERT_NE(Requested("cleaner"), nullptr);
    EXPECT_EQ(Requested("cleaner")->target.Lock().Get(), static_cast<SpriteExt*>(later)) << "the later table";
    // No cleaner has been set yet, so it is the hero's work that counts as cleaning.
    OwnWork(hero, later);
    Frame();
    ASSERT_NE(Requested("cleaner"), nullptr);
    EXPECT_EQ(Requested("cleaner")->target.Lock().Get(), static_cast<SpriteExt*>(earlier))
        << "the cleaner works at the other";

    KX::SmartPtr<StationaryCharacter> cleaner(new StationaryCharacter());
    cleaner->SetName(KX::utf8string("wiper"));
    level->GetGameLayer()->AddChild(cleaner.Get());
    shift->SetCleaner(cleaner.Get());
    // The earlier table is still dirty and nobody works at it, so the block is what takes the
    // request away.
    cleaner->GetTable()["blockWork"] = true;
    Frame();
    EXPECT_EQ(Requested("cleaner"), nullptr) << "nobody cleans now";
}

TEST_F(HintRulesTest, ASubjectWhoseMakeHintsWereAllSeenIsDoneAndTheNextGroupIsPointedAt) {
    Ordering({"#tea"});
    // Retired before the first frame: the order's one product then has no hint left to give, and
    // the subject is marked done instead of being asked about again.
    Hints::SetNeverShowHint(KX::utf8string("make #tea"));
    Frame();
    EXPECT_EQ(Requested("make #tea"), nullptr);
    EXPECT_TRUE(world.Run("return p1.orderHintsDone").ToBoolean());

    // A second group, ordering at another table.
    Table* second = AddTable("t2", 300, 100);
    KX::SmartPtr<CustomerGroup> other = MakeGroup();
    other->SetName(KX::utf8string("g2"));
    level->GetGameLayer()->AddChild(other.Get());
    AddCustomer("q1", other.Get());
    other->AssignTable(second);
    auto order = std::make_shared<Order>();
    order->AddStep()->AddProduct(KX::utf8string("#cake"));
    other->SetOrder(order);
    // Set last, so the next frame finds the group complete with its customer, table and order.
    other->OverwriteState(KX::utf8string("Ordering"));
    Frame();
    ASSERT_NE(Requested("make #cake"), nullptr) << "the done subject is not picked again";
    EXPECT_EQ(Requested("make #cake")->target.Lock().Get(), static_cast<SpriteExt*>(kettle));
}

TEST_F(HintRulesTest, AGroupThatKeepsItsOrderFromTheHintsGetsNoArrow) {
    Ordering({"#tea"});
    // The flag works from the next frame in both directions. Holding an order back does not use
    // its hint up, as the request returns once the flag is cleared.
    world.Run("g.preventOrderHints = true");
    Frame();
    EXPECT_EQ(Requested("make #tea"), nullptr);
    world.Run("g.preventOrderHints = false");
    Frame();
    EXPECT_NE(Requested("make #tea"), nullptr);
}

TEST_F(HintRulesTest, AStationQueuesItsTipByItsStateAndTheTimeLeft) {
    auto* button = dynamic_cast<IngredientButton*>(
        Add("{ class = 'IngredientButton', name = 'dispenser', x = 600, y = 100, initialMaxStock = 5, "
            "prepareDuration = 4000, decayDelay = 3000, ingredientName = 'water', "
            "preparingHintId = 'TIP_PREPARE', firstUseHintId = 'TIP_FIRST_USE', almostDecayHintId = 'TIP_DECAY' }"));
    ASSERT_NE(button, nullptr);
    // Gives null both when no hint is open and when the dialog of that name is of another type.
    auto openTip = [this]() -> HintDialog* {
        auto* open = dynamic_cast<HintDialog*>(scene->FindDialog(KX::utf8string("DIALOG_HINT")).Get());
        return open;
    };
    // The two "available" cases sit on either side of the limit: with 501 ms left the first-use
    // tip still comes, with 500 the decay tip takes over.
    struct Case {
        const char* state;
        int timeLeft;
        const char* tip;
        uint32_t flags;
    } const cases[] = {
        {"prepare", 3000, "TIP_PREPARE", 319},
        {"available", 501, "TIP_FIRST_USE", 318},
        {"available", 500, "TIP_DECAY", 318},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        world.Run(std::string("dispenser:setIngredientState('") + c.state + "')");
        ASSERT_TRUE(button->GetStateTimer().IsRunningFlag());
        // The timer holds elapsed time, so the time left is turned round: for a duration of 4000
        // with 3000 left it is set to 1000.
        button->GetStateTimer().SetTime(button->GetStateTimer().GetDuration() - c.timeLeft);
        Frame();
        HintDialog* tip = openTip();
        ASSERT_NE(tip, nullptr);
        const std::shared_ptr<HintDialogDescription> description = tip->GetDescription();
        EXPECT_EQ(description->hintId, c.tip);
        EXPECT_EQ(description->flags, c.flags);
        EXPECT_EQ(description->target.Lock().Get(), static_cast<KX::GameNode*>(button));
        ASSERT_EQ(description->subjects.Count(), 1);
        EXPECT_EQ(description->subjects[0].Lock().Get(), static_cast<KX::Sprite*>(button));
        scene->RemoveDialog(KX::SmartPtr<KX::Dialog>(tip));
        Frame();
        EXPECT_EQ(openTip(), nullptr) << "shown once";
    }
}

TEST_F(HintRulesTest, AnObjectShowingItsOwnOrderIsPointedAtLikeACustomerUnlessItKeepsItFromTheHints) {
    Object* hatch = Add("{ class = 'Object', name = 'hatch', x = 600, y = 100 }");
    dynamic_cast<Order*>(hatch->CreateOrder(KX::LuaVar()))->GetCurrentStep()->AddProduct(KX::utf8string("#tea"));
    hatch->UpdateOrderOverhead(false);
    // Makes sure that the order is really on show, so a missing request below is down to the rule
    // and not to the set-up.
    ASSERT_TRUE(hatch->GetOverhead() && hatch->GetOverhead()->IsVisible());
    Frame();
    ASSERT_NE(Requested("make #tea"), nullptr);
    EXPECT_EQ(Requested("make #tea")->target.Lock().Get(), static_cast<SpriteExt*>(kettle));
    // With the tea on the tray: deliver to the hatch, which has no table.
    tray->AddProduct(KX::utf8string("#tea"), KX::LuaVar());
    Frame();
    // The id ends in the table's name, as in "deliver to customert1". Without a table nothing
    // follows, and the arrow falls on the object that ordered.
    ASSERT_NE(Requested("deliver to customer"), nullptr);
    EXPECT_EQ(Requested("deliver to customer")->target.Lock().Get(), static_cast<SpriteExt*>(hatch));
    world.Run("hatch.preventOrderHints = true");
    Frame();
    EXPECT_EQ(Requested("deliver to customer"), nullptr);
}

TEST_F(HintRulesTest, AnItemPartlyAssembledOnTheTrayPointsAtItsNextPieceRanksHigherAndMayTakeTheScreen) {
    Ordering({"#bread#jam"});
    Object* jars = Add("{ class = 'Object', name = 'jars', x = 700, y = 300 }");
    // Replaces the fixture's function: the jam now leads to the jars, and anything else still to
    // the kettle.
    world.Run(
        "function level:getObjectInLevelThatCanMakeIngredient(w, item) "
        "  if w == '#jam' then return jars end return kettle end");
    Frame();
    std::shared_ptr<HintArrowDescription> make = Requested("make #bread#jam");
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->target.Lock().Get(), static_cast<SpriteExt*>(kettle));
    // With nothing gathered yet the request has no right to push out an arrow already on screen;
    // one piece on the tray changes that below.
    EXPECT_FALSE(make->mayCancelCurrentHint);
    tray->GetQueue(hero)->Gather(IngDesc{KX::utf8string("#bread"), KX::SmartPtr<Object>(kettle)});
    Frame();
    make = Requested("make #bread#jam");
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->target.Lock().Get(), static_cast<SpriteExt*>(jars));
    // A plain make request has 300 and 100 for a subject kept from the last frame, the 400 in the
    // table of rules. The piece already gathered adds 101, giving 501 before the bonus.
    EXPECT_EQ(make->importance, Hints::kUnseenBonus + 100.0f + 300.0f + 101.0f);
    EXPECT_TRUE(make->mayCancelCurrentHint);
}

}  // namespace
