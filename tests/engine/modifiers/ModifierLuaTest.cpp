// The Lua face of the modifiers: the classes "Modifier", "ModifierGroup",
// "ModifierDelay" and "ModifierFraction", the onTick and calcFraction hooks,
// and Modifier::FromLua.

#include <gtest/gtest.h>

#include "engine/modifiers/Modifier.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFraction.h"
#include "tests/engine/modifiers/ScriptedTree.h"

namespace {

using KXTest::ScriptedTree;

// A script builds a chain with atEnd, also, a group, function values and an
// onTick that says stop; ten frames of 16 ms (each followed by the purge) must
// leave exactly this log, and nothing alive afterwards.
TEST(ModifierLua, ScriptChainOverTenFrames) {
    // The bench owns the script state and the tree that the script reaches as KX.animTree, so both
    // outlive the modifiers made below.
    ScriptedTree t;
    // Leftover milliseconds drive the log. B's 40 ms end in the third frame (48 ms gone), so F
    // first hears the remaining 8. A's false in that frame passes its whole 16 on to G, where G1
    // hears 16 and D is left with 4 to wait. In frame 4 D uses those 4, the group ends, and H
    // hears 12.
    t.Run(R"(
        log = {}
        frame = 0
        local function note(text) log[#log + 1] = frame .. " " .. text end
        local tree = KX.animTree

        -- A: a plain modifier whose hook says stop on its third call.
        local calls = 0
        A = tree:atEnd({ class = "Modifier", name = "A", onTick = function(self, ms)
            calls = calls + 1
            note("A " .. ms)
            if calls == 3 then return false end
        end })
        -- B runs beside A: a wait of 40 ms.
        B = A:also({ class = "ModifierDelay", duration = 40 })
        -- After B: a function value that runs until it finishes itself on its
        -- second call and hands 5 ms on.
        local fcalls = 0
        F = B:atEnd(function(self, ms)
            fcalls = fcalls + 1
            note("F " .. ms)
            if fcalls == 2 then self:finish(); return 5 end
        end)
        -- After A: a group of a 20 ms wait and a function that stops at once,
        -- and after the group one more function that stops on its second call.
        G = A:atEndGroup("G")
        D = G:add({ class = "ModifierDelay", duration = 20 })
        G1 = G:add(function(self, ms) note("G1 " .. ms); return false end)
        local hcalls = 0
        H = G:atEnd(function(self, ms)
            hcalls = hcalls + 1
            note("H " .. ms)
            if hcalls == 2 then return false end
        end)
    )");

    // H stops in frame 5, so the other five frames must add nothing to the log.
    for (int frame = 1; frame <= 10; ++frame) {
        // The frame number goes in before the tick because note() stamps each entry with the
        // global of that moment.
        t.Run("frame = " + std::to_string(frame));
        t.Frame(16);
    }

    const KX::LuaVar log = t.Run("return table.concat(log, ', ')");
    // Order within a frame counts too: what follows A runs before B and its follower, so G1 comes
    // before F in frame 3 and H before F in frame 4.
    EXPECT_STREQ(log.ToString().c_str(), "1 A 16, 2 A 16, 3 A 16, 3 G1 16, 3 F 8, 4 H 12, 4 F 16, 5 H 16");
    EXPECT_TRUE(t.tree->GetChildren().IsEmpty());
    // Every modifier the script made is gone: their tables are marked deleted.
    const KX::LuaVar deleted = t.Run(
        "return A.__deleted and B.__deleted and F.__deleted and G.__deleted and D.__deleted and "
        "G1.__deleted and H.__deleted");
    // The globals A to H keep the Lua tables reachable after the C++ objects are gone, which is
    // what lets the script still read __deleted.
    EXPECT_TRUE(deleted.ToBoolean());
}

// One script collects each answer as a word in out, and the joined string is compared at the end,
// so the words must stay in the order of the script's steps. An index out of range, negative ones
// included, gives nil and not an error. A member that the class lacks, such as isGroup on a plain
// modifier, also reads as nil.
TEST(ModifierLua, MembersReadAndLinkModifiers) {
    ScriptedTree t;
    const KX::LuaVar result = t.Run(R"(
        local tree = KX.animTree
        local m = tree:atEnd({ class = "Modifier" })
        m.name = "plain"
        local out = {}
        out[#out + 1] = m:getName()
        out[#out + 1] = tostring(m.hasChildren)
        local child = m:atEnd(5)               -- anything else is a wait of 0 ms
        out[#out + 1] = tostring(m.hasChildren)
        out[#out + 1] = tostring(m:getChild(0) == child)
        out[#out + 1] = tostring(m:getChild(7))
        out[#out + 1] = tostring(m:getChild(-1))
        local g = tree:addGroup("walk")
        out[#out + 1] = tostring(g.isGroup) .. "/" .. tostring(m.isGroup)
        out[#out + 1] = tostring(g.hasContents)
        local inside = g:add({ class = "ModifierDelay", duration = 5 })
        out[#out + 1] = tostring(g.hasContents) .. "/" .. tostring(g:getContent(0) == inside)
        out[#out + 1] = tostring(g:getContent(3))
        m:remove()
        out[#out + 1] = tostring(m.isDone)     -- the finished bit only
        inside:finish()
        out[#out + 1] = tostring(inside.isDone)
        m:setStatus(12)
        m:clearStatus(4)
        return table.concat(out, " ")
    )");
    // The last two words set remove() apart from finish(): after remove() isDone still reads
    // false, after finish() it reads true.
    EXPECT_STREQ(result.ToString().c_str(), "plain false true true nil nil true/nil false true/true nil false true");
    // The status word keeps the script's bits beside the engine's.
    KX::Modifier* m = nullptr;
    // No frame has run, so nothing was purged and the removed m is still the tree's first child;
    // the group was added after it.
    ASSERT_TRUE(t.tree->GetChild(0)->GetTable().TryToObject(m));
    // 12 is 8 + 4, and clearing 4 leaves 8. The mark left by remove() does not show up in this
    // word.
    EXPECT_EQ(m->GetStatus(), 8u);
}

// The methods are fetched from the metatable so that they can be called with a wrong self: an
// empty table, a number, nil and a string. select("#", ...) counts nils as well, so 0 means that
// the call returned no value at all, not that it returned nil.
TEST(ModifierLua, MembersWithoutAModifierSelfDoNothing) {
    ScriptedTree t;
    const KX::LuaVar result = t.Run(R"(
        local m = KX.animTree:atEnd({ class = "Modifier" })
        local cls = getmetatable(m)
        local function count(...) return select("#", ...) end
        local out = {}
        out[#out + 1] = count(cls.atEnd({}, function() end))
        out[#out + 1] = count(cls.getChild(42, 0))
        out[#out + 1] = count(cls.remove(nil))
        out[#out + 1] = count(cls.setName("x", "y"))
        return table.concat(out, " ")
    )");
    EXPECT_STREQ(result.ToString().c_str(), "0 0 0 0");
    // Only m hangs in the tree; the atEnd call on the empty table added nothing.
    EXPECT_EQ(t.tree->GetChildren().Count(), 1);
}

// A value that already is a modifier resolves to that same object, a description table to a new
// modifier of its class, a function to a modifier with that function as its hook, and everything
// else to a wait that is over at once.
TEST(ModifierLua, FromLuaResolvesEveryKindOfValue) {
    ScriptedTree t;
    t.Run(R"(
        existing = KX.animTree:atEnd({ class = "ModifierDelay", duration = 1000 })
        fromDescription = { class = "ModifierFraction", duration = 300, repeatCount = 2 }
        fromFunction = function(self, ms) return false end
    )");
    // Evaluates a Lua expression and passes its value to FromLua; the names used below are the
    // globals set by the script above.
    auto fromLua = [&t](const char* expr) { return KX::Modifier::FromLua(t.Run(std::string("return ") + expr)); };

    KX::Modifier* existing = nullptr;
    ASSERT_TRUE(t.Run("return existing").TryToObject(existing));
    // Compares addresses, because an equal copy would leave the script and the tree working on
    // different objects.
    EXPECT_EQ(fromLua("existing").get(), existing);

    auto fraction = std::dynamic_pointer_cast<KX::ModifierFraction>(fromLua("fromDescription"));
    ASSERT_TRUE(fraction);
    EXPECT_EQ(fraction->GetDuration(), 300);
    EXPECT_EQ(fraction->GetRepeatCount(), 2);

    KX::Modifier::Ptr hooked = fromLua("fromFunction");
    // The hook's false ends the modifier and hands the full 16 ms on.
    EXPECT_EQ(hooked->Tick(16), 16);
    EXPECT_TRUE(hooked->IsFinishedBit());

    // The unknown class name lands here too: the table is not refused but gives the same wait of
    // no length as nil does.
    for (const char* other : {"nil", "12", "'text'", "{ class = 'NoSuchClass' }"}) {
        auto delay = std::dynamic_pointer_cast<KX::ModifierDelay>(fromLua(other));
        ASSERT_TRUE(delay) << other;
        // With no time to wait, all 16 of the 16 ms are left over.
        EXPECT_EQ(delay->Tick(16), 16) << other;
    }
}

// Each row is a hook body, the leftover time that Tick(16) must return and whether the modifier is
// finished afterwards.
TEST(ModifierLua, OnTickResults) {
    struct HookCase {
        const char* body;
        int result;
        bool finished;
    };
    // Numbers, and strings that read as numbers, become the leftover time, cut toward zero: '7.9'
    // gives 7 and -2.5 gives -2, where rounding down would give -3. Only false and an explicit
    // finish() end the modifier; nil, true and an error pass on the whole 16 ms and leave it
    // running.
    const HookCase cases[] = {
        {"return 5", 5, false},       {"return '7.9'", 7, false},
        {"return -2.5", -2, false},   {"return false", 16, true},
        {"return nil", 16, false},    {"return true", 16, false},
        {"error('boom')", 16, false}, {"self:finish(); return 3", 3, true},
    };
    ScriptedTree t;
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.body);
        KX::Modifier::Ptr m = KX::Modifier::FromLua(t.Run(std::string("return function(self, ms) ") + c.body + " end"));
        EXPECT_EQ(m->Tick(16), c.result);
        EXPECT_EQ(m->IsFinishedBit(), c.finished);
    }
    // A plain modifier without a hook never completes by itself.
    auto plain = std::make_shared<KX::Modifier>();
    // All the time is passed on although the modifier is not done, so followers are not told apart
    // from a finished one by this number alone.
    EXPECT_EQ(plain->Tick(16), 16);
    EXPECT_FALSE(plain->IsDone());
}

// The hook gets the elapsed share of the run and its result becomes the fraction as it is, even
// outside 0 to 1. The modifier is ticked directly here, not through the tree's frames.
TEST(ModifierLua, CalcFractionReplacesTheEasing) {
    ScriptedTree t;
    const KX::LuaVar table = t.Run(R"(
        seen = {}
        return KX.animTree:atEnd({ class = "ModifierFraction", duration = 100,
            calcFraction = function(self, t) seen[#seen + 1] = t; return 2 end })
    )");
    KX::ModifierFraction* m = nullptr;
    ASSERT_TRUE(table.TryToObject(m));
    // -1 is what Tick returns while the run still has time to go; 25 of 100 ms have passed.
    EXPECT_EQ(m->Tick(25), -1);
    EXPECT_FLOAT_EQ(m->GetFraction(), 2.0f);
    EXPECT_DOUBLE_EQ(t.Run("return seen[1]").ToNumber(), 0.25);

    // A failing hook gives 0 for that tick and stays armed; nil disarms it.
    t.Run("local m = KX.animTree:getChild(0); m.calcFraction = function() error('no') end");
    // The clock moves on although the hook fails, which is why the next tick ends at 75 ms and not
    // at 50.
    EXPECT_EQ(m->Tick(25), -1);
    EXPECT_FLOAT_EQ(m->GetFraction(), 0.0f);
    t.Run("KX.animTree:getChild(0):setCalcFraction(nil)");
    EXPECT_EQ(m->Tick(25), -1);
    // With the hook gone the default easing is back: 75 / 100 gives 0.75.
    EXPECT_FLOAT_EQ(m->GetFraction(), 0.75f);
    EXPECT_FLOAT_EQ(static_cast<float>(t.Run("return KX.animTree:getChild(0).fraction").ToNumber()), 0.75f);
}

// The engine's own modifiers run without ever making their tables; a script
// that reaches one later and gives it a hook is still heard.
TEST(ModifierLua, ModifiersNoScriptReachedRunWithoutTablesAndHooksGivenLaterRun) {
    ScriptedTree t;
    auto plain = std::make_shared<KX::Modifier>();
    auto fraction = std::make_shared<KX::ModifierFraction>(100, 1, KX::Easing());
    t.tree->AtEnd(plain);
    t.tree->AtEnd(fraction);
    t.Frame(25);
    // A pending table means that neither hanging the modifier in the tree nor ticking it created
    // the Lua side.
    EXPECT_TRUE(plain->HasPendingTable());
    EXPECT_TRUE(fraction->HasPendingTable());
    EXPECT_FLOAT_EQ(fraction->GetFraction(), 0.25f);

    // GetTable() makes the table on this first request; from here on the script can set a hook on
    // a modifier that is already running.
    t.script.State()->GetGlobals()["fraction"] = fraction->GetTable();
    t.Run("fraction.calcFraction = function(self, t) return 2 end");
    t.Frame(25);
    EXPECT_FLOAT_EQ(fraction->GetFraction(), 2.0f);

    // This one never enters a tree, which shows that the hook is found by Tick itself: 16 comes
    // back before the hook is set and its 3 afterwards.
    auto late = std::make_shared<KX::Modifier>();
    EXPECT_EQ(late->Tick(16), 16);
    t.script.State()->GetGlobals()["late"] = late->GetTable();
    t.Run("late.onTick = function(self, ms) return 3 end");
    EXPECT_EQ(late->Tick(16), 3);
    t.Run("fraction, late = nil, nil");
}

// A description may give its wait as duration, as time, or as another modifier whose end it waits
// for.
TEST(ModifierLua, DelayDescriptions) {
    ScriptedTree t;
    t.Run(R"(
        watched = KX.animTree:atEnd({ class = "ModifierDelay", duration = 1000 })
        byTime = KX.animTree:atEnd({ class = "ModifierDelay", time = 30 })
        byModifier = KX.animTree:atEnd({ class = "ModifierDelay", modifier = watched })
    )");
    KX::ModifierDelay* byTime = nullptr;
    KX::ModifierDelay* watching = nullptr;
    ASSERT_TRUE(t.Run("return byTime").TryToObject(byTime));
    ASSERT_TRUE(t.Run("return byModifier").TryToObject(watching));
    // Read before the first frame, since a wait of 30 ms is over and purged after a frame of 500.
    EXPECT_EQ(byTime->GetRemaining(), 30);
    KX::Modifier::Ptr byModifier = watching->SharedFromThis();  // outlives the purge
    t.Frame(500);
    EXPECT_FALSE(byModifier->IsFinishedBit());
    // The watched wait reaches its 1000 ms in this frame, and the modifier waiting for it finishes
    // in the same frame.
    t.Frame(500);
    EXPECT_TRUE(byModifier->IsFinishedBit());
}

}  // namespace
