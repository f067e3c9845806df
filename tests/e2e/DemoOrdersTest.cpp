// What the demo's patients order, level by level: every product a level can
// order is one the player can make from what the ward shows, and its balloon
// shows its icon. A product comes from a station that stands in sight,
// answers a click by sending the heroine there, and hands the product over
// whole (the ward's stations join nothing on the tray); a patient's game is
// played at the patient, and the untidy child's play is the child's own. A
// patient who asks for her by name at a floor marker asks last for her
// notes, taken at the marker; what the inspector asks for that the ward
// cannot have, the judge rules on, who stands in sight and takes a click,
// and its balloon shows none of the products the stations make.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// Loads the scripts a level runs with (relative paths from the content
// folder, as the game's own), then the level; answers its orders as
// "product|product|..." and the products it may order but nobody can make as
// "product:why|...", separated by a line break. A file that only adds to a
// level describes none, and answers "include".
const char* const kOrderCheck = R"(
if type(levelDesc) ~= 'table' then return 'include' end
local desc = levelDesc
if type(desc.generateOrderDescription) ~= 'function' then return '\n' end

-- The objects by name, an entry that wraps its object unwrapped.
local objects = {}
for _, entry in ipairs(desc.objects or {}) do
    local object = entry.object or entry
    objects[entry.name or object.name or ''] = object
end

-- What the stations offer, and the products the level offers: the icon
-- section's product pictures whose every part an offered ingredient names.
local offeredTokens, makers = {}, {}
for name, object in pairs(objects) do
    if type(object.listPossibleIngredients) == 'function' and object.dontUseInLevel ~= true then
        for _, ingredient in ipairs(object.listPossibleIngredients(object) or {}) do
            for token in tostring(ingredient):gmatch('[^#]+') do offeredTokens['#' .. token] = true end
            makers[ingredient] = makers[ingredient] or {}
            table.insert(makers[ingredient], name)
        end
    end
end
local section = tostring(desc.resourceSection) .. '_icons'
local possible = {}
for _, resource in ipairs(resourceList) do
    local id, sections = tostring(resource.id), '|' .. tostring(resource.sections) .. '|'
    if id:sub(1, 7) == 'product' and sections:find('|' .. section .. '|', 1, true) then
        local name, all = id:sub(8), true
        for token in name:gmatch('[^#+]+') do all = all and offeredTokens['#' .. token:gsub('%..*$', '')] == true end
        if all and name ~= '' then possible[#possible + 1] = name end
    end
end
-- What the stations' products look like: a request shown as one of them
-- reads as something to bring.
local looksMade = {}
for _, name in ipairs(possible) do looksMade[name] = true end
local games = {}
for _, id in ipairs(desc.minigames or {}) do
    possible[#possible + 1] = '#' .. id
    games['#' .. id] = true
end

-- The running level as the order scripts ask it; a click's errand is
-- answered with an animation that takes every step.
local animation = {}
function animation:add(step) return animation end
taskSystem = { getScriptedAnimation = function() return nil end,
               newAnimation = function() return animation end }
hero = { x = 0, y = 0 }
level = { possibleProducts = possible, getObject = function(self, name) return objects[name] end }

-- Every order: plain groups and the groups the level sends, each many
-- times, and what its markers and its inspector ask for.
local ordered = {}
local function order(group, size)
    local description = desc.generateOrderDescription(nil, size, group)
    for _, step in ipairs(description and description.steps or {}) do
        for _, product in ipairs(step) do ordered[product] = true end
    end
end
for run = 1, 200 do
    order({}, nil)
    for _, entry in ipairs(desc.triggers or {}) do
        if entry.trigger == 'spawn' then
            order({ ordersGame = entry.game, playsWith = entry.playsWith }, entry.orderSize)
        end
    end
end
local function split(list)
    for product in tostring(list or ''):gmatch('[^,;]+') do ordered[product] = true end
end
for _, custom in ipairs(desc.CustomOrders or {}) do split(custom.tableProducts) end
split(desc.dolvenProducts)
split(desc.existentProducts)
-- A patient at a floor marker asks for a remedy, then for her notes (the
-- step "character", which its order holds as every product, with a "#").
local notes = '#character'
for _, entry in ipairs(desc.triggers or {}) do
    if entry.class == 'CrimeSceneMarkerCustomerGroup' then ordered[notes] = true end
end
-- What the inspector asks for that the ward cannot have.
local judged = {}
for product in tostring(desc.nonExistentProducts or ''):gmatch('[^;]+') do
    ordered[product] = true
    judged[product] = true
end

-- The judge who rules on it: in sight, and the level leaves his click to him.
local function unjudged()
    local why = 'no judge rules on it'
    for name, object in pairs(objects) do
        if object.class == 'Judge' then
            if object.visible == false then
                why = name .. ' is hidden'
            elseif object.clickable == false then
                why = name .. ' takes no click'
            elseif type(desc.onClick) == 'function' and desc.onClick(level, object) == true then
                why = 'the level takes the click on ' .. name
            else
                return nil
            end
        end
    end
    return why
end

-- Its balloon's icon: "icon" and the name, in the level's icon section or
-- the shared one. The untidy child's play follows its treatment without a
-- balloon.
local icons = {}
for _, resource in ipairs(resourceList) do
    for one in ('|' .. tostring(resource.sections) .. '|'):gmatch('[^|]+') do
        icons[tostring(resource.id) .. ':' .. one] = true
    end
end
local function iconless(product)
    if product:sub(1, 8) == '#restock' then return nil end
    if icons['icon' .. product .. ':' .. section] or icons['icon' .. product .. ':shared'] then return nil end
    return 'no icon'
end

local function unmakeable(product)
    if judged[product] and looksMade[product] then return 'only the judge answers what looks made at a station' end
    if judged[product] then return unjudged() end
    if games[product] or product == notes then return nil end
    if product:sub(1, 8) == '#restock' then return nil end
    local why = 'no station hands it over'
    for _, name in ipairs(makers[product] or {}) do
        local station = objects[name]
        if station.visible == false then
            why = name .. ' is hidden'
        elseif station.clickable == false then
            why = name .. ' takes no click'
        elseif type(desc.onClick) ~= 'function' or desc.onClick(level, station) ~= true then
            why = 'a click on ' .. name .. ' sends her nowhere'
        elseif type(station.onWorkFinish) ~= 'function' then
            why = name .. ' hands nothing over'
        else
            return nil
        end
    end
    return why
end
local names, faults = {}, {}
for product in pairs(ordered) do
    names[#names + 1] = product
    local why = unmakeable(product) or iconless(product)
    if why then faults[#faults + 1] = product .. ':' .. why end
end
table.sort(names)
table.sort(faults)
return table.concat(names, '|') .. '\n' .. table.concat(faults, '|')
)";

TEST(DemoOrders, EveryProductALevelOrdersIsMadeFromWhatTheWardShows) {
    const fs::path content = KX::Test::ScriptTestState::SourcePath("content");
    int levels = 0;
    for (const auto& file : fs::directory_iterator(content / "script/levels")) {
        if (file.path().extension() != ".lua") continue;
        const std::string name = file.path().stem().string();
        KX::Test::ScriptTestState lua;
        KX::Test::LoadLevel(lua, content, name, "math.randomseed(7)");
        lua.Run(std::string("orderCheck = loadstring([==[") + kOrderCheck + "]==])");
        const std::string answer = lua.Run("return orderCheck()").ToString().Bytes();
        ASSERT_FALSE(answer.empty()) << name << lua.DebugText();
        if (answer == "include") {
            // A part that a day runs after its own script: checked with it.
            bool included = false;
            for (const auto& other : fs::directory_iterator(content / "script/levels"))
                included =
                    included || KX::Test::ReadFile(other.path()).find("levels/" + name + ".lua") != std::string::npos;
            EXPECT_TRUE(included) << name << " describes no level and no level runs it";
            continue;
        }
        const std::string products = answer.substr(0, answer.find('\n'));
        EXPECT_EQ(answer.substr(answer.find('\n') + 1), "") << name << " orders " << products;
        levels += !products.empty();
    }
    // The ward's days, challenges, dailies, event and story parts.
    EXPECT_GE(levels, 14);
}

}  // namespace
