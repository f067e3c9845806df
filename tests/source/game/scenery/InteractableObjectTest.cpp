// The interactable object: the hero's work at it counted by its own timer,
// the animations it plays on other objects at a click, at the start and the
// end of the work and once the hero has left, the list values scripts give
// it, and a level whose hero turns up only after the object was set up.

#include "source/game/scenery/InteractableObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "tests/source/game/products/ProductTestSupport.h"

namespace {

// Fixture with one interactable object, the plant, and the objects its lists name. Tests tick the
// plant by hand and read which animations it has started on the others.
class InteractableObjectTest : public ProductTest::ProductFixture {
protected:
    // These four are the targets the animation lists may name. A name outside them, such as
    // 'nobody', finds no object.
    void SetUp() override {
        for (const char* name : {"door", "lamp", "vase", "cat"})
            Add(std::string("{ class = 'Object', name = '") + name + "' }");
    }

    Character* AddHero(float x, float y) {
        auto* made = dynamic_cast<Character*>(Add("{ class = 'Character', name = 'hero', x = " + std::to_string(x) +
                                                  ", y = " + std::to_string(y) + " }"));
        made->SetAppearanceEntry(KX::utf8string("base"), KX::utf8string("nurse"), 0);
        shift->SetHero(KX::SmartPtr<Character>(made));
        return made;
    }

    // The plant at (0, 0) with those script settings.
    InteractableObject* AddPlant(const std::string& settings) {
        // The plant is added, and so set up, before the settings run. A workTime given here
        // therefore does not reach the first work's timer until a test calls Setup again.
        plant = dynamic_cast<InteractableObject*>(Add("{ class = 'InteractableObject', name = 'plant' }"));
        world.Run(settings);
        return plant;
    }

    // Gives the animation name an object was told to use, which is empty until a list has played
    // on it. Playing, below, reads the animation that is current instead.
    std::string Base(const char* object) const {
        return level->GetObject(KX::utf8string(object))->GetBaseAnimation().Bytes();
    }
    std::string Playing(const SpriteExt* sprite) const { return sprite->GetCurrentAnimation().animation.Bytes(); }

    // Only the plant is ticked, in steps of 20 ms, so the hero does not move or animate by
    // himself. A time that is not a multiple of 20 is rounded up to the next step.
    void Ticks(int ms) {
        for (int t = 0; t < ms; t += 20) plant->Tick(20);
    }

    InteractableObject* plant = nullptr;
};

// Follows one whole work from start to end, then a second one. The lists pair up by position:
// 'door' gets 'open' and 'lamp' gets 'glow', while 'vase' has no partner and is left alone. A
// single string works as a list of one.
TEST_F(InteractableObjectTest, TheHeroTakesNotesForTheWorkTimeAndTheListsPlayAroundIt) {
    CmTest::SoundRecorder sounds;
    Character* hero = AddHero(0, 0);
    AddPlant(
        "plant.workTime = 3000 "
        "plant.objectsOnStart = { 'door', 'lamp', 'vase' } plant.animationsOnStart = { 'open', 'glow' } "
        "plant.objectsOnEnd = 'door' plant.animationsOnEnd = 'shut' "
        "plant.onLeaveObjects = { 'cat', 'nobody' } plant.onLeaveAnimations = { 'sleep', 'wake' }");
    // Set up before the script's value: the first work still lasts 0 ms.
    EXPECT_EQ(plant->GetRemainingWorkTime(), 0);
    // The second Setup loads the 3000 ms into the timer; without it the first work would end on
    // the first tick.
    plant->Setup(world.Run("return { name = 'plant' }"));
    EXPECT_TRUE(plant->IsClickable());

    EXPECT_TRUE(plant->OnWorkStart(nullptr));
    EXPECT_EQ(Playing(hero), "take_notes");
    EXPECT_EQ(hero->GetCurrentAnimation().frameTime, 60);
    EXPECT_EQ(hero->GetCurrentAnimation().cycles, -1);
    EXPECT_TRUE(hero->IsWalkingSuppressed());
    EXPECT_EQ(sounds.asked, std::vector<std::string>{"take_notes:sound"});
    EXPECT_EQ(Base("door"), "open");
    EXPECT_EQ(level->GetObject(KX::utf8string("door"))->GetCurrentAnimation().cycles, 1);
    EXPECT_EQ(Base("lamp"), "glow");
    EXPECT_EQ(Base("vase"), "") << "no animation for the third";

    // The finish call from outside does not end the work. Only the plant's own timer does: 2980 ms
    // of ticks leave 20 of the 3000, and the next tick of 20 brings it to zero.
    plant->OnWorkFinish(nullptr);
    Ticks(2980);
    EXPECT_TRUE(plant->IsWorking()) << "the object ends the work itself";
    EXPECT_EQ(Base("door"), "open");
    Ticks(20);
    EXPECT_FALSE(plant->IsWorking());
    EXPECT_EQ(Base("door"), "shut");
    EXPECT_FALSE(hero->IsWalkingSuppressed());
    EXPECT_NE(Playing(hero), "take_notes");
    EXPECT_EQ(Playing(hero), hero->GetDefaultAnimation().animation.Bytes()) << "no task: the default animation";
    // 'cat' plays although the second name in the leave list matches no object, so a missing
    // target does not spoil the other pairs.
    EXPECT_EQ(Base("cat"), "sleep") << "no leave distance: at once";
    EXPECT_EQ(plant->GetRemainingWorkTime(), 3000);

    // A later work lasts the whole time again; a hero with a task walks on.
    plant->OnWorkStart(nullptr);
    // With a task of his own waiting, the hero goes to the walk animation when the work ends, not
    // to his default one.
    auto task = std::make_shared<Task>(5000);
    hero->AddOwnTask(task);
    Ticks(2980);
    EXPECT_TRUE(plant->IsWorking());
    Ticks(20);
    EXPECT_FALSE(plant->IsWorking());
    EXPECT_EQ(Playing(hero), "walk");
}

TEST_F(InteractableObjectTest, ClickAndLeaveWaitForTheHerosDistance) {
    Character* hero = AddHero(250, 0);
    AddPlant(
        "plant.onClickObjects = { 'door' } plant.onClickAnimations = { 'open' } plant.onClickProximity = 100 "
        "plant.onLeaveObjects = { 'lamp' } plant.onLeaveAnimations = { 'glow' } plant.onLeaveProximity = 150");
    // The click is only noted here. The hero is 250 away and the limit is 100, so it stays pending
    // through a full second of ticks.
    EXPECT_FALSE(plant->OnClick()) << "the click goes on to the level";
    Ticks(1000);
    EXPECT_TRUE(plant->IsClickPending());
    // The distance is the square root of 60 * 60 + 80 * 80, exactly 100, which shows that the
    // click limit itself counts as near enough.
    hero->SetLocation(60, 80);  // 100 away
    plant->Tick(20);
    EXPECT_FALSE(plant->IsClickPending());
    EXPECT_EQ(Base("door"), "open");

    plant->OnWorkStart(nullptr);
    // No work time was set, so the single tick that follows ends the work. The hero is then 100
    // away, short of the 150 that leaving asks for, and the leave animation has to wait.
    hero->SetLocation(100, 0);
    plant->Tick(20);
    EXPECT_TRUE(plant->IsLeavePending());
    Ticks(1000);
    EXPECT_EQ(Base("lamp"), "");
    // The square root of 90 * 90 + 120 * 120 is exactly 150, so the leave limit itself counts as
    // far enough. Click waits for a distance of at most its limit, leave for one of at least its
    // limit.
    hero->SetLocation(90, 120);  // 150 away
    plant->Tick(20);
    EXPECT_FALSE(plant->IsLeavePending());
    EXPECT_EQ(Base("lamp"), "glow");
}

TEST_F(InteractableObjectTest, WithoutProximityAClickPlaysOnTheNextTick) {
    AddHero(900, 900);
    AddPlant("plant.onClickObjects = 'door' plant.onClickAnimations = 'open'");
    // A click never plays anything by itself, even with no distance set; it waits for the next
    // tick. Two clicks before that tick are both settled by it, leaving nothing pending.
    plant->OnClick();
    plant->OnClick();
    EXPECT_EQ(Base("door"), "");
    plant->Tick(20);
    EXPECT_EQ(Base("door"), "open");
    EXPECT_FALSE(plant->IsClickPending());
}

TEST_F(InteractableObjectTest, AHeroFoundOnlyAfterSetupIsLookedUpAtWork) {
    // The level finds its hero after its objects are set up.
    AddPlant(
        "plant.workTime = -5 plant.objectsOnEnd = { 'door' } plant.animationsOnEnd = { 'shut' } "
        "plant.onLeaveProximity = 50 plant.onClickProximity = 50");
    // Run again so that the negative work time reaches the timer; there is still no hero for Setup
    // to find.
    plant->Setup(world.Run("return { name = 'plant' }"));
    // Worked and clicked with no hero at all: the lists still play, the
    // hero's steps wait.
    plant->OnWorkStart(nullptr);
    plant->OnClick();
    plant->Tick(20);
    EXPECT_FALSE(plant->IsWorking()) << "a negative work time ends on the next tick";
    EXPECT_EQ(Base("door"), "shut");
    EXPECT_TRUE(plant->IsClickPending());
    EXPECT_TRUE(plant->IsLeavePending());

    // At 200 away the hero is past the leave distance of 50, so the waiting leave step completes.
    // The click needs him within 50 and stays pending.
    Character* hero = AddHero(0, 200);
    plant->Tick(20);
    EXPECT_FALSE(plant->IsLeavePending()) << "the hero, now there, is far enough";
    EXPECT_TRUE(plant->IsClickPending());
    // The plant finds the hero now without another Setup. This work also has the negative time, so
    // one tick ends it and frees his walking.
    plant->OnWorkStart(nullptr);
    EXPECT_EQ(Playing(hero), "take_notes");
    EXPECT_TRUE(hero->IsWalkingSuppressed());
    plant->Tick(20);
    EXPECT_FALSE(hero->IsWalkingSuppressed());
}

TEST_F(InteractableObjectTest, AnObjectGoneInTheMiddleOfAWorkLetsTheHeroWalkAgain) {
    Character* hero = AddHero(0, 0);
    AddPlant("plant.workTime = 3000");
    plant->Setup(world.Run("return { name = 'plant' }"));
    plant->OnWorkStart(nullptr);
    ASSERT_TRUE(hero->IsWalkingSuppressed());

    // The weak pointer does not keep the plant alive, so it can tell whether purging really
    // destroyed it. The raw pointer is cleared straight after the purge because it no longer
    // points at a live object.
    const KX::WeakPtr<InteractableObject> watched(plant);
    plant->SetObsolete(true);
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    plant = nullptr;
    ASSERT_FALSE(watched.Lock()) << "the level held the last reference";
    EXPECT_FALSE(hero->IsWalkingSuppressed());
    EXPECT_EQ(Playing(hero), hero->GetDefaultAnimation().animation.Bytes());

    // The level's own end, with a work under way, lets the hero go while
    // the tree is taken apart around it.
    AddPlant("plant.workTime = 3000");
    // The work is left running on purpose of the fixture's teardown, which then destroys the plant
    // in mid-work. No expectation follows: the test passes if the teardown gets through.
    plant->Setup(world.Run("return { name = 'plant' }"));
    plant->OnWorkStart(nullptr);
}

TEST_F(InteractableObjectTest, ScriptListsTakeTablesStringsAndNothingElse) {
    AddPlant("");
    struct Case {
        const char* value;
        std::vector<std::string> names;
    };
    // Inside a table a number becomes its text, and a value that is neither text nor number keeps
    // its place as an empty name, so later entries still line up with their animations. Outside a
    // table only a string is taken; 12 and false give an empty list.
    const Case cases[] = {
        {"{ 'door', 'lamp' }", {"door", "lamp"}},
        {"'door'", {"door"}},
        {"{ 7, true, 'x' }", {"7", "", "x"}},
        {"12", {}},
        {"false", {}},
        {"{}", {}},
    };
    for (const Case& c : cases) {
        // The list is filled with 'old' first, so a value that was ignored rather than replacing
        // the list would show up in the result.
        world.Run("plant.objectsOnStart = { 'old' } plant.objectsOnStart = " + std::string(c.value));
        std::vector<std::string> names;
        for (const KX::utf8string& name : plant->objectsOnStart) names.push_back(name.Bytes());
        EXPECT_EQ(names, c.names) << c.value;
    }
    world.Run("plant.workTime = 1200");
    EXPECT_EQ(world.Run("return plant.workTime").ToNumber(), 1200);
    EXPECT_TRUE(world.Run("return plant.objectsOnStart").IsNil()) << "the lists are set only";
}

}  // namespace
