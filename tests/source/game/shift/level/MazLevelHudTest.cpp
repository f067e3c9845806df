// The level's head-up display in a real window: the elements it binds, the
// shift's title, the corner widgets and the spotlight it adds, how the level
// and its bars follow the window, and what it does without the elements it
// needs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/GameWindowAbstract.h"
#include "engine/io/PlayerManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layer.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/Player.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/story/Focus9Slice.h"
#include "source/scenes/GameScene.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/DisplayTurn.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int kHudFrameMs = 16;

// The headless start-up with a window of 2048 x 1536 units.
const char* const kWindowedScript = R"(
    { name = "Application", gameId = "MazTest" },
    { name = "GameTree" }, { name = "AnimTree" },
    { name = "TaskManager" },
    { name = "SettingsManager" },
    { name = "GameWindow", width = 1024, height = 768, unitWidth = 2048, unitHeight = 1536 },
    { name = "Lua", files = { { file = "script/Episodes.lua" }, { file = "script/Scenes.lua" } } },
    { name = "ResourceManager", gameResources = "script/Resources.lua" },
    { name = "SceneManager" },
    { name = "PlayerManager" },
)";

// Three episodes; the second has a plain shift (level number 3), a challenge
// shift and a daily challenge. Written over the game's episode script, which
// the scene's level load runs again.
const char* const kHudEpisodes = R"(
    episodeLevels = {
        { room = "ward", shifts = { { { "e1s1.lua" } }, { { "e1_challenge_1.lua" } }, { { "e1s3.lua" } } } },
        { room = "lab", shifts = { { { "e2s1.lua" } }, { { "e2_challenge_1.lua" } },
                                   { { "e2_daily_challenge.lua" } } } },
        { room = "yard", shifts = { { { "e3s1.lua" } } } },
    }
)";

// The texts of the titles, the corner widgets' blueprints, and the HUD, bar
// and menu bar descriptions, each made without the element named `skip`.
const char* const kHudContent = R"(
    texts = texts or {}
    texts.EPISODE = "Shift"
    texts.CHALLENGE = "Challenge"
    texts.DAILY_TITLE = "Daily"
    texts.TITLE_room2 = "Lab"
    texts.DIGIT_GROUPING_SYMBOL = ","
    blueprints = {
        click_to_continue = { class = "Label", name = "click_to_continue" },
        click_to_continue_minigame = { class = "Label", name = "click_to_continue_minigame" },
        skip_story = { class = "Button", name = "skip_story", scaleX = 0.8, scaleY = 0.6, downScale = 0.9 },
    }
    local function without(skip, description)
        local kept = {}
        for _, child in ipairs(description.children) do
            if child.name ~= skip then kept[#kept + 1] = child end
        end
        description.children = kept
        return description
    end
    function hud(skip)
        return without(skip, { class = "Sprite", name = "gui_hud", children = {
            { class = "Button", name = "menu", width = 120, height = 40 },
            { class = "Label", name = "episode_text", width = 200, height = 40 },
            { class = "Label", name = "episode_value", text = "as designed" },
            { class = "Sprite", name = "episode_container", width = 300, height = 40 },
            { class = "Label", name = "score_text" },
            { class = "Label", name = "score_value" },
            { class = "Sprite", name = "score_bar", x = 100, width = 400, height = 20 },
            { class = "Sprite", name = "1star_indicator" },
            { class = "Sprite", name = "2star_indicator" },
            { class = "Sprite", name = "3star_indicator" },
            { class = "Label", name = "1star_score" },
            { class = "Label", name = "2star_score" },
            { class = "Label", name = "3star_score" },
        } })
    end
    function bar(skip)
        return without(skip, { class = "Sprite", name = "gui_bar", width = 2427, height = 169, children = {
            { class = "Sprite", name = "gui_mouse", width = 50 },
            { class = "Sprite", name = "rightContainer" },
            { class = "Sprite", name = "menu", width = 80 },
            { class = "Sprite", name = "mouseContainer" },
            { class = "Sprite", name = "clock_frame_w", width = 200 },
            { class = "Sprite", name = "score_container", width = 500 },
            { class = "Sprite", name = "scorebar_container" },
            { class = "Sprite", name = "trayContainer", width = 260 },
        } })
    end
    function menuBar(skip)
        return without(skip, { class = "Sprite", name = "menu_bar", width = 2427, height = 169, children = {
            { class = "Label", name = "episode_choice_text" },
            { class = "Button", name = "choice_continue", x = 500, width = 200 },
            { class = "Button", name = "shop", x = 300, width = 100 },
            { class = "Button", name = "map", x = 0, width = 100 },
        } })
    end
    scenes.game = { class = "GameScene", name = "game", guiHud = hud(), guiBar = bar(), menuBar = menuBar() }
    scenes.map = { class = "Scene", name = "map" }
)";

class MazLevelHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(world.Started());
        ASSERT_TRUE(world.App().GetGameWindow());
        GameTest::WriteWholeFile("script/Episodes.lua", kHudEpisodes);
        world.Run(kHudEpisodes);
        world.Run(kHudContent);
        auto config = std::make_shared<EpisodesConfig>();
        config->Setup(world.State()->GetGlobals());
        world.App().SetEpisodesConfig(config);
        player = dynamic_cast<Player*>(world.App().GetPlayerManager()->GetCurrentPlayer().get());
        ASSERT_NE(player, nullptr);
        player->SetCurrentLevel(2, 1, 1);
        GameTest::WriteWholeFile("script/levels/hud.lua", "levelDesc = { class = 'MazLevel' }");
        player->SetLevelFile(KX::utf8string("script/levels/hud.lua"));
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        world.Run("gotoScene('game')");
        for (int i = 0; i < 5 && !dynamic_cast<GameScene*>(scenes->GetActiveScene().Get()); ++i)
            scenes->Update(kHudFrameMs);
        scene = dynamic_cast<GameScene*>(scenes->GetActiveScene().Get());
        ASSERT_NE(scene, nullptr);
        level = scene->GetLevel();
        ASSERT_NE(level, nullptr);
        // As while the pre-shift choice shows the menu bar's layer.
        level->GetLayer6()->SetObsolete(false);
    }

    void SetWindow(float width, float height) { world.App().GetGameWindow()->SetUnitSize(width, height); }

    // The HUD, bar and menu bar made again, each without the named element.
    void Rebuild(const std::string& skip = std::string()) {
        const std::string arg = "('" + skip + "')";
        level->CreateGui(world.Run("return hud" + arg), world.Run("return bar" + arg));
        level->CreateMenuBar(world.Run("return menuBar" + arg));
    }

    template <class T = KX::Sprite>
    T* Find(const char* name) {
        return level->FindChild<T>(KX::utf8string(name), true);
    }
    std::string TextOf(const char* name) {
        auto* label = Find<KX::Label>(name);
        return label ? label->GetText().Bytes() : std::string("<missing>");
    }
    // A point of the level on the screen.
    KX::Pointf OnScreen(const KX::GameNode& node) { return level->LocalToGlobal(node.GetX(), node.GetY(), true); }

    // Its window must not cover the window of a test that clicks or goes
    // full screen on the shared display: it waits for its turn first.
    KX::Test::DisplayTurn turn;
    LevelTest::LevelWorld world{kWindowedScript};
    Player* player = nullptr;
    GameScene* scene = nullptr;
    MazLevel* level = nullptr;
};

TEST_F(MazLevelHudTest, TheLevelAndItsBackdropFollowTheWindowUnlessAZoomHoldsThem) {
    SetWindow(3584, 1536);
    level->Layout();
    const float s = 1536.0f / 1300.0f;
    EXPECT_NEAR(level->GetScaleX(), s, 1e-5f);
    EXPECT_NEAR(level->GetX(), (3584 - 2427 * s) * 0.5f, 0.01f);
    EXPECT_NEAR(level->GetY(), -169 * s, 0.01f);
    KX::Sprite* backdrop = scene->GetBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetScale(), level->GetScale());
    EXPECT_EQ(backdrop->GetLocation(), level->GetLocation());
    // The bar spans the visible part: 2427 units, at its bottom (1469).
    KX::Sprite* guiBar = Find("gui_bar");
    ASSERT_NE(guiBar, nullptr);
    EXPECT_NEAR(guiBar->GetWidth(), 2427.0f, 0.01f);
    EXPECT_NEAR(guiBar->GetY(), 1469.0f, 0.01f);

    // A zoom holds the level where it put it; the backdrop and the bars still
    // follow, the bars the new window.
    level->SetKeepScale(true);
    level->SetKeepPosition(true);
    level->SetUniformScale(1.5f);
    level->SetLocation(-300.0f, -200.0f);
    SetWindow(1800, 1536);
    level->Layout();
    EXPECT_EQ(level->GetScaleX(), 1.5f);
    EXPECT_EQ(level->GetLocation(), KX::Pointf(-300.0f, -200.0f));
    EXPECT_EQ(backdrop->GetScale(), KX::Pointf(1.5f, 1.5f));
    EXPECT_EQ(backdrop->GetLocation(), KX::Pointf(-300.0f, -200.0f));
    EXPECT_NEAR(guiBar->GetWidth(), 2048.0f, 0.01f);
    // Shifted left of the window, the level keeps the bar on the screen.
    EXPECT_NEAR(guiBar->GetX(), 1024.0f + 189.5f, 0.01f);

    // Only the scale is held: the position follows the window again.
    level->SetKeepPosition(false);
    level->Layout();
    EXPECT_EQ(level->GetScaleX(), 1.5f);
    EXPECT_EQ(level->GetLocation(), KX::Pointf(-189.5f, 0.0f));
}

TEST_F(MazLevelHudTest, AWindowWithoutUnitSizeLeavesTheLevelAloneAndIsReportedOnce) {
    SetWindow(2427, 1536);
    level->Layout();
    const KX::Pointf before = level->GetLocation();
    KX::TestSupport::LogCapture log;
    SetWindow(0, 0);
    level->Layout();
    level->Layout();
    EXPECT_EQ(level->GetLocation(), before);
    EXPECT_EQ(log.Count("no positive unit size"), 1);
}

TEST_F(MazLevelHudTest, TheHudIsBoundAndTheCornerWidgetsAndSpotlightAdded) {
    level->star3Score = 12500;
    Rebuild();
    EXPECT_EQ(TextOf("score_value"), "0");
    EXPECT_EQ(TextOf("1star_score"), "1");
    EXPECT_EQ(TextOf("3star_score"), "12,500");
    // Hidden until the shift shows them; the layout showed the bar before.
    EXPECT_FALSE(Find("1star_score")->IsVisible());
    EXPECT_FALSE(Find("3star_score")->IsVisible());
    EXPECT_FALSE(Find("score_bar")->IsVisible());

    // Linked in behind layer 3, the last made first.
    const char* order[] = {"skip_minigame", "skip_story", "click_to_continue_minigame", "click_to_continue"};
    KX::GameNode* node = level->GetLayer3();
    for (const char* name : order) {
        node = node ? node->GetNextSibling() : nullptr;
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->GetName(), name);
    }
    auto* skip = Find<KX::Button>("skip_story");
    auto* skipMinigame = Find<KX::Button>("skip_minigame");
    ASSERT_TRUE(skip && skipMinigame);
    EXPECT_FALSE(skip->IsEnabled());
    EXPECT_FALSE(skipMinigame->IsEnabled());
    // The story's skip button skips the animations; the minigame's has no
    // handler of its own here.
    EXPECT_FALSE(level->hasSkipStory);
    skip->GetTable().Get("onClick").Call(skip->GetTable());
    EXPECT_TRUE(level->hasSkipStory);
    EXPECT_FALSE(skipMinigame->GetTable().Get("onClick").IsCallable());

    ASSERT_NE(level->GetFocusSpotlight(), nullptr);
    EXPECT_EQ(level->GetLayer(11)->GetLastChild(), level->GetFocusSpotlight());
}

TEST_F(MazLevelHudTest, TheChallengeBarMovesToTheDialogLayerAndBecomesAGlobal) {
    EXPECT_TRUE(world.Run("return challengeBar").IsNil());
    KX::SmartPtr<ChallengeBar> bar(new ChallengeBar());
    bar->SetName(KX::utf8string("challenge_bar"));
    level->GetLayer(2)->AddChild(bar.Get());
    KX::LuaVar table = bar->GetTable();
    table["layout"] = world.Run("return function(self) self.laidOut = (self.laidOut or 0) + 1 end");
    Rebuild();
    EXPECT_EQ(bar->GetParent(), scene->GetDialogLayer());
    EXPECT_EQ(bar->GetParent()->GetLastChild(), bar.Get());
    EXPECT_TRUE(world.Run("return challengeBar") == bar->GetTable());
    // Laid out with the level.
    EXPECT_EQ(bar->GetTable().Get("laidOut").ToNumber(), 1.0);
}

TEST_F(MazLevelHudTest, TheTitlesOfPlainChallengeAndDailyShifts) {
    struct Case {
        int shift;
        const char* text;
        const char* value;
        const char* menuText;
    };
    const Case cases[] = {
        {1, "Shift", "3", "Lab - Shift 3"},
        // The first challenge of episode 2 follows the five of episode 1.
        {2, "Challenge", "6", "Challenge 6"},
        // A daily shift keeps the number the HUD was designed with.
        {3, "Daily", "as designed", "Daily"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        player->SetCurrentLevel(2, c.shift, 1);
        ASSERT_EQ(player->GetShift(), c.shift);
        Rebuild();
        EXPECT_EQ(TextOf("episode_text"), c.text);
        EXPECT_EQ(TextOf("episode_value"), c.value);
        EXPECT_EQ(TextOf("episode_choice_text"), c.menuText);
        const bool daily = c.shift == 3;
        EXPECT_EQ(Find("episode_text")->GetAnchor().kind == 4, daily);
    }
}

TEST_F(MazLevelHudTest, AWideTitleShrinksToItsContainerAndANarrowOneKeepsItsSize) {
    // 580 units of title in a container of 300 with 10 kept free.
    world.Run("wide = hud() wide.children[2].width = 580");
    level->CreateGui(world.Run("return wide"), world.Run("return bar()"));
    EXPECT_NEAR(Find("episode_text")->GetScaleX(), 290.0f / 580.0f, 1e-6f);
    EXPECT_NEAR(Find("episode_text")->GetScaleY(), 290.0f / 580.0f, 1e-6f);
    Rebuild();
    EXPECT_EQ(Find("episode_text")->GetScaleX(), 1.0f);
}

TEST_F(MazLevelHudTest, TheBarLayoutPlacesItsContainersAndStars) {
    SetWindow(2048, 1536);
    level->star1Score = 100;
    level->star2Score = 200;
    level->star3Score = 400;
    Rebuild();
    // vw = 2048: half the clock frame is 100; the left half leaves
    // 1024 - 100 - 120 (the HUD's menu) - 260 - 300 = 244 for three gaps.
    EXPECT_NEAR(Find("rightContainer")->GetX(), 512.0f - 250.0f + 100.0f, 0.01f);
    EXPECT_NEAR(Find("mouseContainer")->GetX(), 1014.0f, 0.01f);
    EXPECT_TRUE(Find("mouseContainer")->IsVisible());
    const float gap = 244.0f / 3.0f;
    EXPECT_NEAR(Find("trayContainer")->GetX(), -(260.0f + gap), 0.01f);
    EXPECT_NEAR(Find("episode_container")->GetX(), -(150.0f + 260.0f + 2 * gap), 0.01f);
    // Of the two "menu" nodes, the HUD's comes first and is the one placed.
    EXPECT_NEAR(Find("menu")->GetX(), 10.0f - 1024.0f, 0.01f);
    EXPECT_EQ(Find("menu")->GetParent()->GetName(), "gui_hud");
    EXPECT_EQ(Find("gui_bar")->FindChild(KX::utf8string("menu"), false)->GetX(), 0.0f);

    const int thresholds[3] = {100, 200, 400};
    const char* indicators[3] = {"1star_indicator", "2star_indicator", "3star_indicator"};
    const char* labels[3] = {"1star_score", "2star_score", "3star_score"};
    for (int i = 0; i < 3; ++i) {
        const float p = level->GetScoreBarPosition(static_cast<float>(thresholds[i]), 0);
        EXPECT_EQ(Find(indicators[i])->GetLocation(), KX::Pointf(p, 20.0f)) << i;
        EXPECT_EQ(Find(labels[i])->GetLocation(), KX::Pointf(p, -57.0f)) << i;
    }
    EXPECT_NE(level->GetScoreBarPosition(100.0f, 0), level->GetScoreBarPosition(400.0f, 0));
    EXPECT_FALSE(Find("gui_mouse")->IsVisible());

    // In a challenge shift the mouse container is hidden.
    player->SetCurrentLevel(2, 2, 1);
    Rebuild();
    EXPECT_FALSE(Find("mouseContainer")->IsVisible());
}

TEST_F(MazLevelHudTest, TheMenuBarKeepsItsButtonSpacingAtTheRightEnd) {
    SetWindow(2048, 1536);
    Rebuild();
    // The menu bar is made after the HUD's layout; the level's next one places it.
    level->Layout();
    KX::Sprite* menuBar = Find("menu_bar");
    ASSERT_NE(menuBar, nullptr);
    ASSERT_TRUE(menuBar->IsVisible());
    EXPECT_NEAR(menuBar->GetWidth(), 2048.0f, 0.01f);
    EXPECT_NEAR(Find("choice_continue")->GetX(), 1024.0f - 100.0f - 15.0f, 0.01f);
    EXPECT_NEAR(Find("shop")->GetX(), 1024.0f - 115.0f - 200.0f, 0.01f);
    EXPECT_NEAR(Find("map")->GetX(), -1024.0f, 0.01f);
    // Laid out again, the spacing stays.
    level->Layout();
    EXPECT_NEAR(Find("choice_continue")->GetX(), 1024.0f - 100.0f - 15.0f, 0.01f);
    EXPECT_NEAR(Find("shop")->GetX(), 1024.0f - 115.0f - 200.0f, 0.01f);
}

TEST_F(MazLevelHudTest, TheMapButtonLeavesForTheMapWithTheLevelPaused) {
    auto* map = Find<KX::Button>("map");
    ASSERT_NE(map, nullptr);
    const int paused = level->GetPauseCount();
    map->GetTable().Get("onClick").Call(map->GetTable());
    EXPECT_EQ(level->GetPauseCount(), paused + 1);
    KX::SceneManager* scenes = world.App().GetSceneManager().get();
    for (int i = 0; i < 5 && scenes->GetActiveScene().Get() == scene; ++i) scenes->Update(kHudFrameMs);
    ASSERT_TRUE(scenes->GetActiveScene());
    EXPECT_EQ(scenes->GetActiveScene()->GetName(), "map");
}

TEST_F(MazLevelHudTest, TheCornerWidgetsKeepTheirScreenPlaceAndSizeDuringAZoom) {
    SetWindow(2731, 1536);
    level->Layout();
    auto* skip = Find<KX::Button>("skip_story");
    KX::Sprite* click = Find("click_to_continue");
    ASSERT_TRUE(skip && click);
    const auto expectInPlace = [&](const char* when) {
        SCOPED_TRACE(when);
        // Whole level units: the screen place is off by less than one of them.
        const float tolerance = level->GetScaleX();
        const KX::Pointf skipAt = OnScreen(*skip);
        EXPECT_NEAR(skipAt.x, 2731.0f - 50.0f, tolerance);
        EXPECT_NEAR(skipAt.y, 1536.0f - 80.0f, tolerance);
        EXPECT_NEAR(skip->GetScaleX() * level->GetScaleX(), 0.8f, 1e-5f);
        EXPECT_NEAR(skip->GetScaleY() * level->GetScaleY(), 0.6f, 1e-5f);
        EXPECT_NEAR(skip->GetDownScale() * level->GetScaleX(), 0.9f, 1e-5f);
        const KX::Pointf clickAt = OnScreen(*click);
        EXPECT_NEAR(clickAt.x, 2731.0f * 0.5f, tolerance);
        EXPECT_NEAR(clickAt.y, 1536.0f - 80.0f, tolerance);
        EXPECT_NEAR(click->GetScaleX() * level->GetScaleX(), 1.0f, 1e-5f);
    };
    expectInPlace("laid out");

    // A zoom to 1.5 times around a point of the level, as its task does it.
    level->SetKeepScale(true);
    level->SetKeepPosition(true);
    level->SetUniformScale(level->GetScaleX() * 1.5f);
    level->SetLocation(-700.0f, -410.0f);
    level->LayoutCornerWidgets();
    expectInPlace("zoomed");
}

TEST_F(MazLevelHudTest, EachMissingRequiredElementOnlySkipsItsStep) {
    const char* required[] = {"episode_text",
                              "episode_value",
                              "episode_container",
                              "score_value",
                              "1star_score",
                              "2star_score",
                              "3star_score",
                              "score_bar",
                              "gui_mouse",
                              "rightContainer",
                              "menu",
                              "mouseContainer",
                              "clock_frame_w",
                              "score_container",
                              "scorebar_container",
                              "trayContainer",
                              "episode_choice_text",
                              "choice_continue",
                              "map",
                              "shop"};
    for (const char* name : required) {
        SCOPED_TRACE(name);
        KX::TestSupport::LogCapture log;
        Rebuild(name);
        level->Layout();
        level->Layout();
        level->LayoutCornerWidgets();
        EXPECT_EQ(Find(name), nullptr);
        // The rest is still done.
        EXPECT_EQ(TextOf("score_value") == "0", std::string(name) != "score_value");
        EXPECT_NE(Find("skip_story"), nullptr);
        // Reported once, however often laid out; the menu bar's buttons
        // are optional and go unreported.
        const std::string quoted = std::string("\"") + name + "\"";
        const bool optional = quoted == "\"map\"" || quoted == "\"shop\"" || quoted == "\"choice_continue\"";
        EXPECT_EQ(log.Count(quoted), optional ? 0 : 1);
    }
    // Without the skip blueprint there are no skip buttons, and no crash.
    world.Run("blueprints.skip_story = nil");
    Rebuild();
    level->LayoutCornerWidgets();
    EXPECT_EQ(level->GetLayer3()->GetNextSibling()->GetName(), "click_to_continue_minigame");
}

}  // namespace
