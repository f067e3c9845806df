// Level objects: the cells they block, their position lock, their controller
// and their Lua class.

#include <gtest/gtest.h>

#include "engine/framework/GameNode.h"
#include "source/cm/feedback/BalloonDialog.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/ObjectController.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;
using CmTest::SoundRecorder;

// Drives level objects through Lua descriptions and property writes, then reads the outcome back
// from C++ and Lua. Add turns a description into an object in the game layer and publishes it as a
// Lua global under its name, so later scripts address the same object. Tests that look at cells
// call MakeGrid before adding anything, because the fixture's level starts without a grid.
// Destroying an object takes two steps: SetObsolete marks it, and PurgeObsolete on the game layer
// removes it, after which its raw pointer must not be used.
class ObjectTest : public ObjectFixture {};

TEST_F(ObjectTest, BlockedCellsFollowTheObjectMovedFromLuaAndHidingReleasesThem) {
    MakeGrid();
    // Cells are 10 units wide, so (25, 35) lies in cell (2, 3). Obstruct points are offsets in
    // whole cells, written with keys or by position: { 1, 0 } adds cell (3, 3).
    Object* desk =
        Add("{ class = 'Object', name = 'desk', x = 25, y = 35, obstructs = { { x = 0, y = 0 }, { 1, 0 } } }");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(Blocks(2, 3), 1);
    EXPECT_EQ(Blocks(3, 3), 1);

    // The write to x alone moves the locks, with no recalculation asked for: 55 lies in column 5,
    // so the pair becomes (5, 3) and (6, 3).
    world.Run("desk.x = 55");
    EXPECT_EQ(Blocks(2, 3), 0);
    EXPECT_EQ(Blocks(5, 3), 1);
    EXPECT_EQ(Blocks(6, 3), 1);

    world.Run("desk.visible = false");
    EXPECT_EQ(Blocks(5, 3), 0);
    EXPECT_EQ(Blocks(6, 3), 0);
    // The object is still hidden here; the flag makes the recalculation lock its cells regardless
    // of visibility.
    world.Run("desk.alwaysLockObstructPoints = true; desk:calcSpriteObstructs()");
    EXPECT_EQ(Blocks(5, 3), 1);
    // With the flag off again, an alpha of 0 counts as hidden even though visible is true.
    world.Run("desk.alwaysLockObstructPoints = false; desk.visible = true; desk.alpha = 0");
    world.Run("desk:calcSpriteObstructs()");
    EXPECT_EQ(Blocks(5, 3), 0);
    world.Run("desk.alpha = 1; desk.visible = true");
    EXPECT_EQ(Blocks(5, 3), 1);

    // Destroyed, the object frees its cells.
    desk->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    EXPECT_EQ(Blocks(5, 3), 0);
    EXPECT_EQ(Blocks(6, 3), 0);
}

TEST_F(ObjectTest, CellsOutsideTheGridAreNeverLocked) {
    MakeGrid();
    // (95, 5) lies in cell (9, 0), the last column of the first row. The offsets name (9, 0), (10,
    // 0), (9, -1) and (8, 0); the second and third fall outside, which leaves two locks.
    Object* corner =
        Add("{ class = 'Object', name = 'corner', x = 95, y = 5, "
            "obstructs = { { x = 0, y = 0 }, { x = 1, y = 0 }, { x = 0, y = -1 }, { x = -1, y = 0 } } }");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetObstructLocks().Count(), 2);
    EXPECT_EQ(Blocks(9, 0), 1);
    EXPECT_EQ(Blocks(8, 0), 1);
}

TEST_F(ObjectTest, WithoutAGridNothingIsLocked) {
    Object* desk = Add("{ class = 'Object', name = 'desk', x = 25, y = 35, obstructs = { { x = 0, y = 0 } } }");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->GetObstructLocks().IsEmpty());
    EXPECT_EQ(desk->GetGridNode(), nullptr);
    // Without a grid there is no cell to take, so the write is accepted and the object simply ends
    // up with no position lock.
    world.Run("desk.positionLock = { x = 15, y = 15 }");
    EXPECT_EQ(desk->GetPositionLock(), nullptr);
}

TEST_F(ObjectTest, ThePositionLockHoldsOneCellAndATargetWithoutACellReleasesIt) {
    MakeGrid();
    Object* chef = Add("{ class = 'Object', name = 'chef', x = 5, y = 5 }");
    ASSERT_NE(chef, nullptr);
    EXPECT_EQ(chef->GetGridNode(), level->GetGrid()->GetNode(0, 0));

    // (15, 25) lies in cell (1, 2). A position lock goes into the cell's other locks, not its
    // block locks, so it is counted apart from obstruct points.
    world.Run("chef.positionLock = { x = 15, y = 25 }");
    GridNode* cell = level->GetGrid()->GetNode(1, 2);
    EXPECT_EQ(cell->GetOtherLockCount(), 1);
    EXPECT_EQ(cell->GetBlockLockCount(), 0);
    // The same cell again: taken before the old lock goes, so it never reads free.
    world.Run("chef.positionLock = { x = 15, y = 25 }");
    // Still 1 and not 2: the new lock is taken first, but the old one does go.
    EXPECT_EQ(cell->GetOtherLockCount(), 1);
    // Lua's false is a target without a cell, so it serves as the way to release the lock.
    world.Run("chef.positionLock = false");
    EXPECT_EQ(cell->GetOtherLockCount(), 0);
    EXPECT_EQ(chef->GetPositionLock(), nullptr);
}

TEST_F(ObjectTest, ACopyStartsWithoutControllerOrderLocksOrDisplayAndWithDefaultSlotCounts) {
    MakeGrid();
    Object* desk =
        Add("{ class = 'Object', name = 'desk', x = 25, y = 35, clickable = true, "
            "workPos = { 7, 8 }, obstructs = { { x = 0, y = 0 } }, orderMaxSlotCount = 4, "
            "playIdleAnimations = true, stockPos = { 1, 2 } }");
    ASSERT_NE(desk, nullptr);
    // Gives the source an order and a stock, so that what the copy lacks below was left behind
    // rather than absent from the start.
    desk->CreateOrder(KX::LuaVar());
    desk->SetStock(3);

    // The copy is never added to the layer; the smart pointer alone holds it here.
    KX::SmartPtr<Object> copy(new Object(*desk));
    EXPECT_TRUE(copy->IsClickable());
    EXPECT_FLOAT_EQ(copy->GetWorkPos().x, 7.0f);
    // The obstruct points come along although the locks made from them do not.
    EXPECT_EQ(copy->GetObstructPoints().Count(), 1);
    EXPECT_EQ(copy->GetStock().GetValue(), 3);
    EXPECT_TRUE(copy->GetObstructLocks().IsEmpty());
    EXPECT_EQ(copy->GetOrder(), nullptr);
    EXPECT_EQ(copy->GetStockDisplay(), nullptr);
    // The copy is the only member of its controller, so it starts in a group of its own.
    EXPECT_EQ(copy->GetController()->GetObjects().Count(), 1);
    // Only Add publishes globals, so an object built in C++ has to be named for the scripts by
    // hand.
    world.State()->GetGlobals()["copy"] = copy->GetTable();
    EXPECT_FALSE(world.Run("return copy.playIdleAnimations").ToBoolean());
    EXPECT_EQ(world.Run("return copy.orderMaxHorizontalSlotCount").ToNumber(), 2);
    // One lock, the source's own: copying neither added a second nor released the first.
    EXPECT_EQ(Blocks(2, 3), 1);
}

TEST_F(ObjectTest, MessageBalloonsStandAboveTheObjectAndGoWithIt) {
    Object* desk = Add("{ class = 'Object', name = 'desk', x = 40, y = 60 }");
    ASSERT_NE(desk, nullptr);
    desk->SetSize(20.0f, 10.0f);
    KX::SmartPtr<BalloonDialog> balloon(new BalloonDialog());
    world.State()->GetGlobals()["balloon"] = balloon->GetTable();
    // The string and the empty table are no balloons; they are passed over without keeping the
    // real one from being placed.
    world.Run("desk.messageDialogs = { balloon, 'not a balloon', {} }; desk:calcMessagePosition()");
    // The balloon is centred on the object: x is 40 plus half of the width of 20.
    EXPECT_FLOAT_EQ(balloon->GetX(), 40.0f + 10.0f);
    EXPECT_FLOAT_EQ(balloon->GetY(), 60.0f + 6.0f);

    desk->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    // The test's smart pointer keeps the balloon alive past its owner, so its obsolete flag can
    // still be read here.
    EXPECT_TRUE(balloon->IsObsolete());
}

// ---------------------------------------------------------------------------
// Controllers

TEST_F(ObjectTest, WritingClickableOnOneMemberChangesTheWholeGroup) {
    Add("{ class = 'Object', name = 'bed' }");
    Add("{ class = 'Object', name = 'headboard' }");
    Add("{ class = 'Object', name = 'lamp' }");
    world.Run("bed:addObjectToController(headboard); bed:addObjectToController(lamp)");
    // Written on a member that is neither the first nor the one that did the adding, to show that
    // any member's write goes to the whole group.
    world.Run("headboard.clickable = true");
    for (const char* name : {"bed", "headboard", "lamp"})
        EXPECT_TRUE(world.Run(std::string("return ") + name + ".clickable").ToBoolean()) << name;

    // Not input-active: the write reached it, the reading says no.
    Object* lamp = level->GetObject("lamp");
    // clickable combines the flag with the input state, while onlyClickable reads the flag alone.
    // Reading both tells a write that never arrived from one that is masked.
    lamp->SetInputActive(false);
    EXPECT_FALSE(world.Run("return lamp.clickable").ToBoolean());
    EXPECT_TRUE(world.Run("return lamp.onlyClickable").ToBoolean());

    world.Run("bed.selected = true");
    EXPECT_TRUE(world.Run("return headboard.selected").ToBoolean());

    // One moved elsewhere keeps its flag until its new group's is written.
    world.Run("bed:removeObjectFromController(lamp); lamp.clickable = false");
    // The lamp was taken out of the group before its flag was cleared, so the bed keeps its own.
    EXPECT_TRUE(world.Run("return bed.clickable").ToBoolean());
    EXPECT_FALSE(world.Run("return lamp.onlyClickable").ToBoolean());
}

TEST_F(ObjectTest, TheGroupsMouseStateReachesEveryMemberAndItsHighlightSound) {
    // Replaces the sound service for as long as it lives and restores it on leaving the test.
    SoundRecorder sounds;
    Object* bed = Add("{ class = 'Object', name = 'bed', highlightSound = 'creak:sound' }");
    Object* headboard = Add("{ class = 'Object', name = 'headboard', highlightSound = 'knock:sound' }");
    Object* lamp = Add("{ class = 'Object', name = 'lamp' }");
    bed->AddObjectToController(headboard);
    bed->AddObjectToController(lamp);
    bed->GetController()->SetMouseState(Object::MouseStateHighlighted);
    for (Object* object : {bed, headboard, lamp}) EXPECT_EQ(object->GetMouseState(), 1);
    // Sounds are asked for in member order, and the lamp, which names none, adds no entry.
    EXPECT_EQ(sounds.asked, (std::vector<std::string>{"creak:sound", "knock:sound"}));
    // Setting the state the group already has asks for no sound again, so the list stays at two.
    bed->GetController()->SetMouseState(Object::MouseStateHighlighted);
    EXPECT_EQ(sounds.asked.size(), 2u);
}

TEST_F(ObjectTest, AControllerOutlivesAMemberAndAReaddedMemberGoesLast) {
    Object* bed = Add("{ class = 'Object', name = 'bed' }");
    Object* headboard = Add("{ class = 'Object', name = 'headboard' }");
    Object* lamp = Add("{ class = 'Object', name = 'lamp' }");
    bed->AddObjectToController(headboard);
    bed->AddObjectToController(lamp);
    const std::shared_ptr<ObjectController> group = bed->GetController();
    // Adding a present member moves it instead of duplicating it: bed, headboard, lamp becomes
    // bed, lamp, headboard.
    bed->AddObjectToController(headboard);
    EXPECT_EQ(group->GetObjects().Count(), 3);
    EXPECT_EQ(group->GetObjects()[2], headboard);

    world.Run("bed.onClick = nil; lamp.onClick = function(self) return true end");
    bed->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    ASSERT_EQ(group->GetObjects().Count(), 2);
    // The lamp leads only because the headboard was moved behind it. As the first member, its hook
    // now answers the group's click.
    EXPECT_EQ(group->GetFirstObject(), lamp);
    EXPECT_EQ(headboard->GetController(), group);
    EXPECT_TRUE(group->OnClick());
}

TEST_F(ObjectTest, TheGroupAsksTheFirstMembersHooksAndAnErrorDeclines) {
    // The mouse hook returns true only if self is the counter. Asked through the till's
    // controller, that proves both whose hook runs and which object it receives, since the till's
    // own hook returns false. onClick is given as source text, and its error turns into false;
    // onMouseUp has no hook and also gives false.
    Add("{ class = 'Object', name = 'counter', onMouseDown = function(self) return self.name == 'counter' end, "
        "onClick = 'function(self) error(\"broken\") end' }");
    Add("{ class = 'Object', name = 'till', onMouseDown = function() return false end }");
    world.Run("counter:addObjectToController(till)");
    Object* till = level->GetObject("till");
    EXPECT_TRUE(till->GetController()->OnMouseDown());
    EXPECT_FALSE(till->GetController()->OnClick());
    EXPECT_FALSE(till->GetController()->OnMouseUp());
}

// ---------------------------------------------------------------------------
// The Lua class

TEST_F(ObjectTest, AnObjectsOwnHookHidesTheClassMethodWhoseNativeFormStaysReachable) {
    Add("{ class = 'Object', name = 'a' }");
    Add("{ class = 'Object', name = 'b' }");
    EXPECT_FALSE(world.Run("return a:onClick()").ToBoolean());
    // The hook lives on this one object, so b keeps the class method, and cpp_onClick still
    // reaches the native one on a.
    world.Run("a.onClick = function(self) return true end");
    EXPECT_TRUE(world.Run("return a:onClick()").ToBoolean());
    EXPECT_FALSE(world.Run("return a:cpp_onClick()").ToBoolean());
    EXPECT_FALSE(world.Run("return b:onClick()").ToBoolean());

    for (const char* pair : {"onClick cpp_onClick", "onWorkStart cpp_onWorkStart", "onWorkFinish cpp_onWorkFinish",
                             "onWorkCancel cpp_onWorkCancel", "onWorkClick cpp_onWorkClick"}) {
        const std::string names(pair);
        // Splits the pair at its space: "onClick cpp_onClick" gives the name "onClick" and the
        // alias "cpp_onClick". The nil check in the script below matters because two missing
        // methods would compare equal.
        const std::string name = names.substr(0, names.find(' '));
        const std::string alias = names.substr(names.find(' ') + 1);
        EXPECT_TRUE(
            world.Run("local c = getClass('Object') return c." + name + " ~= nil and c." + name + " == c." + alias)
                .ToBoolean())
            << pair;
    }
    // Left unbound, so an object without a script hook uses its native update.
    EXPECT_TRUE(world.Run("return rawget(getClass('Object'), 'onWorkUpdate') == nil").ToBoolean());
    EXPECT_TRUE(world.Run("return getClass('Object').default_onWorkUpdate ~= nil").ToBoolean());
    // A call whose task is no work task does nothing.
    EXPECT_TRUE(world.Run("return a:onWorkStart({}) == false").ToBoolean());
}

TEST_F(ObjectTest, TheCursorTypeChoosesByNameAndIgnoresOthers) {
    Object* plain = Add("{ class = 'Object', name = 'plain' }");
    Object* desk = Add("{ class = 'Object', name = 'desk', cursorType = 'help' }");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(plain->GetCursorRequest().GetCursorId(), 1);
    EXPECT_EQ(desk->GetCursorRequest().GetCursorId(), 6);
    // An unknown name leaves the previous choice in place, still 6, rather than falling back to
    // the 1 of an object without a cursor type.
    world.Run("desk.cursorType = 'sandwich'");
    EXPECT_EQ(desk->GetCursorRequest().GetCursorId(), 6);
    world.Run("desk.cursorType = 'none'");
    EXPECT_EQ(desk->GetCursorRequest().GetCursorId(), 8);
}

}  // namespace
