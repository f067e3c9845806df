// The hint arrows frame by frame in a running shift: the wait before an
// arrow shows and its restart when another id takes the screen, the manual
// arrows of scripts, and the next-action rules for a selected entertainer, a
// full tray and a two-piece item half in work.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/hints/HintsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class HintArrowsTest : public HintsTest::HintsFixture {
protected:
    // Frames until the time, the arrow on screen at each.
    std::string RunUntil(int untilMs) {
        for (; now < untilMs; now += HintsTest::kFrameMs) Frame();
        return ShownArrow();
    }
    int now = 0;
};

TEST_F(HintArrowsTest, AnUnseenArrowShowsAfterTwoSecondsOfRequestsAndWaitsAgainWhenAnotherTakesTheScreen) {
    Add("{ class = 'Object', name = 'shelf', x = 300, y = 100 }");
    Add("{ class = 'Object', name = 'lamp', x = 500, y = 100 }");
    world.Run("showLamp = false "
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
    world.Run("function shelf:needsHintArrow() return true end shelf.hintArrowId = 'restock_tip_2'");
    now = 0;
    EXPECT_EQ(RunUntil(1008), "");
    world.Run("showLamp = true");
    EXPECT_EQ(RunUntil(1024), "Manual arrow for 'lamp'");
    EXPECT_EQ(RunUntil(1024 + 1984), "Manual arrow for 'lamp'") << "the shelf waits its whole delay again";
    EXPECT_EQ(RunUntil(1024 + 2000), "restock_tip_2");
}

TEST_F(HintArrowsTest, AManualArrowNeedsAFunctionAndASeenIdWaitsLongWithoutTheBonus) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    world.Run("sign.needsHintArrow = true");
    EXPECT_EQ(RunUntil(200), "");
    EXPECT_EQ(Requested("Manual arrow for 'sign'"), nullptr);

    world.Run("function sign:needsHintArrow() return true end sign.hintArrowId = 'sign_tip' "
              "sign.hintArrowImportance = 7");
    Hints::SetNeverShowHint(KX::utf8string("sign_tip"));
    Frame();
    const std::shared_ptr<HintArrowDescription> seen = Requested("sign_tip");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->waitMs, 30000);
    EXPECT_EQ(seen->importance, 7.0f);
}

TEST_F(HintArrowsTest, AManualArrowGoesByTheFirstAnswerAndAFailingScriptAsksForNone) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    Add("{ class = 'Object', name = 'lamp', x = 500, y = 100 }");
    Add("{ class = 'Object', name = 'shelf', x = 700, y = 100 }");
    world.Run("function sign:needsHintArrow() return false, 'busy' end "
              "function lamp:needsHintArrow() error('lamp script broken') end "
              "function shelf:needsHintArrow() return self.name == 'shelf', 'reason' end");
    KX::TestSupport::DebugCapture debug;
    Frame();
    EXPECT_EQ(Requested("Manual arrow for 'sign'"), nullptr) << "false with a reason is no";
    EXPECT_EQ(Requested("Manual arrow for 'lamp'"), nullptr);
    EXPECT_TRUE(debug.Contains("lamp script broken")) << "the failure is reported";
    EXPECT_NE(Requested("Manual arrow for 'shelf'"), nullptr) << "the objects after a failure are still asked";
}

TEST_F(HintArrowsTest, ASelectedEntertainerWithAnAngryTableStopsTheOrderHints) {
    CustomerGroup* group = Ordering({"#tea"});
    world.Run("function level:getObjectInLevelThatCanMakeIngredient(w, item) return kettle end");
    Add("{ class = 'Object', name = 'kettle', x = 400, y = 100 }");
    Frame();
    ASSERT_NE(Requested("make #tea"), nullptr) << "the order's next step without the entertainer";

    KX::SmartPtr<StationaryCharacter> entertainer(new StationaryCharacter());
    entertainer->SetName(KX::utf8string("clown"));
    level->GetGameLayer()->AddChild(entertainer.Get());
    shift->SetEntertainer(entertainer.Get());
    group->SetMood(1);
    table->SetClickable(true);
    Frame();
    const std::shared_ptr<HintArrowDescription> idle = Requested("entertainerclown");
    ASSERT_NE(idle, nullptr) << "the idle entertainer is pointed at";
    EXPECT_EQ(idle->target.Lock().Get(), static_cast<SpriteExt*>(entertainer.Get()));
    EXPECT_EQ(idle->importance, Hints::kUnseenBonus + 170.0f);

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
    for (const char* product : {"#soup", "#bread", "#jam"}) tray->AddProduct(KX::utf8string(product), KX::LuaVar());
    Frame();
    EXPECT_TRUE(hints->GetArrows().IsEmpty()) << "nothing of the step on the full tray";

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
    world.Run("function oven:getIngredientNameForHints() return '#bread' end "
              "asked = {} "
              "function level:getObjectInLevelThatCanMakeIngredient(w, item, pending) "
              "  asked[#asked + 1] = w .. ' ' .. item "
              "  if w == '#jam' then return jars end if w == '#bread' then return oven end end");
    Frame();
    const std::shared_ptr<HintArrowDescription> first = Requested("make #bread#jam");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->target.Lock().Get(), static_cast<SpriteExt*>(oven)) << "nothing in work: the first piece";
    EXPECT_EQ(first->importance, Hints::kUnseenBonus + 300.0f);

    auto baking = std::make_shared<WorkTask>();
    baking->SetActor(hero);
    baking->SetWorkObject(oven);
    ASSERT_TRUE(level->GetTaskSystem()->AddTask(baking));
    Frame();
    const std::shared_ptr<HintArrowDescription> second = Requested("make #bread#jam");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->target.Lock().Get(), static_cast<SpriteExt*>(jars));
    EXPECT_EQ(world.Run("return asked[#asked]").ToString(), "#jam #bread#jam");
    EXPECT_EQ(second->importance, Hints::kUnseenBonus + 400.0f) << "a kept subject ranks 100 higher";
}

}  // namespace

namespace {

TEST_F(HintArrowsTest, SwitchingHintsOffTakesTheArrowAway) {
    Add("{ class = 'Object', name = 'sign', x = 300, y = 100 }");
    world.Run("function sign:needsHintArrow() return true end");
    ASSERT_EQ(RunUntil(32), "Manual arrow for 'sign'") << "a manual arrow waits for nothing";
    const KX::SmartPtr<SpriteExt> sprite = hints->GetCurrentArrow()->sprite;
    world.App().GetSettings()->GetTable()["usehints"] = false;
    Frame();
    EXPECT_EQ(ShownArrow(), "");
    for (int t = 0; t < 400; t += HintsTest::kFrameMs) world.App().GetAnimTree()->Advance(HintsTest::kFrameMs);
    EXPECT_TRUE(sprite->IsObsolete()) << "shrunk away and removed";
}

TEST_F(HintArrowsTest, OnlyAnEngineMadeByTheFactoryTakesTheScriptsDefaultWait) {
    world.Run("DEFAULT_HINT_ARROW_WAIT_DURATION = '750'");
    EXPECT_EQ(hints->GetDefaultWaitMs(), Hints::kDefaultWaitMs) << "the level's own engine";
    const KX::LuaVar made = world.Run("return root:addChild({ class = 'Hints' })");
    Hints* scripted = nullptr;
    ASSERT_TRUE(made.TryToObject(scripted));
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->GetDefaultWaitMs(), 750);
}

}  // namespace
