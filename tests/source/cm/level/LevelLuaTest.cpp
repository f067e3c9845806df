// The Lua class "Level" as scripts see it: its members, what its properties
// read and write, and members called on something that is not a level.

#include <gtest/gtest.h>

#include <string>

#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/objects/Object.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

using CmTest::ObjectFixture;

// Reads go through Lua expressions, not the C++ getters, so the tests see what a script would see,
// including how a value is converted on the way.
class LevelLuaTest : public ObjectFixture {
protected:
    // Lua's tostring puts nil, booleans, numbers and text into one form that can be compared, such
    // as "nil" or "false". The argument is pasted into the call, so it has to be an expression and
    // not a statement.
    std::string Text(const std::string& expression) {
        return world.Run("return tostring(" + expression + ")").ToString().c_str();
    }
};

TEST_F(LevelLuaTest, TheClassBindsItsPropertiesAndMethodsOverTheSpriteClass) {
    // Properties are looked up with rawget in the Level class's own tables, so one that is only
    // inherited would fail. Methods are looked up on the level in the normal way, which lets the
    // inherited addChild pass.
    const char* getters[] = {"gameLayer",           "event",
                             "isGamePlayLevel",     "selectedObject",
                             "elapsedTime",         "levelDuration",
                             "elapsedTimeFraction", "music",
                             "musicMood",           "quickFade",
                             "systemLayer",         "topLayer",
                             "floaterLayer",        "needsToAddLevelTime",
                             "isPlaying",           "defaultSection",
                             "iconSection",         "mouseOverObject",
                             "triggerSystem",       "isPaused"};
    // Three of these are not among the getters: timerActive, allowSkipButton and
    // gridPathTuringPenalty. Only the presence of names is checked, so the test says nothing about
    // reading them.
    const char* setters[] = {"timerActive", "allowSkipButton", "isGamePlayLevel", "selectedObject",
                             "music",       "musicMood",       "quickFade",       "gridPathTuringPenalty"};
    const char* methods[] = {"incPaused", "decPaused", "onMouseDown", "onMouseUp", "onClick", "onMessageClick",
                             "handleTrigger", "resetSelectedObject", "cancelSelectedObject", "addShowObjectKeyword",
                             "getObject", "getStation", "getSpriteExt", "getCharacter", "getQueueStation", "add",
                             "startStory", "endStory", "endStoryTaskStart", "addResetElement", "addResetElementString",
                             "startStoryTaskStart", "getPointInMask", "getCharacters", "getObjects", "getSpriteExts",
                             "canWalkFromTo", "canWalkTo", "calcValue", "calcValueI", "targetToWorldPos", "hasResource",
                             "setMusicAndMood", "pauseMusic", "fadeMusic",
                             // from the sprite class
                             "addChild"};
    for (const char* name : getters)
        EXPECT_EQ(Text(std::string("rawget(classes.Level.__getters, '") + name + "') ~= nil"), "true") << name;
    for (const char* name : setters)
        EXPECT_EQ(Text(std::string("rawget(classes.Level.__setters, '") + name + "') ~= nil"), "true") << name;
    for (const char* name : methods) EXPECT_EQ(Text(std::string("type(level.") + name + ")"), "function") << name;
}

TEST_F(LevelLuaTest, PropertiesReadAndWriteTheLevel) {
    struct Case {
        const char* script;
        const char* expression;
        const char* expected;
    };
    // The rows share one level and run in order, so some rely on the row before: decPaused undoes
    // the incPaused above it, and endStory ends the story just started. The icon section is the
    // resource section with "_icons" added, so 'ward' gives ward_icons, and a number such as 12 is
    // taken as the text "12". The last two rows show that a click nobody handles answers false,
    // not nil.
    const Case cases[] = {
        {"", "level.iconSection", ""},
        {"level.resourceSection = 'ward'", "level.iconSection", "ward_icons"},
        {"level.resourceSection = 12", "level.defaultSection", "12"},
        {"", "level.elapsedTimeFraction", "1"},
        {"level.isGamePlayLevel = false", "level.isGamePlayLevel", "false"},
        {"level.music = 'CALM'", "level.music", "CALM"},
        {"level:incPaused()", "level.isPaused", "true"},
        {"level:decPaused()", "level.isPaused", "false"},
        {"level:startStory(false, false, false)", "level.isPlaying", "false"},
        {"level:endStory(false, false)", "level.isPlaying", "true"},
        {"", "level.gameLayer == level:getChild({ 'Layer 0', true }) or level.gameLayer ~= nil", "true"},
        {"", "level:getObject('nobody')", "nil"},
        {"", "level:onClick(desk)", "false"},
        {"", "level:onMessageClick('a', 'b', desk)", "false"},
    };
    // The desk has to exist before the loop, because the click rows pass it on as the Lua global
    // `desk`.
    Add("{ class = 'Object', name = 'desk' }");
    for (const Case& c : cases) {
        world.Run(c.script);
        EXPECT_EQ(Text(c.expression), c.expected) << c.script << " / " << c.expression;
    }
}

TEST_F(LevelLuaTest, ShowObjectKeywordsOfStoryLevelsBecomeTheirRoomAndIndex) {
    // The fixture's level may hold keywords already, so the new ones are found by counting on from
    // here: before, before + 1 and before + 2.
    const int before = level->GetShowObjectKeywords().Count();
    world.Run(R"(
        level:addShowObjectKeyword('day3_story_room2_intro', 4)
        level:addShowObjectKeyword('day3_story_room2_intro', 0)
        level:addShowObjectKeyword('lobby', 4)
    )");
    const auto& keywords = level->GetShowObjectKeywords();
    ASSERT_EQ(keywords.Count(), before + 3);
    EXPECT_EQ(keywords[before], KX::utf8string("room2_4"));
    EXPECT_EQ(keywords[before + 1], KX::utf8string("day3_story_room2_intro"));
    // An index alone changes nothing: 'lobby' was added with 4 but is no story name, so it stays
    // as it was.
    EXPECT_EQ(keywords[before + 2], KX::utf8string("lobby"));
}

TEST_F(LevelLuaTest, MembersCalledOnSomethingElseNeverReachALevel) {
    // The wrong `self` comes in three kinds: a plain table, an object that is not a level, and
    // nil. The remaining arguments are ordinary ones, so only `self` can make the call fail.
    for (const char* call :
         {"classes.Level.incPaused({})", "classes.Level.startStory(desk, true, true, true)",
          "classes.Level.addResetElement({}, 'a', 'b', 1)", "classes.Level.getObject(nil, 'desk')"}) {
        // pcall keeps a raised error inside Lua, so a call may either fail or quietly do nothing;
        // what counts is the state of the real level afterwards.
        world.Run(std::string("pcall(function() ") + call + " end)");
    }
    // Each value would show a call that got through: incPaused would make the pause count 1,
    // startStory would raise the story counter, and addResetElement would leave a table of reset
    // elements. getObject changes nothing that could be checked, so for it the test only shows
    // that the call returns.
    EXPECT_EQ(level->GetPauseCount(), 0);
    EXPECT_EQ(level->GetStoryCounter(), 0);
    EXPECT_FALSE(level->GetResetElements().IsTable());
}

}  // namespace
