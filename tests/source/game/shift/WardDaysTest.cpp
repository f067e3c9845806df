// The ward days' shared rules in content/script/WardDays.lua, run on small
// stand-ins for the running level, its task system and the heroine: her
// errands wait their turns in the order given, and closing time sends every
// group home except those already on their way to pay, or paying.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "source/game/app/ClassRegistry.h"
#include "source/game/patients/CustomerGroupStates.h"
#include "tests/support/ScriptTestState.h"

namespace {

// The task system keeps each scripted animation by name while it runs;
// `started` lists the errands' animations as they begin. An animation's
// steps collect in one list, so that `finish` can run the last one, which
// the errand queue adds to end the errand.
const char* const kTaskSystem = R"(
    started, running = {}, {}
    taskSystem = {}
    function taskSystem:getScriptedAnimation(name) return running[name] end
    function taskSystem:newAnimation(description, actors)
        local animation = { name = description.name, actor = actors[1], steps = {} }
        function animation:add(step)
            self.steps[#self.steps + 1] = step
            return self
        end
        running[description.name] = animation
        started[#started + 1] = description.name
        return animation
    end
    function finish(name)
        local animation = running[name]
        animation.steps[#animation.steps].start({})
        if running[name] == animation then running[name] = nil end
    end
    hero, level = {}, {}
    due = {}
    function errand(name)
        due[name] = true
        return wardDays.queueErrand(name, function() return due[name] end, function(animation)
            return animation:add({ class = 'WalkToTask', actor = hero, target = name })
        end)
    end
)";

class WardDaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/WardDays.lua") + "')");
        ASSERT_TRUE(lua.Run("return type(wardDays) == 'table'").ToBoolean()) << lua.DebugText();
        lua.Run(kTaskSystem);
    }
    std::string Started() { return lua.Run("return table.concat(started, ' ')").ToString().Bytes(); }

    KX::Test::ScriptTestState lua;
};

TEST_F(WardDaysTest, ErrandsGivenWhileSheWorksAreCarriedOutInTheOrderGivenPassingOverOneNoLongerDue) {
    ASSERT_TRUE(lua.Run("return errand('first')").ToBoolean()) << lua.DebugText();
    EXPECT_EQ(Started(), "first");
    EXPECT_TRUE(lua.Run("return running.first.actor == hero").ToBoolean());
    for (const char* name : {"second", "gone", "third", "fourth"})
        EXPECT_TRUE(lua.Run("return errand('" + std::string(name) + "')").ToBoolean()) << name;
    EXPECT_EQ(Started(), "first") << "the errands given while she works wait their turns";

    // The patients of "gone" leave before its turn: it was due when given.
    lua.Run("due.gone = false");
    lua.Run("finish('first')");
    EXPECT_EQ(Started(), "first second");
    lua.Run("finish('second')");
    EXPECT_EQ(Started(), "first second third");
    lua.Run("finish('third')");
    EXPECT_EQ(Started(), "first second third fourth");
    lua.Run("finish('fourth')");
    EXPECT_EQ(Started(), "first second third fourth");
    EXPECT_EQ(lua.DebugText().find("traceback"), std::string::npos) << lua.DebugText();

    // With nothing left she takes the next errand at once.
    EXPECT_TRUE(lua.Run("return errand('fifth')").ToBoolean());
    EXPECT_EQ(Started(), "first second third fourth fifth");
}

TEST_F(WardDaysTest, ANewShiftStartsWithoutTheErrandsLeftWaitingInTheLastAndNoneAreTakenWithoutHer) {
    lua.Run("errand('first') errand('left over')");
    lua.Run("level = {} running = {}");
    lua.Run("errand('new shift')");
    EXPECT_EQ(Started(), "first new shift");
    lua.Run("finish('new shift')");
    EXPECT_EQ(Started(), "first new shift");

    for (const char* missing : {"hero", "taskSystem", "level"}) {
        lua.Run("kept = " + std::string(missing) + " " + missing + " = nil");
        EXPECT_FALSE(lua.Run("return errand('without')").ToBoolean()) << missing;
        lua.Run(std::string(missing) + " = kept");
    }
    EXPECT_EQ(Started(), "first new shift");
}

// Every kind of group the game makes, in each state of a group on its way to
// pay or paying (as the rule reads them), already leaving, or in the middle
// of its visit; among them a node that is no group at all.
TEST_F(WardDaysTest, ClosingTimeSendsEveryKindOfGroupHomeButThoseOnTheirWayToPayOrPaying) {
    lua.Run("kinds = {}");
    for (const ClassRegistration& row : kClassRegistry) {
        const std::string name = row.name;
        const std::string suffix = "CustomerGroup";
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            lua.Run("kinds[#kinds + 1] = '" + name + "'");
    }
    ASSERT_GE(lua.Run("return #kinds").ToNumber(), 2.0);
    const std::string wrong = lua.Run(R"(
        local states = { 'Leaving', 'Ordering', 'Eating', 'WaitingAtLookout' }
        for state in pairs(wardDays.payingStates) do states[#states + 1] = state end
        local function leave(self, ...) self.sent = select('#', ...) == 1 and select(1, ...) == false end
        local nodes = { { className = 'Table', state = 'Ordering', leave = leave } }
        for _, kind in ipairs(kinds) do
            for _, state in ipairs(states) do nodes[#nodes + 1] = { className = kind, state = state, leave = leave } end
        end
        for i, node in ipairs(nodes) do node.getSibling = function() return nodes[i + 1] end end
        wardDays.sendGroupsHome({ gameLayer = { firstChild = function() return nodes[1] end } })
        local wrong = {}
        for _, node in ipairs(nodes) do
            local goes = node.className ~= 'Table' and node.state ~= 'Leaving' and not wardDays.payingStates[node.state]
            if (node.sent == true) ~= goes then wrong[#wrong + 1] = node.className .. ':' .. node.state end
        end
        return 'wrong: ' .. table.concat(wrong, ' ')
    )")
                                  .ToString()
                                  .Bytes();
    EXPECT_EQ(wrong, "wrong: ") << lua.DebugText();
}

// The list the rule reads holds the game's states of a group that has set
// out to pay, from looking for its place at the counter to the payment's
// animation, and no other: a state left out sends such a group home with
// what it owes.
TEST_F(WardDaysTest, TheStatesThatStillPayAreTheGamesStatesFromSettingOutToPayToThePayment) {
    namespace State = CustomerGroupState;
    std::set<std::string> expected;
    for (const KX::utf8string* state :
         {&State::LookingForCounterPositionToPay, &State::WalkingToCounterFromTable, &State::WalkingToCounter,
          &State::InQueueAtCounter, &State::Paying, &State::PayingAnimation})
        expected.insert(state->Bytes());
    std::set<std::string> listed;
    lua.Run(
        "names = {} for state, pays in pairs(wardDays.payingStates) do names[#names + 1] = state .. '=' .. "
        "tostring(pays) end");
    const KX::LuaVar names = lua.State()->GetGlobals().Get("names");
    for (int i = 1; i <= names.GetLength(); ++i) {
        const std::string entry = names.Get(i).ToString().Bytes();
        const std::string::size_type equals = entry.rfind('=');
        EXPECT_EQ(entry.substr(equals + 1), "true") << entry;
        listed.insert(entry.substr(0, equals));
    }
    EXPECT_EQ(listed, expected);
}

}  // namespace
