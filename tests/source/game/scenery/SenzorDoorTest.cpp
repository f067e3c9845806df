// Sensor doors: the distance test of every tick while the shift runs (and
// nothing at all outside it), the objects reported in and out by the
// triggers, which are held weakly, and the animation and sound of each
// movement, each played once.

#include "source/game/scenery/SenzorDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "source/cm/actors/Character.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Drives a door along its two paths: Tick, which measures the distance to the characters, and
// handleTrigger, called through Lua with a character's name. Both change the same open or closed
// state, so several tests use one path to set up a case for the other. SetUp puts the shift in
// Running because the distance test needs it; the trigger tests switch to None to keep ticks out
// of the way. The door and the characters are found by name, so they must be made before a trigger
// names them.
class SenzorDoorTest : public ProductTest::ProductFixture {
protected:
    void SetUp() override {
        shift->SetShiftState(ShiftState::Running);
        Picture("door_open:level", 10, 10, 4);
        Picture("door_close:level", 10, 10, 4);
    }

    // At (100, 100), sensing 50 units around.
    SenzorDoor* Door(const std::string& extra = "") {
        // The extra keys come after the defaults, and the radius test relies on that: a second
        // senzorRadius in the table takes the place of the 50.
        return dynamic_cast<SenzorDoor*>(
            Add("{ class = 'SenzorDoor', name = 'door', x = 100, y = 100, senzorRadius = 50, defaultSection = 'level', "
                "openDoorAnimation = 'door_open', closeDoorAnimation = 'door_close', animationSpeed = 50" +
                (extra.empty() ? "" : ", " + extra) + " }"));
    }
    // The name is what a trigger later looks the character up by. The position is set after
    // creation, and the result is null if no Character was made.
    Character* Walker(const std::string& name, float x, float y) {
        auto* made = dynamic_cast<Character*>(Add("{ class = 'Character', name = '" + name + "' }"));
        if (made) made->SetLocation(x, y);
        return made;
    }
    void Trigger(const std::string& trigger, const std::string& who) {
        world.Run("door:handleTrigger('" + trigger + "', { characterName = '" + who + "' })");
    }
    // Removed from the level and, with nobody else holding it, deleted.
    static void Destroy(KX::GameNode* node) {
        // ASSERT_NE can only be used in a function returning void, and on failure it leaves just
        // this helper, not the test that called it.
        ASSERT_NE(node, nullptr);
        // The mark has to come before the purge, which removes only nodes that are already
        // obsolete.
        node->SetObsolete(true);
        KX::GameNode::PurgeObsolete(node);
    }
    int Heard(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.asked.begin(), sounds.asked.end(), sound));
    }
    // "open", "close" or "" for what the door plays and rests on.
    static std::string Showing(SenzorDoor* door) {
        const std::string base = door->GetBaseAnimation().Bytes();
        const std::string current = door->GetCurrentAnimation().animation.Bytes();
        // A difference between the resting and the playing animation is returned as text, so a
        // comparison with "open" or "close" fails and prints both names.
        if (base != current) return "mismatch " + base + "/" + current;
        return base == "door_open" ? "open" : base == "door_close" ? "close" : base;
    }

    // The fixture is constructed anew for each test, so sounds requested in one test never count
    // in another.
    CmTest::SoundRecorder sounds{true};
};

TEST_F(SenzorDoorTest, ACharacterAtExactlyTheRadiusOpensTheDoor) {
    struct Case {
        float radius, x, y;
        bool opens;
    };
    const Case cases[] = {
        {50.0f, 130.0f, 140.0f, true},                                // 30-40-50
        {50.0f, 130.0f, 140.5f, false}, {50.0f, 60.0f, 70.0f, true},  // the other side
        {0.0f, 100.0f, 100.0f, true},                                 // standing on the door
        {0.0f, 100.0f, 100.01f, false},
    };
    Character* walker = Walker("walker", 0.0f, 0.0f);
    for (const Case& c : cases) {
        // A new door for each case starts closed, so an earlier case that opened its door cannot
        // affect the result. The limit belongs to the range: offsets 30 and 40 give exactly 50 and
        // open the door, while 30 and 40.5 give about 50.4 and do not.
        SenzorDoor* door = Door("senzorRadius = " + std::to_string(c.radius));
        walker->SetLocation(c.x, c.y);
        door->Tick(16);
        EXPECT_EQ(!door->IsClosed(), c.opens) << c.radius << " at " << c.x << "," << c.y;
    }
}

TEST_F(SenzorDoorTest, TheDoorOpensOnceForTwoAndClosesInTheFirstTickNobodyIsNear) {
    SenzorDoor* door = Door();
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(door->GetAnimationSpeed(), 50);
    Character* first = Walker("first", 500.0f, 500.0f);
    Character* second = Walker("second", 500.0f, 500.0f);
    door->Tick(16);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_TRUE(sounds.asked.empty()) << "a closed door starts without playing";

    // First now stands 10 units from the door, which opens it. Second then comes within about 14
    // units of a door that is already open, so nothing is played again.
    first->SetLocation(110.0f, 100.0f);
    door->Tick(16);
    second->SetLocation(90.0f, 90.0f);
    door->Tick(16);
    EXPECT_FALSE(door->IsClosed());
    EXPECT_EQ(Showing(door), "open");
    EXPECT_EQ(door->GetCurrentAnimation().frameTime, 50);
    EXPECT_EQ(door->GetCurrentAnimation().cycles, 1);
    EXPECT_EQ(door->GetCurrentAnimation().whenFinished, Animation::kStay);
    first->SetLocation(500.0f, 500.0f);
    door->Tick(16);
    EXPECT_FALSE(door->IsClosed()) << "one is still near";
    // At x = 151 the distance is 51, just beyond the radius of 50, and nobody else is near.
    second->SetLocation(151.0f, 100.0f);
    door->Tick(16);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(Showing(door), "close");
    door->Tick(16);
    door->Tick(16);
    EXPECT_EQ(Heard("lab_door_open"), 1);
    EXPECT_EQ(Heard("lab_door_close"), 1);
    // The total of two also rules out a request for any sound other than the two counted above.
    EXPECT_EQ(sounds.asked.size(), 2u);

    // Obsolete characters no longer count.
    first->SetLocation(100.0f, 100.0f);
    first->SetObsolete(true);
    door->Tick(16);
    EXPECT_TRUE(door->IsClosed());
}

TEST_F(SenzorDoorTest, OutsideTheRunningShiftTheDoorDoesNotTickAtAll) {
    SenzorDoor* door = Door();
    // Distance 0 would open the door in any tick that ran the distance test, so a door that stays
    // closed shows that the test was skipped.
    Walker("near", 100.0f, 100.0f);
    for (int state : {ShiftState::None, ShiftState::Chooser, ShiftState::CharactersLeaving, ShiftState::Finishing,
                      ShiftState::Finished, ShiftState::WaitingForExit}) {
        shift->SetShiftState(state);
        door->Tick(16);
        EXPECT_TRUE(door->IsClosed()) << state;
    }
    EXPECT_TRUE(sounds.asked.empty());

    // A door opened by a trigger rests: its animation does not step either.
    Destroy(level->GetObject(KX::utf8string("near")));
    Walker("inside", 500.0f, 500.0f);
    Trigger("senzorDoor_onEnter", "inside");
    EXPECT_FALSE(door->IsClosed());
    const int frame = door->GetFrame();
    // 200 ms is four times the frame time of 50, so a running animation would have moved on.
    door->Tick(200);
    EXPECT_EQ(door->GetFrame(), frame);
    // Back in the shift the tick runs: the animation steps, and the
    // distance test decides again but plays only on a change from what the
    // tick last showed (closed), so nothing more is heard.
    shift->SetShiftState(ShiftState::Running);
    door->Tick(200);
    EXPECT_NE(door->GetFrame(), frame);
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(Showing(door), "open");
    EXPECT_EQ(Heard("lab_door_open"), 1);
    EXPECT_EQ(Heard("lab_door_close"), 0);
}

TEST_F(SenzorDoorTest, TheTriggersKeepOneEntryAnObjectAndCloseAfterTheLast) {
    shift->SetShiftState(ShiftState::None);
    SenzorDoor* door = Door();
    Walker("nurse", 0.0f, 0.0f);
    Walker("porter", 0.0f, 0.0f);

    Trigger("senzorDoor_onEnter", "ghost");
    Trigger("senzorDoor_onEnter", "");
    EXPECT_TRUE(door->IsClosed()) << "unknown names change nothing";
    EXPECT_EQ(door->UpdateObjectsInside(KX::utf8string("ghost"), false), 0);

    Trigger("senzorDoor_onEnter", "nurse");
    // The repeated entry must not be stored twice. If it were, one leave would still leave a nurse
    // on the list, and the door would stay open after the porter has gone.
    Trigger("senzorDoor_onEnter", "nurse");
    Trigger("senzorDoor_onEnter", "porter");
    EXPECT_FALSE(door->IsClosed());
    EXPECT_EQ(Heard("lab_door_open"), 1);
    Trigger("senzorDoor_onLeave", "nurse");
    EXPECT_FALSE(door->IsClosed()) << "the porter is still inside";
    Trigger("senzorDoor_onLeave", "porter");
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(Showing(door), "close");
    EXPECT_EQ(Heard("lab_door_close"), 1);
    Trigger("senzorDoor_onLeave", "porter");
    EXPECT_EQ(Heard("lab_door_close"), 1) << "a closed door stays quiet";

    // Names are compared exactly; other triggers do nothing.
    world.Run("door:handleTrigger('senzordoor_onenter', { characterName = 'nurse' })");
    world.Run("door:handleTrigger('open', { characterName = 'nurse' })");
    EXPECT_TRUE(door->IsClosed());

    // Leaving for one never inside still closes a door opened otherwise.
    world.Run("door.senzorRadius = 5000");
    shift->SetShiftState(ShiftState::Running);
    door->Tick(16);
    EXPECT_FALSE(door->IsClosed());
    Trigger("senzorDoor_onLeave", "nurse");
    EXPECT_TRUE(door->IsClosed());
    EXPECT_EQ(Heard("lab_door_close"), 2);
}

TEST_F(SenzorDoorTest, AnObjectDestroyedInsideNoLongerHoldsTheDoorOpen) {
    shift->SetShiftState(ShiftState::None);
    SenzorDoor* door = Door();
    Walker("visitor", 0.0f, 0.0f);
    Trigger("senzorDoor_onEnter", "visitor");
    EXPECT_FALSE(door->IsClosed());
    Destroy(level->GetObject(KX::utf8string("visitor")));
    // A reference held by the script would keep the character alive, so the global is cleared and
    // a collection is forced before the door is asked again.
    world.Run("visitor = nil collectgarbage()");
    // The name no longer belongs to any object in the level. The door still closes, because the
    // entry of the destroyed visitor does not count as somebody inside.
    Trigger("senzorDoor_onLeave", "visitor");
    EXPECT_TRUE(door->IsClosed());
    // A new object of the same name is a new entry.
    Walker("visitor", 0.0f, 0.0f);
    Trigger("senzorDoor_onEnter", "visitor");
    EXPECT_FALSE(door->IsClosed());
    // The call returns the number of objects inside. It is 1 and not 2, so the entry of the first
    // visitor is gone.
    EXPECT_EQ(door->UpdateObjectsInside(KX::utf8string(), false), 1);
}

TEST_F(SenzorDoorTest, TheSettingsAreScriptPropertiesWithAFrameTimeByDefault) {
    // Made without Door, so that no setting is given and the defaults show.
    SenzorDoor* door = dynamic_cast<SenzorDoor*>(Add("{ class = 'SenzorDoor', name = 'door' }"));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetAnimationSpeed(), SenzorDoor::kDefaultAnimationSpeed);
    EXPECT_FLOAT_EQ(door->GetSenzorRadius(), 0.0f);
    world.Run(
        "door.openDoorAnimation = 'a'; door.closeDoorAnimation = 'b'; door.animationSpeed = 75.9; "
        "door.senzorRadius = 12.5");
    EXPECT_STREQ(world.Run("return door.openDoorAnimation .. door.closeDoorAnimation").ToString().c_str(), "ab");
    // The frame time is a whole number, so 75.9 is cut to 75, not rounded to 76; the radius keeps
    // its fraction.
    EXPECT_EQ(door->GetAnimationSpeed(), 75);
    EXPECT_FLOAT_EQ(door->GetSenzorRadius(), 12.5f);
}

}  // namespace
