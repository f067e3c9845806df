/*
 * Checks the game's class registry from two sides. The first tests compare its rows with the
 * expected table and run no factory; the later ones register the rows into an object factory on a
 * live Lua state and look at the factories and Lua classes that result. The expected rows, the
 * registry and the map of Lua bases have to change together, since each is looked up by a place or
 * name from another.
 */
#include "source/game/app/ClassRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameNode.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/BorderSprite.h"
#include "tests/source/game/app/ClassRegistryRows.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

using GameTest::ExpectedRow;
using GameTest::kExpected;
using GameTest::kPlain;
using GameTest::kShared;

// Serves the failure messages only; a value other than kPlain reads as "shared".
const char* KindName(ClassRegistrationKind kind) { return kind == kPlain ? "plain" : "shared"; }

TEST(ClassRegistry, HoldsEveryRegistrationWithItsNameKindAndPlace) {
    // A row added to only one of the two tables stops the build, so the loop can index both with
    // the same i.
    static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == kClassRegistrationCount);
    for (size_t i = 0; i < kClassRegistrationCount; ++i) {
        const ExpectedRow& expected = kExpected[i];
        const ClassRegistration& row = kClassRegistry[i];
        SCOPED_TRACE(expected.position);
        // Positions count from 1, so the row at index 0 carries 1. A later test finds a registry
        // row at position - 1 and depends on this.
        ASSERT_EQ(expected.position, static_cast<int>(i) + 1);
        ASSERT_NE(row.name, nullptr);
        EXPECT_STREQ(row.name, expected.name);
        EXPECT_EQ(row.kind, expected.kind);
    }
}

// Every row is wired, each with its Lua base known to the test support: a
// row that comes unwired fails here by its position and name.
TEST(ClassRegistry, WiresEveryRow) {
    for (size_t i = 0; i < kClassRegistrationCount; ++i) {
        const ExpectedRow& row = kExpected[i];
        EXPECT_TRUE(kClassRegistry[i].registerFactory) << row.position << " " << row.name << " is not wired";
        EXPECT_TRUE(GameTest::kWiredLuaBases.count(row.name))
            << row.name << " is wired without its Lua base in the test support";
    }
}

class RegisteredClasses : public ::testing::Test {
protected:
    RegisteredClasses() : objects(lua.State()) {
        // The engine's sprite, which the border sprite builds on, comes with
        // the engine's own registrations.
        KX::Sprite::RegisterLuaClass(lua.State());
        RegisterGameClasses(objects);
    }
    // Declared before objects, which is built from its state: members are constructed in this
    // order and destroyed in the reverse one, so the state outlives the factory.
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects;
};

TEST_F(RegisteredClasses, EveryWiredClassIsInTheMapOfItsKindAndInLuaWithItsBase) {
    for (const ExpectedRow& expected : kExpected) {
        if (!kClassRegistry[expected.position - 1].registerFactory) continue;
        SCOPED_TRACE(expected.name);
        const KX::utf8string name(expected.name);
        // Both maps are asked about each class, so one registered under both kinds fails as well.
        EXPECT_EQ(objects.HasFactory(name), expected.kind == kPlain) << KindName(expected.kind);
        EXPECT_EQ(objects.HasSharedFactory(name), expected.kind == kShared) << KindName(expected.kind);
        const KX::LuaVar cls = lua.State()->GetClass(name);
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__className").EqualsString(expected.name));
        const auto base = GameTest::kWiredLuaBases.find(expected.name);
        // Fatal, because the iterator is dereferenced below.
        ASSERT_NE(base, GameTest::kWiredLuaBases.end());
        const KX::LuaVar baseClass = cls.Get("__base");
        // An empty name in the support map stands for no base, and the Lua class then has nil
        // there.
        if (base->second.empty()) {
            EXPECT_TRUE(baseClass.IsNil());
        } else {
            EXPECT_TRUE(baseClass.Get("__className").EqualsString(base->second.c_str()));
        }
    }
}

TEST_F(RegisteredClasses, ANodeComesWithOneReferenceAndEachKindIsMadeOnlyThroughItsOwnMap) {
    KX::SmartPtr<KX::RefCount> node = objects.CreateObject(KX::utf8string("BorderSprite"), lua.State()->NewTable());
    ASSERT_TRUE(node);
    // The pointer held here is the only reference. A factory that kept one more would show 2, and
    // the node would outlive its last user.
    EXPECT_EQ(node->GetRefCount(), 1);

    EXPECT_TRUE(objects.CreateSharedObject(KX::utf8string("MazPlayer")));
    // Asking the map of the other kind gives an empty result, not an object of the wrong
    // ownership.
    EXPECT_FALSE(objects.CreateObject(KX::utf8string("MazPlayer"), lua.State()->NewTable()));
    EXPECT_FALSE(objects.CreateSharedObject(KX::utf8string("BorderSprite")));
}

TEST_F(RegisteredClasses, ASharedObjectRunsItsLayoutOnceAfterItsSetup) {
    // The script sets a global counter to 0 and returns a description whose layout function raises
    // it, so 1 means the function ran and was not repeated.
    const KX::LuaVar description = lua.Run(
        "layouts = 0\n"
        "return { _name = 'Ada', layout = function(self) layouts = layouts + 1; end }");
    auto made = objects.CreateSharedObject(KX::utf8string("MazPlayer"), description);
    ASSERT_TRUE(made);
    EXPECT_EQ(lua.Run("return layouts").ToNumber(), 1);
}

TEST_F(RegisteredClasses, TheManagersHaveLuaClassesWithoutABase) {
    for (const char* name : {"MazTrophyManager", "MazDailyChallengesManager"}) {
        SCOPED_TRACE(name);
        const KX::LuaVar cls = lua.State()->GetClass(KX::utf8string(name));
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__base").IsNil());
    }
}

}  // namespace
