// The hint arrows frame by frame in a running shift: the wait before an
// arrow shows and its restart when another id takes the screen, the manual
// arrows of scripts, and the next-action rules for a selected entertainer, a
// full tray and a two-piece item half in work.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/hints/HintsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Adds a clock to the hints fixture. The clock counts only the frames run through RunUntil; a
// direct call of Frame() leaves it where it was.
class HintArrowsTest : public HintsTest::HintsFixture {
protected:
    // Frames until the time, the arrow on screen at each.
    std::string RunUntil(int untilMs) {
        // The clock moves in whole frames, so a time between two frames is overshot. Calling it
        // again with a later time goes on from where the last call stopped.
        for (; now < untilMs; now += HintsTest::kFrameMs) Frame();
        return ShownArrow();
    }
    int now = 0;
};

// The shelf names its own hint id and therefore waits the default delay, while the lamp names none
// and gets a manual arrow that is ready at once. Although the shelf is the more important of the
// two, the lamp can take the screen as long as the shelf is still waiting.
TEST_F(HintArrowsTest, AnUnseenArrowShowsAfterTwoSecondsOfRequestsAndWaitsAgainWhenAnotherTakesTheScreen) {
    Add("{ class = 'Object', name = 'shelf', x = 300, y = 100 }");
    Add("{ class = 'Object', name = 'lamp', x = 500, y = 100 }");
    world.Run(
        "showLamp = false "
        "shelf.hintArrowId = 'restock_tip'; shelf.hintArrowImportance = 5 "
        "function shelf:needsHintArrow() return true end "
        "lamp.hintArrowImportance = 1 "
        "function lamp:needsHintArrow() return showLamp end");
    EXPECT_EQ(RunUntil(1984), "");
    EXPECT_EQ(RunUntil(2000), "restock_tip") << "ready once 2000 ms are collected";
    // The container named after the id holds the arrow, the arrow its
    // additive glow, both anchored at their bottom.
    SpriteExt* container = hints->GetCurrentArrow()->sprite.Get();
    EXPECT_EQ(container->GetParent(), static_cast<KX::GameNode*>(level->GetTopLayer()));
    EXPECT_EQ(container->GetName(), "restock_tip");
    auto* arrow = dynamic_cast<KX::Sprite*>(container->GetFirstChild());
    ASSERT_NE(arrow, nullptr);
    auto* glow = dynamic_cast<KX::Sprite*>(arrow->GetFirstChild());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->GetBlendMode(), 1);
    EXPECT_EQ(arrow->GetAnchor().kind, KX::AnchorPoint::Bottom);
    EXPECT_EQ(glow->GetAnchor().kind, KX::AnchorPoint::Bottom);

    // Afresh: the lamp's manual arrow is ready at once and takes the screen
    // while the shelf still waits; the shelf's wait starts again from there.
    Hints::SetNeverShowHint(KX::utf8string("restock_tip"));
    hints = new Hints();
    level->AddChild(hints.Get());
    Hints::SetNeverShowHint(KX::utf8string("unused"));
    // The old id has been marked as seen, and seen ids wait 30000 ms. A fresh id brings back the
    // 2000 ms wait that the times below count on.
    world.Run("function shelf:needsHintArrow() return true end shelf.hintArrowId = 'restock_tip_2'");
    // Times below count from the new engine, which has collected nothing yet.
    now = 0;
    EXPECT_EQ(RunUntil(1008), "");
    world.Run("showLamp = true");
    // By now the shelf has collected about half of its wait. If it kept that share, it would
    // replace the lamp near 2000; the checks at 3008 and 3024 show that it starts from zero at
    // 1024.
    EXPECT_EQ(RunUntil(1024), "Manual arrow for 'lamp'");
    EXPECT_EQ(RunUntil(1024 + 1984), "Manual arrow for 'lamp'") << "the shelf waits its whole delay again";
    EXPECT_EQ(RunUntil(1024 + 2000), "restock_tip_2");
}

TEST_F(HintArrowsTest, AManualArrowNeedsAFunctionAndASeenIdWaitsLongWithoutTheBonus) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    // A plain true is not a function, so no arrow is requested even though the field is set.
    world.Run("sign.needsHintArrow = true");
    EXPECT_EQ(RunUntil(200), "");
    EXPECT_EQ(Requested("Manual arrow for 'sign'"), nullptr);

    world.Run(
        "function sign:needsHintArrow() return true end sign.hintArrowId = 'sign_tip' "
        "sign.hintArrowImportance = 7");
    // Marked before the frame that first requests the id, because a new record gets its wait when
    // it is made.
    Hints::SetNeverShowHint(KX::utf8string("sign_tip"));
    Frame();
    const std::shared_ptr<HintArrowDescription> seen = Requested("sign_tip");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->waitMs, 30000);
    // The script's importance stands alone here: kUnseenBonus is added only for ids not yet marked
    // as seen.
    EXPECT_EQ(seen->importance, 7.0f);
}

TEST_F(HintArrowsTest, AManualArrowGoesByTheFirstAnswerAndAFailingScriptAsksForNone) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    Add("{ class = 'Object', name = 'lamp', x = 500, y = 100 }");
    Add("{ class = 'Object', name = 'shelf', x = 700, y = 100 }");
    // The three answers differ in what could go wrong: a false followed by a truthy reason, an
    // error, and a true that depends on self being the object asked. The failing lamp is added
    // before the shelf, so the shelf shows that the round goes on after an error.
    world.Run(
        "function sign:needsHintArrow() return false, 'busy' end "
        "function lamp:needsHintArrow() error('lamp script broken') end "
        "function shelf:needsHintArrow() return self.name == 'shelf', 'reason' end");
    // Has to exist before the frame, since it is the frame that reports the script error.
    KX::TestSupport::DebugCapture debug;
    Frame();
    EXPECT_EQ(Requested("Manual arrow for 'sign'"), nullptr) << "false with a reason is no";
    EXPECT_EQ(Requested("Manual arrow for 'lamp'"), nullptr);
    EXPECT_TRUE(debug.Contains("lamp script broken")) << "the failure is reported";
    EXPECT_NE(Requested("Manual arrow for 'shelf'"), nullptr) << "the objects after a failure are still asked";
}

TEST_F(HintArrowsTest, ASelectedEntertainerWithAnAngryTableStopsTheOrderHints) {
    CustomerGroup* group = Ordering({"#tea"});
    // The body looks up the global kettle only when it is called, so it may be defined before the
    // object is added, as long as no frame runs in between.
    world.Run("function level:getObjectInLevelThatCanMakeIngredient(w, item) return kettle end");
    Add("{ class = 'Object', name = 'kettle', x = 400, y = 100 }");
    Frame();
    ASSERT_NE(Requested("make #tea"), nullptr) << "the order's next step without the entertainer";

    KX::SmartPtr<StationaryCharacter> entertainer(new StationaryCharacter());
    // The name becomes part of the hint id: "entertainer" followed by "clown".
    entertainer->SetName(KX::utf8string("clown"));
    level->GetGameLayer()->AddChild(entertainer.Get());
    shift->SetEntertainer(entertainer.Get());
    // Mood 1 together with a clickable table sets up the angry table that a selected entertainer
    // is sent to.
    group->SetMood(1);
    table->SetClickable(true);
    Frame();
    const std::shared_ptr<HintArrowDescription> idle = Requested("entertainerclown");
    ASSERT_NE(idle, nullptr) << "the idle entertainer is pointed at";
    EXPECT_EQ(idle->target.Lock().Get(), static_cast<SpriteExt*>(entertainer.Get()));
    EXPECT_EQ(idle->importance, Hints::kUnseenBonus + 170.0f);

    // Selecting keeps the hint id and changes its target, from the entertainer to the angry table.
    entertainer->SetSelected(true);
    Frame();
    const std::shared_ptr<HintArrowDescription> angry = Requested("entertainerclown");
    ASSERT_NE(angry, nullptr);
    EXPECT_EQ(angry->target.Lock().Get(), static_cast<SpriteExt*>(table));
    EXPECT_EQ(Requested("make #tea"), nullptr) << "no order hints this frame";
}

TEST_F(HintArrowsTest, WithTheHerosTrayFullOnlyTheTrayFullDeliveryIsPointedAt) {
    Ordering({"#tea", "#cake"});
    world.Run("function level:getObjectInLevelThatCanMakeIngredient(w, item) return kettle end");
    Add("{ class = 'Object', name = 'kettle', x = 400, y = 100 }");
    // None of the three products is ordered, so the full tray can neither take the next step's
    // product nor deliver anything.
    for (const char* product : {"#soup", "#bread", "#jam"}) tray->AddProduct(KX::utf8string(product), KX::LuaVar());
    Frame();
    EXPECT_TRUE(hints->GetArrows().IsEmpty()) << "nothing of the step on the full tray";

    // The third product goes before the cake comes in, so the tray is full again with three, this
    // time with one that the table ordered. That single match turns the empty list into a delivery
    // hint.
    tray->RemoveProduct(tray->GetProducts()[2].Get());
    tray->AddProduct(KX::utf8string("#cake"), KX::LuaVar());
    Frame();
    const std::shared_ptr<HintArrowDescription> deliver = Requested("deliver_products_tray_full");
    ASSERT_NE(deliver, nullptr);
    EXPECT_EQ(deliver->target.Lock().Get(), static_cast<SpriteExt*>(table));
    EXPECT_EQ(deliver->importance, Hints::kUnseenBonus + 600.0f) << "a kept subject ranks 100 higher";
    for (const std::shared_ptr<HintArrowDescription>& record : hints->GetArrows())
        EXPECT_EQ(record->id, "deliver_products_tray_full");
}

TEST_F(HintArrowsTest, ATwoPieceItemWithItsFirstPieceInWorkPointsAtTheStationForTheSecond) {
    Ordering({"#bread#jam"});
    Object* oven = Add("{ class = 'Object', name = 'oven', x = 300, y = 100 }");
    Object* jars = Add("{ class = 'Object', name = 'jars', x = 500, y = 100 }");
    // The level function logs each question as the wanted piece followed by the whole item, so the
    // test can check which piece was asked for last. It answers with a different station for each
    // piece, which makes the arrow's target tell the pieces apart.
    world.Run(
        "function oven:getIngredientNameForHints() return '#bread' end "
        "asked = {} "
        "function level:getObjectInLevelThatCanMakeIngredient(w, item, pending) "
        "  asked[#asked + 1] = w .. ' ' .. item "
        "  if w == '#jam' then return jars end if w == '#bread' then return oven end end");
    Frame();
    const std::shared_ptr<HintArrowDescription> first = Requested("make #bread#jam");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->target.Lock().Get(), static_cast<SpriteExt*>(oven)) << "nothing in work: the first piece";
    EXPECT_EQ(first->importance, Hints::kUnseenBonus + 300.0f);

    // The task is given only an actor and a work object, so the piece in work has to be told from
    // the oven it is done at.
    auto baking = std::make_shared<WorkTask>();
    baking->SetActor(hero);
    baking->SetWorkObject(oven);
    // A refused task would leave nothing in work, and the arrow would rightly stay on the oven.
    ASSERT_TRUE(level->GetTaskSystem()->AddTask(baking));
    Frame();
    const std::shared_ptr<HintArrowDescription> second = Requested("make #bread#jam");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->target.Lock().Get(), static_cast<SpriteExt*>(jars));
    // The last question is for the second piece, while the item is still named in full.
    EXPECT_EQ(world.Run("return asked[#asked]").ToString(), "#jam #bread#jam");
    EXPECT_EQ(second->importance, Hints::kUnseenBonus + 400.0f) << "a kept subject ranks 100 higher";
}

}  // namespace

namespace {

TEST_F(HintArrowsTest, SwitchingHintsOffTakesTheArrowAway) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    world.Run("function sign:needsHintArrow() return true end");
    ASSERT_EQ(RunUntil(32), "Manual arrow for 'sign'") << "a manual arrow waits for nothing";
    // Holds its own reference, so the sprite can still be examined after the engine has let go of
    // the arrow.
    const KX::SmartPtr<SpriteExt> sprite = hints->GetCurrentArrow()->sprite;
    world.App().GetSettings()->GetTable()["usehints"] = false;
    Frame();
    EXPECT_EQ(ShownArrow(), "");
    // The arrow leaves the engine at once, but its sprite goes only when its closing animation has
    // run, so the animation tree is advanced by hand.
    for (int t = 0; t < 400; t += HintsTest::kFrameMs) world.App().GetAnimTree()->Advance(HintsTest::kFrameMs);
    EXPECT_TRUE(sprite->IsObsolete()) << "shrunk away and removed";
}

TEST_F(HintArrowsTest, OnlyAnEngineMadeByTheFactoryTakesTheScriptsDefaultWait) {
    // The value is a string on purpose: the factory has to convert '750' to a number. It is set
    // when the level's engine already exists, and that engine keeps its built-in wait.
    world.Run("DEFAULT_HINT_ARROW_WAIT_DURATION = '750'");
    EXPECT_EQ(hints->GetDefaultWaitMs(), Hints::kDefaultWaitMs) << "the level's own engine";
    const KX::LuaVar made = world.Run("return root:addChild({ class = 'Hints' })");
    Hints* scripted = nullptr;
    ASSERT_TRUE(made.TryToObject(scripted));
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->GetDefaultWaitMs(), 750);
}

// Arrows requested by hand each frame, as the rules request them, then chosen.
class ArrowChoiceTest : public HintsTest::HintsFixture {
protected:
    // One call of RequestArrow in short form; the target is left out because all requests of a
    // frame share the sign field.
    struct Request {
        const char* id;
        float importance;
        bool mayCancelCurrentHint;
        bool mayBeCancelledByOtherHint;
        int waitMs;
    };
    SpriteExt* Target(const char* name, float x) {
        // The name goes into the Lua text unescaped, so it must not contain a quote. to_string
        // writes 300 as 300.000000, which Lua reads as the same number.
        return Add(std::string("{ class = 'Object', name = '") + name + "', x = " + std::to_string(x) + ", y = 100 }");
    }
    // One frame: the collection forgets last frame's requests, the requests
    // are made, the arrow is chosen.
    void Choose(const std::vector<Request>& requests) {
        // Only the flag is cleared and the records stay, so an arrow requested again keeps its
        // place in the list and the wait it has collected.
        for (const std::shared_ptr<HintArrowDescription>& record : hints->GetArrows()) record->active = false;
        for (const Request& r : requests)
            hints->RequestArrow(r.importance, KX::utf8string(r.id), sign, HintArrowDescription::kNone,
                                r.mayCancelCurrentHint, r.mayBeCancelledByOtherHint, r.waitMs);
        // Called directly instead of through Frame(), so the rules add no requests of their own. A
        // request with a wait of 0 can be shown by the same call.
        hints->ChooseArrow(HintsTest::kFrameMs);
    }
    // The target of every request made by Choose; it has to be set before the first call, and
    // changing it between calls moves the arrows.
    SpriteExt* sign = nullptr;
};

// The challenger is more important in every row, 50 against 10, so importance alone is shown not
// to be enough. The first row has no permission and no better place and must keep the current
// arrow; each other row adds exactly one reason to give way.
TEST_F(ArrowChoiceTest, TheArrowOnScreenGivesWayOnlyToAnArrowAllowedToReplaceItOrOneAheadOfItInTheList) {
    sign = Target("sign", 300);
    struct Case {
        const char* what;
        bool aheadInList;
        bool currentMayBeCancelled;
        bool challengerMayCancel;
        const char* shown;
    } const cases[] = {
        {"no permission", false, false, false, "current"},
        {"the challenger may cancel", false, false, true, "challenger"},
        {"the current may be cancelled", false, true, false, "challenger"},
        {"the first ready in the list", true, false, false, "challenger"},
    };
    for (const Case& c : cases) {
        // A new engine for each row, so no record, list position or arrow on screen carries over.
        hints = new Hints();
        level->AddChild(hints.Get());
        const Request current{"current", 10.0f, false, c.currentMayBeCancelled, 0};
        // Ahead in the list, the challenger is known first but gets ready
        // only once the current arrow is on screen.
        if (c.aheadInList)
            Choose({{"challenger", 50.0f, c.challengerMayCancel, false, 100000}, current});
        else
            Choose({current});
        ASSERT_EQ(ShownArrow(), "current") << c.what;
        // Set on the records themselves, so a challenger that began with a wait of 100000 is ready
        // in the next choice.
        for (const std::shared_ptr<HintArrowDescription>& record : hints->GetArrows()) record->waitMs = 0;
        // The current arrow is requested first in every row. Only the record left from the frame
        // before puts the challenger ahead in the list.
        Choose({current, {"challenger", 50.0f, c.challengerMayCancel, false, 0}});
        EXPECT_EQ(ShownArrow(), c.shown) << c.what;
    }
}

TEST_F(ArrowChoiceTest, OnEqualImportanceTheArrowOnScreenStays) {
    sign = Target("sign", 300);
    // Both permissions are granted, so nothing but the equal importance can keep the second arrow
    // on screen. The long wait holds the first one back although it leads the list.
    Choose({{"first", 10.0f, true, true, 100000}, {"second", 10.0f, true, true, 0}});
    ASSERT_EQ(ShownArrow(), "second");
    hints->GetArrows()[0]->waitMs = 0;
    Choose({{"first", 10.0f, true, true, 0}, {"second", 10.0f, true, true, 0}});
    EXPECT_EQ(ShownArrow(), "second") << "the first in the list is as important, not more";
}

TEST_F(ArrowChoiceTest, AnArrowWhoseTargetMovesOnIsRebuiltAtTheNewTargetInTheSameFrame) {
    SpriteExt* first = Target("first", 300);
    SpriteExt* second = Target("second", 700);
    sign = first;
    Choose({{"tip", 10.0f, false, false, 0}});
    const KX::SmartPtr<SpriteExt> old = hints->GetCurrentArrow()->sprite;
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(old->GetX(), 300.0f);
    // The id stays the same and no permission is given, so the new sprite comes from the changed
    // target and not from one arrow replacing another.
    sign = second;
    Choose({{"tip", 10.0f, false, false, 0}});
    const KX::SmartPtr<SpriteExt> rebuilt = hints->GetCurrentArrow()->sprite;
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, old);
    EXPECT_FLOAT_EQ(rebuilt->GetX(), 700.0f);
    EXPECT_EQ(hints->GetCurrentArrow()->id, "tip");
    // Long enough for the old sprite to finish shrinking. The new one lives through the same time
    // and must not be removed with it.
    for (int t = 0; t < 320; t += HintsTest::kFrameMs) world.App().GetAnimTree()->Advance(HintsTest::kFrameMs);
    EXPECT_TRUE(old->IsObsolete()) << "the old one shrank away";
    EXPECT_FALSE(rebuilt->IsObsolete());
}

// Some ids have a fixed wait that overrides the requested one in either direction: cleaner asks
// for 0 and gets 10000, mouse asks for 5000 and gets 0. Other ids keep the request, as with 700,
// and -1 stands for the default. An id marked as seen waits 30000 even when 0 is requested.
TEST_F(ArrowChoiceTest, ANewRecordWaitsByItsIdAndSeenIdsWaitLongest) {
    struct Case {
        const char* id;
        int requested;
        int wait;
    } const cases[] = {
        {"cleaner", 0, 10000},
        {"mouse", 5000, 0},
        {"customers waiting at dirty table", 5000, 0},
        {"dispenser.ready", 0, 3500},
        {"Manual arrow for 'sign'", 5000, 0},
        {"make #tea", 700, 700},
        {"make #cake", -1, Hints::kDefaultWaitMs},
    };
    for (const Case& c : cases) {
        const std::shared_ptr<HintArrowDescription> record = hints->RequestArrow(
            1.0f, KX::utf8string(c.id), nullptr, HintArrowDescription::kNone, false, false, c.requested);
        EXPECT_EQ(record->waitMs, c.wait) << c.id;
    }
    Hints::SetNeverShowHint(KX::utf8string("seen tip"));
    EXPECT_EQ(hints->RequestArrow(1.0f, KX::utf8string("seen tip"), nullptr, -1, false, false, 0)->waitMs, 30000);
}

TEST_F(HintArrowsTest, AnArrowNotAskedForOneFrameStartsItsWaitAgain) {
    Add("{ class = 'Object', name = 'lamp', x = 500, y = 100 }");
    world.Run("asked = true lamp.hintArrowId = 'lamp_tip' function lamp:needsHintArrow() return asked end");
    EXPECT_EQ(RunUntil(1504), "");
    world.Run("asked = false");
    // A single frame without a request is enough to drop the record along with the 1504 ms it had
    // collected.
    Frame();
    EXPECT_TRUE(hints->GetArrows().IsEmpty()) << "forgotten";
    world.Run("asked = true");
    const int again = now;
    // Had the old wait been kept, the arrow would show after another 496 ms, well before this
    // check.
    EXPECT_EQ(RunUntil(again + 1984), "");
    EXPECT_EQ(RunUntil(again + 2000), "lamp_tip");
}

// The target covers x 300 to 400 and y 200 to 260. Without a direction the arrow sits at the
// middle of the top edge, (350, 200); left puts it at the middle of the right edge, (400, 230),
// and right at the left edge, (300, 230). Rotations are in radians: a quarter turn for left, three
// quarters for right.
TEST_F(HintArrowsTest, TheTargetsDirectionTurnsTheArrowPlacesItOnThatSideAndSetsItsBobbing) {
    struct Case {
        const char* direction;  // null: none named
        float rotation;
        float x, y;  // on the 100 x 60 target at (300, 200)
        bool sideways;
    } const cases[] = {
        {nullptr, 0.0f, 350, 200, false},     {"up", 3.1415927f, 350, 260, false},  {"down", 0.0f, 350, 260, false},
        {"left", 1.5707964f, 400, 230, true}, {"right", 4.712389f, 300, 230, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction ? c.direction : "none");
        hints = new Hints();
        level->AddChild(hints.Get());
        // Each row gets its own object name, because the name is also the Lua global that the
        // script below writes to.
        const std::string name = std::string("bed_") + (c.direction ? c.direction : "none");
        SpriteExt* bed = Add("{ class = 'Object', name = '" + name + "', x = 300, y = 200 }");
        bed->SetSize(100.0f, 60.0f);
        bed->SetAnchorKind(KX::AnchorPoint::TopLeft);
        world.Run("function " + name + ":needsHintArrow() return true end" +
                  (c.direction ? " " + name + ".hintArrowDirection = '" + c.direction + "'" : std::string()));
        Frame();
        // Yields null when no arrow is shown, so the check after it fails cleanly instead of
        // reading through a null pointer.
        const KX::SmartPtr<SpriteExt> arrow = hints->GetCurrentArrow() ? hints->GetCurrentArrow()->sprite : nullptr;
        ASSERT_TRUE(arrow);
        EXPECT_FLOAT_EQ(arrow->GetRotation(), c.rotation);
        EXPECT_FLOAT_EQ(arrow->GetX(), c.x);
        EXPECT_FLOAT_EQ(arrow->GetY(), c.y);
        // A quarter of its 600 ms swing later it is 8 units along its axis.
        for (int t = 0; t < 150; t += 10) world.App().GetAnimTree()->Advance(10);
        // The absolute value accepts a swing in either sense. The other axis has to stay near 0,
        // which tells a sideways bob from an upright one.
        EXPECT_NEAR(std::fabs(arrow->GetX() - c.x), c.sideways ? 8.0f : 0.0f, 0.5f);
        EXPECT_NEAR(std::fabs(arrow->GetY() - c.y), c.sideways ? 0.0f : 8.0f, 0.5f);
        // The bed stays in the level for the following rows, so it has to stop asking, or its
        // arrow would compete with the next bed's.
        world.Run("function " + name + ":needsHintArrow() return false end");
        Frame();
    }
}

}  // namespace
