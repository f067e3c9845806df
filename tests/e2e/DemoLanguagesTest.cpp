// The demo's languages: the build offers English and German, German has a
// text for every English text id and no other, each with the same printf
// conversions in the same order (a text is used as a format), and the
// German texts lie in the built content where the language switch mounts
// them. The built program switches to German from the title screen's
// language choice, saving mid-run and entering the map again, and starts in
// English, saying so once, from a settings file naming no language it offers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/E2ESupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

using KX::Test::ScriptTestState;

// Two places are checked: the language table comes from the branding script in the source tree,
// the German folder from the built content, so a build step that drops the folder fails here even
// when the table is right.
TEST(DemoLanguages, TheBuildOffersEnglishAndGermanEachWithItsFolder) {
    ScriptTestState lua;
    lua.Run("dofile('" + ScriptTestState::SourcePath("content/branding/branding.lua") + "')");
    const KX::LuaVar names = lua.State()->GetGlobals().Get("languageNameFromLCID");
    ASSERT_TRUE(names.IsTable()) << lua.DebugText();
    EXPECT_EQ(names.Get("en").ToString(), "en.lproj");
    EXPECT_EQ(names.Get("de").ToString(), "de.lproj");
    // The count closes the list: with both lookups above passing, a third language in the table
    // would still fail here until this test learns of it.
    EXPECT_EQ(names.CountEntries(), 2);
    // Without KX_BINARY_DIR in the environment the path is taken from the working directory, so
    // the test must then run from the folder that holds loose-content.
    const char* binary = std::getenv("KX_BINARY_DIR");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(binary ? binary : ".") / "loose-content" /
                                        "de.lproj/script/Text.lua"));
}

TEST(DemoLanguages, EveryEnglishTextHasAGermanOneWithTheSameConversions) {
    ScriptTestState lua;
    // The texts and the credits' lines, each language's as the game reads
    // them when the language is set.
    for (const char* file : {"Text", "Credits"}) {
        // With the two file names this sets the globals englishText and englishCredits, which the
        // script below reads by those names. Handing paths over as globals keeps them out of the
        // script's own quoting.
        lua.State()->GetGlobals()[std::string("english") + file] =
            ScriptTestState::SourcePath(std::string("content/script/") + file + ".lua");
        lua.State()->GetGlobals()[std::string("german") + file] =
            ScriptTestState::SourcePath(std::string("content/de.lproj/script/") + file + ".lua");
    }
    // Each load starts a new global texts table and returns it, so en stays intact while the
    // German files run. The conversions of a text are joined in order: "%d of %s" gives "%d %s",
    // while a German "%s von %d" gives "%s %d" and is reported, since the arguments would meet the
    // wrong conversions. The first loop finds missing and differing texts, the second finds ids
    // that only German has. pairs has no fixed order, so the problems are sorted to keep a
    // failure's message the same from run to run.
    const std::string problems = lua.Run(R"(
        local function load(text, credits) texts = {}; dofile(text); dofile(credits); return texts end
        local en, de = load(englishText, englishCredits), load(germanText, germanCredits)
        local function conversions(text)
            local found = {}
            for c in string.gmatch(text, "%%[-+ #0-9.]*%a") do found[#found + 1] = c end
            return table.concat(found, " ")
        end
        local problems = {}
        for id, text in pairs(en) do
            local translated = de[id]
            if type(translated) ~= "string" then
                problems[#problems + 1] = id .. ": no German text"
            elseif conversions(translated) ~= conversions(text) then
                problems[#problems + 1] = id .. ": '" .. conversions(text) .. "' in English, '" ..
                                          conversions(translated) .. "' in German"
            end
        end
        for id in pairs(de) do
            if en[id] == nil then problems[#problems + 1] = id .. ": only in German" end
        end
        table.sort(problems)
        return table.concat(problems, "\n")
    )")
                                     .ToString()
                                     .Bytes();
    EXPECT_EQ(problems, "") << lua.DebugText();
}

// The credits read as a game's credits: each section of the team names its
// people, and a name is the same in every language.
TEST(DemoLanguages, TheCreditsNameTheTeamsPeopleAlikeInBothLanguages) {
    ScriptTestState lua;
    lua.State()->GetGlobals()["englishCredits"] = ScriptTestState::SourcePath("content/script/Credits.lua");
    lua.State()->GetGlobals()["germanCredits"] = ScriptTestState::SourcePath("content/de.lproj/script/Credits.lua");
    // Ids are built from section and line, such as CREDITS2_0, and a number without a text is
    // skipped, so gaps are fine. A line numbered 50 or higher is not looked at; a longer section
    // needs a higher bound here. The pattern wants exactly two words, each a capital followed by
    // at least one small letter: "Ab Cd" passes, "A. Cd" and "Ab-Cd Ef" are reported. The count of
    // people keeps the test from passing when the ids change and nothing is found.
    const std::string problems = lua.Run(R"(
        local function load(file) texts = {}; dofile(file); return texts end
        local en, de = load(englishCredits), load(germanCredits)
        local problems, people = {}, 0
        -- The sections of the team: design, programming, art, sound, testing.
        for section = 2, 6 do
            for line = 0, 49 do
                local id = 'CREDITS' .. section .. '_' .. line
                local name = en[id]
                if name then
                    people = people + 1
                    if name ~= de[id] then problems[#problems + 1] = id .. ': not the same name in German' end
                    if not string.find(name, '^%u%l+ %u%l+$') then
                        problems[#problems + 1] = id .. ": '" .. name .. "' is not a person's name"
                    end
                end
            end
        end
        if people == 0 then problems[#problems + 1] = 'no people named' end
        return table.concat(problems, '\n')
    )")
                                     .ToString()
                                     .Bytes();
    EXPECT_EQ(problems, "") << lua.DebugText();
}

// The credits name what the game is made with, not the tools that build and
// test it, which the player never runs.
TEST(DemoLanguages, TheCreditsNameNoneOfTheToolsThatBuildTheGame) {
    ScriptTestState lua;
    lua.State()->GetGlobals()["englishCredits"] = ScriptTestState::SourcePath("content/script/Credits.lua");
    lua.State()->GetGlobals()["germanCredits"] = ScriptTestState::SourcePath("content/de.lproj/script/Credits.lua");
    // Lines are put in lower case before the search, so "CMake" is found by 'cmake'; entries added
    // to the list must be lower case too. The search is for plain text anywhere in the line, so a
    // tool's name inside a longer word counts as well. The line count covers both files together
    // and fails the test if neither yields a text.
    const std::string problems = lua.Run(R"(
        local tools = { 'clang', 'gcc', 'cmake', 'ninja', 'googletest', 'gtest', 'rsvg', 'python', 'ccache',
                        'xvfb', 'mesa' }
        local problems, lines = {}, 0
        for _, file in ipairs({ englishCredits, germanCredits }) do
            texts = {}
            dofile(file)
            for id, line in pairs(texts) do
                lines = lines + 1
                for _, tool in ipairs(tools) do
                    if string.find(string.lower(line), tool, 1, true) then
                        problems[#problems + 1] = id .. ": '" .. line .. "' names " .. tool
                    end
                end
            end
        end
        if lines == 0 then problems[#problems + 1] = 'no credits read' end
        table.sort(problems)
        return table.concat(problems, '\n')
    )")
                                     .ToString()
                                     .Bytes();
    EXPECT_EQ(problems, "") << lua.DebugText();
}

// The shift's title in the bar names the day as the day's start card does.
TEST(DemoLanguages, TheShiftsBarAndItsStartCardNameTheDayAlike) {
    ScriptTestState lua;
    lua.State()->GetGlobals()["englishText"] = ScriptTestState::SourcePath("content/script/Text.lua");
    lua.State()->GetGlobals()["germanText"] = ScriptTestState::SourcePath("content/de.lproj/script/Text.lua");
    // The bar's title is built here by joining EPISODE, a space and the number, the card's by
    // formatting DAY_START_HEADER. With "Day" and "Day %d" both give "Day 3"; a header of "Day
    // %d!" would be reported with both strings side by side.
    const std::string problems = lua.Run(R"(
        local problems = {}
        for _, file in ipairs({ englishText, germanText }) do
            texts = {}
            dofile(file)
            local bar, card = texts.EPISODE .. ' 3', string.format(texts.DAY_START_HEADER, 3)
            if bar ~= card then problems[#problems + 1] = "'" .. bar .. "' beside '" .. card .. "'" end
        end
        return table.concat(problems, '\n')
    )")
                                     .ToString()
                                     .Bytes();
    EXPECT_EQ(problems, "") << lua.DebugText();
}

// Runs the built program on a copy of the game and looks at what it leaves behind. A test puts a
// Personal.lua into the copy's content, which drives the game from inside and writes what it sees
// to a record file; after the run the test compares that record and counts messages in the logs
// under the save folder.
class DemoLanguageSwitch : public KX::Test::GameCopyTest {
protected:
    DemoLanguageSwitch() : GameCopyTest("maz_languages") {}

    std::filesystem::path SaveFolder() const { return folder.Path() / "save/Quillfern/Games/Maz"; }
    // Joins the files lying directly in the log folder. They come in no fixed order, so the result
    // is good for counting messages but not for telling which came first. Without a log folder the
    // text is empty, and a count expected to be 1 then fails plainly instead of the directory
    // iterator throwing.
    std::string LogText() const {
        std::string text;
        if (std::filesystem::is_directory(SaveFolder() / "log"))
            for (const auto& entry : std::filesystem::directory_iterator(SaveFolder() / "log"))
                text += KX::Test::ReadFile(entry.path());
        return text;
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }
};

TEST_F(DemoLanguageSwitch, GermanPickedOnTheTitleScreenSwitchesTheTextsSavesMidRunAndEntersTheMapAgain) {
    // The script below adds a line to this record at each stage and flushes it, so a run that
    // hangs still shows how far it came. A button that isn't found adds a "missing" line and the
    // step is tried again ten frames later, so even a late success fails the exact comparison. The
    // languageHooked guard matters if the script is run again in the same Lua state: a second pass
    // would empty the record and start a second set of steps.
    const std::filesystem::path record = folder.Path() / "steps.txt";
    // Each step waits a few frames for the one before to show; a press lands
    // a little inside the named button of the named dialog.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if languageHooked then return end
languageHooked = true
local frames, step, waitUntil, mapScene = 0, 'splash', 0, nil
local out = io.open(')lua" + record.string() + R"lua(', 'w')
local function note(text) out:write(text, '\n') out:flush() end
local function press(dialogName, buttonName)
    local dialog = scene:getDialog(dialogName)
    local button = dialog and dialog:getChild(buttonName)
    if not button then note('missing ' .. dialogName .. '/' .. buttonName) return false end
    KX.postClick(button.screenX + 10, button.screenY + 10)
    return true
end
gameTree:newChild({ class = 'GameNode', name = 'languages', onTick = function(self, ms)
    frames = frames + 1
    if frames < waitUntil or not scene then return end
    waitUntil = frames + 10
    if step == 'splash' and scene.name == 'game' then
        gotoScene('map')
        step = 'map'
    elseif step == 'map' and scene.name == 'map' then
        note(texts.MAP_TO_LEVEL)
        mapScene = scene
        scene:openDialog(scene:createDialog('map_overlay'))
        step = 'overlay'
    elseif step == 'overlay' and scene:getDialog('MapOverlay') then
        if press('MapOverlay', 'language') then step = 'choice' end
    elseif step == 'choice' and scene:getDialog('languageDialog') then
        if press('languageDialog', 'lang.de') then step = 'picked' end
    elseif step == 'picked' then
        if press('languageDialog', 'confirm') then step = 'confirmed' end
    elseif step == 'confirmed' then
        note(KX.settings.language .. ' ' .. tostring(KX.settings.shutdowncorrect))
        step = 'again'
    elseif step == 'again' and scene.name == 'map' and scene ~= mapScene then
        note(texts.MAP_TO_LEVEL)
        note(scene:getDialog('languageDialog') and 'choice still up' or 'choice gone')
        out:close()
        KX.exitApp()
        step = 'done'
    end
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "german.png", "120", 180, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The lines in order: the map's text before the switch, the chosen language with the shutdown
    // flag still false while the game runs, the same text in German, and the dialog gone. The last
    // two are written only once the map is a different scene object from the one noted at the
    // start.
    EXPECT_EQ(KX::Test::ReadFile(record), "To the ward\nde false\nZur Station\nchoice gone\n") << run.output;
    EXPECT_EQ(Count(LogText(), "Change Language to :: de"), 1);
}

TEST_F(DemoLanguageSwitch, ASettingsFileNamingNoOfferedLanguageStartsInEnglishSayingSoOnce) {
    // The settings must be in place before the program starts, as it is the start that is tested.
    // The value is shaped like a path and matches neither "en" nor "de".
    KX::Test::WriteFile(SaveFolder() / "registry.lua", "KX.registry = { language = \"../../x\" }\n");
    const std::filesystem::path record = folder.Path() / "texts.txt";
    // The record is opened, written and closed within one tick, and before the exit is asked for,
    // so it is complete when the program ends. A further tick would only write it afresh.
    std::ofstream(game.content / "Personal.lua") << R"lua(
if languageHooked then return end
languageHooked = true
local frames = 0
gameTree:newChild({ class = 'GameNode', name = 'languages', onTick = function(self, ms)
    frames = frames + 1
    if frames < 5 then return end
    local out = io.open(')lua" + record.string() + R"lua(', 'w')
    out:write(texts.MAP_TO_LEVEL, ' ', language, ' ', KX.settings.language)
    out:close()
    KX.exitApp()
end })
)lua";
    const KX::Test::RunResult run = game.TimedRun(folder.Path() / "english.png", "60", 120, KX::Test::kQuickFrameMs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Both forms of the language must have fallen back together: the global holds the folder,
    // en.lproj, and the setting holds the key, en.
    EXPECT_EQ(KX::Test::ReadFile(record), "To the ward en.lproj en") << run.output;
    EXPECT_EQ(Count(LogText(), "not one the game offers"), 1) << LogText();
    // Counting the refused value as well as the message shows that no other log line repeats it.
    EXPECT_EQ(Count(LogText(), "../../x"), 1) << LogText();
}

}  // namespace
