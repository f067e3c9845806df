/*
 * Checks how LuaVar handles read, write, call, compare and copy the Lua values they refer to.
 * Three conditions recur: a var without a state (unbound), one bound to nil, and one bound to a
 * value. Small scripts supply the values, and the answers of the var are compared with fixed
 * results or with what Lua itself reads. B runs one operation and compares the Lua stack height
 * before and after it, while a StackCheck does so for a whole test, so a leaked slot can be traced
 * to the expression that left it. Script errors are expected to end as nil or false plus debug
 * text, not to leave the call.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include <lua5.1/lua.hpp>

#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

// Checks that the Lua stack is as high at the end of a scope as at its start.
class StackCheck {
public:
    // Declared first in a test, it is destroyed last, so the comparison also covers the
    // destructors of the vars made after it.
    explicit StackCheck(const ScriptTestState& lua) : m_Lua(lua), m_Top(lua.Top()) {}
    ~StackCheck() { EXPECT_EQ(m_Lua.Top(), m_Top) << "the Lua stack changed height"; }

private:
    const ScriptTestState& m_Lua;
    int m_Top;
};

// Runs one operation and checks the stack height right after it.
template <class F>
auto Balanced(const ScriptTestState& lua, F&& operation, const char* text) {
    const int before = lua.Top();
    // A void result cannot be stored in a variable, so such operations need a branch of their own;
    // the other branch must hold the result while the height is checked.
    if constexpr (std::is_void_v<decltype(operation())>) {
        operation();
        EXPECT_EQ(lua.Top(), before) << "the stack changed height in " << text;
    } else {
        // Plain auto drops references, so the caller gets a copy that stays valid after the
        // operation's temporaries are gone.
        auto result = operation();
        EXPECT_EQ(lua.Top(), before) << "the stack changed height in " << text;
        return result;
    }
}
// Expects a variable named lua in scope. It is variadic so that commas inside braces do not split
// the expression, and the quoted text names the expression in a failure. Temporaries made by the
// expression are destroyed inside the lambda, before the height is compared.
#define B(...) \
    Balanced(  \
        lua, [&]() { return __VA_ARGS__; }, #__VA_ARGS__)

class LuaVarTest : public ::testing::Test {
protected:
    // Takes an expression, since "return " is put in front; statements have to go through lua.Run.
    LuaVar Eval(const std::string& expression) { return lua.Run("return " + expression); }
    ScriptTestState lua;
};

TEST_F(LuaVarTest, UnboundVarHoldsNothingAndReadsAsEmpty) {
    StackCheck check(lua);
    LuaVar unbound;
    EXPECT_FALSE(B(unbound.IsBound()));
    EXPECT_FALSE(B(unbound.IsTable()));
    EXPECT_FALSE(B(unbound.ToBoolean()));
    EXPECT_EQ(B(unbound.GetLength()), 0);
    EXPECT_EQ(B(unbound.CountEntries()), 0);
    // Reading from an unbound var gives another unbound var, not nil: there is no state to which a
    // nil could belong.
    EXPECT_FALSE(B(unbound.Get("x").IsBound()));
    EXPECT_EQ(B(unbound.GetTypeName()), "no variable");
    LuaVar copy(unbound);
    EXPECT_FALSE(B(copy.IsBound()));
}

TEST_F(LuaVarTest, CopiesShareTablesAndNilStaysNil) {
    StackCheck check(lua);
    // A var made from a state alone is bound and holds nil, unlike the default-constructed one.
    LuaVar nil(lua.State());
    LuaVar nilCopy(nil);
    EXPECT_EQ(B(nilCopy.GetRef()), LuaVar::kNilRef);

    LuaVar noValue;
    B(noValue.Reset(lua.State()));
    // Looks at a copy, so that copying a var that was merely reset to a state is also shown to end
    // in the nil reference.
    EXPECT_EQ(B(LuaVar(noValue).GetRef()), LuaVar::kNilRef);

    LuaVar table = lua.State()->NewTable();
    LuaVar copy(table);
    // The copy has a reference of its own to the same table, so one var can be released without
    // taking the table from the other. The numbers differ while the values compare equal.
    EXPECT_NE(B(copy.GetRef()), table.GetRef());
    B(copy["field"] = 7);
    EXPECT_EQ(B(table.Get("field").ToNumber()), 7);
    EXPECT_TRUE(B(copy == table));

    // Assigning an unbound var to a bound one makes it nil.
    B(copy = LuaVar());
    EXPECT_TRUE(B(copy.IsBound()));
    EXPECT_TRUE(B(copy.IsNil()));
}

TEST_F(LuaVarTest, CoercingReadsFollowTheDescriptionRules) {
    StackCheck check(lua);
    struct BoolCase {
        const char* expression;
        bool expected;
    };
    // These rules differ from Lua's own truth: text counts only when it is exactly "true", numbers
    // when they are not zero, and tables not at all. 0/0 is NaN, which is unequal to zero and
    // therefore true.
    for (const BoolCase& c :
         {BoolCase{"'True'", false}, BoolCase{"'true'", true}, BoolCase{"0", false}, BoolCase{"-0.5", true},
          BoolCase{"{}", false}, BoolCase{"true", true}, BoolCase{"0/0", true}, BoolCase{"nil", false}})
        EXPECT_EQ(B(Eval(c.expression).AsBool()), c.expected) << c.expression;

    struct NumberCase {
        const char* expression;
        double expected;
    };
    // Text is read as far as it looks like a number, after leading spaces: "12abc" gives 12, where
    // Lua's tonumber would give nil. With no digits at the front the result is 0.
    for (const NumberCase& c :
         {NumberCase{"'12abc'", 12}, NumberCase{"'abc'", 0}, NumberCase{"true", 1}, NumberCase{"false", 0},
          NumberCase{"'  2.5'", 2.5}, NumberCase{"{}", 0}, NumberCase{"''", 0}})
        EXPECT_EQ(B(Eval(c.expression).AsNumber()), c.expected) << c.expression;

    struct StringCase {
        const char* expression;
        const char* expected;
    };
    // Numbers are written with six significant digits, so 1/3 becomes "0.333333", shorter than the
    // fourteen digits Lua's own conversion uses.
    for (const StringCase& c : {StringCase{"2.5", "2.5"}, StringCase{"10", "10"}, StringCase{"1/3", "0.333333"},
                                StringCase{"false", "false"}, StringCase{"'text'", "text"}, StringCase{"{}", ""}})
        EXPECT_EQ(B(Eval(c.expression).AsString()), c.expected) << c.expression;
}

TEST_F(LuaVarTest, RawReadsKeepTypesApart) {
    StackCheck check(lua);
    LuaVar twelve = Eval("'12'");
    // ToNumber converts numeric text, but the type checks below go by the type actually held.
    EXPECT_EQ(B(twelve.ToNumber()), 12);
    EXPECT_FALSE(B(twelve.IsNumber()));
    EXPECT_TRUE(B(twelve.IsString()));

    LuaVar table = Eval("{ n = '12', f = 2.9, g = -2.9, s = 5, b = false, [1] = 4.5 }");
    int value = 99;
    // The Try reads do not convert: the text '12' is no int, and on failure the output keeps what
    // it held, here 99.
    EXPECT_FALSE(B(table.TryGetInt("n", value)));
    EXPECT_EQ(value, 99);
    EXPECT_TRUE(B(table.TryGetInt("f", value)));
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(B(table.TryGetInt("g", value)));
    EXPECT_EQ(value, -2);
    utf8string text("keep");
    EXPECT_FALSE(B(table.TryGetString("s", text)));
    EXPECT_EQ(text, "keep");
    bool flag = true;
    // The return value says whether a boolean was found and the output says which one, so a stored
    // false is still a success.
    EXPECT_TRUE(B(table.TryGetBool("b", flag)));
    EXPECT_FALSE(flag);
    float element = 0;
    EXPECT_TRUE(B(table.TryGetFloatAt(1, element)));
    EXPECT_FLOAT_EQ(element, 4.5f);

    // Byte counts beyond 32 bits, such as a memory boundary.
    LuaVar sizes = Eval("{ big = 2^40 + 0.75, text = '12', huge = 2^70, alt = 3 }");
    uint64_t bytes = 7;
    EXPECT_TRUE(B(sizes.TryGetUInt64("big", bytes)));
    // The fraction .75 is dropped, and the value is too large for an int, which shows that the
    // read does not pass through 32 bits.
    EXPECT_EQ(bytes, (uint64_t(1) << 40));
    EXPECT_FALSE(B(sizes.TryGetUInt64("text", bytes)));
    EXPECT_FALSE(B(sizes.TryGetUInt64("missing", bytes)));
    EXPECT_EQ(bytes, (uint64_t(1) << 40));
    EXPECT_TRUE(B(sizes.TryGetUInt64("huge", bytes)));
    // 2^70 does not fit, so the result is held at the maximum. A plain cast of such a double has
    // undefined behavior in C++.
    EXPECT_EQ(bytes, UINT64_MAX);
    // The first name is absent, so the value comes from "alt"; the Try reads accept alternative
    // keys just as Get does.
    EXPECT_TRUE(B(sizes.TryGetUInt64("boundary|alt", bytes)));
    EXPECT_EQ(bytes, 3u);

    // A number's text does not change the held number.
    LuaVar number = Eval("42");
    // lua_tolstring turns a number on the stack into a string in place, so the text has to be
    // taken from a copy or the held number would change its type.
    EXPECT_EQ(B(number.ToString()), "42");
    EXPECT_STREQ(B(number.ToCString()), "42");
    EXPECT_TRUE(B(number.IsNumber()));
    // A number's length is that of its text, 2 for "42". For tables the length covers the array
    // part, while CountEntries also counts named fields: 3 against 4 below.
    EXPECT_EQ(B(number.GetLength()), 2);
    EXPECT_EQ(B(Eval("{1, 2, 3, x = 1}").GetLength()), 3);
    EXPECT_EQ(B(Eval("{1, 2, 3, x = 1}").CountEntries()), 4);
}

TEST_F(LuaVarTest, AlternativeKeysAreTriedInOrderAfterTheWholeKey) {
    StackCheck check(lua);
    EXPECT_EQ(B(Eval("{ time = 3 }").Get("duration|time").ToNumber()), 3);
    EXPECT_EQ(B(Eval("{ duration = 1, time = 3 }").Get("duration|time").ToNumber()), 1);
    // The whole text is tried as a key before it is split at the bar, so a field whose name
    // contains a bar stays reachable.
    EXPECT_EQ(B(Eval("{ ['duration|time'] = 5, duration = 1 }").Get("duration|time").ToNumber()), 5);
    // An empty alternative before the bar does not stop the search.
    EXPECT_EQ(B(Eval("{ time = 3 }").Get("|time").ToNumber()), 3);
    LuaVar none = Eval("{}").Get("duration|time");
    EXPECT_TRUE(B(none.IsBound()));
    EXPECT_TRUE(B(none.IsNil()));
    // A key missing from a real table gives a bound nil, as above, but reading from a var that
    // holds nil gives an unbound var.
    EXPECT_FALSE(B(LuaVar(lua.State()).Get("duration|time").IsBound()));
}

TEST_F(LuaVarTest, PointsReadNamedOrIndexedParts) {
    StackCheck check(lua);
    struct Point {
        // The start value of -1 makes a part that was not written distinguishable from one that
        // was written as 0.
        float x = -1, y = -1;
    };
    Point p;
    B(Eval("{5, 6}").ToPoint(p));
    EXPECT_EQ(B(p.x), 5);
    EXPECT_EQ(B(p.y), 6);
    p = Point();
    // Each part is looked up on its own, first part by name and second by index here, so the two
    // styles may be mixed in one table.
    B(Eval("{x = 1, [2] = 6}").ToPoint(p));
    EXPECT_EQ(B(p.x), 1);
    EXPECT_EQ(B(p.y), 6);
    p = Point();
    // Parts that are missing leave the target as it was, so callers can fill in defaults
    // beforehand.
    B(Eval("{}").ToPoint(p));
    EXPECT_EQ(B(p.x), -1);
    EXPECT_EQ(B(p.y), -1);
}

TEST_F(LuaVarTest, IndexingCreatesTablesOnlyWhenWriting) {
    StackCheck check(lua);
    const LuaVar constNil(lua.State());
    // The const index operator leaves the var alone and just gives nil.
    LuaVar read = constNil["a"];
    EXPECT_TRUE(B(constNil.IsNil()));
    EXPECT_TRUE(B(read.IsNil()));

    LuaVar nil(lua.State());
    // On a non-const var the indexing itself turns nil into a table, even though nothing is
    // assigned. Code that means only to look should go through a const var.
    LuaVar value = nil["a"];
    EXPECT_TRUE(B(nil.IsTable()));
    EXPECT_TRUE(B(value.IsNil()));

    LuaVar table = lua.State()->NewTable();
    // The inner table does not exist yet: indexing the missing "a" again creates it and stores it
    // in the outer table before "b" is written.
    B(table["a"]["b"] = 1);
    EXPECT_TRUE(B(table.Get("a").IsTable()));
    EXPECT_EQ(B(table.Get("a").Get("b").ToNumber()), 1);
    B(table[3] = "three");
    EXPECT_EQ(B(table.Get(3).ToString()), "three");
}

TEST_F(LuaVarTest, CallsGiveFirstResultOrAnArrayAndNilOnError) {
    StackCheck check(lua);
    lua.Run(
        "function two() return 'a', 'b' end function none() end "
        "function fails() error('secret message') end function echo(x) return x end");
    LuaVar globals = lua.State()->GetGlobals();
    // More than one result is gathered into an array, a single one is returned as it is, and none
    // gives nil. A caller cannot tell two results from one returned table by type alone.
    LuaVar two = globals["two"].Call();
    ASSERT_TRUE(B(two.IsTable()));
    EXPECT_EQ(B(two.GetLength()), 2);
    EXPECT_EQ(B(two.Get(2).ToString()), "b");
    EXPECT_TRUE(B(globals["none"].Call().IsNil()));

    // Emptied so that the text found below can come from this failure alone.
    lua.ClearDebugText();
    LuaVar failed = globals["fails"].Call();
    EXPECT_TRUE(B(failed.IsBound()));
    EXPECT_TRUE(B(failed.IsNil()));
    EXPECT_NE(B(lua.DebugText().find("stack traceback")), std::string::npos);
    EXPECT_NE(B(lua.DebugText().find("secret message")), std::string::npos) << "the error text is reported";

    EXPECT_EQ(B(LuaVar(globals["echo"]).Call(LuaVar::FromString(lua.State(), "x")).ToString()), "x");
    // Calling a field that does not exist ends in nil as well, without an exception for the caller
    // to handle.
    EXPECT_TRUE(B(globals["missing"].Call().IsNil()));
}

TEST_F(LuaVarTest, OptionalHooksRunAsMethodsAndAMissingOneIsSilent) {
    StackCheck check(lua);
    // The hook stores tostring(extra) because a plain nil would leave no entry in the list, and
    // the test could not see that the argument was absent.
    lua.Run(
        "t = { name = 'level', seen = {} } "
        "function t.hook(self, extra) self.seen[#self.seen + 1] = tostring(extra) return self.name end "
        "t.callable = setmetatable({}, { __call = function(_, self) return 'called with ' .. self.name end })");
    // Taken from the globals so that the calls below pass this table as self.
    LuaVar t = lua.State()->GetGlobals().Get("t");
    lua.ClearDebugText();
    EXPECT_EQ(B(t["hook"].CallOrGet().ToString()), "level");
    // Lua hands the callable itself to __call first and the arguments after it, so the owning
    // table arrives as the second parameter.
    EXPECT_EQ(B(t["callable"].CallOrGet().ToString()), "called with level");
    // Passes the table and then the given argument, so the list in "seen" gets "x" as its second
    // entry.
    EXPECT_EQ(B(t["hook"].CallMethodIfPresent(LuaVar::FromString(lua.State(), "x")).ToString()), "level");
    EXPECT_EQ(B(t.Get("seen").Get(1).ToString()), "nil") << "the table is the only argument";
    EXPECT_EQ(B(t.Get("seen").Get(2).ToString()), "x");
    // "name" exists but holds a string, which counts as no hook: the result is nil and not the
    // string.
    for (const char* absent : {"missing", "name"}) {
        EXPECT_TRUE(B(t[absent].CallOrGet().IsNil())) << absent;
    }
    EXPECT_EQ(lua.DebugText(), "") << "a hook left out is no error";
}

TEST_F(LuaVarTest, ProtectedCallsMakeNoNewFunctionsAndSurviveAReplacedRegistry) {
    StackCheck check(lua);
    lua.Run(
        "function none() end function fails() error('x') end "
        "reader = setmetatable({}, { __index = function(t, k) return k end })");
    LuaVar globals = lua.State()->GetGlobals();
    LuaVar none = globals.Get("none");
    LuaVar reader = globals.Get("reader");
    // Warms both paths up, so that whatever is created on first use already exists before memory
    // is measured.
    none.Call();
    reader.Get("warm");
    // With the collector stopped, memory in use grows by whatever is made:
    // the message handler and the read through "__index" are made only once.
    lua_State* L = lua.L();
    lua_gc(L, LUA_GCSTOP, 0);
    // Lua reports whole kilobytes and the remaining bytes separately; joining the two gives an
    // exact byte count.
    const int before = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    for (int i = 0; i < 1000; ++i) {
        none.Call();
        // The handler's parameter is also named k, so this string is already interned and pushing
        // it takes no new memory.
        reader.Get("k");
    }
    const int after = lua_gc(L, LUA_GCCOUNT, 0) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    lua_gc(L, LUA_GCRESTART, 0);
    // Exact equality over 1000 rounds: a single closure or string made per call, or even once in
    // the loop, would show.
    EXPECT_EQ(after, before);

    // A script that overwrites the engine's registry entries does not take
    // the message handler away: errors still end in nil and a traceback.
    lua.Run(
        "local registry = debug.getregistry() "
        "for key, value in pairs(registry) do "
        "  if type(key) == 'userdata' and type(value) == 'function' then registry[key] = 'junk' end "
        "end");
    lua.ClearDebugText();
    EXPECT_TRUE(B(globals["fails"].Call().IsNil()));
    EXPECT_NE(lua.DebugText().find("stack traceback"), std::string::npos);
    EXPECT_EQ(B(reader.Get("again").ToString()), "again");
}

TEST_F(LuaVarTest, MetamethodErrorsNeverEscapeIntoNativeCode) {
    StackCheck check(lua);
    // An error raised outside a protected call would reach Lua's panic function and end the
    // process, so reads, writes and comparisons that may run metamethods have to be protected.
    LuaVar trap = lua.Run(
        "return setmetatable({}, { __index = function() error('read') end,"
        " __newindex = function() error('write') end, __eq = function() error('eq') end })");
    lua.ClearDebugText();
    EXPECT_TRUE(B(trap.Get("anything").IsNil()));
    // A failed write has no result to show; the caller learns of it from the debug text alone.
    B(trap["x"] = 5);
    LuaVar twin = lua.State()->NewTable();
    // Lua 5.1 runs __eq only for two different tables that share the same handler, so the twin
    // needs the trap's metatable for the error to be raised at all.
    B(twin.SetMetatable(trap.GetMetatable()));
    // A comparison that fails counts as unequal.
    EXPECT_FALSE(B(trap == twin));
    EXPECT_NE(B(lua.DebugText().find("stack traceback")), std::string::npos);
    // Reading a field of a number is no error at all.
    EXPECT_TRUE(B(Eval("5").Get("x").IsNil()));
    // "__index" tables are followed without running code.
    EXPECT_EQ(B(lua.Run("return setmetatable({}, { __index = { y = 2 } })").Get("y").ToNumber()), 2);
    // Strings carry a metatable whose __index is the string library, so a field of a string var is
    // found there.
    EXPECT_EQ(B(Eval("'abc'").Get("len").GetTypeName()), "function");
}

TEST_F(LuaVarTest, ReadsThroughIndexHandlersGiveWhatLuaGives) {
    StackCheck check(lua);
    // The handlers are built to give the game away: mid answers only if it receives itself and not
    // the outer table, giving "k!", and callable answers "indexed k" or "called" depending on how
    // it was used. The lamp's getter doubles base, so glow reads as 8.
    lua.Run(
        "mid = setmetatable({}, { __index = function(t, k) if t == mid then return k .. '!', 'more' end end })\n"
        "callable = setmetatable({}, { __call = function() return 'called' end,"
        "                              __index = function(t, k) return 'indexed ' .. k end })\n"
        "local Lamp = setupMetatable('Lamp')\n"
        "Lamp.__getters.glow = function(o) return o.base * 2 end\n"
        "function Lamp.shine(self) end\n"
        "cases = {\n"
        "  several = setmetatable({}, { __index = function() return 'first', 'second' end }),\n"
        "  none = setmetatable({}, { __index = function() end }),\n"
        "  chained = setmetatable({}, { __index = mid }),\n"
        "  text = setmetatable({}, { __index = 'abc' }),\n"
        "  callableTable = setmetatable({}, { __index = callable }),\n"
        "  lamp = setmetatable({ base = 4 }, getClass('Lamp')),\n"
        "}");
    struct Case {
        const char* table;
        const char* key;
    };
    const Case cases[] = {
        {"several", "k"},        // one result, the first
        {"none", "k"},           // no result reads as nil
        {"chained", "k"},        // the handler gets the table of the chain it sits on, and the key
        {"text", "len"},         // a string handler is indexed as Lua indexes a string
        {"callableTable", "k"},  // a callable table is indexed, not called
        {"lamp", "glow"},        // a script class's property getter
        {"lamp", "shine"},       // a script class's method
        {"lamp", "dark"},        // missing on the class too
    };
    for (const Case& c : cases) {
        // Builds the same access as script text, for example cases.several['k'], so that Lua's own
        // answer is the yardstick instead of a value written down here.
        const std::string access = std::string("cases.") + c.table + "['" + c.key + "']";
        const LuaVar expected = lua.Run("return " + access);
        const LuaVar read = B(lua.State()->GetGlobals().Get("cases").Get(c.table).Get(c.key));
        // Functions compare by identity, so for "len" and "shine" both ways must arrive at the
        // very same function.
        EXPECT_TRUE(B(read == expected)) << access << ": " << read.ToDebugString() << " where Lua reads "
                                         << expected.ToDebugString();
    }
    // Checked once at the end: none of the reads, the missing ones included, may have reported an
    // error.
    EXPECT_EQ(lua.DebugText(), "");
}

TEST_F(LuaVarTest, CallMethodIsTrueAsksTheMethodWithItsTableAndTakesTheFirstResult) {
    StackCheck check(lua);
    // makeCase stores its function under "ask". The first three cases have no function there: an
    // absent or false field means a quiet no, while true cannot be called and is reported as an
    // error.
    lua.Run(
        "local Signpost = setupMetatable('Signpost') "
        "function Signpost.inherited(self) return self.name == 'post' end "
        "calls = 0 "
        "function makeCase(f) local t = { name = 'post', ask = f } return t end "
        "cases = {\n"
        "  missing = {},\n"
        "  falseValue = { ask = false },\n"
        "  notCallable = { ask = true },\n"
        "  yes = makeCase(function(self) calls = calls + 1 return self.name == 'post' end),\n"
        "  zero = makeCase(function() return 0 end),\n"
        "  no = makeCase(function() return nil end),\n"
        "  nothing = makeCase(function() end),\n"
        "  falseThenMore = makeCase(function() return false, 'why' end),\n"
        "  fails = makeCase(function() error('broken sign') end),\n"
        "  throughClass = setmetatable({ name = 'post' }, getClass('Signpost')),\n"
        "}");
    struct Case {
        const char* table;
        const char* key;
        bool expected;
        bool reportsError;
    };
    const Case cases[] = {
        {"missing", "ask", false, false},    {"falseValue", "ask", false, false},
        {"notCallable", "ask", false, true}, {"yes", "ask", true, false},
        {"zero", "ask", true, false},        {"no", "ask", false, false},
        {"nothing", "ask", false, false},    {"falseThenMore", "ask", false, false},
        {"fails", "ask", false, true},       {"throughClass", "inherited", true, false},
    };
    const LuaVar all = lua.State()->GetGlobals().Get("cases");
    for (const Case& c : cases) {
        lua.ClearDebugText();
        EXPECT_EQ(B(all.Get(c.table).CallMethodIsTrue(c.key)), c.expected) << c.table;
        EXPECT_EQ(lua.DebugText().find("stack traceback") != std::string::npos, c.reportsError) << c.table;
    }
    // Only the "yes" case raises the counter, so 1 shows that asking does not run the method
    // twice.
    EXPECT_EQ(B(lua.State()->GetGlobals().Get("calls").ToNumber()), 1) << "one call, with the table as self";
    // Without a state or without a table there is nothing to ask, and the answer is false.
    EXPECT_FALSE(B(LuaVar().CallMethodIsTrue("ask")));
    EXPECT_FALSE(B(LuaVar(lua.State()).CallMethodIsTrue("ask")));
}

TEST_F(LuaVarTest, DebugTextShowsTwoLevels) {
    StackCheck check(lua);
    // The outer table and "a" are written out; "b" sits one level deeper and is shortened to a
    // placeholder, which also keeps a table that contains itself from being followed forever.
    EXPECT_EQ(B(Eval("{a = {b = {}}}").ToDebugString()), "{\n\t\"a\" = {\n\t\t\"b\" = {..table..}\n\t}\n}");
    EXPECT_EQ(B(Eval("0.5").ToDebugString()), "0.5");
    EXPECT_EQ(B(Eval("nil").ToDebugString()), "<nil>");
    EXPECT_EQ(B(Eval("print").ToDebugString()), "<C function>");
    EXPECT_EQ(B(Eval("function() end").ToDebugString()), "<Lua function>");
    EXPECT_EQ(B(Eval("null").ToDebugString()), "<light user data>");
}

TEST_F(LuaVarTest, OptionsCallablesAndSnippets) {
    StackCheck check(lua);
    // Without a count the search runs until the null pointer at the end, so a list passed that way
    // needs one.
    static const char* const kList[] = {"ok", "ok_cancel", "yes_no", nullptr};
    EXPECT_EQ(B(Eval("'yes_no'").ToOption(kList)), 2);
    // With a count of 2 only "ok" and "ok_cancel" are compared, so the entry at index 2 is not
    // found.
    EXPECT_EQ(B(Eval("'yes_no'").ToOption(kList, 2)), -1);
    // Names are compared with their case, and -1 stands for no match.
    EXPECT_EQ(B(Eval("'OK'").ToOption(kList)), -1);
    // A counted list needs no end marker: nothing past the count is read.
    static const char* const kCounted[] = {"never", "always"};
    EXPECT_EQ(B(Eval("'sometimes'").ToOption(kCounted, 2)), -1);
    EXPECT_EQ(B(Eval("{style = 'ok_cancel'}").GetFieldOption("style", kList)), 1);

    EXPECT_TRUE(B(Eval("print").IsCallable()));
    EXPECT_TRUE(B(lua.Run("return setmetatable({}, {__call = function() end})").IsCallable()));
    // The __call handler is itself a table here, so the check follows handlers until it meets a
    // real function.
    EXPECT_TRUE(B(lua.Run("return setmetatable({}, {__call = setmetatable({}, {__call = print})})").IsCallable()));
    EXPECT_FALSE(B(Eval("{}").IsCallable()));
    EXPECT_FALSE(B(Eval("'print'").IsCallable()));

    EXPECT_TRUE(B(Eval("{1, 2}").IsArray()));
    // One named key is enough to make a table no array, even when its numbered part has no gaps.
    EXPECT_FALSE(B(Eval("{1, x = 2}").IsArray()));

    LuaVar self = Eval("{value = 20}");
    // The snippet reaches the var under the name self, giving 20 + 1 = 21, and no global named
    // _this remains afterwards.
    EXPECT_EQ(B(self.RunWithSelf("return self.value + 1").ToNumber()), 21);
    EXPECT_TRUE(B(lua.State()->GetGlobals().Get("_this").IsNil()));
}

TEST_F(LuaVarTest, BuildingAndCopyingValues) {
    StackCheck check(lua);
    // The list starts as nil; the first append turns it into a table.
    LuaVar list(lua.State());
    B(list.AppendString("a"));
    // The returned var refers to the table stored in the list, not to a copy, so the write below
    // shows up as element 2.
    LuaVar inner = list.AppendNewTable();
    B(inner["x"] = 1);
    EXPECT_EQ(B(list.GetLength()), 2);
    EXPECT_EQ(B(list.Get(2).Get("x").ToNumber()), 1);

    LuaVar source = Eval("{a = {b = {c = 1}}}");
    // A depth of -1 copies nested tables all the way down. A depth of 1 copies the outer table
    // alone, so its "a" is still the source's table.
    LuaVar deep = source.Copy(-1);
    LuaVar shallow = source.Copy(1);
    EXPECT_FALSE(B(deep.Get("a") == source.Get("a")));
    EXPECT_TRUE(B(shallow.Get("a") == source.Get("a")));
    LuaVar plain = Eval("5").Copy(-1);
    EXPECT_EQ(B(plain.ToNumber()), 5);

    LuaVar holder = lua.State()->NewTable();
    // Functions arrive as source text and are compiled when copied. Text that does not compile,
    // and a value such as 4 that is no function, leave the field nil.
    LuaVar functions = Eval("{f = 'function() return 3 end', g = 'not valid lua (', h = 4}");
    B(holder.CopyFunctionField(functions, "f"));
    B(holder.CopyFunctionField(functions, "g"));
    B(holder.CopyFunctionField(functions, "h"));
    EXPECT_EQ(B(holder.Get("f").Call().ToNumber()), 3);
    EXPECT_TRUE(B(holder.Get("g").IsNil()));
    EXPECT_TRUE(B(holder.Get("h").IsNil()));

    LuaVar meta = Eval("{__index = {m = 9}}");
    LuaVar object = lua.State()->NewTable();
    B(object.SetMetatable(meta));
    EXPECT_EQ(B(object.Get("m").ToNumber()), 9);
    // Setting a var that holds nil removes the metatable, so the inherited "m" is no longer found.
    B(object.SetMetatable(LuaVar(lua.State())));
    EXPECT_TRUE(B(object.Get("m").IsNil()));
    // Strings share one metatable: it is never replaced through a var.
    B(Eval("'text'").SetMetatable(meta));
    EXPECT_EQ(B(Eval("('x'):rep(2)").ToString()), "xx");
}

TEST_F(LuaVarTest, IteratorWalksEveryPairOnce) {
    StackCheck check(lua);
    LuaVar table = Eval("{a = 1, b = 2, c = 3}");
    double sum = 0;
    int count = 0;
    // A default-constructed iterator serves as the end mark. Lua promises no order for named keys,
    // so just the count and the sum, 1 + 2 + 3 = 6, are compared.
    for (KX::LuaTableIterator it(table), end; it != end; it.Next()) {
        sum += it.Value().ToNumber();
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sum, 6);
    KX::LuaTableIterator empty(Eval("{}"));
    EXPECT_TRUE(B(empty.AtEnd()));
    // A value that is no table gives an iterator that is at its end from the start, so a loop over
    // it simply does not run.
    KX::LuaTableIterator notTable(Eval("5"));
    EXPECT_TRUE(B(notTable == KX::LuaTableIterator()));
}

TEST_F(LuaVarTest, StackSlotsAndPops) {
    lua_State* L = lua.L();
    // No StackCheck here, because the test moves the height on purpose and follows it by hand.
    const int top = lua.Top();
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
    // Building a var from a slot takes the value out of the stack: with 1, 2, 3 pushed, -2 is the
    // 2, and 1, 3 remain.
    LuaVar middle(KX::LuaStackSlot{lua.State(), -2});
    EXPECT_EQ(B(middle.ToNumber()), 2);
    EXPECT_EQ(lua.Top(), top + 2);
    // Index -1 is now the 3, since the slot below it has been removed; the 1 is left alone.
    LuaVar last(KX::LuaStackSlot{lua.State(), -1});
    EXPECT_EQ(B(last.ToNumber()), 3);
    // Replaces the held 3 with the remaining 1 and removes its slot as well, which brings the
    // stack back to its starting height.
    last.AssignFromStack(-1);
    EXPECT_EQ(B(last.ToNumber()), 1);
    EXPECT_EQ(lua.Top(), top);
}

}  // namespace
