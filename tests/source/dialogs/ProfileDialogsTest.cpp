// The front end's profile and settings pages: naming the first player (no
// way back, the name trimmed, the profile made current with a fresh start
// and saved), a name the manager counts as taken, one that would break the
// save file, the selection's list and removals, its limit of five, and the
// settings that save only what the player changes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectFactory.h"
#include "engine/framework/GameWindowAbstract.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/GameSettings.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/platform/Time.h"
#include "engine/sound/SoundManager.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Switch.h"
#include "source/dialogs/NameInputDialog.h"
#include "source/dialogs/PlayerSelectDialog.h"
#include "source/dialogs/SettingsDialog.h"
#include "source/dialogs/YesNoDialog.h"
#include "source/game/profile/MazPlayer.h"
#include "source/scenes/MazScene.h"
#include "tests/source/dialogs/DialogTestSupport.h"
#include "tests/support/DisplayTurn.h"

namespace {

using DialogTest::DialogWorld;

// The pages as small as the tests allow. The dialogs table has to exist before this runs. OK
// stands at x 500 and Cancel at 800, beside an input field at x 300, so a move of OK can be told
// from its described place.
const char* const kProfileDialogs = R"(
local function button(name, x, y) return { class = 'Button', name = name, x = x or 0, y = y or 0, width = 200,
                                           height = 100 } end
dialogs.player_select = { class = 'PlayerSelectDialog', name = 'player_select', doShowAnimation = false,
    removeDialogTextId = 'REMOVE_PLAYER', removeDialogHeaderId = 'REMOVE_PLAYER_HEADER',
    nameButtonParams = { class = 'Button', y = 100, width = 400, height = 100 },
    nameLabelParams = { class = 'Label', font = 'main_font:fonts' },
    children = { { class = 'Label', name = 'dialogTitle' }, { class = 'Sprite', name = 'border_Sprite' },
                 button('add_Button'), button('remove_Button'), button('OK_Button') } }
dialogs.new_player = { class = 'NameInputDialog', name = 'new_player', doShowAnimation = false,
    okAloneAnchor = 'center',
    children = { { class = 'InputLabel', name = 'input_name', x = 300, width = 600, height = 80,
                   font = 'main_font:fonts' },
                 button('button_ok', 500, 200), button('button_cancel', 800, 200) } }
)";

// The world starts with one player of its own, which the counts in the tests include unless
// RemoveEveryPlayer has run first.
class ProfileDialogsTest : public DialogWorld {
protected:
    // The base has to run first: it starts the application whose player manager is kept here, and
    // the page descriptions are written into its Lua state.
    void SetUp() override {
        DialogWorld::SetUp();
        world.Run(kProfileDialogs);
        players = world.App().GetPlayerManager().get();
    }
    // Erases the first player until the list is empty; since the list shrinks with each pass,
    // index 0 stands for the next one to go.
    void RemoveEveryPlayer() {
        while (players->GetPlayers().Count() > 0) players->ErasePlayer(players->GetPlayers()[0]->GetName());
    }
    // The players keep the order in which they are given, and the tests rely on this when they
    // speak of slots.
    void AddPlayers(std::initializer_list<const char*> names) {
        for (const char* name : names) players->AddPlayer(std::make_shared<MazPlayer>(KX::utf8string(name)), false);
    }
    template <class D>
    KX::SmartPtr<D> Open(const char* name) {
        // Creates the page on the active scene and shows it at once. If the page can't be made,
        // the null pointer is returned for the test to assert on.
        KX::SmartPtr<D> dialog = CreateDialogOf<D>(Active(), KX::utf8string(name));
        if (dialog) Active()->ShowDialog(KX::SmartPtr<KX::Dialog>(dialog.Get()));
        return dialog;
    }
    // Types the text into the name input and presses Enter in the field.
    void Enter(NameInputDialog* input, const char* text) {
        // The event is the one the field's Enter leads to, so the name is accepted without a click
        // on OK.
        input->GetInput()->InsertText(KX::utf8string(text));
        input->GetInput()->FireEvent(KX::utf8string("onReturn"));
    }
    // Reads the profiles back from the file and not from the manager, so a match proves that the
    // change was saved. The players in it are counted from 1, as in Lua.
    KX::LuaVar SavedProfiles() {
        KX::LuaVar root;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().ProfilesPath()),
                               KX::utf8string("playerManager"), root);
        return root;
    }
    // Gives an empty string when no player is current, so that a failed comparison prints a name
    // and not a null pointer.
    const char* Current() { return players->GetCurrentPlayer() ? players->GetCurrentPlayer()->GetName().c_str() : ""; }

    // Belongs to the application; the fixture only borrows it.
    KX::PlayerManager* players = nullptr;
};

TEST_F(ProfileDialogsTest, TheFirstNameCannotBeCancelledAndMakesTheTrimmedPlayerCurrentFreshAndSaved) {
    RemoveEveryPlayer();
    world.Run("scene_commands = {}");
    KX::SmartPtr<NameInputDialog> input = Open<NameInputDialog>("new_player");
    ASSERT_TRUE(input);
    // With no player to go back to, Cancel is taken away, and OK moves from x 500 to 300, the x of
    // the input field, with the anchor that okAloneAnchor names.
    EXPECT_TRUE(input->GetCancelButton()->IsObsolete());
    EXPECT_EQ(input->GetOkButton()->GetX(), 300.0f);
    EXPECT_EQ(input->GetOkButton()->GetAnchor().kind, KX::AnchorPoint::Center);
    EXPECT_FALSE(input->GetOkButton()->IsEnabled());
    // Only spaces: OK is enabled but makes nothing.
    input->GetInput()->InsertText(KX::utf8string("   "));
    // No frame runs between the typing and the check, so the button is updated by hand. It looks
    // at the text as typed, where three spaces count as something; the click trims them and finds
    // no name left.
    input->UpdateOkButton();
    EXPECT_TRUE(input->GetOkButton()->IsEnabled());
    input->OnOkClick();
    EXPECT_EQ(players->GetPlayers().Count(), 0);

    // Empties the field, so that the next name does not follow the three spaces.
    input->GetInput()->ApplyText(KX::utf8string());
    Enter(input.Get(), "  Ann  ");
    ASSERT_EQ(players->GetPlayers().Count(), 1);
    EXPECT_STREQ(Current(), "Ann");
    auto* ann = dynamic_cast<MazPlayer*>(players->GetCurrentPlayer().get());
    EXPECT_EQ(ann->GetUnlockedEpisode(), 1);
    EXPECT_EQ(ann->GetUnlockedShift(), 1);
    // The page has accepted the name and is on its way out, but is still there.
    EXPECT_EQ(input->GetState(), MazDialog::kStateHiding);
    const KX::LuaVar saved = SavedProfiles();
    EXPECT_EQ(saved.Get("currentPlayer").ToString(), "Ann");
    EXPECT_EQ(saved.Get("players").Get(1).Get("_name").ToString(), "Ann");
}

TEST_F(ProfileDialogsTest, ANameTheManagerCountsAsTakenChoosesThatPlayerAndAQuotedNameRoundTrips) {
    AddPlayers({"Ann*"});
    // Two different names which the manager reduces to the same safe name; the test means nothing
    // if they ever differ.
    ASSERT_EQ(KX::PlayerManager::SafeName(KX::utf8string("Ann?")), KX::PlayerManager::SafeName(KX::utf8string("Ann*")));
    KX::SmartPtr<NameInputDialog> input = Open<NameInputDialog>("new_player");
    ASSERT_TRUE(input);
    // A player exists this time, so the way back stays.
    EXPECT_FALSE(input->GetCancelButton()->IsObsolete());
    Enter(input.Get(), "Ann?");
    // The world's own player and "Ann*" make two; "Ann?" adds no third but makes "Ann*" current.
    EXPECT_EQ(players->GetPlayers().Count(), 2);
    EXPECT_STREQ(Current(), "Ann*");

    // A name that would close the save file's string and run code if it
    // were written unescaped is kept as typed, and nothing runs.
    const char* hostile = "a\"]] os.exit() --[[";
    // Lets the first page finish hiding before another of the same name is opened.
    Step(400);
    input = Open<NameInputDialog>("new_player");
    Enter(input.Get(), hostile);
    EXPECT_STREQ(Current(), hostile);
    const KX::LuaVar saved = SavedProfiles();
    EXPECT_EQ(saved.Get("currentPlayer").ToString(), hostile);
    // Entry 1 is the new player, since a typed name joins at the top of the list.
    EXPECT_EQ(saved.Get("players").Get(1).Get("_name").ToString(), hostile);
}

TEST_F(ProfileDialogsTest, TheNotesOfTheNameInputBobWithTheirOwnPeriods) {
    // The notes are added to the description before the page is opened, because the page is built
    // from it.
    world.Run(
        "table.insert(dialogs.new_player.children, { class = 'Sprite', name = 'NOTE1', x = 100, y = 50 })\n"
        "table.insert(dialogs.new_player.children, { class = 'Sprite', name = 'NOTE3', x = 200, y = 50 })");
    KX::SmartPtr<NameInputDialog> input = Open<NameInputDialog>("new_player");
    ASSERT_TRUE(input);
    auto* first = input->FindChild<KX::Sprite>(KX::utf8string("NOTE1"), true);
    ASSERT_NE(first, nullptr);
    auto* third = input->FindChild<KX::Sprite>(KX::utf8string("NOTE3"), true);
    ASSERT_NE(third, nullptr);
    // A quarter of their up-and-down periods (1000 and 652 ms): 6 units down.
    Step(160);
    EXPECT_NEAR(third->GetY(), 56.0f, 0.3f);
    // 160 + 96 = 256 ms in all, close to the quarter of 1000 ms where the note is lowest. Its
    // sideways swing has by then reached 100 + 6 * cos(0.80), about 104.2.
    Step(96);
    EXPECT_NEAR(first->GetY(), 56.0f, 0.3f);
    // Side to side it swings about its place over 2000 ms.
    EXPECT_NEAR(first->GetX(), 100.0f + 6.0f * std::cos(6.2831853f * 256.0f / 2000.0f), 0.3f);
}

TEST_F(ProfileDialogsTest, TheSelectionListsThePlayersAndRemovingTheCurrentOneMovesToTheNext) {
    RemoveEveryPlayer();
    AddPlayers({"Ann", "Bea", "Cyd"});
    players->SelectPlayerByName(KX::utf8string("Ann"));
    KX::SmartPtr<PlayerSelectDialog> select = Open<PlayerSelectDialog>("player_select");
    ASSERT_TRUE(select);
    // The page has five slots; those without a player show an empty name.
    const char* shown[] = {"Ann", "Bea", "Cyd", "", ""};
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_STREQ(select->GetNameLabel(slot)->GetText().c_str(), shown[slot]) << slot;
    // The highlight hangs on the chosen player's button, so its parent tells which slot is chosen.
    EXPECT_EQ(select->GetHighlight()->GetParent(), select->GetNameButton(0));
    EXPECT_TRUE(select->GetAddButton()->IsEnabled());

    // The click removes nobody yet: it opens a question found under the page's removeDialogTextId,
    // and the removal waits for Yes.
    select->GetRemoveButton()->Click();
    KX::SmartPtr<YesNoDialog> question =
        KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string("REMOVE_PLAYER")));
    ASSERT_TRUE(question);
    question->GetYesButton()->Click();
    EXPECT_STREQ(Current(), "Bea");
    EXPECT_EQ(players->GetPlayers().Count(), 2);
    // Bea has moved up from slot 1 into the place that Ann left, so the highlight is on the first
    // button again although the player is another.
    EXPECT_EQ(select->GetHighlight()->GetParent(), select->GetNameButton(0));

    // Removing the only one leaves none current and asks for a name.
    players->ErasePlayer(KX::utf8string("Cyd"));
    // Cyd was erased behind the page's back, so its list has to be refreshed before the next
    // removal.
    select->UpdatePlayerList();
    // Calls what Yes leads to directly, without the question.
    select->OnRemoveConfirmed(nullptr);
    EXPECT_EQ(players->GetPlayers().Count(), 0);
    EXPECT_EQ(players->GetCurrentPlayer(), nullptr);
    // With nobody left the chosen slot is -1 and the highlight is hidden, as there is no button
    // for it to frame.
    EXPECT_EQ(select->GetSelectedSlot(), -1);
    EXPECT_FALSE(select->GetHighlight()->IsVisible());
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("new_player")));
}

TEST_F(ProfileDialogsTest, FivePlayersTurnTheAddButtonOffAndAnotherNameThenOKChangesThePlayer) {
    AddPlayers({"Ann", "Bea", "Cyd", "Dot"});
    // Four added players and the world's own one reach the limit.
    ASSERT_EQ(players->GetPlayers().Count(), 5);
    KX::SmartPtr<PlayerSelectDialog> select = Open<PlayerSelectDialog>("player_select");
    ASSERT_TRUE(select);
    EXPECT_FALSE(select->GetAddButton()->IsEnabled());
    EXPECT_FALSE(select->GetAddButton()->IsSelfInputActive());
    // The handler is called past the disabled button: it keeps the limit itself and opens no page.
    select->OnAddClick();
    EXPECT_FALSE(Active()->HasDialog(KX::utf8string("new_player")));

    world.Run("changed = 0; local s = scene or {}");
    // The world's own player has slot 0 and Ann slot 1, so slot 2 is Bea.
    select->GetNameButton(2)->Click();
    EXPECT_EQ(select->GetSelectedSlot(), 2);
    // Clicking a name only marks it; OK is what makes the player current and writes the file.
    select->OnOkClick();
    EXPECT_STREQ(Current(), "Bea");
    EXPECT_EQ(SavedProfiles().Get("currentPlayer").ToString(), "Bea");
}

// The settings page with every child it needs, and the sounds of the
// sound slider's clicks.
const char* const kSettingsDialog = R"(
local function at(class, name, extra)
    local d = { class = class, name = name, width = 100, height = 40 }
    for k, v in pairs(extra or {}) do d[k] = v end
    return d
end
local function slider(name) return at('Slider', name, { width = 400, maxX = 400,
    button = { class = 'Button', width = 40, height = 40 } }) end
dialogs.settings = { class = 'SettingsDialog', name = 'settings', children = {
    at('Label', 'title'), at('Switch', 'switch_fullscreen'), at('Label', 'label_fullscreen'),
    at('Switch', 'switch_showhints'), at('Label', 'label_showhints'),
    at('Sprite', 'yellow_back_1', { width = 400 }), at('Sprite', 'yellow_back_2', { width = 400 }),
    slider('slider_musicvol'), at('Label', 'label_musicvol'), slider('slider_fxvol'), at('Label', 'label_fxvol'),
    at('Label', 'version'), at('Label', 'textversion'),
    at('Label', 'label_difficulty'), at('Switch', 'switch_easymode'), at('Label', 'label_easymode'),
    at('Switch', 'switch_mediummode'), at('Label', 'label_mediummode'), at('Switch', 'switch_hardmode'),
    at('Label', 'label_hardmode') } }
)";

// Adds the settings page and known values to the profile fixture, from which it uses Open.
class SettingsDialogTest : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        world.Run(kSettingsDialog);
        // These values stand in memory and not in the file, since setting a key does not save it.
        // The hints are given as the text 'true' and not as a boolean, which the page has to read
        // as on.
        world.Run("KX.registry.musicvolume = 0.5; KX.registry.soundvolume = 0.9; KX.registry.usehints = 'true'");
    }
    // The whole file as text, so that a test can tell whether anything at all was written.
    std::string SettingsFile() { return GameTest::ReadWholeFile(world.Content().SaveFolder() + "/registry.lua"); }
};

TEST_F(SettingsDialogTest, ShowingReadsTheSettingsAndWritesNothingThenTheMusicAtZeroIsSetAndStored) {
    // Taken before the page opens: filling the controls with the current values must not pass for
    // a change by the player and cause a save.
    const std::string before = SettingsFile();
    KX::SmartPtr<SettingsDialog> settings = Open<SettingsDialog>("settings");
    ASSERT_TRUE(settings);
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_TRUE(settings->GetHintsSwitch()->IsChecked());
    EXPECT_FLOAT_EQ(settings->GetMusicSlider()->GetValue(), 0.5f);
    ASSERT_NE(settings->FindChild(KX::utf8string("switch_easymode"), true), nullptr);
    // The version and the choice of difficulty are in the description, but the page hides them.
    EXPECT_FALSE(settings->FindChild(KX::utf8string("switch_easymode"), true)->IsVisible());
    ASSERT_NE(settings->FindChild(KX::utf8string("version"), true), nullptr);
    EXPECT_FALSE(settings->FindChild(KX::utf8string("version"), true)->IsVisible());
    // The description gives the slider no y, so -210 is the page's own placing.
    EXPECT_EQ(settings->GetMusicSlider()->GetY(), -210.0f);

    // Zero is the edge case: it has to be kept as a volume and not taken for a missing setting.
    settings->GetMusicSlider()->SetValue(0.0f);
    EXPECT_EQ(world.App().GetSoundManager()->GetMusicVolume(), 0.0f);
    EXPECT_EQ(world.Run("return KX.registry.musicvolume").ToNumber(), 0.0);
    EXPECT_NE(SettingsFile(), before);
    // Read back from the file, the music stays at 0.
    world.Run("KX.registry.musicvolume = 0.7");
    // Loading has to replace the 0.7 in memory with the stored 0; if the slider had changed only
    // the memory, 0.7 would remain.
    KX::GameSettings::LoadRegistryFile(world.State());
    EXPECT_EQ(world.Run("return KX.registry.musicvolume").ToNumber(), 0.0);

    settings->GetHintsSwitch()->SetChecked(false);
    // The text 'true' from the set-up has been replaced by a real false. A text 'false' would
    // count as true in Lua.
    EXPECT_FALSE(world.Run("return KX.registry.usehints").ToBoolean());
}

// Each control writes its own key and saves at once: the file read back
// after each change holds the new value under its own name, the sound
// reaches the mixer, and the page opened again shows what was chosen.
TEST_F(SettingsDialogTest, EverySettingChangedIsSavedAtOnceUnderItsOwnKeyAndReadBack) {
    // Gives both switches the opposite of what they are set to later and saves, so that every
    // change below can be seen in the file.
    world.Run("KX.registry.fullscreen = false; KX.registry.usehints = true");
    world.App().GetSettings()->Save();
    KX::SmartPtr<SettingsDialog> settings = Open<SettingsDialog>("settings");
    ASSERT_TRUE(settings);
    ASSERT_FALSE(settings->GetFullscreenSwitch()->IsChecked());
    ASSERT_TRUE(settings->GetHintsSwitch()->IsChecked());
    // One control's change: its key in the registry, the action, and the value as Lua prints it.
    // 0.25 and 0.75 are exact in binary, so their text has no rounding in it.
    struct Change {
        const char* key;
        std::function<void(SettingsDialog&)> change;
        const char* saved;
    } const changes[] = {
        {"fullscreen", [](SettingsDialog& d) { d.GetFullscreenSwitch()->SetChecked(true); }, "true"},
        {"usehints", [](SettingsDialog& d) { d.GetHintsSwitch()->SetChecked(false); }, "false"},
        {"musicvolume", [](SettingsDialog& d) { d.GetMusicSlider()->SetValue(0.25f); }, "0.25"},
        {"soundvolume", [](SettingsDialog& d) { d.GetSoundSlider()->SetValue(0.75f); }, "0.75"},
    };
    // Reads the file afresh on each call into a table of its own, leaving the registry in memory
    // alone. Lua's tostring makes booleans and numbers comparable as text.
    auto saved = [this](const char* key) {
        KX::LuaVar registry;
        KX::SaveDataFile::Read(world.State(), KX::utf8string(world.Content().SaveFolder() + "/registry.lua"),
                               KX::utf8string("KX.registry"), registry);
        world.State()->GetGlobals()["saved"] = registry;
        return world.Run(std::string("return tostring(saved.") + key + ")").ToString();
    };
    for (const Change& c : changes) {
        c.change(*settings);
        EXPECT_EQ(saved(c.key), c.saved) << c.key;
    }
    // A second pass over the finished file: a later save must not have lost or overwritten an
    // earlier key.
    for (const Change& c : changes) EXPECT_EQ(saved(c.key), c.saved) << c.key << " at the end";
    EXPECT_FLOAT_EQ(world.App().GetSoundManager()->GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(world.App().GetSoundManager()->GetSoundVolume(), 0.75f);

    // Replaces the values in memory with a marker, so that whatever the page shows next must have
    // come from the file.
    world.Run("for _, key in ipairs({ 'usehints', 'musicvolume', 'soundvolume' }) do KX.registry[key] = 'unread' end");
    KX::GameSettings::LoadRegistryFile(world.State());
    // The old page is taken away first, so that the controls checked below belong to a newly built
    // one.
    Active()->RemoveDialog(KX::SmartPtr<KX::Dialog>(settings.Get()));
    settings = Open<SettingsDialog>("settings");
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->GetHintsSwitch()->IsChecked());
    EXPECT_FLOAT_EQ(settings->GetMusicSlider()->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(settings->GetSoundSlider()->GetValue(), 0.75f);
}

TEST_F(SettingsDialogTest, HoldingTheSoundKnobForTwoSecondsClicksFourTimes) {
    const sound_test::Bytes wav = sound_test::MakeWav(sound_test::Sine(2205, 100, 8000), 1, 44100);
    std::string list = "resourceList = {\n";
    // The test makes its own click sounds, slider_1 to slider_3, and lists them as resources under
    // the same ids.
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "slider_" + std::to_string(n);
        GameTest::WriteWholeFile("sounds/" + name + ".wav", std::string(wav.begin(), wav.end()));
        list += "{ class = 'Sound', id = '" + name + "', file = 'sounds/" + name + ".wav', sections = 'default' },\n";
    }
    GameTest::WriteWholeFile("script/Resources.lua", list + "}\n");
    // The resource list was written after the application had started, so it has to be read again
    // before the page can play from it.
    world.App().GetResourceManager()->Reload();
    // The test owns the clock: the page sees only the time counted here, however long the run
    // takes.
    uint64_t now = 1000;
    KX::SetTimeSource([&now] { return now; });
    KX::SmartPtr<SettingsDialog> settings = Open<SettingsDialog>("settings");
    ASSERT_TRUE(settings);
    // Drops whatever opening the page has played, so that the count starts at 0.
    TakeSounds();
    // The knob is marked as pressed directly; no pointer is needed to hold it.
    settings->GetSoundSlider()->GetButton()->SetStateFlag(KX::Button::kPressed, true);
    int clicks = 0;
    // From 1000 to 3000 in steps of 16 makes 125 ticks. The clock and the tick move by the same
    // amount, so it doesn't matter which of them the clicks are timed by.
    for (; now < 3000; now += 16) {
        settings->Tick(16);
        clicks += TakeSounds();
    }
    EXPECT_EQ(clicks, 4);
    // The music slider's knob makes no sound.
    settings->GetSoundSlider()->GetButton()->SetStateFlag(KX::Button::kPressed, false);
    // The sound knob is released first, otherwise its clicks would be counted against the music
    // slider over the next second.
    settings->GetMusicSlider()->GetButton()->SetStateFlag(KX::Button::kPressed, true);
    for (; now < 4000; now += 16) settings->Tick(16);
    EXPECT_EQ(TakeSounds(), 0);
    // The time source refers to the local variable now, so it is put back before that variable
    // goes out of scope.
    KX::SetTimeSource(nullptr);
}

// With a window of its own (the display taken in turn): full screen from the
// switch reaches the setting and the window at once.
const std::string kSettingsWindowedGame = std::string(GameTest::kHeadlessScript) +
                                          "{ name = 'GameWindow', width = 256, height = 192, fullScreen = false },\n";

// Holds the turn in a base class, because bases are built before members.
struct SettingsTurnFirst {
    KX::Test::DisplayTurn turn;
};

// SettingsTurnFirst comes first among the bases: the turn is taken before world opens its window
// and given back after world is gone. Made a member declared after world, it would come too late.
class SettingsWindowTest : private SettingsTurnFirst, public ::testing::Test {
protected:
    SettingsWindowTest() : world(kSettingsWindowedGame.c_str()) {}
    LevelTest::LevelWorld world;
};

TEST_F(SettingsWindowTest, FullScreenFromTheSwitchIsStoredAndSwitchesTheWindow) {
    ASSERT_TRUE(world.Started());
    KX::GameWindowAbstract* window = world.App().GetGameWindow().get();
    // FAIL returns from the test, so the window can be used without a check from here on.
    if (!window) FAIL() << "no window on this display";
    ASSERT_NE(world.ShowProbeScene(), nullptr);
    // This fixture does not build on the dialog world, so the dialogs table may have to be created
    // first.
    world.Run(std::string("dialogs = dialogs or {}\n") + kSettingsDialog);
    KX::Scene* scene = world.App().GetSceneManager()->GetActiveScene().Get();
    KX::SmartPtr<SettingsDialog> settings = CreateDialogOf<SettingsDialog>(scene, KX::utf8string("settings"));
    ASSERT_TRUE(settings);
    scene->ShowDialog(KX::SmartPtr<KX::Dialog>(settings.Get()));
    // The switch shows the window's own state; each change is stored and
    // reaches the window.
    const bool was = window->IsFullscreen();
    EXPECT_EQ(settings->GetFullscreenSwitch()->IsChecked(), was);
    // Goes to the other state and back: each step is a real change for the switch, and the window
    // ends as it was found.
    for (const bool on : {!was, was}) {
        settings->GetFullscreenSwitch()->SetChecked(on);
        EXPECT_EQ(world.Run("return KX.registry.fullscreen").ToBoolean(), on);
        EXPECT_EQ(window->IsFullscreen(), on);
    }
}

// A scene that keeps the commands the dialogs hand it.
class CommandRecordingScene : public MazScene {
public:
    // Only records the command and does not hand it on to MazScene, so nothing a command would set
    // off can disturb the test. The text is copied, and the sending node is not kept.
    void HandleCommand(const KX::utf8string& command, KX::GameNode*) override {
        commands.emplace_back(command.c_str());
    }
    // In the order of arrival, so a test can check for commands too many as well as for missing
    // ones.
    std::vector<std::string> commands;
};

// The profile pages over a scene that keeps the commands they send.
class ProfileCommandsTest : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The class has to be known to the factory before the scene described below can be created
        // from its name.
        world.App().GetObjectFactory()->RegisterFactory(KX::utf8string("CommandRecordingScene"),
                                                        std::make_shared<KX::FactoryFor<CommandRecordingScene>>());
        world.Run("scenes.recorder = { class = 'CommandRecordingScene', name = 'recorder' }");
        KX::SceneManager* scenes = world.App().GetSceneManager().get();
        scenes->GotoScene(KX::utf8string("recorder"), 0, 0);
        // The change of scene takes effect in an update, so up to five frames are run until the
        // recorder is the active one.
        for (int frame = 0; frame < 5 && !Recorder(); ++frame) scenes->Update(16);
        ASSERT_NE(Recorder(), nullptr);
        RemoveEveryPlayer();
        // The list is set up once the recorder is active. Bea in the middle has a neighbour on
        // either side, at slots 0 and 2.
        AddPlayers({"Ann", "Bea", "Cyd"});
        players->SelectPlayerByName(KX::utf8string("Bea"));
    }
    // Null while another scene is active, which is what the loop in SetUp waits on.
    CommandRecordingScene* Recorder() { return dynamic_cast<CommandRecordingScene*>(Active()); }
    // The names from the top of the list down, which is the order of the slots.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& player : players->GetPlayers()) names.emplace_back(player->GetName().c_str());
        return names;
    }
};

// A new name joins at the top of the list, current and fresh; the selection
// under it closes and the scene is told.
TEST_F(ProfileCommandsTest, ANewNameJoinsAtTheTopClosesTheSelectionAndTellsTheScene) {
    KX::SmartPtr<PlayerSelectDialog> select = Open<PlayerSelectDialog>("player_select");
    ASSERT_TRUE(select);
    // Opens the name input over the selection, so accepting a name has two pages to close.
    select->GetAddButton()->Click();
    KX::SmartPtr<NameInputDialog> input =
        KX::SmartPtrCast<NameInputDialog>(Active()->FindDialog(KX::utf8string("new_player")));
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->GetCancelButton()->IsObsolete());
    Enter(input.Get(), "Dot");
    // A typed name goes to the front, unlike the players added by the fixture, and moves the
    // others down by one.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dot", "Ann", "Bea", "Cyd"}));
    EXPECT_STREQ(Current(), "Dot");
    EXPECT_EQ(SavedProfiles().Get("currentPlayer").ToString(), "Dot");
    EXPECT_NE(select->GetState(), MazDialog::kStateShown);
    // Exactly one command: the new player is not also reported as a changed one.
    EXPECT_EQ(Recorder()->commands, (std::vector<std::string>{"new_player"}));

    // With players there is a way back: cancel makes nothing.
    Step(400);
    input = Open<NameInputDialog>("new_player");
    input->GetInput()->InsertText(KX::utf8string("Eve"));
    // The typed name is dropped: the count stays at the three first players and Dot, and no second
    // command is sent.
    input->GetCancelButton()->Click();
    EXPECT_EQ(input->GetState(), MazDialog::kStateHiding);
    EXPECT_EQ(players->GetPlayers().Count(), 4);
    EXPECT_EQ(Recorder()->commands.size(), 1u);
}

// Another name and OK changes the player and tells the scene; the current
// name and OK, or a click beside the names, changes nothing.
TEST_F(ProfileCommandsTest, OnlyAnotherNameChosenChangesThePlayerAndTellsTheScene) {
    KX::SmartPtr<PlayerSelectDialog> select = Open<PlayerSelectDialog>("player_select");
    ASSERT_TRUE(select);
    EXPECT_EQ(select->GetHighlight()->GetParent(), select->GetNameButton(1));
    // Bea is current already, so choosing her and pressing OK closes the page without a command.
    select->GetNameButton(1)->Click();
    select->OnOkClick();
    EXPECT_STREQ(Current(), "Bea");
    EXPECT_TRUE(Recorder()->commands.empty());

    // Lets the closed selection go before it is opened again under the same name.
    Step(400);
    select = Open<PlayerSelectDialog>("player_select");
    // An empty slot asks for a new name; the choice stays where it was.
    select->GetNameButton(4)->Click();
    // Three players fill slots 0 to 2, so slot 4 is empty and its click does the work of the add
    // button.
    EXPECT_TRUE(Active()->HasDialog(KX::utf8string("new_player")));
    EXPECT_EQ(select->GetSelectedSlot(), 1);
    select->GetNameButton(2)->Click();
    EXPECT_EQ(select->GetHighlight()->GetParent(), select->GetNameButton(2));
    // The highlight has moved to Cyd while Bea is still current; the change waits for OK.
    EXPECT_STREQ(Current(), "Bea");
    select->OnOkClick();
    EXPECT_STREQ(Current(), "Cyd");
    EXPECT_EQ(SavedProfiles().Get("currentPlayer").ToString(), "Cyd");
    // One command over both openings, which also shows that the first OK sent none.
    EXPECT_EQ(Recorder()->commands, (std::vector<std::string>{"player_changed"}));
}

// Removing a player who is not current keeps the current one; removing the
// current last one makes the one before it current.
TEST_F(ProfileCommandsTest, RemovingKeepsTheCurrentPlayerOrPassesToTheOneBefore) {
    KX::SmartPtr<PlayerSelectDialog> select = Open<PlayerSelectDialog>("player_select");
    ASSERT_TRUE(select);
    // Goes the player's way: choose the slot, press remove, answer Yes. The wait lets the question
    // disappear, so that the next call does not find the old one under the same id.
    auto removeChosen = [this, &select](int slot) {
        select->GetNameButton(slot)->Click();
        select->GetRemoveButton()->Click();
        KX::SmartPtr<YesNoDialog> question =
            KX::SmartPtrCast<YesNoDialog>(Active()->FindDialog(KX::utf8string("REMOVE_PLAYER")));
        ASSERT_TRUE(question);
        question->GetYesButton()->Click();
        Step(400);
    };
    players->SelectPlayerByName(KX::utf8string("Cyd"));
    // The current player was changed through the manager, so the open page has to be told.
    select->UpdatePlayerList();
    // Cyd is last and current: nobody follows to take over, so the one before, Bea, becomes
    // current, and the file says so too.
    removeChosen(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Bea"}));
    EXPECT_STREQ(Current(), "Bea");
    EXPECT_EQ(SavedProfiles().Get("currentPlayer").ToString(), "Bea");
    // Ann is removed while Bea is current. Bea stays current but moves from slot 1 to slot 0, and
    // the highlight has to move with her.
    removeChosen(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bea"}));
    EXPECT_STREQ(Current(), "Bea");
    EXPECT_EQ(select->GetHighlight()->GetParent(), select->GetNameButton(0));
}

}  // namespace
