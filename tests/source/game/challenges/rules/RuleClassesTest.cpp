// Every challenge rule is made by its class name, as a challenge table names
// it, and is known to scripts under that name with its base class, whose
// chain of bases ends at "Challenge". The rules are the wired rows whose Lua
// base leads to "Challenge".

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaState.h"
#include "engine/widgets/Sprite.h"
#include "source/game/app/ClassRegistry.h"
#include "source/game/challenges/Challenge.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

bool LeadsToChallenge(std::string base) {
    for (int step = 0; step < 8 && !base.empty(); ++step) {
        if (base == "Challenge") return true;
        const auto up = GameTest::kWiredLuaBases.find(base);
        if (up == GameTest::kWiredLuaBases.end()) return false;
        base = up->second;
    }
    return false;
}

TEST(RuleClasses, EachIsMadeByItsNameAsAChallengeWithItsLuaClassOnItsBase) {
    KX::Test::ScriptTestState lua;
    KX::ObjectFactory objects(lua.State());
    KX::Sprite::RegisterLuaClass(lua.State());
    RegisterGameClasses(objects);
    int rules = 0;
    for (const auto& [name, base] : GameTest::kWiredLuaBases) {
        if (!LeadsToChallenge(base)) continue;
        SCOPED_TRACE(name);
        ++rules;
        KX::LuaVar description = lua.State()->NewTable();
        description["class"] = name;
        description["goal"] = 3;
        description["description"] = "CH";
        auto rule = std::dynamic_pointer_cast<Challenge>(objects.CreateSharedObjectFromDescription(description));
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(rule->GetDescription(), "CH");
        EXPECT_TRUE(rule->GetTable().Get("__className").EqualsString(name.c_str()));
        const KX::LuaVar cls = lua.State()->GetClass(KX::utf8string(name.c_str()));
        ASSERT_TRUE(cls.IsTable());
        EXPECT_TRUE(cls.Get("__base").Get("__className").EqualsString(base.c_str()));
    }
    EXPECT_GT(rules, 0) << "the wired rows hold the rules";
}

}  // namespace
