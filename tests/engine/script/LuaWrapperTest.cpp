/*
 * Runs short Lua scripts against a C++ class and lambdas bound to the interpreter, then checks
 * what reached the C++ side and what came back. The fixture registers the class, creates one
 * object and publishes its table as the global `thing`. Script calls leave their arguments in that
 * object's public fields, which the tests read directly, so a field still at its starting value
 * shows that no call got through.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

struct Point {
    float x = 0, y = 0;
};

class Thing : public KX::BaseObject, public KX::LuaObject {
public:
    // The same name is given to DefineLuaClass in RegisterLuaClass, which the fixture runs before
    // it constructs an object.
    Thing() { BindLuaClass("Thing"); }

    void Take(const LuaVar& value) { taken = value; }
    void Three(int a, int b, int c) { sum = a + b + c; }
    Thing* Self() { return this; }
    Thing* Nobody() { return nullptr; }
    void Move(Point p) { at = p; }
    Point Where() const { return at; }
    void Names(const std::vector<utf8string>& list) { names = list; }
    void Text(const utf8string& value) { text = value; }

    static void RegisterLuaClass(KX::LuaState* state) {
        KX::LuaClassBinder<Thing>(state, KX::DefineLuaClass<KX::LuaObject>(state, "Thing", "LuaObject"))
            .Method("take", &Thing::Take)
            .Method("three", &Thing::Three)
            .Method("self", &Thing::Self)
            .Method("nobody", &Thing::Nobody)
            .Method("move", &Thing::Move)
            .Method("where", &Thing::Where)
            .Method("names", &Thing::Names)
            .Method("text", &Thing::Text);
    }

    LuaVar taken;
    // No test call sums to -1, so this value means Three has not run.
    int sum = -1;
    Point at;
    std::vector<utf8string> names;
    utf8string text = "unset";
};

class LuaWrapperTest : public ::testing::Test {
protected:
    LuaWrapperTest() {
        Thing::RegisterLuaClass(lua.State());
        thing = std::make_unique<Thing>();
        lua.State()->GetGlobals()["thing"] = thing->GetTable();
    }
    // The body runs before the members are destroyed, so the stored Lua value and then the object
    // are released while the state still exists.
    ~LuaWrapperTest() override {
        thing->taken.SetNil();
        thing.reset();
    }

    ScriptTestState lua;
    std::unique_ptr<Thing> thing;
};

TEST_F(LuaWrapperTest, OneArgumentMethodsReceiveExtraArgumentsAsOneTable) {
    // Take has one parameter, so the three values after self arrive packed as {10, 20, 30}: length
    // 3, with 20 at [2].
    lua.Run("thing:take(10, 20, 30)");
    ASSERT_TRUE(thing->taken.IsTable());
    EXPECT_EQ(thing->taken.GetLength(), 3);
    EXPECT_EQ(thing->taken.Get(2).ToNumber(), 20);

    // A lone argument is handed over as it is, not wrapped in another table.
    lua.Run("single = {} thing:take(single)");
    EXPECT_TRUE(thing->taken == lua.State()->GetGlobals().Get("single"));

    lua.Run("t1, t2 = {}, {} thing:take(t1, t2)");
    ASSERT_TRUE(thing->taken.IsTable());
    EXPECT_TRUE(thing->taken.Get(1) == lua.State()->GetGlobals().Get("t1"));
    EXPECT_TRUE(thing->taken.Get(2) == lua.State()->GetGlobals().Get("t2"));

    // A point parameter reads the packed pair as [1] and [2].
    lua.Run("thing:move(3, 4)");
    EXPECT_EQ(thing->at.x, 3);
    EXPECT_EQ(thing->at.y, 4);
    // A returned point has the named fields x and y, unlike the parameter, which was read by
    // index.
    LuaVar where = lua.Run("return thing:where()");
    EXPECT_EQ(where.Get("x").ToNumber(), 3);
    EXPECT_EQ(where.Get("y").ToNumber(), 4);
}

TEST_F(LuaWrapperTest, TooFewValuesForThreeParametersCallNothing) {
    // Self and one number do not fill the parameters, so the method is skipped and sum stays -1.
    lua.Run("thing:three(1)");
    EXPECT_EQ(thing->sum, -1);
    lua.Run("thing:three(1, 2, 3)");
    EXPECT_EQ(thing->sum, 6);

    // A free function with the same shape runs with empty values.
    int calls = 0;
    int seen = -1;
    lua.State()->GetGlobals()["free"].BindFunction([&](int a, int b, const utf8string& c) {
        ++calls;
        seen = a + b + static_cast<int>(c.Bytes().size());
    });
    lua.Run("free(5, 6)");
    EXPECT_EQ(calls, 1);
    // The given 5 and 6 are dropped along with the missing text: 0 + 0 + 0 = 0, not 11. Starting
    // `seen` at -1 shows that this 0 was written by the call.
    EXPECT_EQ(seen, 0);
}

TEST_F(LuaWrapperTest, TooFewValuesAreLoggedOncePerPlaceInTheScript) {
    lua.ClearDebugText();
    const std::string script = "for i = 1, 3 do\n  thing:three(i)\nend\nthing:three(1, 2)\n";
    // The leading @ makes Lua treat the chunk name as a file name, so positions read "ward.lua:2".
    ASSERT_EQ(luaL_loadbuffer(lua.L(), script.data(), script.size(), "@ward.lua"), 0);
    ASSERT_EQ(lua_pcall(lua.L(), 0, 0, 0), 0);
    EXPECT_EQ(thing->sum, -1);
    // Self and the three numbers: four values.
    const std::string& log = lua.DebugText();
    EXPECT_NE(log.find("ward.lua:2: 'three' takes 4 values and was given 2"), std::string::npos) << log;
    EXPECT_NE(log.find("ward.lua:4: 'three' takes 4 values and was given 3"), std::string::npos) << log;
    size_t count = 0;
    for (size_t at = log.find("takes 4 values"); at != std::string::npos; at = log.find("takes 4 values", at + 1))
        ++count;
    // Four failing calls come from two script lines, so two messages are expected.
    EXPECT_EQ(count, 2u) << "a loop's repeats are one place";

    // Enough values: nothing to say.
    lua.ClearDebugText();
    lua.Run("thing:three(1, 2, 3)");
    EXPECT_EQ(lua.DebugText().find("takes"), std::string::npos);
}

TEST_F(LuaWrapperTest, ObjectResultsKeepTheirTableIdentity) {
    // rawequal ignores metamethods, so this holds only if the very same table comes back.
    LuaVar same = lua.Run("return thing:self() == thing and rawequal(thing:self(), thing)");
    EXPECT_TRUE(same.ToBoolean());
    EXPECT_TRUE(lua.Run("return thing:nobody() == nil").ToBoolean());
}

TEST_F(LuaWrapperTest, ParametersConvertByTheirType) {
    lua.Run("thing:text(12)");
    EXPECT_EQ(thing->text, "12");
    // A table has no text form here and becomes an empty string; the earlier "12" being replaced
    // shows that the method still ran.
    lua.Run("thing:text({})");
    EXPECT_EQ(thing->text, "");
    lua.Run("thing:names({'a', 2, 'c'})");
    ASSERT_EQ(thing->names.size(), 3u);
    EXPECT_EQ(thing->names[1], "2");

    LuaVar globals = lua.State()->GetGlobals();
    globals["convert"].BindFunction([](bool flag, unsigned count, double real, const utf8string& text) -> utf8string {
        return utf8string::Format("%d %u %g %s", flag ? 1 : 0, count, real, text.c_str());
    });
    // Zero counts as true, as in Lua itself; -1 wraps to 2^32 - 1 as unsigned; the string '2.5' is
    // read as a number.
    EXPECT_EQ(lua.Run("return convert(0, -1, '2.5', 7)").ToString(), "1 4294967295 2.5 7");
    // The fraction of 3.9 is cut off, a table counts as 0 for a number, and false gives empty
    // text, hence the trailing space.
    EXPECT_EQ(lua.Run("return convert(nil, 3.9, {}, false)").ToString(), "0 3 0 ");
    globals["truncate"].BindFunction([](int value) -> int { return value; });
    // Rounding goes toward zero, where a floor would give -3. The next check shows a value beyond
    // the int range held at the largest int.
    EXPECT_EQ(lua.Run("return truncate(-2.9)").ToNumber(), -2);
    EXPECT_EQ(lua.Run("return truncate(1e300)").ToNumber(), 2147483647);
    globals["unbound"].BindFunction([]() -> LuaVar { return LuaVar(); });
    // select('#') counts the values returned: an empty LuaVar still yields one nil, not an empty
    // result list.
    EXPECT_TRUE(lua.Run("return select('#', unbound()) == 1 and unbound() == nil").ToBoolean());
}

TEST_F(LuaWrapperTest, AdaptorsAreReleasedWhenTheirClosureIsCollected) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    lua.State()->GetGlobals()["hook"].BindFunction([captured]() { ++*captured; });
    // From here only the bound callable keeps the integer alive, so `watch` tells whether that
    // callable still exists.
    captured.reset();
    lua.Run("hook() hook()");
    EXPECT_FALSE(watch.expired());
    lua.Run("hook = nil");
    // Clearing the global only makes the closure unreachable; the capture is released when the
    // collector runs.
    lua.State()->CollectGarbage();
    EXPECT_TRUE(watch.expired());

    // An empty callable clears the field.
    lua.State()->GetGlobals()["cleared"] = 1;
    lua.State()->GetGlobals()["cleared"].BindFunction(std::function<void()>());
    EXPECT_TRUE(lua.State()->GetGlobals().Get("cleared").IsNil());
}

TEST_F(LuaWrapperTest, NativeExceptionsDoNotCrossTheInterpreter) {
    lua.State()->GetGlobals()["throws"].BindFunction([]() -> int { throw std::runtime_error("native failure"); });
    // A throwing function returns no values at all, and the script carries on after it.
    EXPECT_TRUE(lua.Run("return select('#', throws()) == 0").ToBoolean());
}

}  // namespace
