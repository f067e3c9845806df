#include <memory>

#include <gtest/gtest.h>

#include "engine/io/AbstractEpisodesConfig.h"
#include "engine/script/LuaState.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;

namespace {

class Episodes : public KX::AbstractEpisodesConfig {
public:
    int GetShiftCount(int episode) override { return episode == 1 ? 3 : 0; }
    int CountShiftsOfFirstKind() override { return 1; }
    int CountShiftsOfSecondKind() override { return 2; }
    int GetLevelNumber(int, int shift) override { return shift; }
    int GetRegularShiftCount(int episode) override { return GetShiftCount(episode); }
    int FindNthRegularShift(int, int) override { return 0; }
    int TestShift(int, int) override { return 0; }
};

TEST(AbstractEpisodesConfigTest, IgnoresDescriptionsAndRegistersItsClass) {
    KX::Test::ScriptTestState lua;
    KX::AbstractEpisodesConfig::RegisterLuaClass(lua.State());
    EXPECT_EQ(lua.State()->GetClass("AbstractEpisodesConfig").Get("__base").Get("__className").ToString(),
              utf8string("LuaObject"));

    auto config = std::make_shared<Episodes>();
    EXPECT_FALSE(config->GetTable().HasValue()) << "no table until a derived class binds one";
    config->Setup(lua.Run("return { episodeLevels = { 1, 2 } }"));
    EXPECT_FALSE(config->GetTable().HasValue());
    KX::AbstractEpisodesConfig& base = *config;
    EXPECT_EQ(base.GetShiftCount(1), 3);
    EXPECT_EQ(base.GetShiftCount(9), 0);
}

}  // namespace
