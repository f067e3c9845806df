/*
 * Drives PlayerManager over a save folder: profiles are added, selected, erased, saved and read
 * back, damaged files are set aside, saves are cut short and outside copies are merged. Most tests
 * put text or TestPlayer objects into players.dtt through one manager and check what a second one
 * loads. The fixtures build on each other: one starts managers, a second reloads the file after an
 * interrupted save, a third routes application messages into a recorder. The managers share the
 * folder, the Lua state and the main-manager pointer, so one must be destroyed before the next
 * starts, unless that pointer is put back afterwards.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/AppSwitches.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/framework/TemplateMessageData.h"
#include "engine/framework/iMessageListener.h"
#include "engine/io/GameSettings.h"
#include "engine/io/ObservedPlayerFile.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SafeFileWriter.h"
#include "engine/io/SaveDataFile.h"
#include "engine/io/SurpriseBoxState.h"
#include "tests/engine/io/ProfileTestSupport.h"

using KX::AbstractPlayer;
using KX::LuaVar;
using KX::PlayerManager;
using KX::SafeFileWriter;
using KX::utf8string;
using KX::Test::TestPlayer;

namespace {

std::shared_ptr<TestPlayer> MakePlayer(const char* name, int revision = 1) {
    auto player = std::make_shared<TestPlayer>(utf8string(name));
    player->SetRevision(revision);
    return player;
}

// Gives null for a profile of another class. The pointer owns nothing, so it is good only while
// the manager or a shared_ptr keeps the profile.
TestPlayer* AsTest(const std::shared_ptr<AbstractPlayer>& player) { return dynamic_cast<TestPlayer*>(player.get()); }

// Names come in the manager's own order, and the tests compare that order too.
std::vector<std::string> NamesOf(const PlayerManager& manager) {
    std::vector<std::string> names;
    for (const auto& player : manager.GetPlayers()) names.push_back(player->GetName().Bytes());
    return names;
}

// Collects the messages the application's sender delivers.
class Recorder : public KX::iMessageListener {
public:
    void OnMessage(const KX::Message& message) override {
        if (message.type != KX::eMsgPlayersReloaded) return;
        auto payload = message.GetData<KX::TemplateMessageData<bool>>();
        // A message without a payload is recorded as -1, which keeps it apart from one that
        // carries false (0) or true (1).
        received.push_back(payload ? (payload->value ? 1 : 0) : -1);
    }
    std::vector<int> received;
};

class PlayerManagerTest : public KX::Test::SaveFolderFixture {
protected:
    // A fresh manager over the save folder, as the application makes one at
    // start-up; the previous one (if any) must be gone first.
    std::unique_ptr<PlayerManager> Start(bool scramble = true) {
        // Construction alone does not read the profiles; LoadPlayers is a separate step, and one
        // test below leaves it out on purpose.
        auto manager = std::make_unique<PlayerManager>(lua.State(), scramble);
        manager->LoadPlayers();
        return manager;
    }

    // A profiles file as the program writes it, built from plain text.
    std::string ProfilesText(const std::string& players, const std::string& extra = "") {
        // The extra text goes in front of another field, so it must end with its own comma, as in
        // "currentPlayer = 'Ann',".
        return "playerManager = { revisions = {}, " + extra + " players = { " + players + " } }\n";
    }
};

TEST_F(PlayerManagerTest, FreshFolderMakesTheDeviceIdOnceAndKeepsIt) {
    utf8string first;
    {
        auto manager = Start();
        EXPECT_TRUE(manager->GetPlayers().IsEmpty());
        EXPECT_FALSE(manager->GetCurrentPlayer());
        first = manager->GetUniqueDeviceId();
        ASSERT_EQ(first.ByteSize(), 16);
        // The length above is counted in bytes, so this loop checks each of the 16 characters
        // against the alphabet.
        for (char c : first.Bytes())
            EXPECT_NE(std::string(PlayerManager::kDeviceIdAlphabet).find(c), std::string::npos);
        EXPECT_EQ(KX::GetUniqueDeviceId(), first);
        EXPECT_TRUE(lua.State()->GetGlobals().Get("player").IsNil());
    }
    // The free function answers only while a manager is there; once it is destroyed the id is
    // empty.
    EXPECT_TRUE(KX::GetUniqueDeviceId().IsEmpty());
    ASSERT_TRUE(Exists("registry.lua"));
    // ReadPlain gives the text with the scrambling undone and ReadBytes the bytes on disk, so the
    // same file has to show the field name in one and not in the other.
    EXPECT_EQ(ReadPlain("registry.lua").find("KX.registry = "), 0u);
    EXPECT_NE(ReadPlain("registry.lua").find(first.Bytes()), std::string::npos);
    EXPECT_EQ(ReadBytes("registry.lua").find("uniqueDeviceId"), std::string::npos) << "scrambled on disk";

    // Clearing the table in the shared Lua state forces the second manager to take the id from
    // registry.lua. Without this, a value left in memory could make the test pass.
    lua.State()->GetEngineTable()["registry"].AssignNil();
    auto again = Start();
    EXPECT_EQ(again->GetUniqueDeviceId(), first);
    // Two starts without a profile must not create a profiles file.
    EXPECT_FALSE(Exists("players.dtt"));
}

TEST_F(PlayerManagerTest, ProfilesRoundTripExactly) {
    // Quotes, a backslash, a closing long bracket, a line break and multi-byte characters each
    // break a writer that escapes Lua strings carelessly. The name is also the key for selection
    // and for the recorded revision.
    const char* const kAwkward = "a \"quoted\" name \\ with 'both' and ]] and \n and é日本";
    LuaVar properties;
    std::string firstText;
    {
        auto manager = Start();
        manager->InitGameVersion();
        auto zoe = MakePlayer("Zoë Ærøskøbing", 7);
        zoe->AddCheckpoint("intro");
        zoe->AddCheckpoint("ep1 \"done\"");
        zoe->m_Coins = 1234;
        auto odd = MakePlayer(kAwkward, 3);
        // The values test the limits of writing Lua as text: an embedded zero byte, control
        // characters, a lone integer key, 2^53, where doubles stop holding every integer, and 1/3,
        // which needs 17 digits to come back the same.
        properties = lua.Run(
            "return { music = 0.25, tutorial = false, name = 'x\\0y\\r\\n\\t', list = { 1, 2, { deep = 'yes' } },"
            " ['key with spaces'] = -1.5, [10] = 'ten', big = 2^53, third = 1/3 }");
        LuaVar(odd->GetTable())["properties"] = properties;
        manager->AddPlayer(zoe, false);
        manager->AddPlayer(odd, false);
        manager->SelectPlayerByName(utf8string(kAwkward));
        manager->GetSurpriseBoxState()->SetState(1, 2, utf8string("spent"));
        manager->GetSurpriseBoxState()->SetState(3, 1, utf8string("available"));
        // SavePlayers is not called before this read. The file must already hold the profiles, the
        // selection and both box states, since the text written after the reload is compared with
        // it.
        firstText = ReadPlain("players.dtt");
    }
    EXPECT_NE(ReadBytes("players.dtt").substr(0, 13), "playerManager");

    auto manager = Start();
    ASSERT_EQ(NamesOf(*manager), (std::vector<std::string>{"Zoë Ærøskøbing", kAwkward}));
    EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string(kAwkward));
    EXPECT_EQ(manager->GetGameVersion(), utf8string("win_27"));
    const auto* zoe = AsTest(manager->GetPlayers()[0]);
    ASSERT_NE(zoe, nullptr);
    EXPECT_EQ(zoe->GetRevision(), 7);
    EXPECT_EQ(zoe->m_Coins, 1234);
    ASSERT_EQ(zoe->GetCheckpointsReached().Count(), 2);
    EXPECT_EQ(zoe->GetCheckpointsReached()[1], utf8string("ep1 \"done\""));
    EXPECT_TRUE(DeepEqual(manager->GetCurrentPlayer()->GetProperties(), properties));
    EXPECT_EQ(manager->GetSurpriseBoxState()->GetState(1, 2), utf8string("spent"));
    EXPECT_EQ(manager->GetSurpriseBoxState()->GetState(3, 1), utf8string("available"));
    EXPECT_EQ(manager->GetRevision(utf8string(kAwkward)), 3);
    // Written again, the file is the same text: nothing was lost or changed.
    ASSERT_TRUE(manager->SavePlayers(false));
    EXPECT_EQ(ReadPlain("players.dtt"), firstText);
    EXPECT_EQ(lua.State()->GetGlobals().Get("player").Get("name").ToString(), utf8string(kAwkward));
}

TEST_F(PlayerManagerTest, PlainFilesAreReadAndUnscrambledSavesStayPlain) {
    WriteBytes("players.dtt", ProfilesText("{ class = 'TestPlayer', _name = 'Ann', _rev = 2 }"));
    // The flag governs writing only: a plain file is read whether it is set or not.
    auto manager = Start(false);
    ASSERT_EQ(NamesOf(*manager), std::vector<std::string>{"Ann"});
    ASSERT_TRUE(manager->SavePlayers(false));
    EXPECT_EQ(ReadBytes("players.dtt").find("playerManager = "), 0u);
}

TEST_F(PlayerManagerTest, TheFileKeepsTheVersionOfTheProgramThatFirstWroteIt) {
    WriteBytes("players.dtt",
               ProfilesText("{ class = 'TestPlayer', _name = 'Ann', _rev = 2 }", "gameVersion = 'win_26',"));
    auto manager = Start(false);
    // Called after loading, it must leave a version that came from the file alone. On a fresh
    // folder the same call sets win_27, as the round trip above shows.
    manager->InitGameVersion();
    EXPECT_EQ(manager->GetGameVersion(), utf8string("win_26"));
    ASSERT_TRUE(manager->SavePlayers(false));
    EXPECT_NE(ReadBytes("players.dtt").find("win_26"), std::string::npos);
    EXPECT_EQ(ReadBytes("players.dtt").find("win_27"), std::string::npos);
}

TEST_F(PlayerManagerTest, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
    // The text stops before its braces close, as a file cut off in writing would, so it does not
    // parse at all and no part of it may be used.
    const std::string damaged = "playerManager = { players = { { class = 'TestPlayer', _name = 'Ann'";
    WriteBytes("players.dtt", damaged);
    WriteScrambled("players_backup.dtt",
                   ProfilesText("{ class = 'TestPlayer', _name = 'Ann', _rev = 4 }", "currentPlayer = 'Ann',"));
    const std::string backup = ReadBytes("players_backup.dtt");
    {
        auto manager = Start();
        ASSERT_EQ(NamesOf(*manager), std::vector<std::string>{"Ann"});
        // Revision 4 exists only in the backup, so it shows which file the profile came from.
        EXPECT_EQ(manager->GetCurrentPlayer()->GetRevision(), 4);
    }
    // The damaged bytes are kept exactly as they were, not written anew.
    EXPECT_EQ(ReadBytes("players.dtt.bad"), damaged);
    EXPECT_EQ(ReadBytes("players_backup.dtt"), backup) << "the backup is only ever read";
    // The profile was saved at once into a new, readable file.
    auto manager = Start();
    EXPECT_EQ(NamesOf(*manager), std::vector<std::string>{"Ann"});
    EXPECT_TRUE(Logged("is kept as"));
}

TEST_F(PlayerManagerTest, DamagedFileWithoutBackupIsKeptAsideBesideTheNewDefaultProfile) {
    WriteBytes("players.dtt", "\x01\x02 not a profile at all");
    {
        auto manager = Start();
        // Neither a profiles file nor a backup can be read, and the manager starts empty without
        // inventing a profile.
        EXPECT_TRUE(manager->GetPlayers().IsEmpty());
        // What the game does on a start without profiles.
        manager->AddPlayer(MakePlayer("Velmira"), false);
        manager->SelectPlayerByName(utf8string("Velmira"));
    }
    EXPECT_EQ(ReadBytes("players.dtt.bad"), "\x01\x02 not a profile at all");
    EXPECT_EQ(NamesOf(*Start()), std::vector<std::string>{"Velmira"});

    // A second damaged file never replaces the first one kept.
    WriteBytes("players.dtt", "broken again");
    EXPECT_TRUE(Start()->GetPlayers().IsEmpty());
    EXPECT_EQ(ReadBytes("players.dtt.bad"), "\x01\x02 not a profile at all");
    // The first kept file holds the plain .bad name, so the next one gets a number, starting at 2.
    EXPECT_EQ(ReadBytes("players.dtt.bad.2"), "broken again");
}

TEST_F(PlayerManagerTest, AnUnreadFileIsCheckedBeforeTheFirstSaveReplacesIt) {
    WriteBytes("players.dtt", "this is not lua");
    {
        // Built directly instead of through Start, so the manager has not looked at players.dtt
        // when the save is asked for.
        PlayerManager manager(lua.State(), true);  // LoadPlayers never ran
        manager.AddPlayer(MakePlayer("Ann"), false);
        // The save has to succeed even though it first moves the unreadable file out of the way.
        EXPECT_TRUE(manager.SavePlayers(true));
    }
    EXPECT_EQ(ReadBytes("players.dtt.bad"), "this is not lua");
    EXPECT_EQ(NamesOf(*Start()), std::vector<std::string>{"Ann"});
}

TEST_F(PlayerManagerTest, HostileProfilesFilesAreRefusedWithoutRunning) {
    // The scripts below try to create this file, so its absence shows that they had no effect
    // outside the Lua state.
    const std::string marker = PathOf("ran");
    // Dumped by the same interpreter that reads the file, so the chunk is well formed and only a
    // rule against binary chunks can turn it away.
    const std::string binary = lua.Run("return string.dump(function() playerManager = {} end)").ToString().Bytes();
    struct Case {
        const char* what;
        std::string text;
        bool scrambled;
    };
    const std::string runCommand = "os.execute('touch " + marker + "') playerManager = { players = {} }";
    // The loop never ends by itself, and the last script doubles 8 bytes 40 times, to 2^43 bytes.
    // Both need a limit on the reader's side, or the test would hang or run out of memory.
    const std::vector<Case> cases = {
        {"os.execute", runCommand, false},
        {"os.execute, scrambled", runCommand, true},
        {"io.open", "io.open('" + marker + "', 'w'):write('x') playerManager = { players = {} }", false},
        {"endless loop", "while true do end", false},
        {"binary chunk", binary, false},
        {"memory bomb", "local s = 'xxxxxxxx' for i = 1, 40 do s = s .. s end playerManager = { players = { s } }",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This also removes the .bad file of the previous case, so the check below speaks for the
        // present case only.
        std::filesystem::remove_all(folder);
        if (c.scrambled)
            WriteScrambled("players.dtt", c.text);
        else
            WriteBytes("players.dtt", c.text);
        // A readable backup with a name of its own tells a refusal followed by the fallback from a
        // load that merely came out empty.
        WriteBytes("players_backup.dtt", ProfilesText("{ class = 'TestPlayer', _name = 'Safe' }"));
        EXPECT_EQ(NamesOf(*Start()), std::vector<std::string>{"Safe"});
        EXPECT_TRUE(Exists("players.dtt.bad"));
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    // 100 MB is refused before it is read; with no backup there are no
    // profiles, and the game makes its first one.
    std::filesystem::remove_all(folder);
    WriteBytes("players.dtt", "");
    // Growing an empty file gives it the size without the test holding 100 MB of data.
    std::filesystem::resize_file(folder / "players.dtt", 100u << 20);
    EXPECT_TRUE(Start()->GetPlayers().IsEmpty());
    // The whole length is kept, so an oversized file is set aside as it is and not shortened.
    EXPECT_EQ(std::filesystem::file_size(folder / "players.dtt.bad"), 100u << 20);
}

TEST_F(PlayerManagerTest, OnlyRegisteredProfileClassesAreBuilt) {
    WriteBytes("players.dtt", ProfilesText("{ class = 'NotAPlayer', _name = 'A' }, { class = 'Nowhere', _name = 'B' },"
                                           "{ _name = 'C' }, 'D', { class = 'TestPlayer', _name = 'E' },"
                                           "{ class = 'LuaPlayer', _name = 'F' }"));
    // A class that only the scripts define over a profile class is a profile class.
    lua.Run("setupMetatable('LuaPlayer', 'TestPlayer')");
    auto manager = Start();
    EXPECT_EQ(NamesOf(*manager), (std::vector<std::string>{"E", "F"}));
    // The count stays at zero because the class is checked before an object is made, not after.
    EXPECT_EQ(KX::Test::NotAPlayer::s_Made, 0);
    EXPECT_FALSE(Logged("Type not found"));
}

TEST_F(PlayerManagerTest, CurrentProfileAtStartUp) {
    // Two profiles and no currentPlayer: the last is current, with its own
    // boxes only, and it became current the ordinary way.
    WriteBytes("players.dtt",
               ProfilesText("{ class = 'TestPlayer', _name = 'A', sbstate = { { e = 1, i = 1, s = 'spent' } } },"
                            "{ class = 'TestPlayer', _name = 'B', sbstate = { { e = 2, i = 2, s = 'available' } } }"));
    {
        auto manager = Start();
        ASSERT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string("B"));
        // A's box (1, 1) must not appear here. The entries belong to the current profile, and B
        // brings only (2, 2).
        const auto& entries = manager->GetSurpriseBoxState()->GetEntries();
        ASSERT_EQ(entries.Count(), 1);
        EXPECT_EQ(entries[0].episode, 2);
        // Both balances are checked: 1 belongs to the profile that ends up current and 0 to the
        // other.
        EXPECT_EQ(AsTest(manager->GetPlayers()[0])->m_CurrentBalance, 0);
        EXPECT_EQ(AsTest(manager->GetPlayers()[1])->m_CurrentBalance, 1);
        EXPECT_FALSE(Logged("Data file")) << lua.DebugText();
    }
    // A currentPlayer that names no profile: the last stays current and the
    // file is saved once (now with the name).
    WriteBytes("players.dtt",
               ProfilesText("{ class = 'TestPlayer', _name = 'A' }, { class = 'TestPlayer', _name = 'B' }",
                            "currentPlayer = 'Nobody',"));
    {
        auto manager = Start();
        EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string("B"));
    }
    // The input above quotes with single marks, so the double quotes show that the program itself
    // wrote this line.
    EXPECT_NE(ReadPlain("players.dtt").find("currentPlayer = \"B\""), std::string::npos);
    auto manager = Start();
    EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string("B"));
    EXPECT_EQ(AsTest(manager->GetCurrentPlayer())->m_CurrentBalance, 1);
    EXPECT_EQ(AsTest(manager->GetPlayers()[0])->m_CurrentBalance, 0);
}

TEST_F(PlayerManagerTest, AddSelectFindAndErase) {
    auto manager = Start();
    manager->AddPlayer(MakePlayer("Zo", 2), false);
    // The flag puts the new profile at the front, which changes the order but not the selection:
    // "Zo" remains current.
    manager->AddPlayer(MakePlayer("Zoë", 5), true);
    EXPECT_EQ(NamesOf(*manager), (std::vector<std::string>{"Zoë", "Zo"}));
    EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string("Zo")) << "the first added";
    EXPECT_FALSE(Exists("players.dtt")) << "adding does not save";

    // Both names have the safe form "Zo": the exact name decides.
    EXPECT_EQ(manager->FindPlayerByName(utf8string("Zoë"))->GetName(), utf8string("Zoë"));
    // No profile has this exact name, so the reduced form decides. Both profiles match it, and the
    // result is the one nearer the front.
    EXPECT_EQ(manager->FindPlayerByName(utf8string("Zo?"))->GetName(), utf8string("Zoë"));
    // An empty name gives the current profile, which here is not the first in the list.
    EXPECT_EQ(manager->FindPlayerByName(utf8string())->GetName(), utf8string("Zo"));
    EXPECT_TRUE(manager->HasPlayerNamed(utf8string("Z:o")));
    EXPECT_FALSE(manager->HasPlayerNamed(utf8string("Ann")));
    // A name with no recorded revision counts as revision 1.
    EXPECT_EQ(manager->GetRevision(utf8string("Ann")), 1);

    manager->SelectPlayerByName(utf8string("Zoë"));
    EXPECT_EQ(manager->GetCurrentPlayer()->GetName(), utf8string("Zoë"));
    // Selecting saves, in contrast to adding just before.
    EXPECT_TRUE(Exists("players.dtt"));

    manager->ErasePlayer(utf8string("Nobody"));
    EXPECT_EQ(manager->GetPlayers().Count(), 2);
    manager->ErasePlayer(utf8string("Zoë"));
    EXPECT_EQ(NamesOf(*manager), std::vector<std::string>{"Zo"});
    // Erasing the current profile leaves none selected; the remaining one does not take its place.
    // The global and the saved name go as well.
    EXPECT_FALSE(manager->GetCurrentPlayer());
    EXPECT_TRUE(lua.State()->GetGlobals().Get("player").IsNil());
    EXPECT_EQ(ReadPlain("players.dtt").find("currentPlayer"), std::string::npos);
}

TEST_F(PlayerManagerTest, ErasingTheCurrentProfileRaisesItsRevisionAndDropsItsBoxes) {
    auto manager = Start();
    manager->AddPlayer(MakePlayer("Ann", 4), false);
    // Ann is current as the first one added, so the box state set here is hers.
    manager->GetSurpriseBoxState()->SetState(1, 1, utf8string("spent"));
    manager->ErasePlayer(utf8string("Ann"));
    EXPECT_TRUE(manager->GetSurpriseBoxState()->GetEntries().IsEmpty());
    // The erased name keeps a recorded revision one above its last, 4 + 1 = 5. Later copies of the
    // profile are measured against it, so it has to outlive the profile and a restart.
    EXPECT_EQ(manager->GetRevision(utf8string("Ann")), 5);
    // The comma operator destroys the old manager before Start makes the new one, so the two never
    // exist side by side.
    auto again = (manager.reset(), Start());
    EXPECT_TRUE(again->GetPlayers().IsEmpty());
    EXPECT_EQ(again->GetRevision(utf8string("Ann")), 5);
}

// Every point of a save where it can be cut short (an I/O error there, or
// the process ending there) leaves a file that reads as the state before or
// the state after the save, never neither.
class InterruptedSaveTest : public PlayerManagerTest {
protected:
    // The revision is the mark by which a reload tells the old state from the new. The result of
    // the save is ignored, because callers make it fail on purpose.
    void SaveState(PlayerManager& manager, int revision) {
        AsTest(manager.GetCurrentPlayer())->SetRevision(revision);
        manager.SavePlayers(true);
    }
    int LoadedRevision() {
        // A second manager is started while the test's own still lives, so the main pointer is
        // remembered here and put back after the second one has been destroyed at the end of the
        // inner block.
        PlayerManager* previous = PlayerManager::GetMain();
        // Stays -1 when no current profile could be loaded, which matches neither the old nor the
        // new state and so fails the callers' checks.
        int revision = -1;
        {
            auto manager = Start();
            if (manager->GetCurrentPlayer()) revision = manager->GetCurrentPlayer()->GetRevision();
        }
        PlayerManager::SetMain(previous);
        return revision;
    }
};

TEST_F(InterruptedSaveTest, FailedStepsLeaveTheOldOrTheNewState) {
    auto manager = Start();
    manager->AddPlayer(MakePlayer("Ann", 1), false);
    // One undisturbed save first, so that an old state exists on disk for step 0 to fall back to.
    SaveState(*manager, 1);
    int revision = 1;
    for (int step = 0; step < SafeFileWriter::kStepCount; ++step) {
        SCOPED_TRACE(step);
        // Returning false at the chosen step stands for an I/O error there; at the others the hook
        // returns true and the save goes on.
        SafeFileWriter::SetStepHook(
            [step](SafeFileWriter::Step at, const utf8string&) { return static_cast<int>(at) != step; });
        SaveState(*manager, revision + 1);
        // The hook has to go before the reload, since starting a manager can write files itself
        // and would meet the same failure.
        SafeFileWriter::SetStepHook(SafeFileWriter::StepHook());
        const int loaded = LoadedRevision();
        EXPECT_TRUE(loaded == revision || loaded == revision + 1) << loaded;
        // From the rename on, the new file is already in place, so the old state is no longer an
        // acceptable result.
        if (step >= static_cast<int>(SafeFileWriter::Step::Renamed)) {
            EXPECT_EQ(loaded, revision + 1);
        }
        // The next round builds on what the disk really holds. If step 0 leaves revision 1, step 1
        // tries to save 2 again; if 2 got through, it tries 3.
        revision = loaded;
        // After a reported error the writer is still running and has to remove its temporary file.
        EXPECT_FALSE(Exists("players.dtt.tmp"));
    }
}

TEST_F(InterruptedSaveTest, AProcessEndingBetweenStepsLeavesTheOldOrTheNewState) {
    auto manager = Start();
    manager->AddPlayer(MakePlayer("Ann", 1), false);
    SaveState(*manager, 1);
    int revision = 1;
    for (int step = 0; step < SafeFileWriter::kStepCount; ++step) {
        SCOPED_TRACE(step);
        // The child gets its own copy of the manager and the hook, so the parent needs no clean-up
        // of either. Only the files are shared.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeFileWriter::SetStepHook([step](SafeFileWriter::Step at, const utf8string&) {
                // _exit runs no destructors and flushes no streams, so the files stay just as they
                // were at that step.
                if (static_cast<int>(at) == step) _exit(0);
                return true;
            });
            SaveState(*manager, revision + 1);
            // Reached only if the save ended without passing the chosen step. The status 1 then
            // fails the check below instead of letting an uninterrupted save count as a pass.
            _exit(1);
        }
        int status = 0;
        // The reload must not begin before the child has ended, or both would be working on the
        // same files.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const int loaded = LoadedRevision();
        EXPECT_TRUE(loaded == revision || loaded == revision + 1) << loaded;
        if (step >= static_cast<int>(SafeFileWriter::Step::Renamed)) {
            EXPECT_EQ(loaded, revision + 1);
        }
        revision = loaded;
        // The parent's own next save still works over what the child left.
        SaveState(*manager, revision);
    }
}

// Outside copies of the profiles file, merged by revision.
class MergeTest : public PlayerManagerTest {
protected:
    MergeTest() {
        KX::MessageSender::SetApplicationSender(&sender);
        sender.AddListener(&recorder);
    }
    // The application holds a bare pointer to the member below, so it is cleared before that
    // member is destroyed.
    ~MergeTest() override { KX::MessageSender::SetApplicationSender(nullptr); }

    // Current "Cur" (revision 3) and "Other" (revision 3), saved, so the
    // recorded revisions are 3.
    std::unique_ptr<PlayerManager> TwoProfiles() {
        // Cur is added first and so becomes current; Other is at index 1, where the cases look for
        // it.
        auto manager = Start();
        auto cur = MakePlayer("Cur", 3);
        cur->AddCheckpoint("a");
        cur->AddCheckpoint("b");
        auto other = MakePlayer("Other", 3);
        other->AddCheckpoint("a");
        manager->AddPlayer(cur, false);
        manager->AddPlayer(other, false);
        manager->SavePlayers(false);
        return manager;
    }
    // The checkpoints are pasted in as Lua source, such as "'b', 'c'". The trailing comma lets
    // records be joined, and Lua accepts one after the last.
    static std::string Record(const char* name, int revision, const char* checkpoints = "") {
        return std::string("{ class = 'TestPlayer', _name = '") + name + "', _rev = " + std::to_string(revision) +
               ", _checkpointReached = { " + checkpoints + " } },";
    }
    std::vector<int> Delivered() {
        // Messages wait in the sender's queue until they are dispatched. The list keeps growing
        // over a test, so callers clear it when they want only the new ones.
        sender.DispatchQueued();
        return recorder.received;
    }

    KX::MessageSender sender;
    Recorder recorder;
};

TEST_F(MergeTest, RevisionCases) {
    struct Case {
        const char* what;
        std::string record;
        bool replaces;      // Other's object is another one afterwards
        int otherRevision;  // Other's revision afterwards
        int curRevision;    // Cur's revision afterwards
        const char* otherCheckpoints;
        const char* curCheckpoints;
        std::vector<int> messages;
        int curRaisedTo = 0;  // Cur's revision in memory, above the saved one
    };
    // Both profiles are saved at revision 3. For Other, 5 or 4 replaces the object, 3 merges into
    // it and 2 is refused. The current profile is never replaced: 3 or 9 merges into it and 9
    // raises its revision. In the last case 4 passes the saved 3 but is below the 6 in memory, so
    // nothing is merged, though a message with false still goes out.
    const std::vector<Case> cases = {
        {"newer copy of another profile replaces it", Record("Other", 5, "'z'"), true, 5, 3, "z", "ab", {0}},
        {"a copy one revision newer replaces it too", Record("Other", 4, "'z'"), true, 4, 3, "z", "ab", {0}},
        {"equal copy of another profile merges", Record("Other", 3, "'c'"), false, 3, 3, "ac", "ab", {0}},
        {"older copy is refused", Record("Other", 2, "'c'"), false, 3, 3, "a", "ab", {}},
        {"equal copy of the current profile merges", Record("Cur", 3, "'b', 'c'"), false, 3, 3, "a", "abc", {1}},
        {"newer copy of the current profile merges", Record("Cur", 9, "'d'"), false, 3, 9, "a", "abd", {1}},
        {"older copy of the current profile is refused", Record("Cur", 1, "'d'"), false, 3, 3, "a", "ab", {}},
        {"copy of the current profile between its saved and its present revision merges nothing",
         Record("Cur", 4, "'d'"),
         false,
         3,
         6,
         "a",
         "ab",
         {0},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.received.clear();
        auto manager = TwoProfiles();
        if (c.curRaisedTo) AsTest(manager->GetCurrentPlayer())->SetRevision(c.curRaisedTo);
        // Holding the old object keeps its address from being used again, so comparing pointers
        // reliably tells a replacement from a merge.
        const std::shared_ptr<AbstractPlayer> otherBefore = manager->GetPlayers()[1];
        const std::shared_ptr<AbstractPlayer> curBefore = manager->GetCurrentPlayer();
        manager->LoadPlayersFromBuffer(utf8string(ProfilesText(c.record)));
        ASSERT_EQ(NamesOf(*manager), (std::vector<std::string>{"Cur", "Other"}));
        EXPECT_EQ(manager->GetPlayers()[1] != otherBefore, c.replaces);
        EXPECT_EQ(manager->GetCurrentPlayer(), curBefore);
        EXPECT_EQ(manager->GetPlayers()[1]->GetRevision(), c.otherRevision);
        EXPECT_EQ(manager->GetCurrentPlayer()->GetRevision(), c.curRevision);
        // Checkpoint names here are single letters, so the joined text shows both the content and
        // the order.
        auto joined = [](const AbstractPlayer& player) {
            std::string all;
            for (const utf8string& checkpoint : player.GetCheckpointsReached()) all += checkpoint.Bytes();
            return all;
        };
        EXPECT_EQ(joined(*manager->GetPlayers()[1]), c.otherCheckpoints);
        EXPECT_EQ(joined(*manager->GetCurrentPlayer()), c.curCheckpoints);
        EXPECT_EQ(Delivered(), c.messages);
        // The manager goes first and the folder after it, so the next case starts without
        // revisions recorded by this one.
        manager.reset();
        std::filesystem::remove_all(folder);
    }
}

TEST_F(MergeTest, NewErasedOddAndRepeatedCopies) {
    auto manager = TwoProfiles();
    // A new name is added at the end; one message for the whole text.
    manager->LoadPlayersFromBuffer(utf8string(ProfilesText(Record("New", 1) + Record("Other", 3))));
    EXPECT_EQ(NamesOf(*manager), (std::vector<std::string>{"Cur", "Other", "New"}));
    EXPECT_EQ(Delivered(), std::vector<int>{0});
    EXPECT_TRUE(Logged("LoadPlayersFromBuffer: Adding new player 'New'"));

    // An erased name is refused while the copy carries its old revision.
    manager->ErasePlayer(utf8string("Other"));
    // Erasing raised the recorded revision from 3 to 4, so a copy still at 3 is too old and cannot
    // bring the profile back.
    manager->LoadPlayersFromBuffer(utf8string(ProfilesText(Record("Other", 3))));
    EXPECT_EQ(NamesOf(*manager), (std::vector<std::string>{"Cur", "New"}));
    EXPECT_TRUE(Logged("LoadPlayersFromBuffer: player revision too low: 3 vs 4"));

    // Texts that are not profiles files, records that are not profiles.
    lua.ClearDebugText();
    manager->LoadPlayersFromBuffer(utf8string("not lua at all"));
    // Had this text been run with the standard library at hand, the whole test process would have
    // ended here.
    manager->LoadPlayersFromBuffer(utf8string("os.exit(1)"));
    manager->LoadPlayersFromBuffer(
        utf8string(ProfilesText("{ class = 'NotAPlayer', _name = 'X' }, { class = "
                                "'TestPlayer' }")));
    EXPECT_TRUE(Logged("LoadPlayersFromBuffer: error not a valid lua script:\nnot lua at all"));
    EXPECT_TRUE(Logged("LoadPlayersFromBuffer: could not parse a player:"));
    EXPECT_EQ(NamesOf(*manager), (std::vector<std::string>{"Cur", "New"}));
    EXPECT_EQ(manager->GetCurrentPlayer()->GetCheckpointsReached().Count(), 2) << "a nameless record is not Cur";
    EXPECT_EQ(KX::Test::NotAPlayer::s_Made, 0);
    // The list was not cleared since the first merge, so a single 0 means the erasure and the
    // refused texts sent nothing.
    EXPECT_EQ(Delivered(), std::vector<int>{0});

    // The same text handed in twice before a frame is merged once; a scrambled
    // copy is read like a plain one.
    recorder.received.clear();
    std::string copy = ProfilesText(Record("Cur", 3, "'x'"));
    // Scrambling works in place from offset 0, so the copy has to be a writable string of its own.
    KX::ApplyScramble(copy.data(), 0, static_cast<int64_t>(copy.size()));
    manager->GetWatcher()->OnContentsRead(copy.data(), copy.size(), utf8string());
    manager->GetWatcher()->OnContentsChanged(utf8string(), copy.data(), copy.size(), utf8string());
    // A null text leaves nothing waiting, so only the one copy reaches the merge.
    manager->GetWatcher()->OnContentsRead(nullptr, 10, utf8string());
    // The watcher only collects texts; the merge happens here, and the queue is empty afterwards.
    manager->Tick(16);
    EXPECT_TRUE(manager->GetWatcher()->GetQueue().IsEmpty());
    EXPECT_EQ(Delivered(), std::vector<int>{1});
    // The checkpoints a and b were there and x came from the copy, which makes three.
    EXPECT_EQ(manager->GetCurrentPlayer()->GetCheckpointsReached().Count(), 3);
}

}  // namespace
