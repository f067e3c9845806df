// The table: its chairs by name and their order, its states with their
// look, work position, trigger and hook, the plates, the level's data, the
// player's click and the seated patients' highlight.

#include "source/game/places/Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/game/scenery/AnimatedObject.h"
#include "source/game/shift/ShiftSearch.h"
#include "source/game/staff/ZQ.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// Builds tables, chairs and patients from short Lua descriptions in a level, ties them together
// with OnLevelInitialized, and then checks the result from C++ and from Lua. Chairs, decorations
// and level data are read at that call, so whatever a test needs has to exist before it. After it,
// the tests change the table's state, its group or its script fields and look at what follows:
// hooks, plates, work position, overhead mark. Two derived fixtures prepare a table for the state
// and plate tests, and a third adds a group for the clicks.
class TableFixture : public TableTest::SeatFixture {
protected:
    // The result comes back as text, so a Lua number is compared as "2"; truth values go through
    // world.Run and ToBoolean instead.
    std::string Run(const std::string& code) { return world.Run(code).AsString().Bytes(); }

    // Keeps the order of the table's own list, which is what the ordering checks rely on.
    static Names ChairNames(const Table* table) {
        Names names;
        for (const KX::SmartPtr<Chair>& chair : table->GetChairs()) names.push_back(chair->GetName().Bytes());
        return names;
    }
};

// Chairs are looked up by counting, T_chair1, T_chair2 and so on, and the first missing number
// ends the search. The chairs found are then sorted by rising floor, with the name deciding
// between equal floors.
TEST_F(TableFixture, ChairsAreFoundByNameUpToTheFirstGapAndOrderedByFloorThenName) {
    Table* t = AddTable("T", 100, 100);
    AddChair("T_chair1", 80, 100)->SetWorldFloor(300.0f);
    AddChair("T_chair2", 120, 100)->SetWorldFloor(100.0f);
    // This floor is the lowest of the three, so the chair would lead the list if it were found;
    // without a T_chair3 the search ends before it.
    AddChair("T_chair4", 140, 100)->SetWorldFloor(50.0f);
    // Ten chairs on one floor: the tie goes by name, so 10 comes before 2.
    Table* u = AddTable("U", 300, 100);
    for (int n = 1; n <= 10; ++n) AddChair("U_chair" + std::to_string(n), 300, 100)->SetWorldFloor(80.0f);
    t->OnLevelInitialized();
    u->OnLevelInitialized();

    // Floor 100 comes before floor 300, so the second chair leads.
    EXPECT_EQ(ChairNames(t), (Names{"T_chair2", "T_chair1"}));
    EXPECT_EQ(Run("return T.numChairs"), "2");
    // getChair goes by the number in the name and not by the place in the sorted list: T_chair1 is
    // second in that list and still answers to 1. Without an argument the number is 1.
    EXPECT_EQ(Run("return T:getChair(1).name"), "T_chair1");
    EXPECT_EQ(Run("return T:getChair().name"), "T_chair1");
    EXPECT_EQ(Run("return T:getChair(2).name"), "T_chair2");
    // A number past the last chair and an argument that is no number both give nil rather than a
    // script error.
    EXPECT_TRUE(world.Run("return T:getChair(3) == nil and T:getChair('x') == nil").ToBoolean());
    // A chair learns its table when the table finds it, so the one beyond the gap has none.
    EXPECT_TRUE(world.Run("return T_chair1:getTable() == T and T_chair4:getTable() == nil").ToBoolean());
    // Names compare as text: "U_chair10" and "U_chair2" first differ at '1' against '2', which
    // puts 10 right after 1.
    EXPECT_EQ(ChairNames(u)[1], "U_chair10");
    EXPECT_EQ(ChairNames(u)[2], "U_chair2");
}

// The plate picture is there, so the empty plate list comes from the missing chairs and not from a
// missing image.
TEST_F(TableFixture, ATableWithoutChairsHasNoneAndShowsNoPlates) {
    Picture("plate_right:", 20, 10, 2);
    Table* t = AddTable("T", 100, 100);
    t->OnLevelInitialized();
    EXPECT_EQ(Run("return T.numChairs"), "0");
    EXPECT_TRUE(world.Run("return T:getChair() == nil").ToBoolean());
    t->SetTableState(TableState::Busy);
    EXPECT_TRUE(t->GetPlates().IsEmpty());
}

// A table whose ordinary work position (5, 5) and cleaning position (40, 60) differ, with a log of
// the level's trigger and the table's own hook in the order they are called.
class DirtyTableTest : public TableFixture {
protected:
    void SetUp() override {
        table = AddTable("T", 100, 100, "cleanPosition = { 40, 60 }");
        table->SetWorkPos(KX::Pointf(5.0f, 5.0f));
        table->OnLevelInitialized();
        // Both functions write down plateState at the moment they run, which shows whether a call
        // comes before or after the change. They are installed after the table is initialized, so
        // the log starts with the test's own changes.
        world.Run(
            "heard = {}\n"
            "level.fireTrigger = function(self, name, t) heard[#heard + 1] = name .. ' while ' .. t.plateState end\n"
            "T.onTableStateChanged = function(self) heard[#heard + 1] = 'now ' .. self.plateState end");
    }
    std::string Heard() { return Run("return table.concat(heard, ', ')"); }
    // "none" means that there is no overhead object, as opposed to one whose animation has no
    // name.
    std::string Overhead() const {
        return table->GetOverhead() ? table->GetOverhead()->GetBaseAnimation().Bytes() : std::string("none");
    }

    Table* table = nullptr;
};

TEST_F(DirtyTableTest, DirtyFiresTheTriggerBeforeTheStateChangesAndMovesTheWorkToTheCleanPosition) {
    // Becoming busy calls the hook too, which is why the log is emptied before the step under
    // test.
    world.Run("T.plateState = 'busy'");
    world.Run("heard = {} T.plateState = 'dirty'");
    // The trigger still sees the old state and the hook already sees the new one; a level script
    // that reads plateState in the trigger depends on this order.
    EXPECT_EQ(Heard(), "tableDirty while busy, now dirty");
    EXPECT_EQ(Overhead(), "exclamation");
    EXPECT_EQ(table->GetWorkPos(), KX::Pointf(40.0f, 60.0f));
    EXPECT_TRUE(table->NeedsCleaning());

    world.Run("heard = {} T.plateState = 'empty'");
    EXPECT_EQ(Heard(), "now empty");
    EXPECT_EQ(Overhead(), "none");
    // Leaving the dirty state gives back the work position that was saved on entering it.
    EXPECT_EQ(table->GetWorkPos(), KX::Pointf(5.0f, 5.0f));

    // The work position saved first stays the one restored.
    table->SetWorkPos(KX::Pointf(7.0f, 7.0f));
    // The position was saved as (5, 5) the first time the table got dirty. Moving it to (7, 7) in
    // between does not renew the saved value, so this second round ends at (5, 5) again.
    table->SetTableState(TableState::Dirty);
    table->SetTableState(TableState::Empty);
    EXPECT_EQ(table->GetWorkPos(), KX::Pointf(5.0f, 5.0f));
}

// With autoClean the request for dirty is turned into empty before anything else happens: the hook
// reports "now empty", and neither the trigger, the mark nor the move to the cleaning position
// takes place.
TEST_F(DirtyTableTest, AnAutoCleanTableBecomesEmptyInsteadWithoutTriggerOrOverhead) {
    world.Run("T.autoClean = true T.plateState = 'busy' heard = {} T.plateState = 'dirty'");
    EXPECT_EQ(Heard(), "now empty");
    EXPECT_EQ(Overhead(), "none");
    EXPECT_EQ(table->GetTableState(), TableState::Empty);
    EXPECT_EQ(table->GetWorkPos(), KX::Pointf(5.0f, 5.0f));
}

// A state is accepted by its exact lower-case name. Unknown names, numbers, booleans and a capital
// letter leave the state as it is.
TEST_F(DirtyTableTest, ScriptsSetTheStateByItsNamesOnly) {
    for (const char* value : {"'filthy'", "3", "true", "'Dirty'"}) {
        world.Run(std::string("T.plateState = ") + value);
        EXPECT_EQ(Run("return T.plateState"), "empty") << value;
    }
    // A rejected value does not reach the hook either, so four bad assignments leave the log
    // empty.
    EXPECT_EQ(Heard(), "");
    world.Run("T.plateState = 'occupied'");
    EXPECT_EQ(table->GetTableState(), TableState::Occupied);
}

// dirtyPosition is taken as the overhead's location as it stands, but it gives way as soon as the
// table has an overheadFloor.
TEST_F(DirtyTableTest, TheDirtyPositionPlacesTheOverheadUnlessAnOverheadFloorIsSet) {
    world.Run("T.dirtyPosition = { 11, 22 }");
    table->SetTableState(TableState::Dirty);
    ASSERT_NE(table->GetOverhead(), nullptr);
    EXPECT_EQ(table->GetOverhead()->GetLocation(), KX::Pointf(11.0f, 22.0f));

    // Going through empty removes the first mark, so the next one is placed anew with
    // overheadFloor in force.
    table->SetTableState(TableState::Empty);
    world.Run("T.overheadFloor = 5");
    table->SetTableState(TableState::Dirty);
    ASSERT_NE(table->GetOverhead(), nullptr);
    EXPECT_NE(table->GetOverhead()->GetLocation(), KX::Pointf(11.0f, 22.0f));
}

// Two occupied chairs on either side of the table and a free third one. The characters sit down
// before the table is initialized, and the resource section "ward" becomes the ending of the
// picture names that the plate tests register.
class PlateTest : public TableFixture {
protected:
    void SetUp() override {
        world.Run("level.resourceSection = 'ward'");
        table = AddTable("T", 100, 100);
        // Facing left, right, and a free chair that gets no plate.
        AddChair("T_chair1", 80, 100, "direction = 'left', platePosition = { 10, -5 }")->Place(AddCharacter("a"));
        AddChair("T_chair2", 120, 100, "platePosition = { -10, -5 }")->Place(AddCharacter("b"));
        AddChair("T_chair3", 100, 130);
        table->OnLevelInitialized();
    }

    Table* table = nullptr;
};

// One picture serves both sides: it is drawn for the right and mirrored for a chair that faces
// left. Frame 0 is the clean plate and frame 1 the dirty one.
TEST_F(PlateTest, BusyPlatesShowTheCleanFrameDirtyOnesTheSecondAndLeftChairsFlipThem) {
    Picture("plate_right:ward", 20, 10, 2);
    table->SetTableState(TableState::Busy);
    const auto& plates = table->GetPlates();
    // Three chairs but two plates, since the free chair gets none.
    ASSERT_EQ(plates.Count(), 2);
    // The chair's offset from the table plus its platePosition: 80 - 100 + 10 = -10 across and 100
    // - 100 - 5 = -5 down. The other chair gives 120 - 100 - 10 = 10.
    EXPECT_EQ(plates[0]->GetLocation(), KX::Pointf(-10.0f, -5.0f));
    // A negative horizontal scale is the mirroring for the chair facing left.
    EXPECT_EQ(plates[0]->GetScaleX(), -1.0f);
    EXPECT_EQ(plates[1]->GetLocation(), KX::Pointf(10.0f, -5.0f));
    EXPECT_EQ(plates[1]->GetScaleX(), 1.0f);
    for (const auto& plate : plates) {
        EXPECT_EQ(plate->GetFrame(), 0);
        EXPECT_EQ(plate->GetAnchor().kind, KX::AnchorPoint::Center);
        EXPECT_EQ(plate->GetParent(), table);
    }

    table->SetTableState(TableState::Dirty);
    ASSERT_EQ(table->GetPlates().Count(), 2);
    EXPECT_EQ(table->GetPlates()[0], plates[0]);
    EXPECT_EQ(plates[0]->GetFrame(), 1);

    // Holding a reference keeps the sprite alive after the table has dropped it, so that it can
    // still be asked whether it was marked obsolete.
    KX::SmartPtr<KX::Sprite> first = plates[0];
    table->SetTableState(TableState::Empty);
    EXPECT_TRUE(table->GetPlates().IsEmpty());
    EXPECT_TRUE(first->IsObsolete());
}

// Without a second frame there is nothing to switch to, so a dirty plate stays on frame 0. Here
// the table goes from empty straight to dirty, and the plates are made at that step too.
TEST_F(PlateTest, ASingleFramePlateKeepsItsFrameWhenDirtyAndNoPlatesShowsNone) {
    Picture("plate_right:ward", 20, 10, 1);
    table->SetTableState(TableState::Dirty);
    ASSERT_EQ(table->GetPlates().Count(), 2);
    EXPECT_EQ(table->GetPlates()[0]->GetFrame(), 0);

    // The plates already shown have to go first; noPlates then takes effect when the table next
    // becomes busy.
    table->SetTableState(TableState::Empty);
    world.Run("T.noPlates = true");
    table->SetTableState(TableState::Busy);
    EXPECT_TRUE(table->GetPlates().IsEmpty());
}

// A plates node takes over as parent of the plates; after two calls to create it the table still
// has one under the expected name.
TEST_F(PlateTest, PlatesGoUnderThePlatesNodeWhenTheTableHasOne) {
    Picture("plate_right:ward", 20, 10, 2);
    table->CreatePlatesNode();
    table->CreatePlatesNode();
    ASSERT_NE(table->GetPlatesNode(), nullptr);
    EXPECT_EQ(table->GetPlatesNode()->GetName(), "PlatesNode");
    table->SetTableState(TableState::Busy);
    ASSERT_EQ(table->GetPlates().Count(), 2);
    EXPECT_EQ(table->GetPlates()[0]->GetParent(), table->GetPlatesNode());
    // The node adds no offset of its own: table (100, 100) plus the plate's (-10, -5) gives (90,
    // 95) on screen.
    EXPECT_EQ(table->GetPlates()[0]->GetScreenLocation(), KX::Pointf(90.0f, 95.0f));
}

// For each seated patient the level may name the image. The name gets "_right" and the section
// appended, so 'cup' leads to "cup_right:ward".
TEST_F(TableFixture, TheLevelScriptPicksEachPatientsPlateImage) {
    world.Run("level.resourceSection = 'ward'");
    Picture("plate_right:ward", 20, 10, 2);
    Picture("cup_right:ward", 8, 8, 2);
    Table* t = AddTable("T", 100, 100);
    KX::SmartPtr<CustomerGroup> group = MakeGroup();
    const char* patients[] = {"p1", "p2", "p3"};
    for (int i = 0; i < 3; ++i) {
        AddChair("T_chair" + std::to_string(i + 1), 100, 100)->Place(AddCustomer(patients[i], group.Get()));
    }
    t->OnLevelInitialized();
    // The patients are compared with the globals that AddCustomer set, so the script must be
    // handed the patient's own Lua table. The three answers cover a named image, no plate at all,
    // and a value that is no string.
    world.Run(
        "level.getDirtyStateImage = function(self, patient, settings)\n"
        "  if patient == p1 then return 'cup' elseif patient == p2 then return '' else return 7 end\n"
        "end");
    t->SetTableState(TableState::Busy);
    // The second patient gets no plate. The third, whose answer is a number, falls back to the
    // default image and moves up to index 1.
    ASSERT_EQ(t->GetPlates().Count(), 2);
    EXPECT_EQ(t->GetPlates()[0]->GetImage(), pictures["cup_right:ward"]);
    EXPECT_EQ(t->GetPlates()[1]->GetImage(), pictures["plate_right:ward"]);
}

// Covers what a table takes from levelDesc and its own description while it is initialized.
TEST_F(TableFixture, TheLevelDataGiveCustomOrdersTheSkipFlagDecorationsAndTheZqLists) {
    Add("{ class = 'SpriteExt', name = 'vase', x = 130, y = 90 }");
    Table* t = AddTable("T", 100, 100, "decoration1 = 'vase', decoration2 = 'missing'");
    Table* u = AddTable("U", 300, 100);
    KX::SmartPtr<ZQ> zq(new ZQ());
    // It has to be in the game layer before the tables are initialized, because that is when the
    // lists are handed over.
    level->GetGameLayer()->AddChild(zq.Get());
    // T appears twice among the custom orders to show which entry counts, and the product lists
    // have an empty part in the middle and a separator at the end.
    world.Run(
        "levelDesc = { skipCounter = 'true', nonExistentProducts = 'a;;b', existentProducts = 'c;',\n"
        "  CustomOrders = { { tableName = 'T', tableProducts = 'x' }, { tableName = 'U', tableProducts = 'y' },\n"
        "                   { tableName = 'T', tableProducts = 'z' } } }");
    t->OnLevelInitialized();
    u->OnLevelInitialized();

    EXPECT_TRUE(t->HasCustomOrder());
    // The later entry for the same table replaces the earlier one, so 'z' wins over 'x'.
    EXPECT_EQ(t->GetCustomOrderProducts(), "z");
    EXPECT_EQ(u->GetCustomOrderProducts(), "y");
    // The text 'true' switches the flag on just as well as a boolean might be expected to.
    EXPECT_TRUE(shift->GetLeaveIfArrivingAngry());
    KX::GameNode* vase = t->GetFirstChild();
    ASSERT_NE(vase, nullptr);
    EXPECT_EQ(vase->GetName(), "vase");
    // The decoration becomes a child of the table and keeps its place on screen: 130 - 100 = 30
    // and 90 - 100 = -10. The name that matches no object is skipped.
    EXPECT_EQ(vase->GetLocation(), KX::Pointf(30.0f, -10.0f));
    // Every table hands the ZQ its copy.
    std::vector<std::string> judged, served;
    for (const KX::utf8string& name : zq->GetJudgeProducts()) judged.push_back(name.Bytes());
    for (const KX::utf8string& name : zq->GetServedProducts()) served.push_back(name.Bytes());
    // Splitting at ';' keeps the empty part between two separators but adds none after a final
    // one: 'a;;b' gives three entries and 'c;' gives one. With two tables the entries appear
    // twice.
    EXPECT_EQ(judged, (Names{"a", "", "b", "a", "", "b"}));
    EXPECT_EQ(served, (Names{"c", "c"}));
}

// Product lists with nobody to receive them are passed over without an error.
TEST_F(TableFixture, ProductListsWithoutAZqAndAnObsoleteTableChangeNothing) {
    Table* t = AddTable("T", 100, 100);
    AddChair("T_chair1", 100, 100);
    world.Run("levelDesc = { existentProducts = 'c', skipCounter = 0 }");
    t->OnLevelInitialized();
    // In Lua 0 counts as true, yet it does not set this flag, so the value is not judged by Lua's
    // own rule.
    EXPECT_FALSE(shift->GetLeaveIfArrivingAngry());

    Table* gone = AddTable("G", 100, 100);
    AddChair("G_chair1", 100, 100);
    // Once obsolete, the table skips its set-up and does not even collect the chair that bears its
    // name.
    gone->SetObsolete(true);
    gone->OnLevelInitialized();
    EXPECT_TRUE(gone->GetChairs().IsEmpty());
}

// The group's place is the same as the table's default one, "table", so a picked group fits unless
// a case changes the table.
class TableClickTest : public TableFixture {
protected:
    void SetUp() override {
        table = AddTable("T", 100, 100);
        group = MakeGroup();
        group->SetPlace("table");
    }
    Table* table = nullptr;
    KX::SmartPtr<CustomerGroup> group;
};

// With no group picked, a click can still be passed on to the object named in otherObjectClick,
// but it counts as handled only while that object is clickable.
TEST_F(TableClickTest, AClickWithoutAPickedGroupDoesNothingUnlessItGoesToAnotherObject) {
    EXPECT_FALSE(table->OnClick());
    Object* bell = Add("{ class = 'Object', name = 'bell' }");
    world.Run("T.otherObjectClick = 'bell' bell.onClick = function(self) rung = self end");
    bell->SetClickable(false);
    EXPECT_FALSE(table->OnClick());
    bell->SetClickable(true);
    EXPECT_TRUE(table->OnClick());
    EXPECT_TRUE(world.Run("return rung == bell").ToBoolean());
}

// A wrong kind of place leaves the pick alone, so the player can try another table. At a fitting
// table an unsuccessful click drops the pick, except during the tutorial, which keeps it.
TEST_F(TableClickTest, APickedGroupIsSeatedOnlyAtItsKindOfPlaceAndARefusalDropsThePick) {
    // The script is run after the defaults are restored; handled is the answer of OnClick, and
    // keepsPick tells whether the level still has the group picked afterwards.
    struct Case {
        const char* script;
        bool tutorial;
        bool handled;
        bool keepsPick;
    };
    const Case cases[] = {
        {"T.place = 'bed'", false, false, true},
        {"T.onUseTableName = 'nowhere'", false, true, false},
        {"T.onUseTableName = 'nowhere'", true, true, true},
        // The group cannot walk to a station yet, so it refuses.
        {"", false, false, false},
        {"", true, false, true},
    };
    for (const Case& c : cases) {
        // All cases share one table, so both fields are reset first and the case's own assignment,
        // which comes later in the same chunk, overrides them.
        world.Run(std::string("T.place = 'table' T.onUseTableName = '' ") + c.script);
        world.Run(std::string("level.tutorialActive = ") + (c.tutorial ? "true" : "false"));
        // An earlier case may have dropped the pick, so the group is picked anew each time.
        level->SetClickedGroup(group.Get());
        EXPECT_EQ(table->OnClick(), c.handled) << c.script << " " << c.tutorial;
        EXPECT_EQ(level->GetClickedGroup() == group.Get(), c.keepsPick) << c.script << " " << c.tutorial;
    }
    // The last case keeps its pick, so it is cleared here before the fixture lets go of the group.
    level->SetClickedGroup(nullptr);
}

// Patient and chair stand at (300, 300), far from the table at (100, 100), so the hit on the table
// can only come through the patient.
TEST_F(TableFixture, APointOnAPatientWithAChairToItselfIsAPointOnTheTable) {
    Table* t = AddTable("T", 100, 100);
    Picture("body", 20, 40);
    Character* patient = AddCharacter("p", 300, 300);
    patient->SetImage(pictures["body"]);
    AddChair("T_chair1", 300, 300)->Place(patient);
    t->OnLevelInitialized();
    const KX::Pointf on = patient->GetScreenLocation();
    // Confirms first that the point lies on the patient's own picture; otherwise the next check
    // would prove little.
    EXPECT_TRUE(patient->IsInside(on.x, on.y));
    EXPECT_TRUE(t->DefaultIsInside(on.x, on.y));
    EXPECT_FALSE(t->DefaultIsInside(on.x + 500.0f, on.y));
}

// Both ends of the link are cut, the chair's occupant and the character's station, and the
// character is put at the work position of the chair it leaves.
TEST_F(TableFixture, StandingUpEmptiesEveryChairOfTheTable) {
    Table* t = AddTable("T", 100, 100);
    Chair* first = AddChair("T_chair1", 80, 100, "workPos = { 70, 140 }");
    Chair* second = AddChair("T_chair2", 120, 100, "workPos = { 130, 140 }");
    Character* a = AddCharacter("a");
    Character* b = AddCharacter("b");
    first->Place(a);
    second->Place(b);
    t->OnLevelInitialized();
    EXPECT_EQ(t->GetChairOf(b), second);

    world.Run("T:standUpCustomers()");
    EXPECT_EQ(first->GetOccupant(0), nullptr);
    EXPECT_EQ(second->GetOccupant(0), nullptr);
    EXPECT_EQ(a->GetStation(), nullptr);
    EXPECT_EQ(b->GetLocation(), KX::Pointf(130.0f, 140.0f));
    EXPECT_EQ(t->GetChairOf(b), nullptr);
}

// An animation id n selects the object's field animationN. Leaving uses onLeaveAnimationID, or
// onLeaveWithTableAnimationID while the table named in testTableName has a group.
TEST_F(TableFixture, StandingUpPlaysTheLeaveAnimationChosenByTheTestedTableAndIdZeroPlaysNothing) {
    auto* door = dynamic_cast<AnimatedObject*>(
        Add("{ class = 'AnimatedObject', name = 'door', animation1 = 'sit', animation2 = 'leave', "
            "animation3 = 'leaveWithOther' }"));
    ASSERT_NE(door, nullptr);
    Table* t = AddTable("T", 100, 100,
                        "animatedObject = 'door', testTableName = 'U', onLeaveAnimationID = 2, "
                        "onLeaveWithTableAnimationID = 3");
    Table* u = AddTable("U", 300, 100);
    // No onPlaceAnimationID has been given yet, so the door keeps its empty animation.
    t->PlayPlaceAnimation();
    EXPECT_EQ(door->GetBaseAnimation(), "");

    t->StandUpCustomers();
    EXPECT_EQ(door->GetBaseAnimation(), "leave");
    KX::SmartPtr<CustomerGroup> other = MakeGroup();
    // U is now occupied, which turns the same call from animation 2 to animation 3.
    u->SetGroup(other.Get());
    t->StandUpCustomers();
    EXPECT_EQ(door->GetBaseAnimation(), "leaveWithOther");
    // A testTableName that matches no table counts like a free one, so the plain leave animation
    // returns.
    world.Run("T.testTableName = 'none' T.onPlaceAnimationID = 1");
    t->StandUpCustomers();
    EXPECT_EQ(door->GetBaseAnimation(), "leave");
    t->PlayPlaceAnimation();
    EXPECT_EQ(door->GetBaseAnimation(), "sit");
}

// UpdateCustomerHighlight reads the group's state when called, so it has to follow a change of
// state. While the group is ordering, the patients take over the table's work position and
// workCharacter, so that a click on them leads to the same work.
TEST_F(TableFixture, WhileTheGroupOrdersItsPatientsAreHighlightedWithTheTable) {
    Table* t = AddTable("T", 100, 100, "highlightCustomers = true, workCharacter = 'hero'");
    t->SetWorkPos(KX::Pointf(90.0f, 150.0f));
    KX::SmartPtr<CustomerGroup> group = MakeGroup();
    Customer* p1 = AddCustomer("p1", group.Get());
    Customer* p2 = AddCustomer("p2", group.Get());
    t->SetGroup(group.Get());
    EXPECT_TRUE(world.Run("return T.isOccupied and T.group ~= nil").ToBoolean());

    group->SetState(CustomerGroupState::Ordering);
    t->UpdateCustomerHighlight();
    for (Customer* p : {p1, p2}) {
        EXPECT_TRUE(p->IsClickable());
        EXPECT_EQ(p->GetWorkPos(), KX::Pointf(90.0f, 150.0f));
        EXPECT_EQ(p->GetTable().Get("workCharacter").AsString(), "hero");
    }
    // The table itself refers to the last patient alone, yet highlighting it reaches the first one
    // as well, as the next check shows.
    EXPECT_TRUE(world.Run("return T.additionalHighlight == p2").ToBoolean());
    t->SetMouseState(Object::MouseStateHighlighted);
    EXPECT_EQ(p1->GetMouseState(), Object::MouseStateHighlighted);

    // Any step out of ordering has to undo the links; here eating makes the patients unclickable
    // and clears the table's reference.
    group->SetState(CustomerGroupState::Eating);
    t->UpdateCustomerHighlight();
    EXPECT_FALSE(p1->IsClickable());
    EXPECT_TRUE(world.Run("return T.additionalHighlight == nil").ToBoolean());

    // The table does not keep its group alive: once the test gives up its reference, the table
    // reads as free.
    group.Release();
    EXPECT_TRUE(world.Run("return not T.isOccupied and T.group == nil").ToBoolean());
}

// Without an allowWork in the base of the script class the answer is false. With one, its result
// is turned into a real boolean, so the 1 returned for the hero arrives as true.
TEST_F(TableFixture, WhoMayWorkHereIsAskedOfTheScriptClassesBase) {
    AddTable("T", 100, 100);
    AddCharacter("hero");
    AddCharacter("stranger");
    EXPECT_FALSE(world.Run("return T:allowWork(hero)").ToBoolean());
    world.Run("getClass('Table').super = { allowWork = function(self, who) return who == hero and 1 end }");
    EXPECT_TRUE(world.Run("return T:allowWork(hero) == true").ToBoolean());
    EXPECT_TRUE(world.Run("return T:allowWork(stranger) == false").ToBoolean());
}

// Tables that share a table name are judged together: one marked table out of two "round" ones is
// not enough.
TEST_F(TableFixture, TablesCountAsUpgradedByTheMarkTheShopSetsOnAnyObject) {
    Table* t = AddTable("T", 100, 100);
    Table* u = AddTable("U", 300, 100);
    t->SetTableName(KX::utf8string("round"));
    u->SetTableName(KX::utf8string("round"));
    // The mark is set through the base type, so the search has to read it where Object keeps it.
    Object* marked = t;
    marked->SetUpgradeMark(true);
    EXPECT_FALSE(ShiftSearch::AreAllTablesUpgraded(KX::utf8string("round"), false));
    static_cast<Object*>(u)->SetUpgradeMark(true);
    EXPECT_TRUE(ShiftSearch::AreAllTablesUpgraded(KX::utf8string("round"), false));
}

TEST_F(TableFixture, ANewTableIsClickableEmptyAndIntroducedAsANewTable) {
    Table* t = AddTable("T", 100, 100);
    EXPECT_TRUE(t->IsClickable());
    EXPECT_EQ(t->GetIntroductionTextId(), "NEW_TABLE");
    EXPECT_EQ(Run("return T.shopBoughtTextId"), "NEW_STYLE");
    EXPECT_EQ(Run("return T.plateState"), "empty");
    EXPECT_EQ(Run("return T.place"), "table");
    world.Run("T.cleanDirection = 'left'");
    // The name 'left' is stored as direction number 2. A negative number or an unknown name is
    // ignored and leaves the earlier direction in place.
    EXPECT_EQ(t->GetCleanDirection(), 2);
    for (const char* ignored : {"-1", "'sideways'"}) {
        world.Run(std::string("T.cleanDirection = ") + ignored);
        EXPECT_EQ(t->GetCleanDirection(), 2) << ignored;
    }
}

}  // namespace
