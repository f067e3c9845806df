// What a character's ingredient queue makes of the pending work tasks: the
// predicted products, starting and committing ingredients at stations with
// the compound balloon, dead ends, the stations' questions, previews on the
// tray and whether the tray will fill.

#include "source/game/products/TrayQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/products/OrderBalloon.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// The ward's stations tap, shelf and kettle yield X, #Y and #Z: each work
// object names its ingredient through the queue's hooks. The hero is a
// plain level object; its work tasks wait in the level's task system.
class TrayQueuePredictionTest : public ProductTest::ProductFixture {
protected:
    // The pictures are registered before the tray is made and carry the section name 'ward', which
    // the script sets first. There is none for #Z or for a lone W, and the balloon cases below
    // rely on that gap. The ASSERT leaves SetUp early when no tray comes back, so the lines after
    // it may use the pointer freely.
    void SetUp() override {
        shift->SetTopLayer(shift->GetLayer(8));
        shift->CreateTaskSystem();
        world.Run(R"(
            level.resourceSection = 'ward'
            function yields(station, ingredient)
                station.ingredient = ingredient
                function station:getIngredientNameForLogic() return self.ingredient end
                function station:getIngredientNameForTrayIcon() return self.ingredient end
            end
        )");
        Picture("tray3:widebar", 300, 100);
        for (const char* name : {"iconX:ward_icons", "icon#Y:ward_icons", "iconX#Y:ward_icons", "productX#Y:ward_icons",
                                 "compound_merge_plus"})
            Picture(name, 40, 40);
        tray = AddTray();
        ASSERT_NE(tray, nullptr);
        hero = Add("{ class = 'Object', name = 'hero' }");
        other = Add("{ class = 'Object', name = 'other' }");
        tap = Station("tap", "X");
        shelf = Station("shelf", "#Y");
        kettle = Station("kettle", "#Z");
        queue = tray->GetQueue(hero);
    }

    // Relies on a named object being reachable from scripts as a global of that name: the second
    // line passes the bare name to yields, and the tests later write tap or shelf straight into
    // their Lua calls.
    Object* Station(const std::string& name, const std::string& ingredient) {
        Object* station = Add("{ class = 'Object', name = '" + name + "' }");
        world.Run("yields(" + name + ", '" + ingredient + "')");
        return station;
    }

    // The ingredient the station's work gives.
    static IngDesc Yielded(Object* station) {
        // The name is read from the Lua table at call time, so a test that has changed
        // station.ingredient gathers the changed one.
        return IngDesc{station->GetTable().Get("ingredient").ToString(), KX::SmartPtr<Object>(station)};
    }

    // A case starts afresh: no work pending, nothing gathered.
    void StartAfresh() {
        // Replacing the whole task system drops the tasks of the case before. Clearing the queue
        // also lets go of its compound balloon, so a null check on the balloon in the next case
        // speaks of that case alone.
        shift->CreateTaskSystem();
        queue->ClearCurrentIngredients();
    }

    // The shift offers exactly these products.
    void Offer(const std::vector<const char*>& products) {
        // The list is determined anew before the products are added; cases run in a loop, and a
        // product left from the previous one would change what counts as a start.
        shift->DeterminePossibleProducts();
        for (const char* product : products) shift->AddPossibleProduct(KX::utf8string(product));
    }

    // A work task of the actor at the station, waiting in the task system.
    std::shared_ptr<WorkTask> Work(Object* station, Object* actor = nullptr) {
        // Tasks count in the order they are added, so the order of the calls in a test is the
        // order of the ingredients. Without an actor the work is the hero's. The returned pointer
        // lets a test start or cancel the task later.
        auto task = std::make_shared<WorkTask>();
        task->SetWorkObject(station);
        task->SetActor(actor ? actor : hero);
        shift->GetTaskSystem()->AddTask(task);
        return task;
    }

    // Sequences as their joined names, "|" between products.
    std::string Predicted(const char* hook = "getIngredientNameForLogic") const {
        // The hook is the name of the Lua method asked of each work object. For tap, shelf, tap,
        // shelf with X#Y on offer the text becomes "X#Y|X#Y"; no sequences give an empty string.
        std::string text;
        for (const IngredientSequence& sequence : queue->CollectIngredientSequences(hook))
            text += (text.empty() ? "" : "|") + JoinIngredientNames(sequence).Bytes();
        return text;
    }

    // Runs a method of the tray from Lua, so the script bindings are tested along with the queue.
    // Names inside the call are Lua globals, and a nil answer reads as false.
    bool Ask(const std::string& call) { return world.Run("return tray:" + call).ToBoolean(); }

    Tray* tray = nullptr;
    Object* hero = nullptr;
    Object* other = nullptr;
    Object* tap = nullptr;
    Object* shelf = nullptr;
    Object* kettle = nullptr;
    TrayQueue* queue = nullptr;
};

// Ingredients are joined one by one while the joined name still begins a product on offer; when it
// does not, the sequence ends and the ingredient opens a new one. An ended sequence survives if it
// is a product or the start of one. The sequence still open at the end is kept regardless: with
// X#Y on offer, tap and kettle give "X|#Z" although nothing begins with #Z.
TEST_F(TrayQueuePredictionTest, PendingWorkMakesOneSequenceAProductAndEndsWhereTheNextLeadsNowhere) {
    struct Case {
        const char* offered;  // the one product on offer
        std::vector<Object*> stations;
        const char* predicted;
    };
    const Case cases[] = {
        {"X#Y", {tap, shelf}, "X#Y"},
        {"X#Y", {tap, shelf, tap, shelf}, "X#Y|X#Y"},
        // X alone is the start of X#Y, so it is kept when #Z cannot follow it.
        {"X#Y", {tap, kettle}, "X|#Z"},
        // #Y alone leads nowhere and is dropped.
        {"X#Y", {shelf, tap}, "X"},
        {"X#Y#Z", {tap, shelf, kettle}, "X#Y#Z"},
        {"X#Y", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.predicted);
        StartAfresh();
        Offer({c.offered});
        for (Object* station : c.stations) Work(station);
        EXPECT_EQ(Predicted(), c.predicted);
    }
}

// Narrows down which tasks are read and in what order, by mixing the hero's work with another
// actor's and with stations that yield nothing.
TEST_F(TrayQueuePredictionTest, OnlyTheCharactersNamedWorkCountsAndRunningTasksComeFirst) {
    Offer({"X#Y"});
    Work(shelf);
    Work(kettle, other);
    // Without the hook, or with an empty name, a task yields no ingredient.
    Work(Add("{ class = 'Object', name = 'idle' }"));
    Work(Station("blank", ""));
    std::shared_ptr<WorkTask> running = Work(tap);
    // The tap's task was added last, so in plain order #Y would come first, be dropped, and leave
    // "X". Once started it moves to the front, and X followed by #Y makes X#Y.
    ASSERT_TRUE(shift->GetTaskSystem()->StartTask(running, hero));
    EXPECT_EQ(Predicted(), "X#Y");
    // Gathered ingredients lead the first sequence.
    queue->Gather(Yielded(tap));
    // The gathered X meets the X of the running task. X#X begins nothing, so the gathered X closes
    // as a start of X#Y, and the running X goes on to join #Y.
    EXPECT_EQ(Predicted(), "X|X#Y");
    // The shared queue takes every actor's work.
    queue = tray->GetQueue(nullptr);
    // The shared queue has gathered nothing itself, so the hero's X is not repeated in front.
    // Running X and waiting #Y join, then the other actor's #Z opens a sequence of its own.
    EXPECT_EQ(Predicted(), "X#Y|#Z");
}

TEST_F(TrayQueuePredictionTest, ALastStationMayDeclareAnUnknownCombinationAProduct) {
    Offer({"X#Y"});
    Work(shelf);
    Work(kettle);
    // The hook sits on the shelf, the last station of the sequence #Y. It stores what it was given
    // in a global so that the test can check both the task and the joined name.
    world.Run(R"(
        function shelf:isValidProductForCommit(task, joined)
            asked = { task ~= nil, joined }
            return true
        end
    )");
    // Without the hook's yes, #Y would be dropped as a dead end and "#Z" would remain alone.
    EXPECT_EQ(Predicted(), "#Y|#Z");
    EXPECT_TRUE(world.Run("return asked[1] and asked[2] == '#Y'").ToBoolean());
}

// Follows one compound through its whole life: the preview, the first ingredient, its commit, the
// second ingredient, the merge and the final commit. Starting shows an ingredient in the balloon,
// while committing is what adds it to the gathered ones.
TEST_F(TrayQueuePredictionTest, TwoQueuedStationsCombineInTheBalloonWhileTheirProductIsPreviewedInSlotZero) {
    Offer({"X#Y"});
    std::shared_ptr<WorkTask> first = Work(tap);
    Work(shelf);
    // Previews are brought up to date by the tray's tick, so they cannot be checked right after
    // the tasks are added.
    tray->Tick(10);
    ASSERT_GE(queue->GetPreviewNodes().Count(), 1);
    KX::Sprite* preview = queue->GetPreviewNodes()[0].Get();
    EXPECT_EQ(preview->GetTag(), TrayProductTag::Preview);
    EXPECT_EQ(preview->GetName(), "X#Y");
    EXPECT_TRUE(preview->IsVisible());
    // The tray holds no product yet, so the first free slot is slot zero.
    EXPECT_FLOAT_EQ(preview->GetLocation().x, tray->GetFirstSlot().x);
    EXPECT_FLOAT_EQ(preview->GetLocation().y, tray->GetFirstSlot().y);
    EXPECT_EQ(dynamic_cast<KX::Sprite*>(preview->GetFirstChild())->GetImage(), pictures["iconX#Y:ward_icons"]);

    const int start = now;
    // The table is read by position: the actor comes first, then the duration in ms, the place of
    // the work, and in the last two entries whether a mere start should merge too, and the source
    // station.
    EXPECT_TRUE(Ask("startIngredient({ hero, 300, { x = 400, y = 300 }, 'bubble', false, tap })"));
    // The smart pointer keeps the balloon alive after the queue has let go of it, so IsObsolete
    // can still be asked at the end.
    KX::SmartPtr<OrderBalloon> balloon(queue->GetCompoundBalloon());
    ASSERT_TRUE(balloon);
    AdvanceTo(start + 150);
    EXPECT_NEAR(balloon->GetColor().alpha, 0.5f, 0.05f);
    AdvanceTo(start + 300);
    EXPECT_FLOAT_EQ(balloon->GetColor().alpha, 1.0f);
    EXPECT_TRUE(Ask("commitIngredient(hero, tap)"));
    EXPECT_EQ(queue->GetCurrentName(), "X");
    // Committing is not relied on to end the task. Left pending, the tap's X would follow the
    // gathered X and cut it off from the shelf's #Y, as in "X|X#Y" above.
    shift->GetTaskSystem()->CancelTask(first.get(), hero);

    const int merge = now;
    EXPECT_TRUE(Ask("startIngredient({ hero, 300, { x = 400, y = 300 }, 'bubble', false, shelf })"));
    // The second ingredient joins the balloon already open; a new one would lose the X on show.
    EXPECT_EQ(queue->GetCompoundBalloon(), balloon.Get());
    AdvanceTo(merge + 610);
    EXPECT_FALSE(balloon->IsObsolete());
    // The merge takes 120 + 200 + 300 = 620 ms from the start of the second ingredient, so the
    // balloon is still there at 610 and gone at 620.
    AdvanceTo(merge + 620);
    EXPECT_TRUE(balloon->IsObsolete());
    EXPECT_TRUE(Ask("commitIngredient(hero, shelf)"));
    EXPECT_EQ(queue->GetCurrentName(), "X#Y");
}

// X#Y is complete but was not taken away, and X#Y#X begins nothing. Starting the next X therefore
// empties the gathered list and opens a new balloon.
TEST_F(TrayQueuePredictionTest, AFinishedProductStillGatheredMakesWayForTheNextOne) {
    Offer({"X#Y"});
    queue->Gather(Yielded(tap));
    queue->Gather(Yielded(shelf));
    Work(tap);
    EXPECT_TRUE(Ask("startIngredient({ hero, 300, nil, nil, false, tap })"));
    // Empty, not "X": the new ingredient is gathered at its commit, which has not come yet.
    EXPECT_TRUE(queue->GetCurrent().IsEmpty());
    ASSERT_NE(queue->GetCompoundBalloon(), nullptr);
    EXPECT_EQ(queue->GetCompoundBalloon()->GetSlots()[0]->GetImage(), pictures["iconX:ward_icons"]);
}

// Covers two ways of having nothing to do: no work at all, and work in which the asked station has
// no part.
TEST_F(TrayQueuePredictionTest, NothingPendingFromTheSourceStartsOrCommitsNothing) {
    Offer({"X#Y"});
    EXPECT_FALSE(Ask("startIngredient({ hero, 300, nil, nil, false, tap })"));
    EXPECT_FALSE(Ask("commitIngredient(hero, tap)"));
    Work(tap);
    Work(shelf);
    EXPECT_FALSE(Ask("startIngredient({ hero, 300, nil, nil, false, kettle })"));
    // With work pending the commit answers true although nothing from the kettle is pending. The
    // answer is thus no proof that something was gathered; the empty list below shows that.
    EXPECT_TRUE(Ask("commitIngredient(hero, kettle)"));
    EXPECT_EQ(queue->GetCompoundBalloon(), nullptr);
    EXPECT_TRUE(queue->GetCurrent().IsEmpty());
}

// A balloon is worth showing when an ingredient will combine with others. The first three cases
// each take away one condition for it, the last one meets them all.
TEST_F(TrayQueuePredictionTest, AProductOfOneIngredientShowsNoBalloon) {
    struct Case {
        const char* why;
        const char* offered;
        const char* script;
        bool balloon;
    };
    const Case cases[] = {
        {"X is a product itself", "X", "", false},
        {"the station wants none", "X#Y", "tap.noCompound = true", false},
        {"X has no icon", "X#Y", "tap.ingredient = 'W'", false},
        {"X starts a compound", "X#Y", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartAfresh();
        // Both fields are reset before the case's own script runs, because the tap is shared by
        // the cases and would carry noCompound or 'W' over.
        world.Run(std::string("tap.noCompound = nil; tap.ingredient = 'X'; ") + c.script);
        // W#Y is on offer throughout so that W is the start of a compound as well. In the 'W' case
        // the missing icon is then what holds the balloon back, not a dead end.
        Offer({c.offered, "W#Y"});
        Work(tap);
        // Starting succeeds with or without a balloon.
        EXPECT_TRUE(Ask("startIngredient({ hero, 300, nil, nil, false, tap })"));
        EXPECT_EQ(queue->GetCompoundBalloon() != nullptr, c.balloon);
    }
}

// The fifth entry of startIngredient decides what happens when the joined name is a start but not
// yet a product. With X#Y#Z on offer, X and #Y make the start X#Y: unasked, the balloon stays and
// shows the joined icon; asked, the two merge and it goes.
TEST_F(TrayQueuePredictionTest, IconsMergeOnAProductAndOnAStartOnlyWhenAskedTo) {
    struct Case {
        const char* offered;
        bool mergeStart;
        bool makesProduct;
        bool merges;
    };
    const Case cases[] = {
        {"X#Y", false, true, true},
        {"X#Y#Z", false, false, false},
        {"X#Y#Z", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offered) + (c.mergeStart ? " asked" : ""));
        StartAfresh();
        Offer({c.offered});
        std::shared_ptr<WorkTask> first = Work(tap);
        Ask("startIngredient({ hero, 300, nil, nil, false, tap })");
        Ask("commitIngredient(hero, tap)");
        // Takes the finished task out, so that the gathered X is followed directly by the shelf's
        // #Y.
        shift->GetTaskSystem()->CancelTask(first.get(), hero);
        // These questions join the gathered X with the given name and need no pending work. #Y
        // gives X#Y, a product in the first case and a start in the others, while #Z is refused
        // even for X#Y#Z because it cannot skip #Y.
        EXPECT_EQ(Ask("makesValidProduct(hero, '#Y')"), c.makesProduct);
        EXPECT_TRUE(Ask("makesValidProductOrStart(hero, '#Y')"));
        EXPECT_TRUE(Ask("isValidNextIngredient(hero, '#Y')"));
        EXPECT_FALSE(Ask("isValidNextIngredient(hero, '#Z')"));

        // The shelf's task has to be pending before the start below, which refuses a source
        // without one.
        Work(shelf);
        KX::SmartPtr<OrderBalloon> balloon(queue->GetCompoundBalloon());
        ASSERT_TRUE(balloon);
        EXPECT_TRUE(Ask(std::string("startIngredient({ hero, 300, nil, nil, ") + (c.mergeStart ? "true" : "false") +
                        ", shelf })"));
        // Well past the 620 ms of a merge, so a balloon still there has stayed on purpose.
        AdvanceTo(now + 2000);
        EXPECT_EQ(balloon->IsObsolete(), c.merges);
        if (!c.merges) {
            EXPECT_EQ(balloon->GetSlots()[0]->GetImage(), pictures["iconX#Y:ward_icons"]);
        }
    }
}

// A gathered X is kept if it is a product itself or if pending work can still lead on from it. The
// kettle shows the difference: with X#Y#Z on offer, #Z belongs to a product that begins with X and
// X waits for it, though #Y is not pending yet; with X#Y alone it is dropped.
TEST_F(TrayQueuePredictionTest, GatheredIngredientsThatCanNoLongerBecomeAProductAreDropped) {
    struct Case {
        const char* why;
        std::vector<const char*> offered;
        std::vector<Object*> pending;
        bool kept;
    };
    const Case cases[] = {
        {"nothing follows", {"X#Y"}, {}, false},
        {"X is a product", {"X", "X#Y"}, {}, true},
        {"#Y still follows", {"X#Y"}, {shelf}, true},
        {"#Z starts a product of its own", {"X#Y", "#Z"}, {kettle}, false},
        {"#Z never follows X", {"X#Y"}, {kettle}, false},
        {"#Z may follow X later", {"X#Y#Z"}, {kettle}, true},
        {"X again starts the same compound", {"X#Y"}, {tap}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartAfresh();
        Offer(c.offered);
        // X is gathered directly, before the tasks are added, so no start or commit has a chance
        // to clear it first.
        queue->Gather(Yielded(tap));
        for (Object* station : c.pending) Work(station);
        world.Run("tray:checkCompoundIngredients(hero)");
        EXPECT_EQ(queue->GetCurrent().Count(), c.kept ? 1 : 0);
    }
}

// One product stands in slot 0, so the three pending ones belong in slots 1, 2 and 3. The tray has
// slots 0 to 2, which leaves the third preview placed but hidden.
TEST_F(TrayQueuePredictionTest, PreviewsFollowTheProductsAndHideBeyondTheLastSlot) {
    Offer({"X#Y"});
    tray->AddProduct(KX::utf8string("X#Y"), KX::LuaVar());
    for (int i = 0; i < 3; ++i) {
        Work(tap);
        Work(shelf);
    }
    tray->Tick(10);
    const KX::Pointf step = tray->GetSlotStep();
    const float firstX = tray->GetFirstSlot().x;
    // A reference, not a copy: the checks after the second tick read the same list again.
    const KX::KXVector<KX::SmartPtr<KX::Sprite>>& previews = queue->GetPreviewNodes();
    ASSERT_EQ(previews.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(previews[i]->GetLocation().x, firstX + static_cast<float>(i + 1) * step.x);
        EXPECT_EQ(previews[i]->IsVisible(), i < 2);
    }
    // Fewer pending products: the spare previews hide and forget their product.
    shift->CreateTaskSystem();
    Work(tap);
    Work(shelf);
    tray->Tick(10);
    // One pending product now needs one preview. The other nodes stay in the list for reuse,
    // hidden and with an empty name.
    EXPECT_TRUE(previews[0]->IsVisible());
    EXPECT_FALSE(previews[1]->IsVisible());
    EXPECT_TRUE(previews[1]->GetName().IsEmpty());
}

// The sum is products on the tray plus pending ones, against a size of three. One on the tray and
// one pending X#Y make two, which is not enough; a further X brings it to three.
TEST_F(TrayQueuePredictionTest, TheTrayWillFillWhenItsProductsAndThePendingOnesReachItsSize) {
    Offer({"X#Y"});
    world.Run("prepared = 0; function tap:prepareGetIngredientForTrayLoop() prepared = prepared + 1 end");
    tray->AddProduct(KX::utf8string("X#Y"), KX::LuaVar());
    Work(tap);
    Work(shelf);
    EXPECT_FALSE(queue->WillFillTray());
    // The question also calls the hook on the stations it looks at, here once for the one task at
    // the tap.
    EXPECT_EQ(world.Run("return prepared").ToNumber(), 1);
    // The last one still under way counts once it starts a product.
    Work(tap);
    EXPECT_TRUE(queue->WillFillTray());
    // Before the last one, only whole products count: X is a start.
    tray->AddProduct(KX::utf8string("X#Y"), KX::LuaVar());
    shift->CreateTaskSystem();
    Work(tap);
    Work(kettle);
    // Two products are on the tray. X is cut off by #Z and is no whole product, and #Z, though
    // last, starts nothing on offer, so the sum stays at two.
    EXPECT_FALSE(queue->WillFillTray());
}

}  // namespace
