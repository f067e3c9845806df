/*
 * Tests the boundary between a MazLevel and the Lua scripts that drive it. One test holds the
 * registration rows against a hand-kept list and looks each one up in the class's script tables.
 * The others share a fixture that builds a level from Lua, then change it on one side and read it
 * on the other, so a value set by a script is checked in the C++ object and the reverse. The two
 * sides meet in the Lua globals, which is why an object has to be stored under a global name
 * before a snippet can use it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/Area.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/View.h"
#include "source/game/patients/Customer.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/shift/level/MazLevelLuaMember.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using Member = MazLevel::LuaMember;

// The kind belongs to the key along with the name, because a name may be listed twice:
// autoStartShift has one row as a getter and another as a setter.
struct Expected {
    Member::Kind kind;
    const char* name;
};

// The script class's members in their registration order.
const Expected kMembers[] = {
    {Member::Getter, "autoStartShift"},
    {Member::Getter, "hasEventBar"},
    {Member::Getter, "customerGroups"},
    {Member::Getter, "inputEnabled"},
    {Member::Getter, "hasShiftFinished"},
    {Member::Getter, "score"},
    {Member::Getter, "possibleProducts"},
    {Member::Getter, "tables"},
    {Member::Getter, "cleaner"},
    {Member::Getter, "entertainer"},
    {Member::Getter, "counters"},
    {Member::Getter, "isShiftClosed"},
    {Member::Getter, "star1Score"},
    {Member::Getter, "star2Score"},
    {Member::Getter, "star3Score"},
    {Member::Getter, "endLevelDelay"},
    {Member::Getter, "shiftstateShiftFinished"},
    {Member::Getter, "shiftstateShiftFinishing"},
    {Member::Getter, "isGuiAtSide"},
    {Member::Getter, "viewPosition"},
    {Member::Getter, "getFocusLayer"},
    {Member::Getter, "hasSkipStory"},
    {Member::Setter, "autoStartShift"},
    {Member::Setter, "hasEventBar"},
    {Member::Setter, "inputAlwaysEnabled"},
    {Member::Setter, "endLevelDelay"},
    {Member::Setter, "maximumScore"},
    {Member::Setter, "playEndLevelSound"},
    {Member::Setter, "cleaner"},
    {Member::Setter, "entertainer"},
    {Member::Setter, "showGuiBarsAfterShiftFinish"},
    {Member::Setter, "hasSkipStory"},
    {Member::Method, "getViewPosition"},
    {Member::Method, "setViewPosition"},
    {Member::Method, "maxGroupSizeForHandler"},
    {Member::Method, "getAllTablesEmpty"},
    {Member::Method, "onProductsDelivered"},
    {Member::Method, "addPossibleProduct"},
    {Member::Method, "onInitialized"},
    {Member::Method, "getRoom"},
    {Member::Method, "getTray"},
    {Member::Method, "addTray"},
    {Member::Method, "mouseTick"},
    {Member::Method, "shiftStart"},
    {Member::Method, "shiftPendingFinish"},
    {Member::Method, "finishShift"},
    {Member::Method, "finishShiftCheck"},
    {Member::Method, "onShiftStartBegin"},
    {Member::Method, "onShiftStartEnd"},
    {Member::Method, "onShiftClose"},
    {Member::Method, "onShiftFinishEnd"},
    {Member::Method, "showClickToContinueMinigame"},
    {Member::Method, "hideClickToContinueMinigame"},
    {Member::Method, "showClickToContinue"},
    {Member::Method, "hideClickToContinue"},
    {Member::Method, "showSkip"},
    {Member::Method, "hideSkip"},
    {Member::Method, "hideSkipFromTask"},
    {Member::Method, "showSkipFromTask"},
    {Member::Method, "setSkipButtonMinigame"},
    {Member::Method, "showSkipButtonMinigame"},
    {Member::Method, "hideSkipButtonMinigame"},
    {Member::Method, "OnTutorialAccepted"},
    {Member::Method, "OnTutorialComplete"},
    {Member::Method, "OnTutorialRefused"},
    {Member::Method, "startGame"},
    {Member::Method, "isValidProduct"},
    {Member::Method, "isValidProductStart"},
    {Member::Method, "isValidProductOrStart"},
    {Member::Method, "getProductIconId"},
    {Member::Method, "isMetadifficultyActivated"},
    {Member::Method, "getMetadifficultyTableForComplexityClass"},
    {Member::Method, "calcValueWithMetadifficultyLevel"},
    {Member::Method, "OnShiftStartEnd"},
    {Member::Method, "onCashRegisterStart"},
    {Member::Method, "onCashRegisterEnd"},
    {Member::Method, "createFloater"},
};

// Whatever is neither getter nor setter reads as a method here and in MemberTable, so a further
// kind would need its own branch in both.
const char* KindName(Member::Kind kind) {
    return kind == Member::Getter ? "getter" : kind == Member::Setter ? "setter" : "method";
}

// The table scripts see for one kind of member of the class.
KX::LuaVar MemberTable(KX::LuaVar classTable, Member::Kind kind) {
    // Getters and setters each live in a table of their own, while methods sit directly in the
    // class table.
    if (kind == Member::Getter) return classTable.GetGettersTable();
    if (kind == Member::Setter) return classTable.GetSettersTable();
    return classTable;
}

TEST(MazLevelLua, EveryMemberHasItsRowInOrderAndTheBoundOnesReachScripts) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    const std::vector<Member>& rows = MazLevel::GetLuaMembers();
    // This has to stop the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), std::size(kMembers));
    KX::LuaVar classTable = world.State()->GetGlobals().Get("classes").Get("MazLevel");
    ASSERT_TRUE(classTable.IsTable());
    // Rows without a binding are gathered as text instead of failing one by one, so a single
    // failure names all of them.
    std::string unbound;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << " " << kMembers[i].name);
        EXPECT_EQ(rows[i].kind, kMembers[i].kind);
        EXPECT_STREQ(rows[i].name, kMembers[i].name);
        const KX::LuaVar bound = MemberTable(classTable, rows[i].kind).Get(rows[i].name);
        if (rows[i].bind) {
            EXPECT_TRUE(bound.IsCallable());
        } else {
            unbound += std::string(KindName(rows[i].kind)) + " " + rows[i].name + "; ";
        }
    }
    // Every member reaches scripts.
    EXPECT_EQ(unbound, "");
}

class MazLevelScript : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests may use level without
    // checking it for null.
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        // Ten cells of 10 units each way make a play area of 100 x 100, which the view test relies
        // on. The two areas become rooms 0 and 1 in the order given.
        world.Run(R"(
            root:addChild({
                class = "MazLevel",
                grid = { class = "Grid", gridWidth = 10, gridHeight = 10, cellWidth = 10, cellHeight = 10 },
                areas = { { class = "Area", name = "ward" }, { class = "Area", name = "lab" } },
            })
        )");
        level = dynamic_cast<MazLevel*>(GetCurrentLevel());
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetGameLayer(), nullptr);
    }
    KX::LuaVar Run(const std::string& code) { return world.Run(code); }
    // The patient is handed to its parent and never deleted here, so the returned pointer is good
    // only while the parent keeps it. Only the patient's own group is set; a test that wants it as
    // the group's main patient also passes it to AddCustomer.
    Customer* AddPatient(KX::GameNode* parent, CustomerGroup* group) {
        auto* patient = new Customer();
        parent->AddChild(patient);
        patient->SetGroup(group);
        return patient;
    }

    LevelTest::LevelWorld world;
    // Borrowed from the scene that world holds, not owned by the fixture.
    MazLevel* level = nullptr;
};

TEST_F(MazLevelScript, DataPropertiesReadAndWriteTheirFields) {
    // Nothing in this test has set these yet, so they are the values a level starts with.
    EXPECT_TRUE(Run("return level.autoStartShift == true and level.endLevelDelay == 1000 and "
                    "level.star1Score == 1 and level.star3Score == 3 and level.hasSkipStory == false")
                    .ToBoolean());
    // inputAlwaysEnabled and playEndLevelSound have a setter but no getter among the members, so
    // only the C++ side can show that they arrived.
    Run("level.autoStartShift = false level.endLevelDelay = 250 level.inputAlwaysEnabled = true "
        "level.playEndLevelSound = false level.hasSkipStory = true");
    EXPECT_FALSE(level->autoStartShift);
    EXPECT_EQ(level->endLevelDelay, 250);
    EXPECT_TRUE(level->IsInputAlwaysEnabled());
    EXPECT_FALSE(level->playEndLevelSound);
    EXPECT_TRUE(level->hasSkipStory);
    // Finishing already counts for hasShiftFinished, although shiftstateShiftFinished stays false
    // until the later state.
    level->SetShiftState(ShiftState::Finishing);
    EXPECT_TRUE(Run("return level.shiftstateShiftFinishing and not level.shiftstateShiftFinished and "
                    "level.hasShiftFinished")
                    .ToBoolean());
    EXPECT_TRUE(Run("return level:isMetadifficultyActivated()").ToBoolean());
}

TEST_F(MazLevelScript, TheViewPositionIsOneStoredTableAndAScriptedMoveIsNeverClamped) {
    // rawequal compares identity, so the getter and the method must hand out the very same table
    // each time and not an equal copy.
    EXPECT_TRUE(Run("local p = level.viewPosition return p.x == 1213 and p.y == 768 and "
                    "rawequal(p, level.viewPosition) and rawequal(p, level:getViewPosition())")
                    .ToBoolean());
    View* view = level->GetView();
    ASSERT_NE(view, nullptr);
    // Without clamping switched on, the scripted move further down would prove nothing.
    ASSERT_TRUE(view->GetClampToPlayArea());
    if (view->GetLayers().IsEmpty()) view->AddLayer(level->GetGameLayer());
    view->SetScreenRect(KX::Rectf(0.0f, 0.0f, 40.0f, 40.0f));
    // A move the view's own rules keep inside the 100 x 100 play area.
    view->SetViewPosition(5000.0f, 5000.0f);
    // 80 is the play area's 100 units less half of the 40 unit screen rectangle.
    ASSERT_FLOAT_EQ(view->GetPosition().x, 80.0f);
    // The same target as before, but coming from a script it is taken as it is.
    Run("level:setViewPosition(5000, 5000)");
    EXPECT_FLOAT_EQ(view->GetPosition().x, 5000.0f);
    EXPECT_FLOAT_EQ(view->GetPosition().y, 5000.0f);
    // The scripted move goes past the clamping without switching it off.
    EXPECT_TRUE(view->GetClampToPlayArea());
    EXPECT_TRUE(Run("return level.viewPosition.x == 5000").ToBoolean());
}

TEST_F(MazLevelScript, RoomsCountFromZeroAndOutOfRangeGivesNil) {
    // The number is a C++ index, unlike Lua's own lists, which start at 1. Reading the name also
    // rules out that both calls merely gave nil.
    EXPECT_TRUE(Run("return level:getRoom(0) == level:getRoom(0) and level:getRoom(0).name == 'ward'").ToBoolean());
    EXPECT_TRUE(Run("return level:getRoom(1).name == 'lab'").ToBoolean());
    // With two rooms, 2 is the first number past the end.
    EXPECT_TRUE(Run("return level:getRoom(2) == nil and level:getRoom(-1) == nil").ToBoolean());
}

TEST_F(MazLevelScript, AGroupIsListedOnceWhereItsMainPatientStandsDirectlyOnTheGameLayer) {
    LevelLayer* layer = level->GetGameLayer();
    const KX::SmartPtr<CustomerGroup> family(new CustomerGroup());
    // Of the three family patients only this one is passed to AddCustomer, so the group shows up
    // once and not three times.
    family->AddCustomer(AddPatient(layer, family.Get()));
    AddPatient(layer, family.Get());
    AddPatient(layer, family.Get());
    const KX::SmartPtr<CustomerGroup> nested(new CustomerGroup());
    Object* bed = new Object();
    layer->AddChild(bed);
    // This main patient is a child of the bed and so a grandchild of the layer, which keeps its
    // group off the list.
    nested->AddCustomer(AddPatient(bed, nested.Get()));
    const KX::LuaVar groups = Run("return level.customerGroups");
    ASSERT_TRUE(groups.IsTable());
    EXPECT_EQ(groups.GetLength(), 1);
    // The list holds the group's own script table, starting at 1 as Lua lists do.
    EXPECT_TRUE(groups.Get(1) == family->GetTable());
}

TEST_F(MazLevelScript, TheShiftMayFinishOnceNoPatientBelongsToALivingGroup) {
    LevelLayer* layer = level->GetGameLayer();
    {
        // The group ends with this block while its patient stays on the layer. A patient left over
        // like that must not hold up the end of the shift.
        const KX::SmartPtr<CustomerGroup> gone(new CustomerGroup());
        AddPatient(layer, gone.Get());
    }
    EXPECT_TRUE(Run("return level:finishShiftCheck()").ToBoolean());
    const KX::SmartPtr<CustomerGroup> waiting(new CustomerGroup());
    Object* bed = new Object();
    layer->AddChild(bed);
    // Standing on a bed makes no difference here, unlike for customerGroups: a patient deeper in
    // the tree still keeps the shift open.
    AddPatient(bed, waiting.Get());
    EXPECT_FALSE(Run("return level:finishShiftCheck()").ToBoolean());
}

TEST_F(MazLevelScript, TheCleanerIsTheHeroUnlessItsHelperWorksOrBlocksWork) {
    Character* hero = new Character();
    level->GetGameLayer()->AddChild(hero);
    level->SetHero(hero);
    EXPECT_TRUE(Run("return level.cleaner == hero").ToBoolean());
    auto* helper = new StationaryCharacter();
    level->GetGameLayer()->AddChild(helper);
    world.State()->GetGlobals()["helper"] = helper->GetTable();
    Run("level.cleaner = helper");
    // HasCleaner tells whether a helper is assigned, not who does the cleaning; the next check
    // still gets the hero because the helper has no active work.
    EXPECT_TRUE(level->HasCleaner());
    // The setter also writes the global named cleaner, so the global and level.cleaner can differ:
    // the first is the helper as assigned, the second whoever cleans now.
    EXPECT_TRUE(Run("return cleaner == helper and level.cleaner == hero").ToBoolean());
    Run("function helper:isWorkActive() return true end");
    EXPECT_TRUE(Run("return level.cleaner == helper").ToBoolean());
    // Only a real true blocks. The number 1 does not, although Lua itself would take it as true in
    // a condition.
    Run("helper.blockWork = 1");
    EXPECT_TRUE(Run("return level.cleaner == helper").ToBoolean());
    // isWorkActive still answers true, so blocking wins over working, and the hero does not step
    // in either.
    Run("helper.blockWork = true");
    EXPECT_TRUE(Run("return level.cleaner == nil").ToBoolean());
    // Assigning nil takes away both the role and the global.
    Run("level.cleaner = nil");
    EXPECT_FALSE(level->HasCleaner());
    EXPECT_TRUE(Run("return cleaner == nil and level.cleaner == hero").ToBoolean());
}

TEST_F(MazLevelScript, AHelperRoleEndsWithItsCharacterAndTheGlobalKeepsWhatWasSet) {
    Character* hero = new Character();
    level->GetGameLayer()->AddChild(hero);
    level->SetHero(hero);
    // Neither character is put on a layer, so these two pointers are what keeps them alive.
    KX::SmartPtr<StationaryCharacter> cleaner(new StationaryCharacter());
    KX::SmartPtr<StationaryCharacter> entertainer(new StationaryCharacter());
    world.State()->GetGlobals()["helper"] = cleaner->GetTable();
    world.State()->GetGlobals()["clown"] = entertainer->GetTable();
    Run("function helper:isWorkActive() return true end level.cleaner = helper level.entertainer = clown");
    EXPECT_TRUE(Run("return entertainer == clown and level.entertainer == clown and cleaner == helper").ToBoolean());
    EXPECT_EQ(MazLevel::GetCurrentEntertainer(), entertainer.Get());
    EXPECT_EQ(MazLevel::GetCurrentCleaner(), cleaner.Get());
    // Both characters end here while Lua still holds their tables, so the level has to notice the
    // end by itself.
    cleaner = nullptr;
    entertainer = nullptr;
    EXPECT_FALSE(level->HasCleaner());
    EXPECT_EQ(level->GetCleaner(), hero);
    EXPECT_EQ(level->GetEntertainer(), nullptr);
    // The global cleaner still equals helper because it refers to the script table, which outlives
    // the character.
    EXPECT_TRUE(Run("return level.entertainer == nil and level.cleaner == hero and cleaner == helper").ToBoolean());
    // Outside the level controller nobody holds a role.
    Run("root:addChild({ class = 'Level' })");
    // The plain Level added above is now the current one, so the static getters find no MazLevel
    // to ask and give null.
    EXPECT_EQ(MazLevel::GetCurrentCleaner(), nullptr);
    EXPECT_EQ(MazLevel::GetCurrentEntertainer(), nullptr);
}

TEST_F(MazLevelScript, MouseTickCountsAHiddenObjectsShowDelayDownDuringPlay) {
    auto* object = new Object();
    level->GetGameLayer()->AddChild(object);
    object->SetClickable(true);
    object->SetVisible(false);
    world.State()->GetGlobals()["thing"] = object->GetTable();
    // This doShow only counts its calls and leaves the object hidden, which lets the test see
    // repeated requests.
    Run("shown = 0 thing.showDelay = 250 function thing:doShow() shown = shown + 1 end");
    // Outside play the delay stands still.
    level->SetShiftState(ShiftState::None);
    // The call uses a dot and not a colon, so the hidden object is the first argument and the
    // level is not passed.
    Run("level.mouseTick(thing, 100)");
    EXPECT_TRUE(Run("return thing.showDelay == 250 and shown == 0").ToBoolean());
    level->SetShiftState(ShiftState::Running);
    // Two ticks of 100 take 250 down to 50, which is still above 0, so doShow is not called yet.
    Run("level.mouseTick(thing, 100) level.mouseTick(thing, 100)");
    EXPECT_TRUE(Run("return thing.showDelay == 50 and shown == 0").ToBoolean());
    EXPECT_FALSE(level->IsMouseShown());
    // doShow leaves it hidden: the count goes on below 0 and asks again.
    Run("level.mouseTick(thing, 100) level.mouseTick(thing, 100)");
    // The delay goes from 50 to -50 and then to -150, and each of the two ticks calls doShow.
    EXPECT_TRUE(Run("return thing.showDelay == -150 and shown == 2").ToBoolean());
    EXPECT_TRUE(level->IsMouseShown());
    // Once the object is visible, a tick neither lowers the delay nor calls doShow.
    object->SetVisible(true);
    Run("level.mouseTick(thing, 100)");
    EXPECT_TRUE(Run("return thing.showDelay == -150 and shown == 2").ToBoolean());
}

TEST_F(MazLevelScript, AMemberCalledOnAnythingButALevelAnswersNil) {
    // The functions are taken off the level and called with a node of another class, nil, a bare
    // table and a number. Each has to check its first argument and answer nil instead of raising
    // an error.
    EXPECT_TRUE(Run("local getRoom, check, view = level.getRoom, level.finishShiftCheck, level.getViewPosition "
                    "return getRoom(root, 0) == nil and getRoom(nil, 0) == nil and check({}) == nil and "
                    "view(5) == nil")
                    .ToBoolean());
}

}  // namespace
