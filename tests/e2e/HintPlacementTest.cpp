// The demo's tutorial hints as the built program shows them in a window of
// 4:3 (1024 x 768) and full screen on the test display (5:4): in the ward's
// first challenge, played by a returning player who has seen no hint yet,
// every hint that comes is about something the player sees, its box lies
// wholly inside the window, beside what it is about and not over it, with
// its text inside the box; and a hint never leaves the player stuck: a click
// anywhere closes a note, and a tip that waits for its subject closes with a
// click on that subject or its OK button. Every box keeps off the head-up
// bar (the tray, the clock, the score), and a hint's arrow reaches over what
// the hint is about rather than stopping at its edge.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Overlaps(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Holds(const Rect& o, double slack) const {
        return o.left >= left - slack && o.top >= top - slack && o.right <= right + slack && o.bottom <= bottom + slack;
    }
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// One hint as the hook saw it: "hint <id> <W> <H> box <4> text <4> hud <top>
// tip <x> <y> subjects <4 each>"; the tip is -1 -1 without an arrow.
struct SeenHint {
    std::string id;
    double width = 0, height = 0;
    Rect box, text;
    double hudTop = 0, tipX = -1, tipY = -1;
    std::vector<Rect> subjects;
};

bool ReadRect(std::istringstream& in, Rect& r) { return bool(in >> r.left >> r.top >> r.right >> r.bottom); }

std::vector<SeenHint> SeenHints(const std::string& record) {
    std::vector<SeenHint> hints;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        SeenHint hint;
        if (!(in >> word) || word != "hint" || !(in >> hint.id >> hint.width >> hint.height)) continue;
        in >> word;
        ReadRect(in, hint.box);
        in >> word;
        ReadRect(in, hint.text);
        in >> word >> hint.hudTop >> word >> hint.tipX >> hint.tipY >> word;
        for (Rect subject; ReadRect(in, subject);) hint.subjects.push_back(subject);
        hints.push_back(hint);
    }
    return hints;
}

// The hook, on every frame of the shift: notes each hint as it opens, with
// the screen rectangles of its box, its text and what it is about, the top
// of the head-up bar and the tip of its arrow; then
// clicks where neither lies, then on its OK button or what it is about, and
// notes which click closed it ("closed <id> anywhere" or "... subject"), or
// "stuck <id>" when none did. Once the tray's hints have gone it sends
// Velmira to the water dispenser, once, for the tips of what lands on the
// tray and of the station refilling. It ends the run once the hints it waits
// for came, or at 60 s of the shift.
constexpr const char* kRecordHints = R"(
local W, H = KX.getUnitWidth(), KX.getUnitHeight()
local function rect(node)
    local anchor = node.anchor
    local topLeft = node:toNodeGlobal(-anchor.x, -anchor.y)
    local bottomRight = node:toNodeGlobal(node.width - anchor.x, node.height - anchor.y)
    return { topLeft.x, topLeft.y, bottomRight.x, bottomRight.y }
end
local function text(r) return string.format('%.1f %.1f %.1f %.1f', r[1], r[2], r[3], r[4]) end
local function inside(r, x, y) return x >= r[1] and x <= r[3] and y >= r[2] and y <= r[4] end
local ids = { 'TrayIntroduction', 'WrongItemOnTray', 'TrayFull', 'BUY_WATER_DISPENSER_ID', 'RACCOON_TIP',
              'DirtyTables', 'CHALLENGE_LEVEL_METAGAME', 'HINT_PREPARING', 'HINT_SERVING', 'MeltingProducts',
              'STATION_CATALOG_TIP', 'MOUSE_TIP', 'FIRST_PRODUCT_UNLOCK1', 'FIRST_PRODUCT_UNLOCK2',
              'FIRST_PRODUCT_UNLOCK3', 'FIRST_ORDER_WAITING' }
local function subjectsOf(id)
    local found = {}
    local function add(node) if node then found[#found + 1] = node end end
    if id == 'TrayIntroduction' or id == 'WrongItemOnTray' or id == 'TrayFull' or id == 'MeltingProducts' then
        add(level:getChild('tray'))
    elseif id == 'BUY_WATER_DISPENSER_ID' then
        add(level:getObject('table_wait-1'))
    elseif id == 'RACCOON_TIP' then
        add(level:getObject('raccoon'))
        add(level:getObject('water_dispenser'))
    elseif id == 'HINT_PREPARING' or id == 'HINT_SERVING' then
        add(level:getObject('water_dispenser'))
        add(level:getObject('pill_cabinet'))
    elseif id == 'DirtyTables' then
        local node = level.gameLayer:firstChild()
        while node do
            if node.className:find('CustomerGroup$') and node.state:find('^Waiting') then
                for _, customer in ipairs(node.customers) do add(customer) end
            end
            node = node:getSibling()
        end
    elseif id == 'FIRST_ORDER_WAITING' then
        -- The table of the group left waiting for its order.
        local node = level.gameLayer:firstChild()
        while node do
            if node.className:find('CustomerGroup$') and node.state == 'Ordering' and node.table then add(node.table) end
            node = node:getSibling()
        end
    elseif id == 'FIRST_PRODUCT_UNLOCK1' then
        -- The card leaves no room beside it: the note stands on the card,
        -- clear of the button it talks about.
        local card = scene:getDialog('product_unlocked')
        add(card and card:getChild('use_Button'))
    elseif id == 'FIRST_PRODUCT_UNLOCK2' then
        add(level:getObject('tea_trolley'))
    elseif id == 'FIRST_PRODUCT_UNLOCK3' then
        add(level:getChild('choice_continue'))
    elseif id == 'CHALLENGE_LEVEL_METAGAME' and challengeBar then
        add(challengeBar:getChild({ 'slider', 'circle' }) or challengeBar:getChild({ 'circle' }))
    end
    return found
end
local function hudTop()
    local bar = level:getChild('gui_bar')
    local top = H
    local part = bar and bar:isVisible() and bar:firstChild()
    while part do
        if part:isVisible() and part.height > 0 then top = math.min(top, rect(part)[2]) end
        part = part:getSibling()
    end
    return top
end
-- The tip of the shown arrow: the far end of a picture that stands on its tail.
local function arrowTip(hint)
    for _, name in ipairs({ 'arrow_topLeft', 'arrow_topRight', 'arrow_botLeft', 'arrow_botRight' }) do
        local arrow = hint:getChild(name)
        if arrow and arrow:isVisible() then
            local tip = arrow:toNodeGlobal(0, arrow.height)
            return tip.x, tip.y
        end
    end
    return -1, -1
end
lines = lines or {}
local hint = scene:getDialog('DIALOG_HINT')
if hint ~= openHint then
    if openHint and openId then lines[#lines + 1] = 'closed ' .. openId .. ' ' .. (lastClick or 'itself') end
    openHint, openId, openFor, lastClick, openRects = hint, nil, 0, nil, {}
    if hint then
        local label = hint:getChild('tipText_Label')
        openId = 'unknown'
        for _, id in ipairs(ids) do if texts[id] == label.text then openId = id end end
        seen[openId] = true
        local box = { hint.screenX, hint.screenY, hint.screenX + hint:getWidth(), hint.screenY + hint:getHeight() }
        local textRect = { label.screenX - label:getWidth() / 2, label.screenY,
                           label.screenX + label:getWidth() / 2, label.screenY + label:getHeight() }
        local tipX, tipY = arrowTip(hint)
        local line = string.format('hint %s %.1f %.1f box %s text %s hud %.1f tip %.1f %.1f subjects', openId, W, H,
                                   text(box), text(textRect), hudTop(), tipX, tipY)
        openRects = { box }
        for _, subject in ipairs(subjectsOf(openId)) do
            local r = rect(subject)
            openRects[#openRects + 1] = r
            line = line .. ' ' .. text(r)
        end
        lines[#lines + 1] = line
    end
end
if openHint then
    openFor = openFor + ms
    if openFor >= 700 and not lastClick then
        for _, point in ipairs({ { 40, 40 }, { W - 40, 40 }, { 40, H - 40 }, { W - 40, H - 40 }, { W / 2, 40 } }) do
            local free = true
            for _, r in ipairs(openRects) do free = free and not inside(r, point[1], point[2]) end
            if free then KX.postClick(point[1], point[2]) break end
        end
        lastClick = 'anywhere'
    elseif openFor >= 1500 and lastClick == 'anywhere' then
        local ok = openHint:getChild('OK_Button')
        local target = (ok and ok:isVisible()) and ok or subjectsOf(openId)[1]
        if target then
            local r = rect(target)
            KX.postClick((r[1] + r[3]) / 2, (r[2] + r[4]) / 2)
        end
        lastClick = 'subject'
    elseif openFor >= 2500 and lastClick == 'subject' then
        lines[#lines + 1] = 'stuck ' .. openId
        lastClick = 'force'
        openHint:close()
    end
    return
end
if seen.WrongItemOnTray and not sentToDispenser then
    sentToDispenser = true
    local r = rect(level:getObject('water_dispenser'))
    KX.postClick((r[1] + r[3]) / 2, (r[2] + r[4]) / 2)
end
if (seen.RACCOON_TIP and seen.DirtyTables and seen.CHALLENGE_LEVEL_METAGAME and seen.HINT_PREPARING) or
    level.elapsedTime > 60000 then
)";

class HintPlacement : public KX::Test::GameCopyTest {
protected:
    HintPlacement() : GameCopyTest("maz_hint_placement") {}

    // A player who has played the first day and its challenge before, so
    // that the note on waiting patients may come, and has seen no hint.
    void WriteReturningPlayer(const fs::path& saveRoot, bool windowed) {
        const fs::path folder = saveRoot / "Quillfern/Games/Maz";
        fs::create_directories(folder);
        KX::Test::ScriptTestState lua;
        lua.Run(R"(
profiles = { currentPlayer = 'Velmira', players = { {
    class = 'MazPlayer', _name = 'Velmira', _unlockedEpisode = 1, _unlockedShift = 3,
} } }
windowedSettings = { fullscreen = false, shutdowncorrect = true })");
        const KX::LuaVar profiles = lua.State()->GetGlobals().Get("profiles");
        ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), profiles, KX::utf8string("playerManager"),
                                            KX::utf8string((folder / "players.dtt").string()), true));
        if (!windowed) return;
        const KX::LuaVar settings = lua.State()->GetGlobals().Get("windowedSettings");
        ASSERT_TRUE(KX::SaveDataFile::Write(lua.State(), settings, KX::utf8string("KX.registry"),
                                            KX::utf8string((folder / "registry.lua").string()), true));
    }

    std::string Play(bool windowed) {
        const fs::path saveRoot = folder.Path() / "save";
        fs::remove_all(saveRoot);
        WriteReturningPlayer(saveRoot, windowed);
        const fs::path record = folder.Path() / "hints.txt";
        fs::remove(record);
        KX::Test::WriteWardHook(
            game.content,
            std::string("seen = seen or {}\n") + kRecordHints + KX::Test::WriteLinesAndQuit(record) + "end\n",
            KX::Test::ShiftFirst("ward_challenge_1.lua"));
        const KX::Test::RunResult run =
            game.RunWithHints(folder.Path() / "last.png", "200", 360, KX::Test::kQuickFrameMs);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
        return KX::Test::ReadFile(record);
    }
};

TEST_F(HintPlacement, EveryHintStandsInsideTheWindowBesideWhatItIsAboutAndNeverLeavesThePlayerStuck) {
    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed ? "1024 x 768 window" : "full screen");
        const std::string record = Play(windowed);
        const std::vector<SeenHint> hints = SeenHints(record);
        std::vector<std::string> ids;
        for (const SeenHint& hint : hints) {
            SCOPED_TRACE(hint.id);
            ids.push_back(hint.id);
            const Rect window{0, 0, hint.width, hint.height};
            EXPECT_TRUE(window.Holds(hint.box, 0.5)) << "the box " << hint.box << " outside the window " << window;
            EXPECT_TRUE(hint.box.Holds(hint.text, 0.5)) << "the text " << hint.text << " outside the box " << hint.box;
            EXPECT_FALSE(hint.subjects.empty()) << "about nothing in sight\n" << record;
            for (const Rect& subject : hint.subjects)
                EXPECT_FALSE(hint.box.Overlaps(subject)) << "the box " << hint.box << " over " << subject;
            EXPECT_LE(hint.box.bottom, hint.hudTop + 0.5) << "the box " << hint.box << " over the head-up bar";
            // The arrow of a hint placed beside its subject reaches over
            // it, not only to its edge. (The challenge bar's note and the one
            // on waiting patients aim at points of their own, off the
            // subject's box.)
            if (hint.tipX < 0 || hint.id == "CHALLENGE_LEVEL_METAGAME" || hint.id == "DirtyTables") continue;
            bool over = false;
            for (const Rect& s : hint.subjects) {
                const double depth = std::min({8.0, (s.right - s.left) / 4, (s.bottom - s.top) / 4});
                over = over || (hint.tipX >= s.left + depth && hint.tipX <= s.right - depth &&
                                hint.tipY >= s.top + depth && hint.tipY <= s.bottom - depth);
            }
            EXPECT_TRUE(over) << "the arrow's tip (" << hint.tipX << ", " << hint.tipY
                              << ") short of what it is about\n"
                              << record;
        }
        for (const char* expected : {"TrayIntroduction", "WrongItemOnTray", "CHALLENGE_LEVEL_METAGAME", "RACCOON_TIP",
                                     "DirtyTables", "MeltingProducts", "HINT_PREPARING"})
            EXPECT_NE(std::find(ids.begin(), ids.end(), expected), ids.end()) << expected << "\n" << record;
        EXPECT_EQ(record.find("stuck "), std::string::npos) << record;
        // A note is closed by a click anywhere; only a station's tip waits for
        // the click on its station or its button.
        for (const char* note :
             {"TrayIntroduction", "WrongItemOnTray", "CHALLENGE_LEVEL_METAGAME", "RACCOON_TIP", "DirtyTables"})
            EXPECT_NE(record.find(std::string("closed ") + note + " anywhere"), std::string::npos) << note << "\n"
                                                                                                   << record;
        // A note has no button under its text: its panel ends just under the
        // last line, leaving no more room there than the header and the gap
        // above the text take.
        for (const SeenHint& hint : hints) {
            if (record.find("closed " + hint.id + " anywhere") == std::string::npos) continue;
            EXPECT_LE(hint.box.bottom - hint.text.bottom, hint.text.top - hint.box.top)
                << hint.id << ": the box " << hint.box << " ends far below its text " << hint.text;
        }
    }
}

}  // namespace
