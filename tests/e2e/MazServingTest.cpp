// The built program on the ward's first day, end to end under the virtual
// display: a player who only clicks, the way the window reports clicks,
// serves the first group that orders. Velmira fetches what it asked for
// from the stations, hands it over at its table, and the group eats, walks
// to the counter to pay, is rung up at the register and walks out, the
// shift's score rising by its payment.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"

namespace {

namespace fs = std::filesystem;

class MazServing : public KX::Test::GameCopyTest {
protected:
    MazServing() : GameCopyTest("maz_serving") {}
};

// What a group of the ward pays for two products at a mood: per product by
// the mood, and the tip for the mood half as much again at a table.
int PaymentForTwoAt(int mood) {
    const int perProduct = mood == 0 ? 2 : mood == 1 ? 4 : mood <= 6 ? 6 : mood == 7 ? 8 : 10;
    const int moodTip = mood < 2 ? 0 : mood <= 6 ? 1 : mood == 7 ? 3 : 5;
    return perProduct * 2 + static_cast<int>((1 + moodTip) * 1.5);
}

TEST_F(MazServing, APlayerWhoOnlyClicksServesAGroupThatEatsPaysAtTheCounterAndLeaves) {
    // Every group of this run orders a glass of water and a pill together.
    // The player waits for the first group that orders, clicks the
    // dispenser and the cabinet (each once it is ready and she is free)
    // until her tray holds both, then clicks the group's table, and once
    // the group waits at the counter to pay, the register. The hook notes
    // the counter's bags (alpha and tag) as the group starts paying,
    // writes down each state the group enters with the shift's score, the
    // group's mood when it pays (each as the state begins, before the
    // group acts on it), and once its patients have walked out of the ward,
    // quits.
    const fs::path record = folder.Path() / "served.txt";
    KX::Test::WriteWardHook(game.content, R"(
        if frames == 30 then
            lines, states = {}, {}
            level.generateOrderDescription = function(steps, size, group)
                return { class = 'Order', steps = { { '#water', '#pill' } } }
            end
            local shows = level.onCustomerGroupStateEnter
            level.onCustomerGroupStateEnter = function(self, group, state)
                shows(self, group, state)
                if not served and state == 'Ordering' then served = group end
                if group ~= served then return end
                states[#states + 1] = state
                lines[#lines + 1] = string.format('state %s %d %d', state, level.score, level.elapsedTime)
                if state == 'PayingAnimation' then lines[#lines + 1] = 'mood ' .. group.mood end
                if state == 'Paying' then
                    local shown = {}
                    for row = 1, 3 do
                        local bag = level:getSpriteExt('bag_row' .. row)
                        shown[row] = string.format('%d:%d', bag:getAlpha(), bag:getTag())
                    end
                    lines[#lines + 1] = 'bags ' .. table.concat(shown, ' ')
                end
                if state == 'Leaving' then
                    members = {}
                    for _, member in ipairs(group.customers) do members[member] = true end
                end
            end
        end
        if not lines or written then return end
        local tray = level:getChild('tray')
        local function count(name)
            local n = 0
            for _, product in ipairs(tray.products) do n = n + (product.name == name and 1 or 0) end
            return n
        end
        local busy = taskSystem:getScriptedAnimation('preShift') or taskSystem:getScriptedAnimation('fetch') or
                     taskSystem:getScriptedAnimation('serve') or hero.state ~= 'idle'
        if served and served.state == 'Ordering' and not busy and level.elapsedTime >= (nextClick or 0) then
            -- One click at a time; the next after the work it started had time to begin.
            nextClick = level.elapsedTime + 500
            local stations = { ['#water'] = { 'water_dispenser', 1596, 200 }, ['#pill'] = { 'pill_cabinet', 1256, 184 } }
            for _, product in ipairs({ '#water', '#pill' }) do
                local station = stations[product]
                if count(product) < served.order:countProduct(product) then
                    if level:getObject(station[1]).state == 'available' then
                        lines[#lines + 1] = 'fetch ' .. product
                        KX.postClick(station[2], station[3])
                    end
                    return
                end
            end
            local seat = served.table
            lines[#lines + 1] = 'serve ' .. seat.name
            local middle = seat:toGlobal(160, 96)
            KX.postClick(middle.x, middle.y)
        end
        if served and served.state == 'Paying' and not busy and level.elapsedTime >= (nextClick or 0) then
            nextClick = level.elapsedTime + 500
            local register = level:getObject('register')
            lines[#lines + 1] = 'ring up'
            KX.postClick(register.screenX + register:getWidth() / 2, register.screenY + register:getHeight() / 2)
        end
        if members then
            for _, character in ipairs(level:getCharacters()) do
                if members[character] and level.elapsedTime < 120000 then return end
            end
            lines[#lines + 1] = 'gone ' .. table.concat(states, ',')
            )" + KX::Test::WriteLinesAndQuit(record) +
                                              R"(
        end)");
    // The hook ends the run; the time is a safety net for a busy machine.
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "served.png", "300", 360, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = KX::Test::ReadFile(record);

    // The group ordered, was served from the two stations at its table, ate,
    // walked from its table to the counter, paid there once she rang it up
    // and left, in this order.
    EXPECT_EQ(KX::Test::RecordField(text, "gone"),
              "Ordering,Eating,None,LookingForCounterPositionToPay,WalkingToCounterFromTable,InQueueAtCounter,Paying,"
              "PayingAnimation,Leaving")
        << text << run.output;
    EXPECT_NE(text.find("ring up\n"), std::string::npos) << text;
    // Paying in the first free row, its bag shows (alpha 1, tag 1); the
    // other rows' bags stay hidden.
    EXPECT_EQ(KX::Test::RecordField(text, "bags"), "1:1 0:0 0:0") << text;
    EXPECT_NE(text.find("fetch #water\n"), std::string::npos) << text;
    EXPECT_NE(text.find("fetch #pill\n"), std::string::npos) << text;
    EXPECT_NE(text.find("serve table"), std::string::npos) << text;

    // Score and time as each state began.
    std::map<std::string, std::pair<int, int>> at;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, state;
        int score = 0, time = 0;
        if (words >> word >> state >> score >> time && word == "state") at[state] = {score, time};
    }
    ASSERT_EQ(at.count("PayingAnimation"), 1u) << text;
    ASSERT_EQ(at.count("Leaving"), 1u) << text;
    const std::string mood = KX::Test::RecordField(text, "mood");
    ASSERT_FALSE(mood.empty()) << text;
    // The whole order at once earned 5 a product as it was handed over,
    // while the group ate; its payment went to the score as it paid, and
    // the group left once the floaters of its payment (its money and its
    // tip) had risen, a turn of 300 ms each.
    EXPECT_EQ(at["LookingForCounterPositionToPay"].first - at["Eating"].first, 5 * 2) << text;
    EXPECT_EQ(at["Leaving"].first - at["LookingForCounterPositionToPay"].first, PaymentForTwoAt(std::stoi(mood)))
        << text;
    EXPECT_GE(at["Leaving"].second - at["PayingAnimation"].second, 600) << text;
}

}  // namespace
