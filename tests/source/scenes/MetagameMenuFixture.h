#pragma once
// The decoratable room of the menu's tests and benchmark, as Lua: twelve
// items, the room level with their objects and a reaction, and a scene with
// every node the room names (no pictures: sizes are given).

#include <string>

namespace MetagameMenuFixture {

// `count` items, each with one product of two colours at 25 diamonds; s1 has
// a second product of three colours, also at 25, with a reaction, and s12
// waits for the first episode's second day.
inline std::string Items(int count) {
    std::string objects;
    std::string items;
    for (int n = 1; n <= count; ++n) {
        const std::string s = "s" + std::to_string(n);
        objects += "{ object = { class = 'DiamondUnlockable', name = '" + s + "' } },\n";
        items += s + " = { visibleAfterDay = " + (n == 12 ? "2" : "1") + ", products = {\n" + "  { productName = '" +
                 s + "_p1', price = 25, colors = { '" + s + "_p1_c1', '" + s + "_p1_c2' } },\n" +
                 (n == 1 ? "  { productName = 's1_p2', price = 25, reaction = 's1_bought', particleX = 5, "
                           "particleY = 6, colors = { 's1_p2_c1', 's1_p2_c2', 's1_p2_c3' } },\n"
                         : "") +
                 "} },\n";
    }
    return "levelDesc = { objects = {\n" + objects + "} }\nmetagameObjects = {\n" + items + "}\n";
}
inline std::string TwelveItems() { return Items(12); }

// The room level: an object per item (with a shadow and an effect node), and
// the reaction that ends 200 ms after it starts.
inline std::string RoomLevel() {
    std::string objects;
    for (int n = 1; n <= 12; ++n) {
        const std::string s = "s" + std::to_string(n);
        objects += "{ class = 'Object', name = '" + s + "', image = 'before:metagame', x = " + std::to_string(n * 100) +
                   ", y = 300, shadowResource = 'before_shadow:metagame', children = { { class = 'Sprite', "
                   "name = '" +
                   s + "_fx' } } },\n";
    }
    return "levelDesc = { class = 'MazLevel', objects = {\n" + objects + "} }\n";
}

inline const char* const kReaction = R"(
reactions = {}
levelDesc.storyAnimations = { s1_bought = function(taskSystem)
    table.insert(reactions, 's1_bought')
    local animation = taskSystem:newAnimation({ name = 's1_bought' }, {})
    animation:add({ class = 'LuaTask', isScripted = true,
                    start = function(task) task.left = 200 end,
                    update = function(task, ms) task.left = task.left - ms return task.left <= 0 end,
                    finish = function() level:endStoryTaskStart('s1_bought', false) end })
    return animation
end }
)";

// The room's tutorial hints, in their order.
inline const char* const kTutorialHints[] = {"METAGAME_HINT_2_2", "METAGAME_HINT_2_3", "METAGAME_HINT_2_4",
                                             "METAGAME_HINT_2_5"};

// The room's first-visit story, a second long, and a hint dialog.
inline const char* const kFirstVisit = R"(
levelDesc.storyAnimations.hint_2_2 = function(taskSystem)
    local animation = taskSystem:newAnimation({ name = 'hint_2_2' }, {})
    animation:add({ class = 'LuaTask', isScripted = true,
                    start = function(task) task.left = 1000 end,
                    update = function(task, ms) task.left = task.left - ms return task.left <= 0 end,
                    finish = function() level:endStoryTaskStart('hint_2_2', false) end })
    return animation
end
)";
inline const char* const kHintDialog = R"(
dialogs.hint = { class = 'HintDialog', name = 'DIALOG_HINT', width = 400, height = 200 }
)";

// The scene with every node the room names: a slot 150 units wide whose
// parts count from its top-left corner, a product 100 wide at x 40.
inline const char* const kRoomScene = R"(
dialogFadeTime = 100
marzolaNiceURL = 'room.example'
texts = texts or {}
texts.DAY_START_HEADER = 'Day %d'
scenes.map = { class = 'Scene', name = 'map' }
dialogs = dialogs or {}
dialogs.no_diamonds = { class = 'MazDialog', name = 'no_diamonds', width = 400, height = 300 }
blueprints = blueprints or {}
blueprints.metagame_color_selector = { class = 'BorderSprite', name = 'color_selector', width = 10, height = 80 }
blueprints.metagame_color = { class = 'Button', width = 60, height = 60, y = 10, children = {
    { class = 'Sprite', name = 'color_selector_highlight' } } }
local function node(class, name, extra)
    local description = { class = class, name = name }
    for key, value in pairs(extra or {}) do description[key] = value end
    return description
end
scenes.metagame = { class = 'MetagameScene', name = 'metagame', slotSpacing = 20, numVisibleSlots = 4,
    productsSpacing = 10, colorSpacing = 8, colorMargin = 12, components = {
    node('Sprite', 'ui', { children = { node('Sprite', 'bg') } }),
    node('Sprite', 'hud_counter_group', { y = 40, children = {
        node('Button', 'hud_diamond', { width = 100, height = 40, children = { node('Label', 'label') } }),
        node('BorderSprite', 'hud_coins', { children = { node('Label', 'label') } }),
        node('Button', 'diamond_plus', { width = 40, height = 40 }),
        node('Button', 'icon', { width = 80, height = 40 }),
    } }),
    node('Button', 'back', { width = 80, height = 80 }),
    node('Button', 'take_screenshot', { width = 80, height = 80, visible = false }),
    node('Label', 'link', { visible = false }),
    node('Sprite', 'logo', { visible = false }),
    node('Sprite', 'hud_slot', { height = 300, children = {
        node('SwipeSpriteLight', 'scroll', { y = -150, stops = { 0, 500, 1000 }, needlePosition = 0,
                                             scrollLimitMin = -1000, scrollLimitMax = 0 }),
        node('Button', 'scrollLeft', { width = 40, height = 40, anchor = 'right' }),
        node('Button', 'scrollRight', { width = 40, height = 40, anchor = 'left' }),
        node('Button', 'slotP', { width = 150, height = 150, anchor = 'center', children = {
            node('Sprite', 'slot', { children = {
                node('Sprite', 'slot_bg'), node('Sprite', 'slot_icon'), node('Sprite', 'slot_lock'),
                node('Sprite', 'slot_new', { children = { node('Label', 'slot_new_text') } }),
                node('BorderSprite', 'slot_button_edit', { children = { node('Sprite', 'slot_button_edit_icon') } }),
                node('BorderSprite', 'slot_button_level', { children = { node('Label', 'slot_button_level_label') } }),
            } }),
        } }),
    } }),
    node('Sprite', 'hud_product', { height = 300, children = {
        node('BorderSprite', 'product_selector', { y = -250, width = 300, height = 200, children = {
            node('Button', 'product', { x = 40, y = 50, width = 100, height = 100 }),
        } }),
        node('Sprite', 'product_selector_circle'), node('Sprite', 'product_selector_highlight'),
        node('Sprite', 'product_selector_price'), node('Label', 'product_price'),
        node('Button', 'button_ok', { x = 340, y = -150, width = 80, height = 80 }),
        node('Button', 'button_close', { width = 40, height = 40 }),
    } }),
} }
)";

}  // namespace MetagameMenuFixture
