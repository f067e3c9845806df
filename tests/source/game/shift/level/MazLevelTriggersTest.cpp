// The level's own triggers: cinematics, the hero's tray, the optional event,
// the shift's challenge and its bar, and the end of the game's chain of
// dialogs back out of the level.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/widgets/Button.h"
#include "source/cm/actors/Character.h"
#include "source/cm/level/CinematicManager.h"
#include "source/cm/level/Event.h"
#include "source/dialogs/CreditsDialog.h"
#include "source/dialogs/EndGameDialog.h"
#include "source/game/challenges/Challenge.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/ShiftState.h"
#include "tests/source/dialogs/DayEndTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A long shift with a hero; `extra` goes into the level description.
std::string Level(const std::string& extra = "") {
    // The extra text is pasted in as Lua source just before the closing brace, so it has to be
    // table fields in its own right. The heroId line before it already ends in a comma.
    return "levelDesc = {\n"
           "    class = 'MazLevel',\n"
           "    values = { closeDelay = 100000 },\n"
           "    objects = { { class = 'Character', name = 'hero', x = 25, y = 25 },\n"
           "                { class = 'CinematicManager', name = 'unused' } },\n"
           "    heroId = 'hero',\n" +
           extra + "}\n";
}
const std::string kTriggersLevel = Level();

// The trigger's parameters as the challenge heard them.
class HeardChallenge : public Challenge {
public:
    void OnChallengeTrigger(const KX::LuaVar& parameters) override {
        // Only the step is kept, as text, so a test can tell which trigger arrived and how many
        // did.
        heard.push_back(parameters.Get("step").ToString().c_str());
    }
    std::vector<std::string> heard;
};

class MazLevelTriggersTest : public DayEndTest::DayEndFixture {
protected:
    bool Trigger(const std::string& name, const std::string& parameters = "nil") {
        // The parameters are Lua source pasted in unquoted, a table constructor or nil, while the
        // name is put in single quotes. The result is what the level's handler returned, read as a
        // boolean.
        return world.Run("return level:handleTrigger('" + name + "', " + parameters + ")").ToBoolean();
    }
    int CinematicManagersBelowTheLevel() {
        int count = 0;
        // The manager made from the level's objects is not met on this walk: the cinematic test
        // expects a count of 0 while that one exists.
        for (KX::GameNode::ChildIterator child(level); child; ++child)
            count += dynamic_cast<CinematicManager*>(*child) ? 1 : 0;
        return count;
    }
    // The card's continue button; with no fade time set the card fades out
    // of the scene at the next step.
    void Continue(KX::Dialog& dialog) {
        auto* button = dialog.FindChild<KX::Button>(KX::utf8string("continue_Button"), true);
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(button, nullptr);
        button->Click();
        Advance(DayEndTest::kFrameMs);
    }
};

TEST_F(MazLevelTriggersTest, ACinematicPlaysOnTheLevelsManagerOrOnANewUnnamedOneEachTime) {
    world.Run("dialogs.cinematic = { class = 'CinematicWindow' }");
    ASSERT_NE(Open(kTriggersLevel), nullptr);
    // The level's own manager is called 'unused' here, so the trigger does not find it by name and
    // makes a new one. Two triggers therefore leave two new managers.
    EXPECT_FALSE(Trigger("playCinematic", "{ params = 'intro' }"));
    EXPECT_FALSE(Trigger("playCinematic", "{ params = 'outro' }"));
    EXPECT_EQ(CinematicManagersBelowTheLevel(), 2);
    EXPECT_TRUE(scene->HasDialog(KX::utf8string("cinematic")));

    std::string script(kTriggersLevel);
    // The 8 characters replaced are the word unused with both its quotes. Under its new name the
    // manager can be found by the trigger.
    script.replace(script.find("'unused'"), 8, "'CinematicManager'");
    ASSERT_NE(Open(script), nullptr);
    auto* manager = dynamic_cast<CinematicManager*>(level->GetObject(KX::utf8string("CinematicManager")));
    ASSERT_NE(manager, nullptr);
    Trigger("playCinematic", "{ params = 'intro' }");
    EXPECT_EQ(manager->GetCinematicName(), "intro");
    // The named manager took the cinematic, so none was added beside it.
    EXPECT_EQ(CinematicManagersBelowTheLevel(), 0);
}

TEST_F(MazLevelTriggersTest, TrayRemoveMakesTheHerosTrayClickableAndWithoutOneIsLogged) {
    ASSERT_NE(Open(kTriggersLevel), nullptr);
    {
        // No tray has been added yet, so the trigger has nothing to work on and must say so in the
        // log.
        KX::TestSupport::LogCapture capture;
        Trigger("trayRemove");
        EXPECT_TRUE(capture.Contains("trayRemove"));
    }
    Tray* tray = level->AddTray(nullptr, true, 3);
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tray->GetQueue(level->GetHero()), nullptr);
    // Turned off first, so that the check below can only pass through the trigger's own change.
    tray->SetClickable(false);
    Trigger("trayRemove");
    EXPECT_TRUE(tray->IsClickable());
}

TEST_F(MazLevelTriggersTest, TheEventIsMadeFromTheEntryOfThePlayersChoiceOnly) {
    // Each setup runs after the common one and, but for the first, breaks one link of the chain
    // from option to selection to entry. In the first case the option 'decor' gives the player's
    // choice 'red', and level.events.red becomes the event. An empty second field means that no
    // event may be made.
    struct Case {
        const char* setup;
        const char* made;
    } const cases[] = {
        {"level.optionId = 'decor'", "red"},
        {"level.optionId = 'decor'; level.events = false", ""},
        {"level.optionId = 7", ""},
        {"level.optionId = 'other'", ""},
        {"level.optionId = 'decor'; level.events.red = 'not a table'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        ASSERT_NE(Open(kTriggersLevel), nullptr);
        player->SetUpgradeSelection(KX::utf8string("decor"), KX::utf8string("red"), false);
        // The log is emptied for each case, so the count of 'red' tells whether this case's event
        // was initialized exactly once.
        world.Run(
            "hookLog = {}; level.events = { red = { class = 'Event', onInitialized = function(self) log('red') end } "
            "}");
        world.Run(c.setup);
        // Remembered after the setup, because the cases without a new event must leave the level
        // with the very same one, whatever it was.
        const Event* before = level->GetEvent();
        Trigger("createEvent");
        EXPECT_EQ(Count("red"), *c.made ? 1 : 0);
        EXPECT_EQ(level->GetEvent() != before, *c.made != 0);
    }
}

TEST_F(MazLevelTriggersTest, TheChallengeHearsItsTriggerAndAShiftWithoutOneIsLogged) {
    ASSERT_NE(Open(Level("    preInitializeLevel = function(self) self.hasEventBar = true end,\n")), nullptr);
    {
        KX::TestSupport::LogCapture capture;
        Trigger("challenge", "{ step = 'one' }");
        EXPECT_TRUE(capture.Contains("challenge"));
    }
    // The first trigger above came before this wait. The limit of 100 frames keeps a shift that
    // never starts running from hanging the test.
    for (int i = 0; i < 100 && level->GetShiftState() != ShiftState::Running; ++i)
        KX::TaskTickUpdate::TickTree(level, DayEndTest::kFrameMs);
    ChallengeManager* manager = level->GetChallengeManager();
    ASSERT_NE(manager, nullptr);
    {
        // Now there is a manager but no current challenge, which is logged as well.
        KX::TestSupport::LogCapture capture;
        Trigger("challenge", "{ step = 'none yet' }");
        EXPECT_TRUE(capture.Contains("challenge"));
    }
    // The test keeps its own share of the challenge, so it can read what was heard after handing
    // it to the manager.
    auto challenge = std::make_shared<HeardChallenge>();
    manager->SetCurrentChallenge(challenge);
    Trigger("challenge", "{ step = 'two' }");
    // Exactly one entry also shows that the two earlier triggers were not saved up for the new
    // challenge. The assertion guards the index below it.
    ASSERT_EQ(challenge->heard.size(), 1u);
    EXPECT_EQ(challenge->heard[0], "two");
    // Without a bar the alert does nothing.
    Trigger("challenge_alert", "{}");
}

TEST_F(MazLevelTriggersTest, TheEndOfTheGameLeadsThroughItsDialogsAndTheCreditsOutOfTheLevel) {
    // The label table is copied for each name, since the children need names of their own. The
    // background starts out invisible, so finding it visible later shows that the credits turned
    // it on.
    world.Run(R"(
        dialogs.endgame = { class = 'EndGameDialog', children = { { class = 'Button', name = 'continue_Button' } } }
        local label = { class = 'Label', font = 'main_font:fonts', text = 'x', visible = false }
        local function named(name) local t = {} for k, v in pairs(label) do t[k] = v end t.name = name return t end
        dialogs.credits = { class = 'CreditsDialog', width = 400, height = 300, scrollSpeed = 10,
            delays = { startTime = 0, endTime = 100 }, children = {
            { class = 'ScrollPanel', name = 'scroll_Panel' }, named('sectionHead_Label'),
            named('sectionCredit_Label'), named('thanksTo_Label'), named('copyright_Label'),
            { class = 'Sprite', name = 'background', visible = false } } }
    )");
    // A shift of one part: its end leads out of the scene.
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kTriggersLevel), nullptr);
    Trigger("endgame");
    // The held pointer keeps the dialog alive while the continue button takes it out of the scene.
    const KX::SmartPtr<EndGameDialog> endgame =
        KX::SmartPtrCast<EndGameDialog>(scene->FindDialog(KX::utf8string("endgame")));
    ASSERT_TRUE(endgame);
    // The credits must wait for the continue button and not open along with the first dialog.
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("credits")));

    Continue(*endgame);
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("endgame")));
    const KX::SmartPtr<CreditsDialog> credits =
        KX::SmartPtrCast<CreditsDialog>(scene->FindDialog(KX::utf8string("credits")));
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->IsEndCredits());
    EXPECT_FALSE(credits->IsModal()) << "the level keeps its input";
    KX::GameNode* background = credits->FindChild(KX::utf8string("background"), true);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->IsVisible());
    EXPECT_EQ(Active(), scene);

    // The credits run to their end by themselves.
    for (int i = 0; i < 100 && scene->HasDialog(KX::utf8string("credits")); ++i) {
        // The credits are ticked by hand besides the general advance. The scene is asked first
        // each time round, so the ticking ends as soon as they close, and after 100 rounds at the
        // latest.
        credits->Tick(DayEndTest::kFrameMs);
        Advance(DayEndTest::kFrameMs);
    }
    SettleScenes();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetName(), "map");
}

TEST_F(MazLevelTriggersTest, EndGameAndCreditsWithoutTheirDialogsAreLoggedAndLeaveNothingBehind) {
    // Two different failures: this test sets no entry for the end dialog, while the credits entry
    // makes a dialog of the wrong class. The latter must not stay in the scene.
    world.Run("dialogs.credits = { class = 'MazDialog' }");
    ASSERT_NE(Open(kTriggersLevel), nullptr);
    KX::TestSupport::LogCapture capture;
    Trigger("endgame");
    Trigger("credits");
    EXPECT_TRUE(capture.Contains("\"endgame\""));
    EXPECT_TRUE(capture.Contains("\"credits\""));
    EXPECT_FALSE(scene->HasDialog(KX::utf8string("credits")));
    EXPECT_EQ(Active(), scene);
}

TEST_F(MazLevelTriggersTest, TheCreditsEndOnlyLeavesAGameSceneAndTheBaseTriggersStillReachTheScene) {
    player->SetCurrentLevel(1, 2, 1);
    ASSERT_NE(Open(kTriggersLevel), nullptr);
    // The plain level's trigger: the scene moves on once no result dialog holds it.
    Trigger("nextLevel");
    SettleScenes();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->GetName(), "map");

    ASSERT_NE(Open(kTriggersLevel), nullptr);
    // Keeps the level alive after its scene has given way to the map, so that the trigger can
    // still be called on it from there.
    KX::SmartPtr<MazLevel> held(level);
    world.Run("gotoScene('map')");
    SettleScenes();
    ASSERT_EQ(Active()->GetName(), "map");
    // Called on the held level directly, with the map already active: the end of the credits must
    // not lead anywhere from a scene that is not the game's.
    held->HandleTrigger(KX::utf8string("credits_end"), KX::LuaVar());
    SettleScenes();
    EXPECT_EQ(Active()->GetName(), "map");
}

}  // namespace
