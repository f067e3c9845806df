/*
 * Checks that the episodes configuration base takes nothing from a script description and
 * registers its Lua class under LuaObject. A small concrete class makes the base usable, with or
 * without a Lua table. The class has to be registered before an object binds to it.
 */
#include <gtest/gtest.h>

#include "engine/io/AbstractEpisodesConfig.h"
#include "engine/script/LuaState.h"
#include "tests/support/ScriptTestState.h"

using KX::utf8string;

namespace {

// Fills in the pure methods with zeros, as the test calls none of them. The flag chooses whether
// the object gets a Lua table.
class Episodes : public KX::AbstractEpisodesConfig {
public:
    explicit Episodes(bool bound) {
        if (bound) BindLuaClass(utf8string("AbstractEpisodesConfig"));
    }
    int GetShiftCount(int) override { return 0; }
    int CountShiftsOfFirstKind() override { return 0; }
    int CountShiftsOfSecondKind() override { return 0; }
    int GetLevelNumber(int, int) override { return 0; }
    int GetRegularShiftCount(int) override { return 0; }
    int FindNthRegularShift(int, int) override { return 0; }
    int TestShift(int, int) override { return 0; }
};

TEST(AbstractEpisodesConfigTest, IgnoresDescriptionsAndRegistersItsClass) {
    KX::Test::ScriptTestState lua;
    KX::AbstractEpisodesConfig::RegisterLuaClass(lua.State());
    EXPECT_EQ(lua.State()->GetClass("AbstractEpisodesConfig").Get("__base").Get("__className").ToString(),
              utf8string("LuaObject"));

    const char* const description =
        "return { episodeLevels = { 1, 2 }, setup = { nested = 1 }, init = function() end }";
    Episodes unbound(false);
    EXPECT_FALSE(unbound.GetTable().HasValue()) << "no table until a derived class binds one";
    unbound.Setup(lua.Run(description));
    EXPECT_FALSE(unbound.GetTable().HasValue());

    // With a table, as the game's configuration has, the description still
    // leaves nothing in it.
    Episodes bound(true);
    ASSERT_TRUE(bound.GetTable().IsTable());
    bound.Setup(lua.Run(description));
    // "nested" sits inside the description's setup table, so it would appear here only if setup
    // had been unpacked into the object's table.
    for (const char* key : {"episodeLevels", "nested", "init"})
        EXPECT_TRUE(bound.GetTable().Get(utf8string(key)).IsNil()) << key;
}

}  // namespace
