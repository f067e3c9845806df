/*
 * Checks how a player record is read from a Lua description, saved back into a table and merged
 * with another copy of the same player. Most players are built by the fixture's factory from
 * script text, so they pass through the same setup as loaded ones. Saving and merging run with a
 * player manager present, because the current player's surprise box state lives in the manager and
 * not in the player.
 */
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/AbstractPlayer.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SurpriseBoxState.h"
#include "tests/engine/io/ProfileTestSupport.h"

using KX::AbstractPlayer;
using KX::LuaVar;
using KX::utf8string;
using KX::Test::TestPlayer;

namespace {

class AbstractPlayerTest : public KX::Test::SaveFolderFixture {
protected:
    // Runs the script text and builds the object it describes. The result is null when the factory
    // gives no object or one that is not a TestPlayer.
    std::shared_ptr<TestPlayer> FromDescription(const std::string& lua_) {
        return std::dynamic_pointer_cast<TestPlayer>(factory.CreateSharedObjectFromDescription(lua.Run(lua_)));
    }
    // Joins the checkpoints in stored order with a comma after each, so one comparison covers
    // content, order and duplicates.
    std::string Checkpoints(const AbstractPlayer& player) {
        std::string all;
        for (const utf8string& checkpoint : player.GetCheckpointsReached()) all += checkpoint.Bytes() + ",";
        return all;
    }
};

TEST_F(AbstractPlayerTest, SetupReadsTheSavedKeysOfTheRightType) {
    // The revision 7.9 is cut to 7 and the number 2 in the checkpoint list becomes the string "2".
    // Keys the player does not know stay in its Lua table.
    auto player = FromDescription(
        "return { class = 'TestPlayer', _name = 'Ann', _rev = 7.9, _checkpointReached = { 'a', 2, 'c' },"
        " extra = 'kept in the table' }");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetName(), utf8string("Ann"));
    EXPECT_EQ(player->GetRevision(), 7);
    EXPECT_EQ(Checkpoints(*player), "a,2,c,");
    EXPECT_EQ(player->GetTable().Get("extra").ToString(), utf8string("kept in the table"));
    EXPECT_TRUE(player->GetProperties().IsTable());

    // A value of the wrong type is skipped and the default stays: empty name, revision 1, no
    // checkpoints. Even the numeric string '5' is not converted.
    auto mistyped = FromDescription("return { class = 'TestPlayer', _name = 3, _rev = '5', _checkpointReached = 'a' }");
    ASSERT_TRUE(mistyped);
    EXPECT_TRUE(mistyped->GetName().IsEmpty());
    EXPECT_EQ(mistyped->GetRevision(), 1);
    EXPECT_TRUE(mistyped->GetCheckpointsReached().IsEmpty());
    // Far beyond the range of int, so the revision is held at INT_MAX.
    auto huge = FromDescription("return { class = 'TestPlayer', _rev = 1e300 }");
    EXPECT_EQ(huge->GetRevision(), INT_MAX);
}

TEST_F(AbstractPlayerTest, TheLuaClassHasTheNameProperty) {
    TestPlayer player(utf8string("Bob"));
    LuaVar table = player.GetTable();
    EXPECT_EQ(table.Get("name").ToString(), utf8string("Bob"));
    EXPECT_EQ(lua.State()->GetClass("AbstractPlayer").Get("__base").Get("__className").ToString(),
              utf8string("LuaObject"));
}

TEST_F(AbstractPlayerTest, SaveWritesTheRecordAndKeepsANonCurrentBlockAsLoaded) {
    KX::PlayerManager manager(lua.State(), true);
    auto current = std::make_shared<TestPlayer>(utf8string("Cur"));
    auto other = FromDescription(
        "return { class = 'TestPlayer', _name = 'Other', _rev = 4, _checkpointReached = { 'x' },"
        " sbstate = { { e = 9, i = 9, s = 'spent' } } }");
    // The first player added is the current one; adding the second does not change that.
    manager.AddPlayer(current, false);
    manager.AddPlayer(other, false);
    // Changes the manager's live state, which belongs to the current player. The other player must
    // still save the block it was loaded with (e = 9), or one player's boxes would overwrite
    // another's.
    manager.GetSurpriseBoxState()->SetState(1, 1, utf8string("available"));

    LuaVar t = lua.State()->NewTable();
    other->Save(t);
    EXPECT_TRUE(DeepEqual(t, lua.Run("return { _name = 'Other', _rev = 4, _checkpointReached = { 'x' },"
                                     " properties = {}, sbstate = { { e = 9, i = 9, s = 'spent' } },"
                                     " class = 'TestPlayer', coins = 0 }")));
    EXPECT_TRUE(t.Get("properties") == other->GetProperties()) << "the same table, not a copy";

    LuaVar c = lua.State()->NewTable();
    current->Save(c);
    EXPECT_TRUE(DeepEqual(c.Get("sbstate"), lua.Run("return { { e = 1, i = 1, s = 'available' } }")));
}

TEST_F(AbstractPlayerTest, MergeTakesTheHigherRevisionTheUnionOfCheckpointsAndTheScriptsProperties) {
    KX::PlayerManager manager(lua.State(), true);
    auto kept = FromDescription(
        "return { class = 'TestPlayer', _name = 'A', _rev = 3, _checkpointReached = { 'a', 'b' },"
        " properties = { coins = 1 } }");
    auto incoming = FromDescription(
        "return { class = 'TestPlayer', _name = 'A', _rev = 5, _checkpointReached = { 'b', 'c' },"
        " properties = { coins = 9 } }");
    // The revision becomes the higher of 3 and 5. Checkpoints keep their order and only new ones
    // are appended: a, b and then c, with the shared b kept once.
    kept->Merge(*incoming);
    EXPECT_EQ(kept->GetRevision(), 5);
    EXPECT_EQ(Checkpoints(*kept), "a,b,c,");
    EXPECT_EQ(kept->GetProperties().Get("coins").ToNumber(), 1.0) << "no mergeProperties: unchanged";

    // The scripts' merge is called as a method with both properties tables.
    lua.Run(
        "classes.TestPlayer.mergeProperties = function(self, mine, theirs)\n"
        "  mergedSelf = self\n"
        "  mine.coins = math.max(mine.coins, theirs.coins) end");
    LuaVar lower = lua.Run("return { class = 'TestPlayer', _name = 'A', _rev = 1, properties = { coins = 4 } }");
    auto older = std::dynamic_pointer_cast<TestPlayer>(factory.CreateSharedObjectFromDescription(lower));
    // Coins go from 1 to max(1, 9) = 9 and stay at max(9, 4) = 9 with the older record, whose
    // revision 1 does not lower the 5 either.
    kept->Merge(*incoming);
    kept->Merge(*older);
    EXPECT_EQ(kept->GetRevision(), 5);
    EXPECT_EQ(kept->GetProperties().Get("coins").ToNumber(), 9.0);
    EXPECT_TRUE(lua.State()->GetGlobals().Get("mergedSelf") == kept->GetTable());

    // A failing script merge does not stop the rest of the merge.
    lua.Run("classes.TestPlayer.mergeProperties = function() error('broken') end");
    auto withCheckpoint = FromDescription("return { class = 'TestPlayer', _name = 'A', _checkpointReached = { 'd' } }");
    // The script raises an error, yet checkpoint d still arrives.
    kept->Merge(*withCheckpoint);
    EXPECT_EQ(Checkpoints(*kept), "a,b,c,d,");
}

}  // namespace
