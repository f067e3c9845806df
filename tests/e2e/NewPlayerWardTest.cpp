// The ward's first day, its first challenge and its first daily shift, each
// played by a new player under the virtual display with the hints on: one
// who sees only what the window shows (the icons of an order balloon, a
// hint's text and arrow, a station's ready frame and stock lights, the bags
// of patients paying at the counter, the tray's products, the challenge
// bar's words, which patients are drawn as children, whether the heroine is
// seen standing), never the game's state, and follows the hints. Each shift
// is played at two paces: a click every 700 ms without slips, and a
// beginner's one action every 2 s with the usual slips (the table nearest
// her first, one table a trip, one product fetched at a time). It gives
// errands as a person does: the stations an order needs, then its table,
// one click after the other while she walks; it remembers what a balloon showed once the balloon
// hides it behind its question mark. Each shift is reached as a player
// reaches it: the first day as the splash hands a new player to it, the
// challenge from the map's day button and its start card, the daily shift
// from the map's clock and its card. Each run writes the stops it reached
// and the score of the level-done card, which must reach the shift's first
// star at both paces, and on the first day its second at 700 ms.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScreenPlayer.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

// The run's driver: `route()` (Lua) takes the player from the map to the
// shift; the run ends on the map after the shift.
std::string NewPlayerHook(const fs::path& record, const std::string& route, int paceMs) {
    return KX::Test::SightPlayer(record.string(), paceMs) + route + R"lua(
local played, leftAt = false, nil
gameTree:newChild({ class = 'GameNode', name = 'new_player', onTick = function(self, ms)
    frames = frames + 1
    clock = clock + ms
    if not scene then return end
    stopWhereTheGameIs()
    -- The overlay the map opens with stands over everything on it.
    local overlay = scene.name == 'map' and dialog('MapOverlay')
    if overlay then
        stop('map_overlay')
        if shown(child(overlay, 'play')) and paced() then press(child(overlay, 'play')) end
        return
    end
    if reflexes() then return end
    if scene.name == 'game' and level then
        if inShift() then played = true end
    elseif scene.name == 'map' and played then
        -- Back on the map after the shift: the run is over.
        stop('map_after_shift')
        leftAt = leftAt or clock
        if clock > leftAt + 2000 then KX.exitApp() end
    elseif scene.name == 'map' and paced() then
        route()
    end
end })
)lua";
}

// From the map: the challenge day's button, then its start card's play.
constexpr const char* kToTheChallenge = R"lua(
local function route()
    stop('map')
    local card = dialog('levelStart')
    if card then
        stop('start_card')
        press(child(card, 'play'))
    elseif #openDialogs() == 0 then
        press(scene:getChild('day_2'))
    end
end
)lua";

// From the map: the clock at its bottom left, then its card's play.
constexpr const char* kToTheDaily = R"lua(
local function route()
    stop('map')
    local card = dialog('daily_dialog')
    if card then
        stop('daily_card')
        local play = child(card, 'play')
        if shown(play) then press(play) end
    elseif #openDialogs() == 0 then
        press(scene:getChild('daily_btn'))
    end
end
)lua";

// The first day leads to the map by itself.
constexpr const char* kNoRoute = R"lua(
local function route() end
)lua";

class NewPlayerWard : public KX::Test::GameCopyTest, public ::testing::WithParamInterface<int> {
protected:
    NewPlayerWard() : GameCopyTest("maz_new_player_ward") {}

    // A player who has won the first day, as its level-done card leaves
    // her: the challenge after it and the second day open.
    void WritePlayerPastTheFirstDay() {
        WriteProfiles(R"(
profiles = { currentPlayer = 'Velmira', players = { {
    class = 'MazPlayer', _name = 'Velmira', _unlockedEpisode = 1, _unlockedShift = 3,
} } })");
    }

    // One run of the new player; the record it wrote.
    std::string Play(const std::string& route) {
        const fs::path record = folder.Path() / "record.txt";
        KX::Test::WriteFile(game.content / "Personal.lua", NewPlayerHook(record, route, GetParam()));
        const KX::Test::RunResult run =
            game.RunWithHints(folder.Path() / "last.png", "600", 420, KX::Test::kQuickFrameMs);
        const std::string text = KX::Test::ReadFile(record);
        std::printf("%s", text.c_str());
        EXPECT_EQ(run.exitCode, 0) << text << run.output;
        EXPECT_EQ(run.output.find("Script error"), std::string::npos) << run.output;
        EXPECT_EQ(LogText().find("Script error"), std::string::npos) << LogText();
        return text;
    }

    // The saved record of the first episode's shift `shift`.
    KX::LuaVar SavedShift(int shift) {
        KX::LuaVar root;
        if (!KX::Test::ReadSavedProfiles(savedLua, folder.Path(), root)) return KX::LuaVar();
        return root.Get("players").Get(1).Get("sh").Get(1).Get(shift);
    }
    KX::Test::ScriptTestState savedLua;

    // What every shift's record shows: the shift played to its level-done
    // card, whose score reached the first star; every click at a person's
    // pace; no hint left standing after the clicks on its box and subject.
    void ExpectWonAtAPersonsPace(const std::string& text, const std::string& levelFile) {
        EXPECT_NE(text.find("stop " + levelFile + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("stop level_done\n"), std::string::npos) << text;
        EXPECT_NE(text.find("stop map_after_shift\n"), std::string::npos) << text;
        int score = -1, star = -1;
        std::string bar;
        std::istringstream(KX::Test::RecordField(text, "score")) >> score >> star >> bar;
        EXPECT_GT(star, 0) << text;
        EXPECT_GE(score, star) << text;
        std::printf("%s at %d ms a click: score %d, first star %d\n", levelFile.c_str(), GetParam(), score, star);
        // What the card counts up to is what the bar showed: every bonus the
        // player saw float up reached the bar too.
        EXPECT_EQ(bar, std::to_string(score)) << text;
        EXPECT_EQ(text.find("\nhasty "), std::string::npos) << text;
        EXPECT_EQ(text.find("\ndeaf "), std::string::npos) << text;
    }
};

TEST_P(NewPlayerWard, TheFirstDayAsTheSplashHandsItToANewPlayerIsWon) {
    const std::string text = Play(kNoRoute);
    ExpectWonAtAPersonsPace(text, "ward_day1");
    // The quick player, who makes no slips, earns its second star.
    if (GetParam() == KX::Test::kQuickPlayerMs) {
        int score = -1, star = -1, star2 = -1;
        std::string bar;
        std::istringstream(KX::Test::RecordField(text, "score")) >> score >> star >> bar >> star2;
        EXPECT_GT(star2, star) << text;
        EXPECT_GE(score, star2) << text;
    }
    EXPECT_GE(SavedShift(1).Get("cplv").ToNumberOrZero(), 1.0) << text;
    // Reached through the story and its cut-scene, the tutorial read.
    EXPECT_NE(text.find("stop story\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop cutscene\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop hint\n"), std::string::npos) << text;
}

TEST_P(NewPlayerWard, TheFirstChallengeFromTheMapIsWonServingTheChildrenFirst) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerPastTheFirstDay());
    const std::string text = Play(kToTheChallenge);
    EXPECT_NE(text.find("stop start_card\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stop challenge_bar Serve_3_children\n"), std::string::npos) << text;
    ExpectWonAtAPersonsPace(text, "ward_challenge_1");
    // Won, its goal met: a challenge whose goal fails is lost.
    const KX::LuaVar challenge = SavedShift(2);
    EXPECT_GE(challenge.Get("cplv").ToNumberOrZero(), 1.0) << text;
    EXPECT_TRUE(challenge.Get("hce").AsBool()) << text;
}

TEST_P(NewPlayerWard, TheFirstDailyShiftFromTheMapsClockIsWonThoughItsTrayBreaks) {
    ASSERT_NO_FATAL_FAILURE(WritePlayerPastTheFirstDay());
    const std::string text = Play(kToTheDaily);
    EXPECT_NE(text.find("stop daily_card\n"), std::string::npos) << text;
    ExpectWonAtAPersonsPace(text, "ward_daily_challenge_1");
}

INSTANTIATE_TEST_SUITE_P(AtBothPaces, NewPlayerWard,
                         ::testing::Values(KX::Test::kQuickPlayerMs, KX::Test::kSlowPlayerMs), KX::Test::PaceName);

}  // namespace
