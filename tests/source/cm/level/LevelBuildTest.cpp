/*
 * Checks how a level is put together from Lua descriptions: its layers, grid and trigger system,
 * the objects in the game layer, and the choice between an object's variants. The tests either add
 * a MazLevel description to the scene root, which builds the level in one go, or take a level from
 * MakeLevel and call its add from a script. The outcome is read back through the level's
 * accessors, as names of children, or from globals the scripts set. Variant choice also depends on
 * the current player's upgrade record, so that record is written before the objects are added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Factory.h"
#include "engine/core/ObjectFactory.h"
#include "engine/io/PlayerManager.h"
#include "source/cm/feedback/FloaterLayer.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/TriggerSystem.h"
#include "source/cm/objects/Object.h"
#include "source/cm/paths/Grid.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// A clickable object the factory can make, so that its creation hooks run.
class HookedObject : public Object {
public:
    HookedObject() { BindLuaClass("HookedObject"); }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<SpriteExt>(state, "HookedObject", "SpriteExt");
    }
};

void RegisterHookedObject(LevelWorld& world) {
    world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("HookedObject"),
                                                    std::make_shared<KX::FactoryFor<HookedObject>>());
}

// The placeholder keeps a missing node apart from a node without a name, which gives an empty
// string.
std::string NameOf(const KX::GameNode* node) { return node ? node->GetName().c_str() : "(none)"; }

// The names of a node's children, in order.
std::string ChildNames(const KX::GameNode* node) {
    std::string names;
    for (KX::GameNode::ChildIterator it(node); it; ++it) names += (names.empty() ? "" : ",") + NameOf(*it);
    return names;
}

TEST(LevelBuild, TheControllerBuildsTaggedLayersInTheirFieldsTheGridOnTheGroundAndTheTriggersInTheSystemLayer) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    world.Run(R"(
        root:addChild({
            class = "MazLevel",
            hideGUI = true,
            grid = { class = "Grid", gridWidth = 4, gridHeight = 3, cellWidth = 20, cellHeight = 10 },
            objects = { { class = "SpriteExt", name = "desk" } },
            trigger = { class = "TriggerSystem", name = "schedule", triggers = { { trigger = "spawn", delay = 700 } } },
            triggers = { { trigger = "ignored", delay = 1 } },
        })
    )");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetLayerCount(), Level::kLayerCount);
    for (int i = 0; i < Level::kLayerCount; ++i) {
        EXPECT_EQ(level->GetLayer(i)->GetTag(), i);
        EXPECT_EQ(level->GetLayer(i)->GetParent(), level);
    }
    // Pairs the named accessors with the index they must share, so a field set from the wrong
    // layer shows up here even when the tags and parents are right.
    const struct {
        const LevelLayer* field;
        int index;
    } fields[] = {{level->GetGameLayer(), 0}, {level->GetGroundLayer(), 1},  {level->GetLayer2(), 2},
                  {level->GetLayer3(), 3},    {level->GetSystemLayer(), 4},  {level->GetLayer5(), 5},
                  {level->GetLayer6(), 6},    {level->GetLayer7(), 7},       {level->GetTopLayer(), 8},
                  {level->GetLayer9(), 9},    {level->GetFloaterLayer(), 10}};
    for (const auto& f : fields) EXPECT_EQ(f.field, level->GetLayer(f.index)) << "layer " << f.index;

    ASSERT_NE(level->GetGrid(), nullptr);
    EXPECT_EQ(level->GetGrid()->GetParent(), level->GetGroundLayer());
    EXPECT_EQ(level->GetSpriteExt("desk")->GetParent(), level->GetGameLayer());
    // The play area is in level units: columns and rows times the cell size.
    EXPECT_FLOAT_EQ(level->GetPlayArea().width, 80.0f);
    // 4 columns of 20 give the width 80, and 3 rows of 10 give the height 30.
    EXPECT_FLOAT_EQ(level->GetPlayArea().height, 30.0f);
    EXPECT_NE(level->GetView(), nullptr);
    EXPECT_NE(level->GetTaskSystem(), nullptr);
    EXPECT_FALSE(level->GetLayer3()->IsVisible());
    EXPECT_FALSE(level->GetLayer2()->IsVisible());
    EXPECT_TRUE(level->GetLayer5()->IsVisible());

    // The system's own description wins over a bare list.
    TriggerSystem* system = level->GetTriggerSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetParent(), level->GetSystemLayer());
    EXPECT_EQ(system->GetLevel(), level);
    EXPECT_EQ(NameOf(system), "schedule");
    // 700 is the delay in the system's own description; the bare list would have given 1.
    EXPECT_EQ(system->GetTotalTime(), 700);
}

TEST(LevelBuild, ABareTriggerListIsWrappedIntoATriggerSystemAndNoGridLeavesNoPlayArea) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    world.Run(R"(
        root:addChild({ class = "MazLevel", triggers = { { trigger = "spawn", delay = 300 }, { delay = 200 } } })
    )");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->GetTriggerSystem(), nullptr);
    // 300 + 200: an entry without a trigger name still adds its delay.
    EXPECT_EQ(level->GetTriggerSystem()->GetTotalTime(), 500);
    EXPECT_EQ(level->GetTriggerSystem()->GetParent(), level->GetSystemLayer());
    EXPECT_EQ(level->GetGrid(), nullptr);
    EXPECT_FLOAT_EQ(level->GetPlayArea().width, 0.0f);
    // Without hideGUI a gameplay level keeps its GUI layers.
    EXPECT_TRUE(level->GetLayer3()->IsVisible());
}

TEST(LevelBuild, ObjectsJoinTheirUidChainsInOrderSteppingOverAHiddenOne) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    // childUid names the __uid of the first child, and siblingUid leads from one child to the next
    // under the same parent: desk goes to 5, lamp, then to 6, tray. shelf goes to 10, which is
    // hidden and not built, and through it to 11, box.
    world.Run(R"(
        root:addChild({ class = "MazLevel", objects = {
            -- Standing one behind the other, so the game layer's depth order
            -- is the order of the list.
            { class = "SpriteExt", name = "desk", childUid = 5, y = 10 },
            { name = "lamp", object = { class = "SpriteExt", __uid = 5, siblingUid = 6 } },
            { name = "tray", object = { class = "SpriteExt", __uid = 6 } },
            { class = "SpriteExt", name = "shelf", childUid = 10, y = 20 },
            -- Hidden: its chain still goes on through its sibling.
            { name = "drawer", object = { class = "SpriteExt", __uid = 10, siblingUid = 11, defaultShow = false } },
            { name = "box", object = { class = "SpriteExt", __uid = 11 } },
            -- Names nobody: the build goes on.
            { class = "SpriteExt", name = "stool", childUid = 99, y = 30 },
            { class = "SpriteExt", name = "after", y = 40 },
        } })
    )");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    // lamp, tray and box are missing here because a linked node sits under its parent instead of
    // in the game layer. The unmatched 99 leaves stool without children and does not stop the
    // object named after from being built.
    EXPECT_EQ(ChildNames(level->GetGameLayer()), "desk,shelf,stool,after");
    EXPECT_EQ(ChildNames(level->GetSpriteExt("desk")), "lamp,tray");
    EXPECT_EQ(ChildNames(level->GetSpriteExt("shelf")), "box");
    EXPECT_EQ(level->GetSpriteExt("drawer"), nullptr);
    EXPECT_EQ(ChildNames(level->GetSpriteExt("stool")), "");
}

TEST(LevelBuild, ACyclicUidChainEndsAndNoNodeIsLinkedUnderItself) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    // Simply following these links would not end: uid 1 leads to itself, and 2 and 3 lead to each
    // other. The hidden pair is a case of its own because nothing is built for it, so the tree
    // cannot show that a link was already followed.
    world.Run(R"(
        root:addChild({ class = "MazLevel", objects = {
            -- A node whose sibling is itself.
            { class = "SpriteExt", name = "loopParent", childUid = 1 },
            { name = "loop", object = { class = "SpriteExt", __uid = 1, siblingUid = 1 } },
            -- Two hidden nodes naming each other.
            { class = "SpriteExt", name = "hiddenParent", childUid = 2 },
            { name = "h2", object = { class = "SpriteExt", __uid = 2, siblingUid = 3, defaultShow = false } },
            { name = "h3", object = { class = "SpriteExt", __uid = 3, siblingUid = 2, defaultShow = false } },
            -- Its own child, and two nodes each naming the other as child.
            { name = "self", object = { class = "SpriteExt", __uid = 7, childUid = 7 } },
            { name = "upper", object = { class = "SpriteExt", __uid = 8, childUid = 9 } },
            { name = "lower", object = { class = "SpriteExt", __uid = 9, childUid = 8 } },
        } })
    )");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(ChildNames(level->GetSpriteExt("loopParent")), "loop");
    EXPECT_EQ(ChildNames(level->GetSpriteExt("hiddenParent")), "");
    EXPECT_EQ(NameOf(level->GetSpriteExt("self")->GetParent()), NameOf(level->GetGameLayer()));
    // upper takes lower as its child. The link back from lower would put upper below its own
    // descendant, so it is not made and upper stays in the game layer.
    EXPECT_EQ(ChildNames(level->GetSpriteExt("upper")), "lower");
    EXPECT_EQ(ChildNames(level->GetSpriteExt("lower")), "");
    EXPECT_EQ(level->GetSpriteExt("upper")->GetParent(), level->GetGameLayer());
}

TEST(LevelBuild, AnObjectRunsItsHooksAroundJoiningTheGameLayerAndTheLevelHearsOfIt) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    RegisterHookedObject(world);
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    // where looks the object up by name in the level, so the log shows that onCreate runs before
    // the object has joined and onLink after.
    world.Run(R"(
        steps = {}
        local function where(self)
            return level:getObject("desk") and "in" or "out"
        end
        level.onObjectCreated = function(self, node, used)
            steps[#steps + 1] = "created:" .. tostring(node.name) .. ":" .. tostring(used and used.variant)
        end
        level:add({ name = "desk", object = { class = "HookedObject", variant = "inner",
            onCreate = function(self) steps[#steps + 1] = "create:" .. where(self) end,
            onLink = function(self) steps[#steps + 1] = "link:" .. where(self) end } })
        level:add({ class = "SpriteExt", variant = "outer" })
    )");
    // The second object has no object part: it is reported with its own description, and its
    // missing name leaves the empty text between the two colons.
    EXPECT_EQ(world.Run("return table.concat(steps, ' ')").ToString(),
              "create:out link:in created:desk:inner created::outer");
}

// Which description builds the object, by the player's upgrade record for the
// group "bed" (selection "silver", its "ae" flag as given).
TEST(LevelBuild, AddBuildsTheVariantThePlayerChose) {
    struct Case {
        const char* object;  // the "object" sub-description's keys
        bool ae;
        const char* built;     // the built node's "variant", or "none"
        const char* handedOn;  // the third argument of onObjectCreated
    };
    // The player's record is silver for bed. A matching choice gets the inner description, and so
    // does the choice default when the ae flag is set, although silver is selected. A choice that
    // differs, a group without a choice, a choice without a group or a group with no record here
    // falls back to the outer one. createItem = false builds nothing at all, while defaultShow =
    // false still builds the outer one.
    const Case cases[] = {
        {"upgradeGroup = 'bed', upgradeChoice = 'silver'", false, "inner", "inner"},
        {"upgradeGroup = 'bed', upgradeChoice = 'gold'", false, "outer", "nil"},
        {"upgradeGroup = 'bed'", false, "outer", "nil"},
        {"upgradeGroup = 'bed', upgradeChoice = 'default'", true, "inner", "inner"},
        {"upgradeGroup = 'choice_bed', upgradeChoice = 'silver'", false, "outer", "nil"},
        {"", false, "inner", "inner"},
        {"upgradeChoice = 'gold'", false, "outer", "nil"},
        {"defaultShow = false", false, "outer", "nil"},
        {"createItem = false", false, "none", "none"},
    };
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    // Each case gets a fresh level and a rewritten record, so neither the flag nor a node named
    // bed1 carries over.
    for (const Case& c : cases) {
        player->SetUpgradeSelection("bed", "silver", c.ae);
        Level* level = world.MakeLevel();
        ASSERT_NE(level, nullptr);
        // handedOn starts as none, so none at the end means the callback did not run, and nil
        // means it ran without an inner description.
        world.Run(
            "handedOn = 'none'; level.onObjectCreated = function(self, node, used) "
            "handedOn = used and used.variant or 'nil' end");
        world.Run(std::string("built = level:add({ name = 'bed1', class = 'SpriteExt', variant = 'outer', "
                              "object = { class = 'SpriteExt', variant = 'inner', ") +
                  c.object + " } })");
        EXPECT_EQ(world.Run("return built and built.variant or 'none'").ToString(), c.built) << c.object;
        EXPECT_EQ(world.Run("return handedOn").ToString(), c.handedOn) << c.object;
    }
}

TEST(LevelBuild, AChosenUpgradeVariantIsNamedMarksItsBoughtStatusAndWearsTheSelection) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    auto* player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
    ASSERT_NE(player, nullptr);
    player->SetUpgradeSelection("bed", "silver", false);
    player->SetUpgradeStatus("bed", 3);
    Level* level = world.MakeLevel();
    ASSERT_NE(level, nullptr);
    // inner is a global so that the test can read back what add writes into the description: the
    // bought status 3 lands in its showBoughtEffect.
    world.Run(R"(
        inner = { class = "SpriteExt", upgradeGroup = "bed", upgradeChoice = "silver" }
        level:add({ name = "bed1", object = inner })
        level:add({ name = "bed2", class = "SpriteExt", object = { class = "SpriteExt", upgradeGroup = "bed",
                                                                    upgradeChoice = "gold" } })
    )");
    EXPECT_EQ(world.Run("return inner.showBoughtEffect").ToNumber(), 3.0);
    // bed1 is built from the inner description, since silver matches, and takes its name from the
    // outer one. bed2 asks for gold and so is built from the outer description, yet it shows the
    // player's silver too.
    for (const char* name : {"bed1", "bed2"}) {
        SpriteExt* bed = level->GetSpriteExt(name);
        ASSERT_NE(bed, nullptr) << name;
        EXPECT_EQ(std::string(bed->GetAppearance("choice").c_str()), "silver") << name;
    }
}

}  // namespace
