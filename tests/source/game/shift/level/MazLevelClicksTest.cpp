// The level controller's clicks: the hero sent home from the kitchen floor,
// the entertainer's selection, the table exchange of two groups waiting at
// the lookout, the answer to a picked patient, and the press that closes a
// challenge bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/framework/MouseMessageData.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "source/game/products/TrayQueue.h"
#include "source/game/staff/StationaryCharacter.h"
#include "tests/source/game/places/TableTestSupport.h"

namespace {

// The level controller with its kitchen floor and challenge bar in reach.
class ClickLevel : public MazLevel {
public:
    // The test sets the floor rectangle straight into the controller's own field, so the bounds
    // checks below depend on these numbers and not on any level content.
    void SetKitchenArea(const KX::Rectf& area) { m_KitchenArea = area; }
    void SetChallengeBar(ChallengeBar* bar) { m_ChallengeBar = bar; }
};

// A running shift on a level whose kitchen floor is 100..300 × 100..200,
// with a hero whose home spot is (50, 60) and a task system for its walk.
class MazLevelClicksTest : public TableTest::SeatFixture {
protected:
    // Scripts run through world reach this controller as the global `level`, which is how the
    // tests below install hooks on it and move the home spot.
    MazLevelClicksTest() {
        clicks = new ClickLevel();
        Adopt(clicks);
        // The rectangle is given as x, y, width and height: 100 + 200 puts the right edge at 300,
        // and 100 + 100 puts the bottom edge at 200.
        clicks->SetKitchenArea(KX::Rectf(100.0f, 100.0f, 200.0f, 100.0f));
        clicks->CreateTaskSystem();
        // A floor click sends the hero home in the Running state; the Starting and FinishStart
        // cases below show that the same click does nothing there.
        clicks->SetShiftState(ShiftState::Running);
        hero = AddCharacter("hero");
        clicks->SetHero(KX::SmartPtr<Character>(hero));
        // The home spot is a script value that is looked up when a click comes, so a test can
        // change it between two clicks.
        world.Run("level.heroPosition = { 50, 60 }");
    }

    // A click with the object under the pointer (none for empty floor).
    bool Click(float x, float y, Object* over = nullptr) {
        // The object under the pointer is put in by hand, which skips the hit test. The
        // coordinates then matter for the floor check alone, and a test of the hit test itself has
        // to go through UpdateMouseOver instead.
        clicks->SetMouseOverObject(KX::SmartPtr<Object>(over));
        // Emptying the record first makes Heard speak of the latest click and not of an earlier
        // case.
        sounds.asked.clear();
        return clicks->HandleClick(KX::MouseMessageData(x, y, 0));
    }
    bool Heard(const std::string& sound) const {
        return std::find(sounds.asked.begin(), sounds.asked.end(), sound) != sounds.asked.end();
    }
    // The hero's walk home, when the click started one.
    WalkToTask* HeroWalk() const {
        // The search goes by actor, so a task of another character is passed over. With no task
        // found, or one that is not a walk, the cast yields null, and callers read null as "no
        // walk".
        Task* task = clicks->GetTaskSystem()->FindWaitingTask([this](Task* t) { return t->GetActor() == hero; });
        return dynamic_cast<WalkToTask*>(task);
    }
    // A walk left waiting would be found again by HeroWalk after the next click, so each test that
    // clicks repeatedly drops it in between.
    void ForgetHeroWalk() { clicks->GetTaskSystem()->CancelTasksFor(hero, false); }

    // A patient of a new group waiting at the lookout, destined for table.
    Customer* WaitingPatient(const std::string& name, Table* table, const std::string& steps) {
        // The steps arrive as the text of a Lua table, such as "{ 'bed', 'xray' }", and its first
        // entry is the step the group needs next. The patient's name also serves as its script
        // global, which lets a test override its methods.
        KX::SmartPtr<CustomerGroup> group = MakeGroup();
        group->Setup(world.Run("return { allowConstructEmpty = true, worklocation = " + steps + " }"));
        // This reference keeps the group alive while the tests work with the plain pointers that
        // GetGroup returns.
        groups.push_back(group);
        Customer* patient = AddCustomer(name, group.Get());
        patient->SetClickable(true);
        group->AssignTable(table);
        // The state is written last, so the group counts as waiting whatever the calls before have
        // left in it.
        group->OverwriteState(CustomerGroupState::WaitingAtLookout);
        return patient;
    }

    CmTest::SoundRecorder sounds;
    ClickLevel* clicks = nullptr;
    Character* hero = nullptr;
    std::vector<KX::SmartPtr<CustomerGroup>> groups;
};

TEST_F(MazLevelClicksTest, AClickOnTheKitchenFloorWalksTheHeroHomeAndOnlyThere) {
    // The left and top edges belong to the floor, the right and bottom edges do not: x = 100
    // walks, x = 300 does not.
    const struct {
        const char* why;
        float x, y;
        bool walks;
    } cases[] = {
        {"inside", 150, 150, true},      {"left edge", 100, 150, true},    {"top edge", 150, 100, true},
        {"right edge", 300, 150, false}, {"bottom edge", 150, 200, false}, {"left of it", 99, 150, false},
        {"below it", 150, 250, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The click is reported as not taken even when it starts the walk, so the return value
        // cannot tell the two outcomes apart; the waiting task and the sound do.
        EXPECT_FALSE(Click(c.x, c.y));
        const WalkToTask* walk = HeroWalk();
        ASSERT_EQ(walk != nullptr, c.walks);
        EXPECT_EQ(Heard("button:default"), c.walks);
        // A miss has no walk to look into, and the checks below would follow a null pointer.
        if (!walk) continue;
        EXPECT_EQ(walk->GetTarget().GetPosition(), KX::Pointf(50.0f, 60.0f));
        EXPECT_TRUE(walk->GetPlayDefaultOnFinish());
        EXPECT_EQ(walk->GetDirectionOnFinish(), Character::DirectionDown);
        ForgetHeroWalk();
    }
}

TEST_F(MazLevelClicksTest, TheHeroStaysWhenTheClickIsTakenTheShiftIsNotOnOrTheScriptSaysSo) {
    // The script's answer follows Lua's idea of truth: 0 counts as true and holds the hero back,
    // while false and a missing answer let the walk go ahead. A home spot that is a string gives
    // no place to walk to, so neither a walk nor a sound follows.
    const struct {
        const char* why;
        const char* script;
        int32_t state;
        bool walks;
    } cases[] = {
        {"the level's click hook takes it", "function level:onMouseUp() return true end", ShiftState::Running, false},
        {"not playing", "", ShiftState::Starting, false},
        {"finishing", "", ShiftState::FinishStart, false},
        {"no home spot", "level.heroPosition = 'kitchen'", ShiftState::Running, false},
        {"the script takes over",
         "function level:beforeAddWorkTaskOnClick(work, h) return h == hero and work == nil end", ShiftState::Running,
         false},
        {"the script answers a number", "level.beforeAddWorkTaskOnClick = function() return 0 end", ShiftState::Running,
         false},
        {"the script declines", "function level:beforeAddWorkTaskOnClick() return false end", ShiftState::Running,
         true},
        {"the script answers nothing", "function level:beforeAddWorkTaskOnClick() end", ShiftState::Running, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one level, so hooks and home spot are put back before each script runs;
        // otherwise the click hook of the first case would swallow the clicks of all the later
        // ones.
        world.Run("level.onMouseUp = nil level.beforeAddWorkTaskOnClick = nil level.heroPosition = { 50, 60 }");
        world.Run(c.script);
        clicks->SetShiftState(c.state);
        Click(150, 150);
        EXPECT_EQ(HeroWalk() != nullptr, c.walks);
        // The sound belongs to the walk: it is heard exactly in the cases where the hero sets off.
        EXPECT_EQ(Heard("button:default"), c.walks);
        ForgetHeroWalk();
    }
}

TEST_F(MazLevelClicksTest, TheHeroKeepsCombiningAtItsTrayButAnotherCharactersBalloonDoesNotHoldIt) {
    Tray* tray = clicks->AddTray(nullptr, true, 3);
    Character* helper = AddCharacter("helper");
    // The tray hands out one queue per character, and the test depends on the two being separate.
    TrayQueue* own = tray->GetQueue(hero);
    TrayQueue* other = tray->GetQueue(helper);
    ASSERT_TRUE(own && other);
    // The helper's balloon is opened first and stays open, so the first click shows that a foreign
    // balloon does not stop the hero.
    ASSERT_TRUE(other->OpenBalloon(KX::Pointf(0.0f, 0.0f), 0));
    Click(150, 150);
    EXPECT_NE(HeroWalk(), nullptr);
    // Without this the walk of the first click would still be waiting and the last check would
    // fail for the wrong reason.
    ForgetHeroWalk();
    // The click and the place are the same as before; the hero's own open balloon is the one thing
    // that changed.
    ASSERT_TRUE(own->OpenBalloon(KX::Pointf(0.0f, 0.0f), 0));
    Click(150, 150);
    EXPECT_EQ(HeroWalk(), nullptr);
}

TEST_F(MazLevelClicksTest, AClickAnywhereButOnTheEntertainerDropsItsSelection) {
    auto* entertainer = new StationaryCharacter();
    level->GetGameLayer()->AddChild(entertainer);
    clicks->SetEntertainer(entertainer);
    Character* other = AddCharacter("other");
    entertainer->SetSelected(true);
    // The point (10, 10) lies outside the kitchen floor, so these clicks start no walk and test
    // the selection alone.
    Click(10, 10, entertainer);
    EXPECT_TRUE(entertainer->IsSelected());
    Click(10, 10, other);
    EXPECT_FALSE(entertainer->IsSelected());
    // Selected again, because the click on the other character has just cleared it and the last
    // check would otherwise prove nothing.
    entertainer->SetSelected(true);
    // Also when the level's own dispatch took the click.
    world.Run("function level:onMouseUp() return true end");
    EXPECT_TRUE(Click(500, 500));
    EXPECT_FALSE(entertainer->IsSelected());
}

// Two tables named after the steps that suit them.
class TableExchangeTest : public MazLevelClicksTest {
protected:
    TableExchangeTest() {
        // This table's place is 'scan' while its name says xray, so the tests can tell the two
        // apart: steps are matched with the name, and the place is what the group takes over on
        // moving there. The bed has the default place "table".
        xray = AddTable("table_xray", 0, 0, "place = 'scan'");
        bed = AddTable("table_bed", 0, 0);
    }
    Table* xray = nullptr;
    Table* bed = nullptr;
};

TEST_F(TableExchangeTest, TwoWaitingGroupsSwapTheirTablesOnceWhenEachSuitsTheOthersNextStep) {
    // Each group holds the table the other one needs: A sits on xray and wants bed, B sits on bed
    // and wants xray.
    Customer* a = WaitingPatient("patientA", xray, "{ 'bed', 'xray' }");
    Customer* b = WaitingPatient("patientB", bed, "{ 'xray', 'bed' }");
    CustomerGroup* groupA = a->GetGroup();
    CustomerGroup* groupB = b->GetGroup();
    // Each patient is hit by a click at its own x.
    world.Run("function patientA:isInside(x) return x == 1 end function patientB:isInside(x) return x == 2 end");
    // Unlike Click, this runs the real hit test through the overridden isInside, which the end of
    // the test needs to show that a patient that is not clickable is passed over.
    const auto clickAt = [&](float x) {
        clicks->UpdateMouseOver(x, 0.0f);
        clicks->HandleClick(KX::MouseMessageData(x, 0.0f, 0));
    };
    clickAt(1);
    // The first click merely remembers the patient; the exchange needs a second one from another
    // group.
    ASSERT_EQ(clicks->GetLastClickedCustomer(), a);
    EXPECT_EQ(groupA->GetAssignedTable(), xray);
    clickAt(2);
    EXPECT_EQ(groupA->GetAssignedTable(), bed);
    EXPECT_EQ(groupB->GetAssignedTable(), xray);
    // The link is kept on both sides, so the tables must name their new groups just as the groups
    // name their new tables.
    EXPECT_EQ(bed->GetCustomerGroup(), groupA);
    EXPECT_EQ(xray->GetCustomerGroup(), groupB);
    for (CustomerGroup* group : {groupA, groupB}) {
        EXPECT_EQ(group->GetState(), CustomerGroupState::WalkingToTable);
        EXPECT_EQ(group->GetPreviousState(), CustomerGroupState::None);
    }
    EXPECT_EQ(groupA->GetPlace(), "table");
    EXPECT_EQ(groupB->GetPlace(), "scan");
    // The exchange uses up the step it served: A had bed then xray, has been given the bed, and
    // now stands at xray.
    EXPECT_EQ(groupA->GetCurrentStepName(), "xray");
    EXPECT_EQ(groupB->GetCurrentStepName(), "bed");
    // Losing clickability is what makes the exchange happen once, as the second half of the test
    // shows.
    EXPECT_FALSE(a->IsClickable());
    EXPECT_FALSE(b->IsClickable());

    // Waiting again with tables that would suit a swap back, the spent
    // patients are no longer hit.
    groupA->OverwriteState(CustomerGroupState::WaitingAtLookout);
    groupB->OverwriteState(CustomerGroupState::WaitingAtLookout);
    clickAt(1);
    clickAt(2);
    EXPECT_EQ(groupA->GetAssignedTable(), bed);
    EXPECT_EQ(groupB->GetAssignedTable(), xray);
}

TEST_F(TableExchangeTest, NoExchangeUnlessTwoWaitingGroupsWithFittingTablesArePicked) {
    // Each case breaks one condition and keeps the others. In the first, bed suits A, but B wants
    // 'scan', which is the xray table's place and not its name, so the table does not fit.
    const struct {
        const char* why;
        const char* stepsA;
        const char* stepsB;
        const char* stateB;
        bool sameGroup;
    } cases[] = {
        {"A's table does not suit B", "{ 'bed' }", "{ 'scan' }", "WaitingAtLookout", false},
        {"B's table does not suit A", "{ 'lab' }", "{ 'xray' }", "WaitingAtLookout", false},
        {"B is not waiting", "{ 'bed' }", "{ 'xray' }", "WalkingToTable", false},
        {"one group", "{ 'bed' }", "{ 'xray' }", "WaitingAtLookout", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Customer* a = WaitingPatient("patientA", xray, c.stepsA);
        Customer* b = WaitingPatient("patientB", bed, c.stepsB);
        if (c.sameGroup) {
            // Both directions are set: the patient points to the group and the group lists the
            // patient. From here on b->GetGroup() is A's group, so the state below is written to
            // that one.
            b->SetGroup(a->GetGroup());
            a->GetGroup()->AddCustomer(b);
        }
        b->GetGroup()->OverwriteState(KX::utf8string(c.stateB));
        Click(10, 10, a);
        Click(10, 10, b);
        EXPECT_EQ(a->GetGroup()->GetAssignedTable(), xray);
        EXPECT_TRUE(a->IsClickable());
        EXPECT_TRUE(b->IsClickable());
        // The tables are freed so that the next case can assign them to new groups. In the
        // one-group case both calls reach A's group and B's first group keeps the bed, which does
        // no harm because that case comes last and the code after the loop uses xray alone.
        a->GetGroup()->LeaveTable(false);
        b->GetGroup()->LeaveTable(false);
        // A click on anything but a patient forgets the pick.
        Click(10, 10, hero);
    }
    // The same patient twice.
    Customer* a = WaitingPatient("patientC", xray, "{ 'xray' }");
    Click(10, 10, a);
    Click(10, 10, a);
    EXPECT_EQ(a->GetGroup()->GetAssignedTable(), xray);
    EXPECT_TRUE(a->IsClickable());
}

TEST_F(TableExchangeTest, APatientThatLeftBetweenTwoClicksCountsAsNone) {
    Customer* b = WaitingPatient("patientB", bed, "{ 'xray' }");
    {
        // The inner scope ends the life of this pointer together with the patient, so nothing
        // below can use it by mistake.
        Customer* a = WaitingPatient("patientA", xray, "{ 'bed' }");
        Click(10, 10, a);
        // The script global, the group and the layer each have to let go of the patient. If one of
        // them were left out, it could live on and the test would not show a patient that is gone.
        world.Run("patientA = nil");
        groups.back()->LeaveTable(false);
        groups.pop_back();
        a->SetObsolete(true);
        KX::GameNode::PurgeObsolete(level->GetGameLayer());
    }
    // The controller's memory of the pick neither keeps the patient alive nor points to a dead
    // one; it reads as null.
    ASSERT_EQ(clicks->GetLastClickedCustomer(), nullptr);
    // B is clicked with its own group selected and the xray table free, and it must still keep its
    // bed, since there is no first patient to exchange with.
    clicks->SetClickedGroup(b->GetGroup());
    Click(10, 10, b);
    EXPECT_EQ(b->GetGroup()->GetAssignedTable(), bed);
    EXPECT_EQ(clicks->GetLastClickedCustomer(), b);
}

TEST_F(MazLevelClicksTest, APickedPatientIsHeardAndShowsItsOrderLook) {
    // The sound goes by the name and the pick goes by the type. "xCustomer" and "CustomerSign" are
    // both heard because the name contains "Customer", while "visitor" is silent yet still becomes
    // the last clicked customer.
    const struct {
        const char* why;
        const char* name;
        bool isCustomer;
        bool dressroom;
        bool heard;
        const char* look;
    } cases[] = {
        {"a patient", "Customer7", true, false, true, "order"},
        {"a dressing-room patient", "xCustomer", true, true, true, "order_normal"},
        {"a patient under another name", "visitor", true, false, false, "idle"},
        {"another object named so", "CustomerSign", false, false, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Object* clicked = nullptr;
        if (c.isCustomer) {
            KX::SmartPtr<CustomerGroup> group = MakeGroup();
            groups.push_back(group);
            group->SetDressroomTable(c.dressroom);
            Customer* patient = AddCustomer(c.name, group.Get());
            patient->SetBaseAnimation(KX::utf8string("patient"));
            // A known starting look makes a change visible, and for "visitor" it is also the look
            // that must remain.
            patient->GetCurrentAnimation().animation = KX::utf8string("idle");
            clicked = patient;
        } else {
            clicked = Add(std::string("{ class = 'Object', name = '") + c.name + "' }");
        }
        Click(10, 10, clicked);
        EXPECT_EQ(Heard("gen_character_select:sound"), c.heard);
        EXPECT_EQ(clicks->GetLastClickedCustomer(), c.isCustomer ? clicked : nullptr);
        // The plain object has no look to compare, so its case ends here.
        if (!c.look) continue;
        const Animation& played = clicked->GetCurrentAnimation();
        EXPECT_EQ(played.animation, c.look);
        // The start frame is checked where the click has played a look; "visitor" keeps the
        // animation that was set by hand.
        if (c.heard) {
            EXPECT_EQ(played.startFrame, -1);
        }
    }
}

TEST_F(MazLevelClicksTest, ThePatientPickedBeforeGoesIdleOnceAnotherGroupIsSelected) {
    KX::SmartPtr<CustomerGroup> first = MakeGroup();
    KX::SmartPtr<CustomerGroup> second = MakeGroup();
    Customer* before = AddCustomer("Customer1", first.Get());
    Customer* next = AddCustomer("Customer2", second.Get());
    before->SetBaseAnimation(KX::utf8string("patient"));
    Click(10, 10, before);
    ASSERT_EQ(before->GetCurrentAnimation().animation, "order");
    // Its own group still selected: it keeps its look.
    clicks->SetClickedGroup(first.Get());
    Click(10, 10, hero);
    EXPECT_EQ(before->GetCurrentAnimation().animation, "order");
    // The click on the hero made the controller forget the pick, so the patient has to be picked
    // again before another one can replace it.
    Click(10, 10, before);
    // The selected group is switched before the next click, because the click compares it with the
    // group of the patient picked before.
    clicks->SetClickedGroup(second.Get());
    Click(10, 10, next);
    EXPECT_NE(before->GetCurrentAnimation().animation, "order");
}

TEST_F(MazLevelClicksTest, APressClosesAChallengeBarThatWasOpenedOnlyForAWhile) {
    KX::SmartPtr<ChallengeBar> bar(new ChallengeBar());
    clicks->SetChallengeBar(bar.Get());
    world.Run("pressed = 0 function level:onMouseDown() pressed = pressed + 1 end");
    // This sends the button going down, which is a different path from the HandleClick used by the
    // other tests.
    const auto press = [&] { clicks->OnMouseLeftDown(KX::MouseMessageData(10, 10, KX::MouseMessageData::kLeft)); };
    const auto isOpen = [&] { return bar->GetTable().Get("isOpen").ToBoolean(); };
    // The last argument pins the bar: pinned, it outlives the press; opened with false, the next
    // press closes it before its time is up.
    bar->Open(true, 5000, true);
    press();
    EXPECT_TRUE(isOpen());
    bar->Open(true, 5000, false);
    press();
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(bar->IsPinned());
    // The level's hook ran for both presses, so closing the bar does not use up the press.
    EXPECT_EQ(world.Run("return pressed").ToNumber(), 2);
}

}  // namespace
