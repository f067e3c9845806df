// The shift's display as the scripts describe it: the level finds every part
// of its head-up display, bar, menu bar, corner widgets and level-done
// dialog by name, and a misspelt name, picture or text would only show as a
// part that silently stays away. Each name is asked for where the game asks
// for it; each picture, mask, sound and text the descriptions name is
// listed.

#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScriptTestState.h"

namespace {

class HudContent : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* script : {"content/engine/sprites.lua", "content/script/Resources.lua",
                                   "content/script/Text.lua", "content/script/Hud.lua", "content/script/LevelDone.lua"})
            lua.Run("texts = texts or {} dofile('" + KX::Test::ScriptTestState::SourcePath(script) + "')");
        const KX::LuaVar list = Global("resourceList");
        ASSERT_TRUE(list.IsTable()) << lua.DebugText();
        for (int i = 1; i <= list.GetLength(); ++i) {
            const KX::LuaVar entry = list.Get(i);
            // A resource filed in several sections ("a|b") is listed in each.
            std::stringstream sections(entry.Get("sections").ToString().Bytes());
            for (std::string section; std::getline(sections, section, '|');)
                listed.insert(entry.Get("class").ToString().Bytes() + " " + entry.Get("id").ToString().Bytes() + ":" +
                              section);
        }
        const KX::LuaVar game = Global("scenes").Get("game");
        ASSERT_TRUE(game.IsTable()) << lua.DebugText();
        Walk(game.Get("guiHud"), hud);
        Walk(game.Get("guiBar"), hud);
        Walk(game.Get("menuBar"), menuBar);
        Walk(Global("dialogs").Get("levelDone"), levelDone);
        for (const char* name : {"click_to_continue", "click_to_continue_minigame", "skip_story"}) {
            ASSERT_TRUE(Global("blueprints").Get(name).IsTable()) << name;
            Walk(Global("blueprints").Get(name), corners);
        }
    }

    KX::LuaVar Global(const char* name) { return lua.State()->GetGlobals().Get(name); }

    // Names (with how often each appears), pictures, masks and texts of a
    // description and everything below it.
    struct Parts {
        std::map<std::string, int> names;
    };
    void Walk(const KX::LuaVar& node, Parts& parts) {
        if (!node.IsTable()) return;
        if (node.Get("name").IsString()) ++parts.names[node.Get("name").ToString().Bytes()];
        if (node.Get("image").IsString()) images.insert(node.Get("image").ToString().Bytes());
        if (node.Get("thresholdMask").IsString())
            masks.insert(node.Get("thresholdMask").ToString().Bytes() + ":" + node.Get("section").ToString().Bytes());
        if (node.Get("textId").IsString()) textIds.insert(node.Get("textId").ToString().Bytes());
        Walk(node.Get("label"), parts);
        const KX::LuaVar children = node.Get("children");
        for (int i = 1; children.IsTable() && i <= children.GetLength(); ++i) Walk(children.Get(i), parts);
    }

    KX::Test::ScriptTestState lua;
    std::set<std::string> listed;  // "class id:section"
    Parts hud, menuBar, levelDone, corners;
    std::set<std::string> images, masks, textIds;
};

TEST_F(HudContent, EveryPartTheLevelLooksUpIsThereOnceInItsPanel) {
    struct Case {
        const Parts* parts;
        std::set<std::string> names;
    } const cases[] = {
        // The head-up display and the bar: the level searches both.
        {&hud,
         {"menu",          "episode_text",         "episode_value",      "episode_container", "score_text",
          "score_value",   "1star_indicator",      "2star_indicator",    "3star_indicator",   "1star_score",
          "2star_score",   "3star_score",          "score_bar",          "clock_frame",       "clock_frame_passed",
          "clock_pointer", "clock_pointer_shadow", "gui_mouse",          "rightContainer",    "mouseContainer",
          "clock_frame_w", "score_container",      "scorebar_container", "trayContainer",     "tray"}},
        {&menuBar, {"episode_choice_text", "choice_continue", "map", "shop"}},
        // The result card: every node it fills.
        {&levelDone,
         {"header",
          "header_text",
          "header_shadow",
          "score_window",
          "score",
          "score_text",
          "score_container",
          "bar",
          "money_container",
          "money_coin",
          "money",
          "money_add",
          "mouse",
          "mouse_empty",
          "continue",
          "retry",
          "share",
          "1star",
          "2star",
          "3star",
          "1star_empty",
          "2star_empty",
          "3star_empty",
          "score1_counter",
          "score2_counter",
          "score3_counter",
          "score1",
          "score2",
          "score3",
          "star1_coin",
          "star2_coin",
          "star3_coin",
          "challenge_check",
          "challenge_check_empty",
          "maren"}},
    };
    for (const Case& c : cases)
        for (const std::string& name : c.names) {
            const auto found = c.parts->names.find(name);
            EXPECT_TRUE(found != c.parts->names.end() && found->second == 1) << name;
        }
}

TEST_F(HudContent, EveryPictureMaskSoundAndTextTheDisplayNamesIsListed) {
    for (const std::string& image : images) EXPECT_EQ(listed.count("Image " + image), 1u) << image;
    ASSERT_FALSE(masks.empty());
    for (const std::string& mask : masks) EXPECT_EQ(listed.count("Mask " + mask), 1u) << mask;
    // The level asks for the star mark's picture and these sounds by name.
    EXPECT_EQ(listed.count("Image star1:gamescene"), 1u);
    for (const char* sound :
         {"1star_score_reached", "2star_score_reached", "3star_score_reached", "ingamestorystarts", "level_done"})
        EXPECT_EQ(listed.count(std::string("Sound ") + sound + ":sound"), 1u) << sound;

    // The texts of the descriptions, and those the level and the dialog
    // write into them.
    std::set<std::string> ids = textIds;
    for (const char* id :
         {"EPISODE", "CHALLENGE", "DAILY_TITLE", "TITLE_room1", "DIGIT_GROUPING_SYMBOL", "MONEY_1STAR_REACHED",
          "MONEY_2STAR_REACHED", "MONEY_3STAR_REACHED", "LEVEL_DONE_WON", "LEVEL_DONE_LOST", "STORY_WARD_MORNING"})
        ids.insert(id);
    for (const std::string& id : ids) EXPECT_TRUE(Global("texts").Get(id.c_str()).IsString()) << id;
}

// The level joins the room's name, " - " and the day's word and number into
// the menu's title ("Ward - Day 3"): a blank at a word's end doubles there.
TEST_F(HudContent, TheWordsOfTheMenusTitleStandWithoutBlanksAtTheirEnds) {
    for (const char* file : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(file);
        lua.Run("texts = {} dofile('" + KX::Test::ScriptTestState::SourcePath(file) + "')");
        for (const char* id : {"TITLE_room1", "EPISODE", "CHALLENGE"}) {
            const std::string text = Global("texts").Get(id).ToString().Bytes();
            ASSERT_FALSE(text.empty()) << id;
            EXPECT_NE(text.front(), ' ') << id;
            EXPECT_NE(text.back(), ' ') << id;
        }
    }
}

// The level stands the daily shift's title on its middle where the day's
// word stands: anchored otherwise, the word would move when the title
// replaces it.
TEST_F(HudContent, TheShiftsTitleStandsOnItsMiddleAsTheDailyTitleDoes) {
    const KX::LuaVar children = Global("scenes").Get("game").Get("guiBar").Get("children");
    KX::LuaVar title;
    for (int i = 1; i <= children.GetLength(); ++i)
        if (children.Get(i).Get("name").EqualsString("episode_container")) {
            const KX::LuaVar parts = children.Get(i).Get("children");
            for (int j = 1; j <= parts.GetLength(); ++j)
                if (parts.Get(j).Get("name").EqualsString("episode_text")) title = parts.Get(j);
        }
    ASSERT_TRUE(title.IsTable());
    EXPECT_EQ(title.Get("anchor").ToString().Bytes(), "center");
    EXPECT_GT(title.Get("y").AsNumber(), title.Get("textSize").AsNumber() / 2.0) << "its top inside the container";
}

// Before a shift the unlocked choice's card shows its title as written in
// its wide band: a line break there would stand the title on two lines.
TEST_F(HudContent, TheUnlockedChoicesTitleReadsOnOneLine) {
    for (const char* file : {"content/script/Text.lua", "content/de.lproj/script/Text.lua"}) {
        SCOPED_TRACE(file);
        lua.Run("texts = {} dofile('" + KX::Test::ScriptTestState::SourcePath(file) + "')");
        const std::string title = Global("texts").Get("PRODUCT_UNLOCKED").ToString().Bytes();
        ASSERT_FALSE(title.empty());
        EXPECT_EQ(title.find('\n'), std::string::npos) << title;
    }
}

}  // namespace
