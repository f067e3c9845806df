/*
 * Checks how a level's scripts are loaded and how a Level sets itself up from its description and
 * the player's level file. The loading tests write Lua files into the world's content folder, call
 * LoadLevelScript and read the globals it leaves behind. The setup tests add a Level under `root`
 * from Lua and question it through GetCurrentLevel. Each test has a LevelWorld of its own, which
 * must have started before files, globals or the player are used. The player's level file has to
 * be set before the Level is added, because the keywords are taken from it then.
 */
#include "source/cm/level/LevelLoad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/io/PlayerManager.h"
#include "source/cm/level/Level.h"
#include "source/game/hints/Hints.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using LevelTest::LevelWorld;

// The world's content folder is the current folder, mounted as the game's
// content.
void WriteContent(const std::string& path, const std::string& text) { GameTest::WriteWholeFile(path, text); }

// The name is looked up anew at each call. A value kept from before a load could still refer to a
// table that the loader has since replaced.
KX::LuaVar Global(LevelWorld& world, const char* name) { return world.State()->GetGlobals().Get(name); }

// Gives null when there is no current player or it is of another class, so callers assert on the
// result first. The pointer is borrowed and does not keep the player alive.
Player* CurrentPlayer(LevelWorld& world) {
    return dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
}

TEST(LoadLevelScript, ClearsTheLastLevelsGlobalsNamesTheLevelAndListsItsAnimationsInOrder) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    // The level file notes which of the last level's globals it still sees,
    // and fills a list of its own that the loader replaces.
    WriteContent("script/levels/ward_day1.lua", R"(
        stale = {}
        for _, name in ipairs({ 'levelDesc', 'level', 'animationsList', 'taskSystem', 'event', 'hints',
                                'challengeBar', 'hero', 'corra', 'empat', 'cleaner', 'entertainer', 'tray' }) do
            if _G[name] ~= nil then stale[#stale + 1] = name end
        end
        animationsList = { 'from the level file' }
        levelDesc = { class = 'MazLevel' }
    )");
    WriteContent("script/animations/ward_day1_animations.lua",
                 "animationsDesc = { { animation = 'walk' }, { animation = 'idle' }, { animation = 'wave' } }\n");
    // Every name the level file looks for gets a dummy table, so one the loader failed to clear
    // would turn up in `stale`. The two lists must stay the same. `keptGlobal` is in neither and
    // shows that other globals survive a load.
    world.Run(R"(
        for _, name in ipairs({ 'levelDesc', 'level', 'animationsList', 'taskSystem', 'event', 'hints',
                                'challengeBar', 'hero', 'corra', 'empat', 'cleaner', 'entertainer', 'tray' }) do
            _G[name] = { old = true }
        end
        keptGlobal = 'kept'
    )");

    LoadLevelScript(KX::utf8string("script/levels/ward_day1.lua"),
                    KX::utf8string("script/animations/ward_day1_animations.lua"));

    EXPECT_EQ(Global(world, "stale").GetLength(), 0) << world.Run("return table.concat(stale, ' ')").ToString();
    EXPECT_EQ(Global(world, "keptGlobal").ToString(), "kept");
    // The level's name is its file name without folder and extension: script/levels/ward_day1.lua
    // gives ward_day1. The loader writes it into the table the level file made.
    EXPECT_EQ(Global(world, "levelDesc").Get("levelFileName").ToString(), "ward_day1");
    EXPECT_EQ(world
                  .Run("local n = {} for i, d in ipairs(animationsList) do n[i] = d.animation end "
                       "return table.concat(n, ',')")
                  .ToString(),
              "walk,idle,wave");
}

TEST(LoadLevelScript, WithoutAnAnimationsFileTheListIsFreshAndEmptyAndALevelWithoutDescriptionStaysNil) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    WriteContent("script/levels/quiet.lua", "quietRan = (quietRan or 0) + 1\n");
    // An earlier level's animations stay defined, but no file of this level
    // brings them back.
    world.Run("animationsDesc = { { animation = 'old' } }");
    // Loading the same file twice shows that it runs each time, with `quietRan` going from 1 to 2,
    // and that the second load again ends with an empty list.
    for (int load = 1; load <= 2; ++load) {
        LoadLevelScript(KX::utf8string("script/levels/quiet.lua"),
                        KX::utf8string("script/animations/quiet_animations.lua"));
        EXPECT_EQ(Global(world, "quietRan").ToNumber(), load);
        EXPECT_TRUE(Global(world, "levelDesc").IsNil());
        ASSERT_TRUE(Global(world, "animationsList").IsTable());
        EXPECT_EQ(Global(world, "animationsList").GetLength(), 0);
    }
}

TEST(LoadLevelScript, ANameThatLeavesTheContentRunsNothingAndSaysWhy) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    // Files that would run if the names were followed: one beside the
    // content folder, one at an absolute path.
    WriteContent("../x.lua", "levelDesc = { class = 'MazLevel' } escaped = true\n");
    KX::Test::TempFolder outside("maz_outside");
    const std::string absolute = (outside.Path() / "x.lua").string();
    GameTest::WriteWholeFile(absolute, "levelDesc = { class = 'MazLevel' } escaped = true\n");
    WriteContent("script/animations/x_animations.lua", "animationsDesc = { { animation = 'walk' } } escaped = true\n");

    for (const std::string& name : {std::string("../x.lua"), absolute, std::string("script/levels/../../x.lua")}) {
        // A description is put in place first, so finding nil afterwards shows that the loader
        // clears it even when it then refuses the name.
        world.Run("levelDesc = { class = 'MazLevel' }");
        // A capture for each name keeps the message logged for one from satisfying the check of
        // the next.
        KX::TestSupport::LogCapture log;
        LoadLevelScript(KX::utf8string(name), KX::utf8string("script/animations/x_animations.lua"));
        EXPECT_TRUE(Global(world, "levelDesc").IsNil()) << name;
        EXPECT_TRUE(Global(world, "escaped").IsNil()) << name;
        // The animations file exists and its name stays inside the content, so the empty list
        // shows that a refused level name keeps the animations from loading too.
        EXPECT_EQ(Global(world, "animationsList").GetLength(), 0) << name;
        EXPECT_TRUE(log.Contains("outside the game's content")) << name << ": " << log.Text();
    }
}

TEST(LevelSetup, KeywordsFromTheLevelFileDecideWhichDescribedObjectsShow) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    Player* player = CurrentPlayer(world);
    ASSERT_NE(player, nullptr);

    // `defaultShow` holds unless an exception matches a keyword, and a match turns it round. Left
    // out, it counts as true, so the second row hides its object in level_2_3 only. A 0 counts as
    // true, as usual in Lua. In the fourth row 23 matches nothing, the first 'level_2_3' flips
    // false to true, and the second does not flip it back.
    struct Case {
        const char* object;
        bool inLevel23;
        bool elsewhere;
    } const cases[] = {
        {"{ defaultShow = false, showExceptions = { 'level_2_3' } }", true, false},
        {"{ showExceptions = { 'level_2_3' } }", false, true},
        {"{ defaultShow = 0, showExceptions = {} }", true, true},
        // Only the first exception that is a keyword counts.
        {"{ defaultShow = false, showExceptions = { 23, 'level_2_3', 'level_2_3' } }", true, false},
        {"{ defaultShow = false }", false, false},
    };
    for (const char* file : {"script/levels/level_2_3.lua", "script/levels/level_2_4.lua"}) {
        // This must come before the Level is added, since its keyword comes from the file name.
        // The second round adds another Level, which is then the current one.
        player->SetLevelFile(KX::utf8string(file));
        world.Run("root:addChild({ class = 'Level' })");
        Level* level = GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        const bool in23 = std::string(file).find("2_3") != std::string::npos;
        for (const Case& c : cases) {
            const KX::LuaVar description = world.Run(std::string("return ") + c.object);
            EXPECT_EQ(level->ShouldShowObject(description), in23 ? c.inLevel23 : c.elsewhere)
                << file << " " << c.object;
        }
    }
}

TEST(LevelSetup, AStoryLevelsKeywordTakesTheActivationShiftOfItsPlaceInTheShift) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    Player* player = CurrentPlayer(world);
    ASSERT_NE(player, nullptr);
    // These three checks pin the player's place, because the script line after them changes
    // exactly that entry: episode 1, shift 1, level 1.
    ASSERT_EQ(player->GetEpisode(), 1);
    ASSERT_EQ(player->GetShift(), 1);
    ASSERT_EQ(player->GetLevel(), 1);
    world.Run("episodeLevels[1].shifts[1][1].activationShift = 3");
    // The config is built from the globals after the change and handed to the app before the Level
    // is made, so that setup reads the new activation shift.
    auto config = std::make_shared<EpisodesConfig>();
    config->Setup(world.State()->GetGlobals());
    world.App().SetEpisodesConfig(config);
    player->SetLevelFile(KX::utf8string("script/levels/day3_story_room2_intro.lua"));
    world.Run("root:addChild({ class = 'Level' })");
    ASSERT_NE(GetCurrentLevel(), nullptr);
    const auto& keywords = GetCurrentLevel()->GetShowObjectKeywords();
    ASSERT_EQ(keywords.Count(), 1);
    // The 3 is the activation shift, not the day in the file name: the test below gives the same
    // name the index 4 and gets room2_4.
    EXPECT_EQ(keywords[0], "room2_3");
}

TEST(LevelSetup, AStoryKeywordBecomesItsRoomAndIndex) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    world.Run("root:addChild({ class = 'Level' })");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    // A Level may already hold keywords from its own setup, so the count is compared with this
    // start value, not with zero.
    const int before = level->GetShowObjectKeywords().Count();
    // A story name with an index other than 0 is cut down to five characters from "room" on, then
    // an underscore and the index: day3_story_room2_intro with 4 gives room2_4. Index 0 leaves the
    // name whole, and so does a name without "story", whatever its index.
    struct Case {
        const char* keyword;
        int index;
        const char* added;
    } const cases[] = {
        {"day3_story_room2_intro", 4, "room2_4"},
        {"day3_story_room2_intro", 0, "day3_story_room2_intro"},
        {"ward_day1", 4, "ward_day1"},
        {"intro_story", 2, "y_2"},
        // Rooms past 9 keep five characters, as level data expects.
        {"story_room12", 1, "room1_1"},
    };
    for (const Case& c : cases) {
        world.Run(std::string("level:addShowObjectKeyword('") + c.keyword + "', " + std::to_string(c.index) + ")");
        const auto& keywords = level->GetShowObjectKeywords();
        EXPECT_EQ(keywords[keywords.Count() - 1].Bytes(), c.added) << c.keyword;
    }
    EXPECT_EQ(level->GetShowObjectKeywords().Count(), before + 5);
}

TEST(LevelSetup, InstallsHooksNamedByTheDescriptionKeepsItsLayoutAndMakesOneHintEngine) {
    LevelWorld world;
    ASSERT_TRUE(world.Started());
    // The description names its hooks as text. `onClick` names a global function and is replaced
    // by it, while the other two lead to no function and stay behind as plain strings.
    world.Run(R"(
        function wardClick(level, object) return 'ward' end
        root:addChild({ class = 'Level', layoutId = 'ward_wide', onClick = 'wardClick',
                        onMouseUp = 'noSuchFunction', handleTrigger = 'this is not Lua' })
    )");
    Level* level = GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLayoutId(), "ward_wide");
    EXPECT_EQ(world.Run("return level:onClick(nil)").ToString(), "ward");
    // Names that give no function install nothing.
    EXPECT_EQ(
        world.Run("return type(rawget(level, 'onMouseUp')) .. ' ' .. type(rawget(level, 'handleTrigger'))").ToString(),
        "string string");

    EXPECT_TRUE(Global(world, "hints").IsTable());
    // Setting up the same level a second time must find the hint engine already there; the loop
    // below counts those among the level's direct children.
    level->Setup(world.Run("return {}"));
    int hintEngines = 0;
    for (KX::GameNode* child = level->GetFirstChild(); child; child = child->GetNextSibling())
        hintEngines += dynamic_cast<Hints*>(child) != nullptr;
    EXPECT_EQ(hintEngines, 1);
}

}  // namespace
