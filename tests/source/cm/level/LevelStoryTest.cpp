// The level's story support and the helpers scripts call on it: the story
// counter, reset elements, starting a story animation from a skip button,
// the hero's walk speed, values, targets and walkability.

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/Mask.h"
#include "engine/widgets/Button.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/SpriteExt.h"
#include "source/cm/paths/Grid.h"
#include "source/cm/paths/GridNode.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"
#include "tests/support/ImageFixtures.h"

namespace {

using CmTest::ObjectFixture;

class LevelStoryTest : public ObjectFixture {
protected:
    // Lets the tests compare numbers, booleans and nil alike as text. The argument is placed
    // inside tostring(), so it must be an expression and not a statement.
    std::string Text(const std::string& expression) {
        return world.Run("return tostring(" + expression + ")").ToString().c_str();
    }
};

TEST_F(LevelStoryTest, StoriesDoNotStackAndAStartLooksUnderTheMouse) {
    Object* desk = Add("{ class = 'Object', name = 'desk', clickable = true }");
    // The hit test is replaced so that the desk covers the single point (0, 0), which makes the
    // result independent of any image or size.
    world.Run("desk.isInside = function(self, x, y) return x == 0 and y == 0 end");
    level->StartStory(false, false, false);
    level->StartStory(true, true, true);
    EXPECT_EQ(level->GetStoryCounter(), 1);
    EXPECT_TRUE(level->IsInStory());
    EXPECT_FALSE(level->IsPlaying());
    // Without a window the mouse stands at (0, 0).
    EXPECT_EQ(level->GetMouseOverObject(), desk);
    // The second end meets a counter already at 0 and leaves it there, so an extra end cannot
    // upset the next start.
    level->EndStory(false, false);
    level->EndStory(false, false);
    EXPECT_EQ(level->GetStoryCounter(), 0);
    EXPECT_TRUE(level->IsPlaying());
    world.Run("level:startStory(false, false, false)");
    EXPECT_EQ(level->GetStoryCounter(), 1);
}

TEST_F(LevelStoryTest, ResetElementsAreKeptAndAppliedAtEveryStoryTaskEnd) {
    // No node named "hero" exists yet. The element stores the name, and the node is looked up when
    // the elements are applied.
    world.Run("level:addResetElement('hero', 'alpha', 0.5)");
    EXPECT_EQ(level->GetResetElements().GetLength(), 1);
    const KX::LuaVar first = level->GetResetElements().Get(1);
    EXPECT_EQ(first.Get("actor").ToString(), KX::utf8string("hero"));
    EXPECT_EQ(first.Get("field").ToString(), KX::utf8string("alpha"));
    EXPECT_DOUBLE_EQ(first.Get("value").ToNumber(), 0.5);

    SpriteExt* hero = dynamic_cast<SpriteExt*>(level->GetGameLayer()->AddChild(new SpriteExt()));
    hero->SetName("hero");
    // The unknown field "wobble" and the missing actor "nobody" must not stop the elements around
    // them, and the text '7' has to arrive as the floor number 7.
    world.Run(R"(
        level:addResetElement('hero', 'scaleX', 2)
        level:addResetElement('hero', 'rotation', 45)
        level:addResetElement('hero', 'wobble', 9)
        level:addResetElement('nobody', 'alpha', 0)
        level:addResetElementString('hero', 'floor', '7')
    )");
    // Alpha and scale are put back to 1 before each round, so the second round shows that the
    // elements are applied again and not used up by the first.
    for (int round = 0; round < 2; ++round) {
        hero->SetAlpha(1.0f);
        hero->SetScaleX(1.0f);
        world.Run("level:endStoryTaskStart('walk', false)");
        EXPECT_FLOAT_EQ(hero->GetColor().alpha, 0.5f) << round;
        EXPECT_FLOAT_EQ(hero->GetScale().x, 2.0f) << round;
        EXPECT_FLOAT_EQ(hero->GetRotation(), 45.0f) << round;
        EXPECT_FLOAT_EQ(hero->GetFloor(), 7.0f) << round;
    }
    // One element from the start and five from the script: those that match nothing stay in the
    // list as well.
    EXPECT_EQ(level->GetResetElements().GetLength(), 6);
}

TEST_F(LevelStoryTest, AStoryAnimationFromASkipButtonSkipsClearsTheOverlayAndStarts) {
    level->CreateTaskSystem();
    // The script function replaces the task system's own, so the task system must be created
    // first. It notes its arguments instead of building an animation, which shows that the name
    // arrives and the other two are nil.
    world.Run(R"(
        made = {}
        function taskSystem:createAnimation(name, params, root)
            made[#made + 1] = name .. " " .. tostring(params) .. " " .. tostring(root)
        end
    )");
    // The overlay is cleared through the level's layer 7 field, so the field has to point at the
    // layer that the sprite is added to.
    level->SetLayer7(level->GetLayer(7));
    KX::GameNode* overlay = level->GetLayer7()->AddChild(new KX::Sprite());
    KX::SmartPtr<KX::Button> button(new KX::Button());
    level->PlayStoryAnimation(button, KX::utf8string("intro"));
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(overlay->IsObsolete());
    EXPECT_EQ(Text("table.concat(made, ',')"), "intro nil nil");

    // Without a button or an overlay the animation still starts.
    level->PlayStoryAnimation(KX::SmartPtr<KX::Button>(), KX::utf8string("outro"));
    EXPECT_EQ(Text("made[2]"), "outro nil nil");
}

TEST_F(LevelStoryTest, TheHeroBecomesTheGlobalAndWalksAtTheTunedSpeed) {
    // The values must be in place before SetHero, which takes the walk speed from them.
    world.Run("level.values = { heroWalkSpeed = 3.5 }");
    KX::SmartPtr<Character> hero(new Character());
    level->SetHero(hero);
    EXPECT_EQ(level->GetHero(), hero.Get());
    EXPECT_EQ(Text("hero.walkSpeed"), "3.5");
    // An empty pointer clears the script global too, so scripts do not keep a hero the level no
    // longer has.
    level->SetHero(KX::SmartPtr<Character>());
    EXPECT_EQ(Text("hero"), "nil");
}

TEST_F(LevelStoryTest, ValuesTargetsAndResourcesForScripts) {
    world.Run("level.values = { speed = 2.75, drop = -2.75 }");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // The integer form cuts toward zero, so -2.75 becomes -2 and not -3. A default is used when
    // the name is missing, is cut in the same way, and may come as a second argument or inside a
    // list.
    const Case cases[] = {
        {"level:calcValue('speed')", "2.75"},
        {"level:calcValueI('speed')", "2"},
        {"level:calcValueI('drop')", "-2"},
        {"level:calcValue('missing', 4.5)", "4.5"},
        {"level:calcValueI({ 'missing', 4.5 })", "4"},
        {"level.targetToWorldPos({ 12, 34 }).x", "12"},
        {"level.targetToWorldPos({ 12, 34 }).y", "34"},
        {"level:hasResource('no_such_thing', 'menu')", "false"},
        {"level:getPointInMask('no_such_mask')", "nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.expression), c.expected) << c.expression;
}

// The queries forbid no cell: walls and locks do not count, only a missing
// grid and the two targets sharing a cell.
TEST_F(LevelStoryTest, WalkabilityIsAGridSearchFromTheValidPositionThatForbidsNoCell) {
    EXPECT_EQ(Text("level:canWalkFromTo({ 5, 5 }, { 95, 5 })"), "false");  // no grid
    MakeGrid();
    EXPECT_EQ(Text("level:canWalkTo({ 95, 5 })"), "true");  // no valid position: anything goes
    // A wall down column 5, and a lock on the far side of it.
    for (int y = 0; y < 8; ++y) level->GetGrid()->GetNode(5, y)->AddFlags(1);
    level->GetGrid()->GetNode(9, 0)->AddLock(0, 1);
    // Cells are 10 units wide: (5, 5) and (8, 2) both fall in cell (0, 0), so the last query has
    // nowhere to walk and answers false. The first goal is the locked cell (9, 0), the second lies
    // on the wall itself.
    struct Case {
        const char* call;
        const char* answer;
    } const cases[] = {
        {"level:canWalkFromTo({ 5, 5 }, { 95, 5 })", "true"},
        {"level:canWalkFromTo({ 5, 5 }, { 55, 5 })", "true"},
        {"level:canWalkFromTo({ 5, 5 }, { 8, 2 })", "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.call), c.answer) << c.call;
    // The position falls in cell (9, 7), the same cell as (92, 72), while (5, 5) lies across the
    // wall.
    world.Run("level.validPosition = { 95, 75 }");
    EXPECT_EQ(Text("level:canWalkTo({ 5, 5 })"), "true");
    EXPECT_EQ(Text("level:canWalkTo({ 92, 72 })"), "false");
}

TEST_F(LevelStoryTest, MaskPointsAreSetPixelsOfTheFirstFrameOrNothing) {
    namespace TS = KX::TestSupport;
    // Two frames of 8 × 2 grey pixels: frame 0 sets only (7, 1); frame 1 is full.
    std::vector<uint8_t> pixels(8 * 4, 0);
    // The index is row times width plus column, 1 * 8 + 7 = 15, the last pixel of frame 0. Frame 1
    // begins at 16.
    pixels[1 * 8 + 7] = 255;
    for (int i = 16; i < 32; ++i) pixels[i] = 255;
    // The game reads masks through its content folder.
    ASSERT_TRUE(TS::WriteFile(world.Content().Content() + "/spots.png",
                              TS::EncodePng(TS::PngLayout(8, 4, 0, 8, false, pixels))));
    KX::Mask mask(KX::utf8string("spots.png"), KX::Mask::kBitMask, 2);
    ASSERT_EQ(mask.Load(0.5f), -1);
    // Repeated because one pick could hit the right pixel by chance; a pick drawn from the full
    // second frame would show up as another point.
    for (int i = 0; i < 20; ++i) {
        const KX::LuaVar point = Level::PickPointInMask(mask, world.State());
        ASSERT_TRUE(point.IsTable());
        EXPECT_EQ(point.Get("x").ToNumber(), 7);
        EXPECT_EQ(point.Get("y").ToNumber(), 1);
    }

    ASSERT_TRUE(TS::WriteFile(world.Content().Content() + "/empty.png",
                              TS::EncodePng(TS::PngLayout(4, 4, 0, 8, false, std::vector<uint8_t>(16, 0)))));
    KX::Mask empty(KX::utf8string("empty.png"), KX::Mask::kBitMask, 1);
    ASSERT_EQ(empty.Load(0.5f), -1);
    // With no set pixel there is no point to give, so the caller gets nil and has to check for it.
    EXPECT_TRUE(Level::PickPointInMask(empty, world.State()).IsNil());
}

}  // namespace
