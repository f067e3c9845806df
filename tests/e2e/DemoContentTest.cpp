// The demo content as the build made it: every file the resource list names
// lies in the loose content folder, the heroine's pictures among them, the
// pictures and sounds the game asks for by name are listed, and the tray's
// pictures fit the slots the tray lays its products out on; and what
// serving a group reads from the scripts: the floaters with their texts and
// sounds, the text size by amount, the money values, the ward's orders and
// the tables it serves and is paid at.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "source/game/app/ClassRegistry.h"
#include "source/game/profile/EpisodesConfig.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

namespace fs = std::filesystem;

class DemoContent : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("KX_BINARY_DIR");
        loose = fs::path(binary ? binary : ".") / "loose-content";
        ASSERT_TRUE(fs::is_directory(loose));
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/Resources.lua") + "')");
        const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
        ASSERT_TRUE(list.IsTable()) << lua.DebugText();
        for (int i = 1; i <= list.GetLength(); ++i) {
            const KX::LuaVar entry = list.Get(i);
            const std::string id = entry.Get("id").ToString().Bytes() + ":" + entry.Get("sections").ToString().Bytes();
            files[id] = entry.Get("file").ToString().Bytes();
        }
    }

    KX::Test::ScriptTestState lua;
    fs::path loose;
    std::map<std::string, std::string> files;  // "id:section" -> file
};

TEST_F(DemoContent, WalkedPixelsBecomeMetresByAPositiveScale) {
    lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/PathSettings.lua") + "')");
    const KX::LuaVar scale = lua.State()->GetGlobals().Get("pixelsPerMeter");
    ASSERT_TRUE(scale.IsNumber()) << lua.DebugText();
    EXPECT_GT(scale.ToNumber(), 0.0);
}

TEST_F(DemoContent, EveryFileTheResourceListNamesWasMade) {
    int heroine = 0;
    for (const auto& [id, file] : files) {
        EXPECT_TRUE(fs::exists(loose / file)) << id << ": " << file;
        heroine += id.rfind("heroine_", 0) == 0;
    }
    // Three facings, each idle and walking with a tray layer, taking notes,
    // and a shadow.
    EXPECT_EQ(heroine, 3 * (2 * 2 + 1 + 1));
}

// A section keeps the first entry of a name and drops the others, so a
// name listed twice in one section would show the first entry's picture
// where the second's is meant.
TEST_F(DemoContent, NoNameIsListedTwiceInOneSection) {
    std::map<std::string, int> listed;  // "section:id" -> entries
    const KX::LuaVar list = lua.State()->GetGlobals().Get("resourceList");
    for (int i = 1; i <= list.GetLength(); ++i) {
        const KX::LuaVar entry = list.Get(i);
        std::istringstream sections(entry.Get("sections").ToString().Bytes());
        for (std::string section; std::getline(sections, section, '|');)
            ++listed[section + ":" + entry.Get("id").ToString().Bytes()];
    }
    for (const auto& [name, count] : listed) EXPECT_EQ(count, 1) << name;
}

// Every shift of both weeks has its three star scores, rising: a shift
// without them would take 1, 2 and 3 and give every star at once.
TEST_F(DemoContent, EveryShiftHasThreeRisingStarScores) {
    for (const char* file : {"content/script/Episodes.lua", "content/script/Scoring.lua"})
        lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath(file) + "')");
    const std::string problems = lua.Run(R"(
        local problems = {}
        for e, episode in ipairs(episodeLevels) do
            for s in ipairs(episode.shifts) do
                local stars = storyStarScores[e] and storyStarScores[e][s]
                if type(stars) ~= 'table' or #stars ~= 3 or not (stars[1] > 3 and stars[1] < stars[2] and
                                                                  stars[2] < stars[3]) then
                    problems[#problems + 1] = 'episode ' .. e .. ' shift ' .. s
                end
            end
        end
        return table.concat(problems, ', ')
    )")
                                     .ToString()
                                     .Bytes();
    EXPECT_EQ(problems, "") << lua.DebugText();
}

// The level file of every shift of the episode list (of its `episode`th
// episode alone when given), story parts left out.
std::vector<std::string> EveryShiftsLevel(int episode = 0) {
    std::vector<std::string> files;
    for (const KX::Test::EpisodeShift& shift : KX::Test::EpisodeShifts())
        if (episode == 0 || shift.episode == episode) files.push_back(shift.level + ".lua");
    if (files.empty()) ADD_FAILURE() << "the episode list names no shift of episode " << episode;
    return files;
}

// Runs `body` (Lua that returns a string) with the level description of
// `file` loaded as the game loads it, in a state of its own; `prelude` runs
// just before the level file.
std::string ReadLevel(const std::string& content, const std::string& file, const std::string& body,
                      const std::string& prelude = "") {
    KX::Test::ScriptTestState state;
    const std::string result = state
                                   .Run("local content = '" + content + R"('
            local load = dofile
            dofile = function(path) return load(path:sub(1, 7) == 'script/' and content .. path or path) end
            texts = texts or {}
            for _, script in ipairs({ 'Text', 'Customers', 'Floaters', 'WardDays' }) do
                dofile(content .. 'script/' .. script .. '.lua')
            end
            )" + prelude + "\ndofile('script/levels/" +
                                        file + "')\n" + body)
                                   .ToString()
                                   .Bytes();
    EXPECT_FALSE(result.empty()) << file << "\n" << state.DebugText();
    return result;
}

// At closing time every patient still in the ward goes home, whatever
// place it came for: the day's result waits for the last group that has not
// set out, so one left in a bed, at a floor marker or in the waiting room
// would hold it back. A group already leaving is left to go, and one on its
// way to pay, or paying (the states the ward's rule keeps), still pays. Each
// shift's level hands its closing to that rule; the kinds of group are the
// game's own.
TEST_F(DemoContent, EveryShiftSendsEveryKindOfGroupHomeAtClosingTime) {
    std::string kinds;
    for (const ClassRegistration& row : kClassRegistry) {
        const std::string name = row.name;
        const std::string suffix = "CustomerGroup";
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            kinds += "'" + name + "', ";
    }
    ASSERT_FALSE(kinds.empty());
    const std::string content = KX::Test::ScriptTestState::SourcePath("content") + "/";
    for (const std::string& file : EveryShiftsLevel()) {
        const std::string stayed = ReadLevel(content, file, "local kinds = { " + kinds + R"(}
            local states = { 'Ordering', 'Leaving' }
            for state in pairs(wardDays.payingStates) do states[#states + 1] = state end
            local groups = {}
            for _, kind in ipairs(kinds) do
                for _, state in ipairs(states) do
                    groups[#groups + 1] = { className = kind, state = state,
                                            leave = function(self) self.sent = true end }
                end
            end
            for i, group in ipairs(groups) do
                group.getSibling = function() return groups[i + 1] end
            end
            local level = { gameLayer = { firstChild = function() return groups[1] end }, getObject = function() end }
            levelDesc.onLevelEnd(level)
            local left = {}
            for _, group in ipairs(groups) do
                local goes = group.state == 'Ordering'
                if (group.sent == true) ~= goes then left[#left + 1] = group.className .. ':' .. group.state end
            end
            return 'wrong: ' .. table.concat(left, ' ')
        )");
        EXPECT_EQ(stayed, "wrong: ") << file;
    }
}

// A station's stock, which the raccoon raids, comes back on every shift of
// both weeks: each station that keeps a stock restocks at an interval once
// it stands empty, and stops once full, so none stays empty for the rest of
// a shift.
TEST_F(DemoContent, EveryStationThatKeepsAStockRestocksOnceEmptyOnEveryShift) {
    const std::string content = KX::Test::ScriptTestState::SourcePath("content") + "/";
    const std::vector<std::string> files = EveryShiftsLevel();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Each station that keeps a stock, with its restock interval and
        // whether it restocks, full at the start and then as its stock goes
        // to none, one short of full and full (its stock hook given a
        // stand-in of the station).
        const std::string stations = ReadLevel(content, file, R"(
            local found = {}
            for _, entry in ipairs(levelDesc.objects) do
                local object = entry.object or entry
                local max = tonumber(object.initialMaxStock) or 0
                if max > 0 then
                    local station = { stock = max, maxStock = max, restockActive = object.restockActive }
                    local restocks = { tostring(station.restockActive == true) }
                    for _, stock in ipairs({ 0, max - 1, max }) do
                        station.stock = stock
                        if type(object.onStockChange) == 'function' then object.onStockChange(station) end
                        restocks[#restocks + 1] = tostring(station.restockActive == true)
                    end
                    found[#found + 1] = string.format('%s:%s:%s', tostring(object.name),
                                                      tostring(object.restockInterval), table.concat(restocks, ','))
                end
            end
            return table.concat(found, ' ')
        )");
        std::istringstream each(stations);
        for (std::string station; each >> station;) {
            const std::string name = station.substr(0, station.find(':'));
            const std::string rest = station.substr(name.size() + 1);
            const std::string interval = rest.substr(0, rest.find(':'));
            EXPECT_GT(std::atoi(interval.c_str()), 0) << station;
            // Full, it waits (so that a raid runs its course); emptied, it
            // restocks until it is full again.
            EXPECT_EQ(rest.substr(interval.size() + 1), "false,true,true,false") << station;
        }
    }
    EXPECT_GE(files.size(), 10u);
}

// The "!" over someone's head asks the player to act there (a table or a
// bed that wants her); the ward's staff carry none of their own, or the
// heroine would look stuck all shift long.
TEST_F(DemoContent, NoneOfTheWardsStaffCarriesAnAttentionMarkOfTheirOwn) {
    const std::string content = KX::Test::ScriptTestState::SourcePath("content") + "/";
    for (const std::string& file : EveryShiftsLevel()) {
        const std::string marked = ReadLevel(content, file, R"(
            local found = {}
            for _, entry in ipairs(levelDesc.objects) do
                local object = entry.object or entry
                if object.overheadId and (object.class == 'Hero' or object.class == 'Character') then
                    found[#found + 1] = tostring(object.name) .. ':' .. tostring(object.overheadId)
                end
            end
            return #found == 0 and 'none' or table.concat(found, ' ')
        )");
        EXPECT_EQ(marked, "none") << file;
    }
}

// The hints the second day's places and staff offer on their first visit
// have their words in both languages: a hint without them shows a header
// over an empty box while the shift waits.
TEST_F(DemoContent, TheHintsOfTheWardsPlacesAndStaffHaveTheirWords) {
    for (const char* file : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(file);
        lua.Run("texts = {}; dofile('" + KX::Test::ScriptTestState::SourcePath(file) + "')");
        for (const char* id : {"STATION_HOSPITAL_BED_TIP", "STATION_GESTURE_TIP", "STATION_DROPPER_KID_TIP",
                               "STATION_BATH_TIP", "EntertainerTutorial", "WAITING_ROOM_TIP"}) {
            const KX::LuaVar text = lua.State()->GetGlobals().Get("texts").Get(id);
            EXPECT_TRUE(text.IsString() && text.ToString().Length() > 20) << id;
        }
    }
}

TEST_F(DemoContent, EachProductHasItsIconAndPictureInTheWardsIconSection) {
    for (const char* product : {"#water", "#pill", "#water#pill"})
        for (const char* kind : {"icon", "product"})
            EXPECT_EQ(files.count(std::string(kind) + product + ":demo_icons"), 1u) << kind << product;
}

// The game asks for these by fixed names; a misspelt entry would only show
// as a missing heart or a silent patient.
TEST_F(DemoContent, TheMoodHeartsAndTheSoundsOfMoodAndCleaningAreListedUnderTheNamesTheGameAsksFor) {
    for (const char* picture : {"mood_heart_little", "mood_heart_little_golden", "mood_heart_empty", "mood_heart",
                                "mood_heart_golden", "big_heart"})
        EXPECT_EQ(files.count(std::string(picture) + ":gamescene"), 1u) << picture;
    for (const char* sound :
         {"gain_1heart", "customer_becomes_annoyed", "customer_becomes_angry", "customer_happy", "cleaning_loop"})
        EXPECT_EQ(files.count(std::string(sound) + ":sound"), 1u) << sound;
    // The cleaner wipes with the table's "clean" animation in every facing.
    for (const char* facing : {"down", "up", "right"})
        EXPECT_EQ(files.count(std::string("cleaner_") + facing + "_clean:level"), 1u) << facing;
}

// Every patient of the second episode's shifts is spawned through its
// shift's own triggers onto a stand-in level and asked for its order: the
// games ordered between them are all twelve, each listed by the shift that
// orders it with the difficulty of its plays, and each shown in the order
// balloon by its own icon.
TEST_F(DemoContent, TheSecondEpisodesShiftsOrderAllTwelveMinigamesEachWithItsIcon) {
    const std::string content = KX::Test::ScriptTestState::SourcePath("content") + "/";
    const std::set<std::string> twelve = {"bandaid",    "bloodpressure", "germmatch",  "laser",   "lung", "removal",
                                          "serummatch", "sorespot",      "ultrasound", "vitamin", "xray", "yoga"};
    std::set<std::string> ordered;
    for (const std::string& shift : EveryShiftsLevel(2)) {
        // Each game a patient orders, and "unlisted" after one the shift
        // gives no difficulties for (the frame would find no play).
        const std::string games = ReadLevel(content, shift, R"(
            local groups = {}
            level = { possibleProducts = { '#water', '#pill' }, elapsedTime = 0,
                      gameLayer = { newChild = function(layer, description)
                          local group = { className = description.class, place = description.place,
                                          onInitialized = function() end }
                          groups[#groups + 1] = group
                          return group
                      end } }
            for _, entry in ipairs(levelDesc.triggers) do
                if entry.trigger == 'spawn' then levelDesc.fireTrigger(level, 'spawn', entry) end
            end
            local listed, found = {}, {}
            for _, id in ipairs(levelDesc.minigames) do
                if type(levelDesc[id]) == 'table' and #levelDesc[id] > 0 then listed[id] = true end
            end
            for _, group in ipairs(groups) do
                for _, step in ipairs(levelDesc.generateOrderDescription(nil, nil, group).steps) do
                    for _, product in ipairs(step) do
                        local id = product:match('^#(%a+)$')
                        if id and id ~= 'water' and id ~= 'pill' then
                            found[#found + 1] = listed[id] and id or id .. ':unlisted'
                        end
                    end
                end
            end
            return table.concat(found, ' ')
        )",
                                            "sayInBalloon = function() end");
        // Every one of them sends at least one patient for a game.
        ASSERT_FALSE(games.empty()) << shift;
        std::istringstream in(games);
        for (std::string id; in >> id;) {
            EXPECT_EQ(id.find(":unlisted"), std::string::npos) << shift << ": " << id;
            ordered.insert(id);
        }
    }
    EXPECT_EQ(ordered, twelve);
    for (const std::string& id : twelve) {
        const auto icon = files.find("icon#" + id + ":demo_icons");
        ASSERT_NE(icon, files.end()) << id;
        EXPECT_TRUE(fs::exists(loose / icon->second)) << icon->second;
    }
}

TEST_F(DemoContent, TheTrayOfOneToFiveSlotsHasAWellUnderEverySlot) {
    // The tray puts slot i at (57 + 92 i, 55) on its picture.
    for (int slots = 1; slots <= 5; ++slots) {
        const std::string id = "tray" + std::to_string(slots) + ":widebar";
        ASSERT_EQ(files.count(id), 1u) << id;
        KX::Test::RgbPicture picture;
        ASSERT_TRUE(picture.Read(loose / files[id])) << id;
        EXPECT_EQ(picture.width, 114 + 92 * (slots - 1)) << id;
        EXPECT_EQ(picture.height, 110) << id;
        for (int slot = 0; slot < slots; ++slot) {
            const uint8_t* well = picture.Pixel(57 + 92 * slot, 55);
            EXPECT_NEAR(well[0], 0xb9, 4) << id << " slot " << slot;
            EXPECT_NEAR(well[1], 0xc6, 4) << id << " slot " << slot;
            EXPECT_NEAR(well[2], 0xcf, 4) << id << " slot " << slot;
        }
    }
}

// A bandaid sticks only to the scratch it is made for: each of the two
// shapes carries on its pad the red mark of its scratch, the two marks
// unlike, so that a player sees which goes where.
TEST_F(DemoContent, EachBandaidShowsOnItsPadTheMarkOfTheScratchItCovers) {
    const auto isRed = [](const uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
    // The middle of each 160 x 72 frame, where both shapes have their pad.
    const int pad[4] = {62, 24, 98, 48};
    for (const char* sheet : {"bandaids1:bandaid_minigame", "bandaids2:bandaid_minigame"}) {
        SCOPED_TRACE(sheet);
        ASSERT_EQ(files.count(sheet), 1u);
        KX::Test::RgbPicture picture;
        ASSERT_TRUE(picture.Read(loose / files[sheet]));
        ASSERT_EQ(picture.width, 320);
        std::vector<bool> marks[2];
        for (int frame = 0; frame < 2; ++frame) {
            int red = 0;
            for (int y = pad[1]; y < pad[3]; ++y)
                for (int x = pad[0]; x < pad[2]; ++x) {
                    const bool on = isRed(picture.Pixel(160 * frame + x, y));
                    red += on;
                    marks[frame].push_back(on);
                }
            EXPECT_GT(red, 40) << "frame " << frame << " shows no mark on its pad";
        }
        EXPECT_NE(marks[0], marks[1]) << "the two shapes' marks look alike";
    }
}

// The decoratable room: each item of its description is marked in its
// level, follows the naming rule its looks rely on, has a picture for every
// colour of its products, and stands in the story the room's level file
// plays; a misspelt name would only show as an empty place.
TEST_F(DemoContent, EveryRoomItemIsMarkedNamedByTheRuleAndHasItsPicturesIconsAndObjectsInTheRoomsLevels) {
    lua.Run("dofile('" + KX::Test::ScriptTestState::SourcePath("content/script/rooms/metagameroom.lua") + "')");
    const KX::LuaVar globals = lua.State()->GetGlobals();
    std::set<std::string> marked;
    const KX::LuaVar objects = globals.Get("levelDesc").Get("objects");
    for (int i = 1; i <= objects.GetLength(); ++i)
        if (objects.Get(i).Get("object").Get("class").EqualsString("DiamondUnlockable"))
            marked.insert(objects.Get(i).Get("object").Get("name").ToString().Bytes());
    // The ward's story part and the room's own level both show the items.
    std::vector<std::string> levels;
    for (const char* level :
         {"content/script/levels/ward_metagameroom_story.lua", "content/script/levels/story_metagameroom_1.lua"})
        levels.push_back(KX::Test::ReadFile(KX::Test::ScriptTestState::SourcePath(level)));
    const std::string reactions = KX::Test::ReadFile(
        KX::Test::ScriptTestState::SourcePath("content/script/animations/story_metagameroom_1_animations.lua"));

    std::set<std::string> items;
    const KX::LuaVar room = globals.Get("metagameObjects");
    ASSERT_TRUE(room.IsTable()) << lua.DebugText();
    for (const char* name : {"s1", "s2", "s3", "s4", "s5", "s6"}) {
        SCOPED_TRACE(name);
        const KX::LuaVar item = room.Get(name);
        ASSERT_TRUE(item.IsTable());
        items.insert(name);
        for (const std::string& level : levels)
            EXPECT_NE(level.find(std::string("name = \"") + name + "\""), std::string::npos);
        const KX::LuaVar products = item.Get("products");
        ASSERT_GT(products.GetLength(), 0);
        for (int p = 1; p <= products.GetLength(); ++p) {
            const std::string product = products.Get(p).Get("productName").ToString().Bytes();
            EXPECT_EQ(product.rfind(std::string(name) + "_", 0), 0u) << product;
            EXPECT_EQ(product.find('_', std::string(name).size() + 1), std::string::npos) << product;
            const std::string reaction = products.Get(p).Get("reaction").ToString().Bytes();
            if (!reaction.empty()) {
                EXPECT_NE(reactions.find("storyAnimations." + reaction + " ="), std::string::npos) << reaction;
            }
            const KX::LuaVar colors = products.Get(p).Get("colors");
            ASSERT_GT(colors.GetLength(), 0) << product;
            for (int c = 1; c <= colors.GetLength(); ++c) {
                const std::string colour = colors.Get(c).ToString().Bytes();
                EXPECT_EQ(colour.rfind(product + "_", 0), 0u) << colour;
                EXPECT_EQ(files.count(colour + ":metagame"), 1u) << colour;
                // The slot's and product's icon, and the colour button's.
                EXPECT_EQ(files.count("icon_" + colour + ":metagame_ui"), 1u) << colour;
                EXPECT_EQ(files.count("icon" + colour.substr(product.size()) + ":metagame_ui"), 1u) << colour;
            }
        }
    }
    EXPECT_EQ(room.CountEntries(), static_cast<int>(items.size()));
    EXPECT_EQ(marked, items);
    // The plain looks, the locked look and the twinkle the demo shows.
    for (const char* picture : {"s2_basic", "s2_basic_shadow", "s6_basic", "s6_basic_shadow", "s3_locked",
                                "s1_p1_shadow", "room_glint", "room_wall"})
        EXPECT_EQ(files.count(std::string(picture) + ":metagame"), 1u) << picture;
}

// The daily challenges play the daily shifts of the episode list, in looks
// and with pictures and texts that the content has.
TEST_F(DemoContent, TheDailyChallengesPlayDailyChallengeShiftsWithListedLooksPicturesAndTexts) {
    for (const char* script : {"content/script/Episodes.lua", "content/script/Text.lua",
                               "content/script/DailyChallenges.lua", "content/script/Scoring.lua"})
        lua.Run("texts = texts or {} dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
    const KX::LuaVar globals = lua.State()->GetGlobals();
    const auto listed = [this](const std::string& id) {
        const auto found = files.lower_bound(id + ":");
        return found != files.end() && found->first.rfind(id + ":", 0) == 0;
    };
    EXPECT_TRUE(globals.Get("forceHour").ToBoolean());
    for (const char* number :
         {"availabilityTime", "timeForNewHour", "timeForNewMinute", "localNotificationScheduleDays"})
        EXPECT_TRUE(globals.Get(number).IsNumber()) << number;

    EpisodesConfig episodes;
    episodes.Setup(globals);
    std::set<std::string> challenges;
    const KX::LuaVar pool = globals.Get("dailychallenges");
    ASSERT_TRUE(pool.IsTable()) << lua.DebugText();
    for (int i = 1; i <= pool.GetLength(); ++i) {
        const KX::LuaVar entry = pool.Get(i);
        const std::string id = entry.Get("chId").ToString().Bytes();
        challenges.insert(id);
        const KX::LuaVar shift = globals.Get("episodeLevels")
                                     .Get(static_cast<int>(entry.Get("episodeId").ToNumber()))
                                     .Get("shifts")
                                     .Get(static_cast<int>(entry.Get("shiftId").ToNumber()));
        ASSERT_TRUE(shift.IsTable()) << id;
        // The card shows the diamonds each star still pays, by the episode's rewards.
        const KX::LuaVar rewards =
            globals.Get("scoreDefinitions").Get(static_cast<int>(entry.Get("episodeId").ToNumber()));
        for (const char* star : {"daily1Star", "daily2Star", "daily3Star"})
            EXPECT_GT(rewards.Get(4).Get(star).ToNumber(), 0) << id << " " << star;
        // A daily challenge: the shift is titled, scored and paid as one.
        const int episode = int(entry.Get("episodeId").ToNumber());
        const int shiftNumber = int(entry.Get("shiftId").ToNumber());
        EXPECT_TRUE(episodes.IsDailyShift(episode, shiftNumber)) << id;
        EXPECT_TRUE(episodes.IsChallengeShift(episode, shiftNumber)) << id;
        EXPECT_TRUE(listed(entry.Get("chImageId").ToString().Bytes())) << id;
        EXPECT_TRUE(listed(entry.Get("locationImageId").ToString().Bytes())) << id;
        EXPECT_TRUE(globals.Get("texts").Get(entry.Get("descriptionTextId").ToString()).IsString()) << id;
    }
    EXPECT_EQ(challenges, (std::set<std::string>{"ward_daily_1", "ward_daily_2"}));

    const KX::LuaVar heroes = globals.Get("heroes");
    ASSERT_TRUE(heroes.IsTable());
    EXPECT_EQ(heroes.GetLength(), 2);
    for (int i = 1; i <= heroes.GetLength(); ++i) {
        const KX::LuaVar hero = heroes.Get(i);
        const std::string id = hero.Get("heroId").ToString().Bytes();
        const std::string base = hero.Get("baseAnimation").ToString().Bytes();
        const std::string section = hero.Get("sectionAnimation").ToString().Bytes();
        for (const char* pose : {"_down_idle:", "_down_walk:", "_up_walk:", "_right_walk:"})
            EXPECT_EQ(files.count(base + pose + section), 1u) << id << ": " << base << pose << section;
        EXPECT_TRUE(listed(hero.Get("heroImageId").ToString().Bytes())) << id;
        const KX::LuaVar excluded = hero.Get("unavailableForChallenges");
        for (int k = 1; k <= excluded.GetLength(); ++k)
            EXPECT_EQ(challenges.count(excluded.Get(k).ToString().Bytes()), 1u) << id;
    }
}

// A shift's challenge has one rule text, in each language: the one the
// day's start card shows as its teaser (the day's own teaser text, else the
// text named after the challenge's episode and shift), the one the challenge
// bar shows (the rule's description) and, for a daily shift, the one the
// daily challenge's card shows.
TEST_F(DemoContent, EveryChallengeShowsOneRuleTextOnItsCardItsBarAndItsDailyCard) {
    for (const char* language : {"", "de.lproj/"}) {
        SCOPED_TRACE(language);
        KX::Test::ScriptTestState texts;
        for (const std::string& script :
             {std::string("content/script/Text.lua"), "content/" + std::string(language) + "script/Text.lua",
              std::string("content/script/Episodes.lua"), std::string("content/script/DailyChallenges.lua")})
            texts.Run("texts = texts or {} dofile('" + KX::Test::ScriptTestState::SourcePath(script.c_str()) + "')");
        const KX::LuaVar globals = texts.State()->GetGlobals();
        const auto text = [&globals](const std::string& id) {
            const KX::LuaVar value = globals.Get("texts").Get(id.c_str());
            return value.IsString() ? value.ToString().Bytes() : std::string();
        };
        std::map<std::pair<int, int>, std::string> rules;
        const KX::LuaVar challenges = globals.Get("challenges");
        ASSERT_TRUE(challenges.IsTable()) << texts.DebugText();
        for (int episode = 1; episode <= challenges.GetLength(); ++episode) {
            for (int shift = 1; shift <= 6; ++shift) {
                const KX::LuaVar entry = challenges.Get(episode).Get(shift);
                if (!entry.IsTable() || !entry.Get("class").IsString()) continue;
                const std::string day = std::to_string(episode) + "_" + std::to_string(shift);
                SCOPED_TRACE(day);
                const std::string bar = text(entry.Get("description").ToString().Bytes());
                const std::string teaser = text("TEASER" + day + "_TEXT");
                const std::string card = teaser.empty() ? text("CHALLENGE" + day) : teaser;
                EXPECT_FALSE(bar.empty());
                EXPECT_EQ(card, bar);
                rules[{episode, shift}] = bar;
            }
        }
        EXPECT_EQ(rules.size(), 5u);
        const KX::LuaVar pool = globals.Get("dailychallenges");
        ASSERT_TRUE(pool.IsTable());
        for (int i = 1; i <= pool.GetLength(); ++i) {
            const KX::LuaVar entry = pool.Get(i);
            const std::pair<int, int> shift{int(entry.Get("episodeId").ToNumber()),
                                            int(entry.Get("shiftId").ToNumber())};
            SCOPED_TRACE(entry.Get("chId").ToString().Bytes());
            ASSERT_EQ(rules.count(shift), 1u);
            EXPECT_EQ(text(entry.Get("descriptionTextId").ToString().Bytes()), rules[shift]);
        }
    }
}

// The scripts serving reads, over the resource list.
class ServingContent : public DemoContent {
protected:
    void SetUp() override {
        DemoContent::SetUp();
        for (const char* script :
             {"content/script/Text.lua", "content/script/Customers.lua", "content/script/Floaters.lua",
              "content/script/WardDays.lua", "content/script/levels/ward_day1.lua"})
            lua.Run("texts = texts or {} dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
        ASSERT_TRUE(Global("floaters").IsTable()) << lua.DebugText();
        ASSERT_TRUE(Global("levelDesc").IsTable()) << lua.DebugText();
    }

    KX::LuaVar Global(const char* name) { return lua.State()->GetGlobals().Get(name); }

    // The text ids of a floater description, its labels' included.
    static std::set<std::string> TextIds(const KX::LuaVar& floater) {
        std::set<std::string> ids;
        for (const KX::LuaVar& label : {floater, floater.Get("extraText"), floater.Get("bonus")})
            if (label.IsTable() && label.Get("textId").IsString()) ids.insert(label.Get("textId").ToString().Bytes());
        const KX::LuaVar texts = floater.Get("texts");
        for (int i = 1; texts.IsTable() && i <= texts.GetLength(); ++i) ids.insert(texts.Get(i).ToString().Bytes());
        return ids;
    }
};

TEST_F(ServingContent, EveryFloaterTheGameAsksForHasItsTextsSoundsAndSizes) {
    const KX::LuaVar floaters = Global("floaters");
    const KX::LuaVar texts = Global("texts");
    for (const char* id :
         {"checkout", "register", "moodTip", "checkoutChoiceTip", "fullOrder", "quickBonus", "deliverCombo", "generic",
          "addHearts", "minigame", "wishFountainCoin", "dolven_request", "quickAssign"}) {
        const KX::LuaVar floater = floaters.Get(id);
        ASSERT_TRUE(floater.IsTable()) << id;
        for (const std::string& textId : TextIds(floater))
            EXPECT_TRUE(texts.Get(textId.c_str()).IsString()) << id << ": " << textId;
        const KX::LuaVar sounds = floater.Get("sounds");
        for (int i = 1; sounds.IsTable() && i <= sounds.GetLength(); ++i)
            EXPECT_EQ(files.count(sounds.Get(i).ToString().Bytes()), 1u)
                << id << ": " << sounds.Get(i).ToString().Bytes();
    }
    // The quick-assign floater's text is the game's to name.
    EXPECT_TRUE(texts.Get("QUICK_ASSIGN_ID").IsString());
    // Payments and bonuses come as amounts to count up: each shows them in
    // its bonus label; the register's count of groups stays out of the score.
    for (const char* id : {"checkout", "moodTip", "checkoutChoiceTip", "register", "fullOrder", "deliverCombo"}) {
        const KX::LuaVar label = floaters.Get(id).Get("bonus");
        ASSERT_TRUE(label.IsTable()) << id;
        EXPECT_NE(texts.Get(label.Get("textId").ToString()).ToString().Bytes().find("%s"), std::string::npos) << id;
    }
    const KX::LuaVar target = floaters.Get("register").Get("target");
    EXPECT_TRUE(target.IsString() && target.ToString().Bytes() != "score");
    // A payment's text grows with its amount; the bonuses stand on lines of their own.
    for (const char* id : {"checkout", "moodTip"}) EXPECT_TRUE(floaters.Get(id).Get("textSizes").IsTable()) << id;
    for (const char* id : {"fullOrder", "deliverCombo"})
        EXPECT_TRUE(floaters.Get(id).Get("lineHeight").IsNumber()) << id;
    // The thrown coin has its picture, and a text for each of its sounds.
    const KX::LuaVar coin = floaters.Get("wishFountainCoin");
    EXPECT_EQ(files.count(coin.Get("coinJump").Get("image").ToString().Bytes()), 1u);
    EXPECT_EQ(coin.Get("texts").GetLength(), coin.Get("sounds").GetLength());
    // The order balloon pops up and the patients eat to a sound of their own.
    for (const char* sound : {"balloon_pops_up:sound", "customer_eating_1_loop:sound"})
        EXPECT_EQ(files.count(sound), 1u) << sound;
}

TEST_F(ServingContent, TheTextSizeOfAnAmountFollowsTheLineBetweenItsPoints) {
    struct Case {
        const char* call;
        double size;  // NAN: no size
    };
    const std::string points = "{ { 0, 26 }, { 20, 32 }, { 60, 40 } }";
    for (const Case& c : {Case{"-5", 26}, Case{"0", 26}, Case{"10", 29}, Case{"20", 32}, Case{"40", 36}, Case{"60", 40},
                          Case{"1000", 40}, Case{"'10'", NAN}}) {
        const KX::LuaVar size = lua.Run("return getInterpolatedEmbedValueByValue(" + points + ", " + c.call + ")");
        if (std::isnan(c.size)) {
            EXPECT_TRUE(size.IsNil()) << c.call;
        } else {
            ASSERT_TRUE(size.IsNumber()) << c.call << lua.DebugText();
            EXPECT_DOUBLE_EQ(size.ToNumber(), c.size) << c.call;
        }
    }
    for (const char* bad : {"nil", "{}", "{ { 0 } }", "{ 'big' }"})
        EXPECT_TRUE(lua.Run(std::string("return getInterpolatedEmbedValueByValue(") + bad + ", 5)").IsNil()) << bad;
}

TEST_F(ServingContent, PatientsPayByEveryMoodAndTheWardValuesTheBonuses) {
    const KX::LuaVar patient = Global("characterTypes").Get("default");
    for (const char* mood : {"Angry", "Annoyed", "Normal", "Happy", "Ecstatic"})
        EXPECT_GT(patient.Get((std::string("moneyPerProduct") + mood).c_str()).AsNumber(), 0.0) << mood;
    for (const char* name : {"tip", "tipNormal", "tipHappy", "tipEcstatic", "tableTipMultiplier", "quickBonus"})
        EXPECT_GT(patient.Get(name).AsNumber(), 0.0) << name;
    const KX::LuaVar values = Global("levelDesc").Get("values");
    for (const char* name : {"eatTime", "quickBonusDuration", "moneyFullOrderAtOncePerProduct"})
        EXPECT_GT(values.Get(name).AsNumber(), 0.0) << name;
}

TEST_F(ServingContent, TheWardOrdersOneOrTwoOfTheOfferedProductsInTheStepsAsked) {
    struct Case {
        const char* steps;
        const char* size;
        const char* offered;
        int minProducts, maxProducts, minSteps, maxSteps;
    };
    // The order's steps and products as "steps products", and whether every
    // product is one of those offered.
    for (const Case& c :
         {Case{"nil", "nil", "{ '#pill', '#water', '#water#pill' }", 1, 2, 1, 2},
          Case{"nil", "2", "{ '#pill', '#water' }", 2, 2, 1, 2}, Case{"1", "2", "{ '#pill', '#water' }", 2, 2, 1, 1},
          Case{"2", "2", "{ '#water' }", 2, 2, 2, 2}, Case{"3", "1", "{ '#water' }", 1, 1, 1, 1},
          Case{"nil", "9", "{ '#pill' }", 2, 2, 1, 2},
          // Before the shift knows its products, the ward's own.
          Case{"nil", "1", "{}", 1, 1, 1, 1}}) {
        for (int run = 0; run < 20; ++run) {
            const std::string code =
                std::string("level = { possibleProducts = ") + c.offered +
                " } local offered = {} for _, p in ipairs(#level.possibleProducts > 0 and "
                "level.possibleProducts or { '#water', '#pill', '#water#pill' }) do offered[p] = true end "
                "local order = levelDesc.generateOrderDescription(" +
                c.steps + ", " + c.size +
                ", {}) local products, known = 0, true "
                "for _, step in ipairs(order.steps) do for _, p in ipairs(step) do "
                "products = products + 1 known = known and offered[p] == true end end "
                "return order.class .. ' ' .. #order.steps .. ' ' .. products .. ' ' .. tostring(known)";
            std::istringstream in(lua.Run(code).ToString().Bytes());
            std::string kind, known;
            int steps = 0, products = 0;
            in >> kind >> steps >> products >> known;
            ASSERT_EQ(kind, "Order") << c.steps << " " << c.size << lua.DebugText();
            EXPECT_GE(steps, c.minSteps) << c.steps << " " << c.size;
            EXPECT_LE(steps, c.maxSteps) << c.steps << " " << c.size;
            EXPECT_GE(products, c.minProducts) << c.steps << " " << c.size;
            EXPECT_LE(products, c.maxProducts) << c.steps << " " << c.size;
            EXPECT_EQ(known, "true") << c.offered;
        }
    }
}

// Nothing on the ward joins a glass of water and a pill into the remedy:
// the first day (and the challenge made from it) orders only what a station
// hands over, whatever products the shift offers.
TEST_F(ServingContent, TheFirstDayOrdersOnlyWhatAStationHandsOver) {
    const std::string code =
        "level = { possibleProducts = { '#pill', '#water', '#water#pill', '#bandaid' } } "
        "local made = { ['#water'] = true, ['#pill'] = true } local other = 'none' "
        "for run = 1, 200 do for _, step in ipairs(levelDesc.generateOrderDescription(nil, nil, {}).steps) do "
        "for _, p in ipairs(step) do if not made[p] then other = p end end end end return other";
    EXPECT_EQ(lua.Run(code).ToString(), "none") << lua.DebugText();
}

// The first day is where a new player learns the ward: its groups come in
// far enough apart to be met one or two at a time, all of them within the
// first minute and a half, and the ward stays open long enough after the
// last one to see it to the counter.
TEST_F(ServingContent, FirstDayPaceSendsItsGroupsInOneOrTwoAtATime) {
    const KX::LuaVar triggers = Global("levelDesc").Get("triggers");
    ASSERT_TRUE(triggers.IsTable()) << lua.DebugText();
    int groups = 0, arrivals = 0;
    for (int i = 1; i <= triggers.GetLength(); ++i) {
        const KX::LuaVar entry = triggers.Get(i);
        if (entry.Get("trigger").ToString().Bytes() != "spawn") continue;
        const int delay = int(entry.Get("delay").ToNumber());
        if (groups > 0) {
            EXPECT_GE(delay, 10000) << "group " << groups + 1;
        }
        arrivals += delay;
        ++groups;
    }
    EXPECT_EQ(groups, 8);
    EXPECT_LE(arrivals, 90000);
    EXPECT_GE(Global("levelDesc").Get("values").Get("closeDelay").ToNumber(), 30000);
}

// Velmira's first words on the ward name what the first day shows: its one
// bed, its pay counter and its two tables; it has no waiting room. Both
// languages say so.
TEST_F(ServingContent, TheArrivalLineNamesWhatTheFirstDaysWardHolds) {
    const KX::LuaVar objects = Global("levelDesc").Get("objects");
    ASSERT_TRUE(objects.IsTable()) << lua.DebugText();
    std::map<std::string, int> held;
    for (int i = 1; i <= objects.GetLength(); ++i) {
        const KX::LuaVar entry = objects.Get(i);
        const KX::LuaVar object = entry.Get("object").IsTable() ? entry.Get("object") : entry;
        ++held[object.Get("class").ToString().Bytes()];
        ++held[entry.Get("name").ToString().Bytes()];
    }
    EXPECT_EQ(held["bed"], 1);
    EXPECT_EQ(held["Table"], 2);
    EXPECT_EQ(held["counter"], 1);
    EXPECT_EQ(held["waitzone"], 0);

    struct Said {
        const char* texts;
        std::vector<std::string> named, unnamed;
    };
    const Said languages[] = {
        {"content/script/Text.lua", {"A bed", "a counter", "two tables"}, {"Beds", "waiting room"}},
        {"content/de.lproj/script/Text.lua", {"Ein Bett", "ein Tresen", "zwei Tische"}, {"Betten", "Wartezimmer"}},
    };
    for (const Said& language : languages) {
        SCOPED_TRACE(language.texts);
        KX::Test::ScriptTestState texts;
        texts.Run("texts = {} dofile('" + KX::Test::ScriptTestState::SourcePath(language.texts) + "')");
        const std::string line = texts.Run("return texts.STORY_WARD_ARRIVAL").ToString().Bytes();
        for (const std::string& word : language.named) EXPECT_NE(line.find(word), std::string::npos) << line;
        for (const std::string& word : language.unnamed) EXPECT_EQ(line.find(word), std::string::npos) << line;
    }
}

// Every day that greets the player opens with words of its own: its
// greeting, as its story "preShift" says it, begins unlike any other day's,
// in English and in German.
TEST_F(DemoContent, EachDayGreetsThePlayerWithWordsOfItsOwn) {
    const std::string content = KX::Test::ScriptTestState::SourcePath("content") + "/";
    // The story's steps are stand-ins that only chain; a speech notes its text.
    const std::string prelude = R"(
        said = {}
        function addStorySpeech(after, actor, textId) said[#said + 1] = textId return after end
        hero = {}
    )";
    const std::string say = R"(
        local step = {}
        function step:add() return self end
        local preShift = levelDesc.storyAnimations and levelDesc.storyAnimations.preShift
        if preShift then preShift({ newAnimation = function() return step end }) end
        return '=' .. table.concat(said, ' ')
    )";
    std::map<std::string, std::string> greetings;  // text id -> level
    for (const std::string& file : EveryShiftsLevel()) {
        const std::string spoken = ReadLevel(content, file, say, prelude).substr(1);
        if (spoken.empty()) continue;
        EXPECT_EQ(spoken.find(' '), std::string::npos) << file << " says " << spoken;
        EXPECT_TRUE(greetings.emplace(spoken, file).second) << file << " greets as " << greetings[spoken];
    }
    EXPECT_GE(greetings.size(), 8u) << "the first week's days and the second's greet";

    for (const char* language : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(language);
        KX::Test::ScriptTestState texts;
        texts.Run("texts = {} dofile('" + KX::Test::ScriptTestState::SourcePath(language) + "')");
        std::map<std::string, std::string> openings;  // first words, up to the first mark -> level
        for (const auto& [id, file] : greetings) {
            const std::string line = texts.Run("return texts." + id).ToString().Bytes();
            ASSERT_FALSE(line.empty()) << id;
            const std::string opening = line.substr(0, line.find_first_of("!.:?"));
            EXPECT_TRUE(openings.emplace(opening, file).second)
                << file << " opens with '" << opening << "' as " << openings[opening] << " does";
        }
    }
}

// The notes of a choice unlocked before the shift close on any click: they
// wait for no click on what they point at.
TEST_F(ServingContent, TheNotesOfAnUnlockedChoiceCloseOnAnyClick) {
    for (const char* id : {"FIRST_PRODUCT_UNLOCK1", "FIRST_PRODUCT_UNLOCK2", "FIRST_PRODUCT_UNLOCK3"}) {
        const KX::LuaVar entry = Global("hintDesc").Get(id);
        ASSERT_TRUE(entry.IsTable()) << id;
        EXPECT_NE(std::string(entry.Get("flags").ToString().c_str()).find("CloseOnClickAnywhere"), std::string::npos)
            << id;
    }
}

// A task system that plays her errands step by step, for a day's script: an
// animation's steps one after another, a step with an update waiting until
// it answers true; `play()` runs them as far as they go, `worked` names the
// works she did, the register's with whether a patient paid. The ward holds
// a dispenser, the register, a table with a group still choosing and a
// group eating.
constexpr const char* kPlayedErrands = R"(
        local animations = {}
        local function newAnimation(name)
            local animation = { name = name, steps = {}, at = 1 }
            local node = {}
            function node.add(_, step)
                animation.steps[#animation.steps + 1] = step
                return node
            end
            animations[#animations + 1] = animation
            return animation, node
        end
        taskSystem = {
            newAnimation = function(self, description) local _, node = newAnimation(description.name) return node end,
            getScriptedAnimation = function(self, name)
                for _, animation in ipairs(animations) do
                    if animation.name == name and not animation.done then return animation end
                end
            end,
        }
        worked = {}
        function play()
            while true do
                local animation
                for _, candidate in ipairs(animations) do
                    if not candidate.done then animation = candidate break end
                end
                if not animation then return end
                local step = animation.steps[animation.at]
                if step.update and not step.update(step, 16) then return end
                animation.at = animation.at + 1
                animation.done = animation.at > #animation.steps
                if step.class == 'WorkTask' then
                    local paid = step.target.name == 'register' and (payer.state == 'Paying' and ' paid' or ' unpaid') or ''
                    worked[#worked + 1] = step.target.name .. paid
                    if step.target.state == 'available' then step.target.state, step.target.clickable = 'prepare', false end
                end
                if step.start then step.start(step) end
            end
        end
        local function node(fields)
            fields.getSibling = function(self) return self.next end
            return fields
        end
        dispenser = node({ name = 'water_dispenser', className = 'IngredientButton', state = 'available', clickable = true })
        register = node({ name = 'register', className = 'Object', clickable = true })
        seated = node({ className = 'CustomerGroup', state = 'Thinking' })
        payer = node({ className = 'CustomerGroup', state = 'Eating' })
        table1 = node({ name = 'table1', className = 'Table', clickable = true, group = seated })
        seated.table, dispenser.next, register.next, table1.next, seated.next = table1, register, table1, seated, payer
        hero = { name = 'velmirra' }
        level = { gameLayer = { firstChild = function() return dispenser end } }
        function click(object) return levelDesc.onClick(level, object) end
)";

// The first day's clicks on its stations, tables and register: each click
// given is carried out, in the order given, and one that cannot be carried
// out yet (a station refilling, a group still choosing, nobody at the
// counter yet with a patient on the way) waits at its place until it can.
// Each case clicks, then lets the ward change (`after`) once her steps
// stand still. The second day's stations keep their clicks alike.
TEST_F(ServingContent, EveryClickIsCarriedOutInTheOrderGivenAndAClickThatMustWaitIsKept) {
    lua.Run(kPlayedErrands);
    const struct Case {
        const char* what;
        const char* clicks;  // Lua run before her steps are played
        const char* after;   // Lua run once they stand still
        const char* worked;
    } cases[] = {
        {"two quick clicks on a station", "click(dispenser) click(dispenser)",
         "dispenser.state, dispenser.clickable = 'available', true", "water_dispenser water_dispenser"},
        {"a table whose group still chooses, then the register", "click(table1) click(register)",
         "seated.state = 'Ordering'", "table1 register unpaid"},
        {"the register while a patient walks to the counter", "payer.state = 'WalkingToCounter' click(register)",
         "payer.state = 'Paying'", "register paid"},
        {"the register with nobody on the way to pay", "click(register)", "", "register unpaid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lua.Run(std::string("worked = {} ") + c.clicks + " play() " + c.after + " play()");
        EXPECT_EQ(lua.Run("return table.concat(worked, ' ')").ToString().Bytes(), c.worked) << lua.DebugText();
        // The next case starts from a ward at rest.
        lua.Run(
            "dispenser.state, dispenser.clickable, seated.state, payer.state = 'available', true, 'Thinking', "
            "'Eating'");
        lua.Run("level = { gameLayer = level.gameLayer }");
    }

    KX::Test::ScriptTestState secondDay;
    for (const char* script : {"content/script/Text.lua", "content/script/Customers.lua", "content/script/Floaters.lua",
                               "content/script/WardDays.lua", "content/script/levels/ward_day2.lua"})
        secondDay.Run("texts = texts or {} dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
    secondDay.Run(kPlayedErrands);
    secondDay.Run(
        "click(dispenser) click(dispenser) play() dispenser.state, dispenser.clickable = 'available', true "
        "play()");
    EXPECT_EQ(secondDay.Run("return table.concat(worked, ' ')").ToString().Bytes(), "water_dispenser water_dispenser")
        << secondDay.DebugText();
}

// The shift offers the Bandaid game beside its products, but only the group
// that comes for it orders it, and that group orders nothing else.
TEST_F(ServingContent, OnlyTheGroupThatComesForTheBandaidOrdersIt) {
    const std::string orders = R"(
        level = { possibleProducts = { '#pill', '#water', '#water#pill', '#bandaid' } }
        local function names(group)
            local found = {}
            for _, step in ipairs(levelDesc.generateOrderDescription(nil, 2, group).steps) do
                for _, p in ipairs(step) do found[#found + 1] = p end
            end
            return table.concat(found, ',')
        end
        local others = {}
        for run = 1, 40 do others[#others + 1] = names({}) end
        return names({ ordersBandaid = true }) .. ' ' .. table.concat(others, ',')
    )";
    std::istringstream in(lua.Run(orders).ToString().Bytes());
    std::string bandaidGroup, others;
    in >> bandaidGroup >> others;
    EXPECT_EQ(bandaidGroup, "#bandaid") << lua.DebugText();
    ASSERT_FALSE(others.empty());
    EXPECT_EQ(others.find("#bandaid"), std::string::npos) << others;
}

TEST_F(ServingContent, TablesAndRegisterAreWorkedAndTheCounterIsPaidAtFromFreeCellsOfTheGrid) {
    const KX::LuaVar description = Global("levelDesc");
    const KX::LuaVar grid = description.Get("grid");
    const double cellWidth = grid.Get("cellWidth").ToNumber(), cellHeight = grid.Get("cellHeight").ToNumber();
    // The cell that the level's origin lies in.
    const KX::LuaVar offset = grid.Get("offset");
    const int offsetX = offset.IsTable() ? static_cast<int>(offset.Get("x").ToNumber()) : 0;
    const int offsetY = offset.IsTable() ? static_cast<int>(offset.Get("y").ToNumber()) : 0;
    // A row of flags is a list of hexadecimal cells; 1 blocks the cell.
    const auto expectFree = [&](double x, double y, const std::string& what) {
        const int column = static_cast<int>(x / cellWidth + offsetX);
        const int row = static_cast<int>(y / cellHeight + offsetY);
        std::istringstream cells(grid.Get("flags").Get(row + 1).ToString().Bytes());
        std::string cell;
        for (int c = 0; c <= column; ++c) std::getline(cells, cell, ',');
        EXPECT_EQ(std::stoi(cell, nullptr, 16) & 1, 0) << what << " at row " << row << " column " << column;
    };
    const KX::LuaVar objects = description.Get("objects");
    std::set<std::string> names;
    for (int i = 1; i <= objects.GetLength(); ++i) names.insert(objects.Get(i).Get("name").ToString().Bytes());
    int tables = 0, counters = 0;
    for (int i = 1; i <= objects.GetLength(); ++i) {
        const KX::LuaVar object = objects.Get(i);
        const std::string kind = object.Get("class").ToString().Bytes();
        const std::string name = object.Get("name").ToString().Bytes();
        if (kind == "Table" || name == "register") {
            tables += kind == "Table";
            // A table's patients walk to the counter to pay.
            EXPECT_FALSE(object.Get("skipCounter").ToBoolean()) << name;
            const KX::LuaVar spot = object.Get("workPos");
            ASSERT_TRUE(spot.IsTable()) << name;
            expectFree(spot.Get("x").ToNumber(), spot.Get("y").ToNumber(), name + " is worked");
        } else if (kind == "Counter") {
            ++counters;
            const KX::LuaVar rows = object.Get("queueDesc").Get("positions");
            ASSERT_GT(rows.GetLength(), 0) << name;
            for (int row = 1; row <= rows.GetLength(); ++row) {
                // One patient to a row, each with a bag that the level has.
                ASSERT_EQ(rows.Get(row).GetLength(), 1) << row;
                const KX::LuaVar place = rows.Get(row).Get(1);
                expectFree(place.Get(1).ToNumber(), place.Get(2).ToNumber(), "counter row " + std::to_string(row));
                const std::string bag = object.Get(("bag" + std::to_string(row)).c_str()).ToString().Bytes();
                EXPECT_EQ(names.count(bag), 1u) << "bag of row " << row << ": '" << bag << "'";
            }
        }
    }
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(names.count("register"), 1u);
}

}  // namespace
