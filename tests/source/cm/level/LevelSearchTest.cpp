#include <gtest/gtest.h>

#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/Station.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

using LevelTest::LevelWorld;

// The game layer keeps its sprites sorted by how low they stand, so each
// stands a little lower than the one before.
template <class T>
T* Named(KX::GameNode* parent, const char* name, float y = 0.0f) {
    T* node = new T();
    node->SetName(KX::utf8string(name));
    node->SetY(y);
    parent->AddChild(node);
    return node;
}

// The game layer: a sprite "shelf" holding an object "cashier", then a
// later direct object "cashier", a sprite "cashier", and a station "desk"
// nested under the shelf.
struct CashierLevel {
    explicit CashierLevel(LevelWorld& world) : level(world.MakeLevel()) {
        KX::GameNode* layer = level->GetGameLayer();
        shelf = Named<SpriteExt>(layer, "shelf");
        nested = Named<Object>(shelf, "cashier");
        nestedStation = Named<Station>(shelf, "desk");
        direct = Named<Object>(layer, "cashier", 10.0f);
        sprite = Named<SpriteExt>(layer, "cashier", 20.0f);
    }
    Level* level;
    SpriteExt* shelf;
    Object* nested;
    Station* nestedStation;
    Object* direct;
    SpriteExt* sprite;
};

TEST(LevelSearch, TheFirstMatchInDepthFirstOrderOfTheRightClassIsFound) {
    LevelWorld world;
    CashierLevel fixture(world);
    Level* level = fixture.level;
    EXPECT_EQ(level->GetObject("cashier"), fixture.nested);
    EXPECT_EQ(Level::FindObjectByName(level->GetGameLayer(), "cashier", false), fixture.direct);
    // The station lookups see direct children only.
    EXPECT_EQ(level->GetStation("desk"), nullptr);
    EXPECT_EQ(level->GetObject("desk"), fixture.nestedStation);

    // A sprite of another class is passed over by a class search, not by the
    // plain one.
    fixture.nested->SetName("counter");
    fixture.direct->SetName("counter");
    EXPECT_EQ(level->GetObject("cashier"), nullptr);
    EXPECT_EQ(level->GetSpriteExt("cashier"), fixture.sprite);
    EXPECT_EQ(Level::FindNodeByName(level->GetGameLayer(), "cashier", true), fixture.sprite);
}

TEST(LevelSearch, AnObsoleteNodeHidesItselfAndEverythingBelowIt) {
    LevelWorld world;
    CashierLevel fixture(world);
    fixture.shelf->SetObsolete(true);
    EXPECT_EQ(fixture.level->GetObject("cashier"), fixture.direct);
    EXPECT_EQ(fixture.level->GetObject("desk"), nullptr);
    KX::KXVector<Object*> objects;
    EXPECT_EQ(fixture.level->GetObjects(objects, true), 1);
}

TEST(LevelSearch, ScriptCollectionsListParentsBeforeChildrenAndStationsAsObjects) {
    LevelWorld world;
    CashierLevel fixture(world);
    KX::LuaVar objects = world.Run("return level:getObjects()");
    ASSERT_EQ(objects.GetLength(), 3);
    EXPECT_TRUE(objects.Get(1) == fixture.nested->GetTable());
    EXPECT_TRUE(objects.Get(2) == fixture.nestedStation->GetTable());
    EXPECT_TRUE(objects.Get(3) == fixture.direct->GetTable());
    EXPECT_EQ(world.Run("return #level:getSpriteExts()").ToNumber(), 5);
    EXPECT_EQ(world.Run("return #level:getCharacters()").ToNumber(), 0);
    EXPECT_TRUE(world.Run("return level:getObject('cashier')") == fixture.nested->GetTable());
    EXPECT_TRUE(world.Run("return level:getStation('desk')").IsNil());
}

TEST(LevelSearch, UpgradeGroupsGatherNestedSpritesByTheirScriptField) {
    LevelWorld world;
    CashierLevel fixture(world);
    fixture.nested->GetTable()["upgradeGroup"] = "kitchen";
    fixture.sprite->GetTable()["upgradeGroup"] = "kitchen";
    fixture.direct->GetTable()["upgradeGroup"] = "lobby";
    KX::KXVector<SpriteExt*> group;
    ASSERT_EQ(fixture.level->GetUpgradeGroupSprites(group, "kitchen", true), 2);
    EXPECT_EQ(group[0], fixture.nested);
    EXPECT_EQ(group[1], fixture.sprite);
    EXPECT_EQ(fixture.level->GetUpgradeGroupSprites(group, "kitchen", false), 1);
}

}  // namespace
