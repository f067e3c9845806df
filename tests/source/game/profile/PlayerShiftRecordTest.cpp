/*
 * Checks that a player keeps one record per episode, group and number, and that a lower or equal
 * value never replaces it. The records go from one player into a Lua table, from there into a
 * second player, and are then merged with a third, where the higher value wins for each key. A
 * further test covers when an upgrade counts as owned. Each test makes the profile world before
 * its players, so the world also outlives them.
 */
#include <gtest/gtest.h>

#include "engine/script/LuaState.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

TEST(PlayerShiftRecord, RecordsOnlyRiseAndSurviveSavingAndMerging) {
    GameTest::ProfileWorld world;
    MazPlayer player(KX::utf8string("Ada"));
    EXPECT_EQ(player.GetShiftRecord(1, "tea", 2), 0);
    EXPECT_TRUE(player.SetShiftRecordIfHigher(1, "tea", 2, 5));
    EXPECT_FALSE(player.SetShiftRecordIfHigher(1, "tea", 2, 4));
    EXPECT_FALSE(player.SetShiftRecordIfHigher(1, "tea", 2, 5));
    EXPECT_EQ(player.GetShiftRecord(1, "tea", 2), 5);
    // Another number, group or episode is another record.
    EXPECT_EQ(player.GetShiftRecord(1, "tea", 1), 0);
    EXPECT_EQ(player.GetShiftRecord(2, "tea", 2), 0);
    // No episode below the first: nothing is stored.
    EXPECT_FALSE(player.SetShiftRecordIfHigher(0, "tea", 2, 9));
    EXPECT_EQ(player.GetShiftRecord(0, "tea", 2), 0);
    player.SetShiftRecordIfHigher(2, "soup", 1, 8);

    KX::LuaVar saved = world.State()->NewTable();
    player.Save(saved);
    // The key joins the group and a letter for the number, b for 2.
    EXPECT_EQ(saved.Get("pcs").Get(1).Get("tea-b").ToNumber(), 5.0);
    MazPlayer loaded;
    loaded.Setup(saved);
    EXPECT_EQ(loaded.GetShiftRecord(1, "tea", 2), 5);
    EXPECT_EQ(loaded.GetShiftRecord(2, "soup", 1), 8);

    MazPlayer other(KX::utf8string("Ada"));
    other.SetShiftRecordIfHigher(1, "tea", 2, 7);
    other.SetShiftRecordIfHigher(2, "soup", 1, 1);
    loaded.Merge(other);
    EXPECT_EQ(loaded.GetShiftRecord(1, "tea", 2), 7);
    EXPECT_EQ(loaded.GetShiftRecord(2, "soup", 1), 8);
}

TEST(PlayerShiftRecord, AnUpgradeIsOwnedOnceItsUpgradeStatusPassesOne) {
    GameTest::ProfileWorld world;
    MazPlayer player(KX::utf8string("Ada"));
    EXPECT_FALSE(player.HasUpgrade("bigger_tray"));
    player.SetUpgradeSelection("bigger_tray", "upgrade", false);
    EXPECT_TRUE(player.HasUpgrade("bigger_tray"));
    player.SetUpgradeSelection("lamp", "green", false);
    // A selection under another name, here green, does not make the upgrade owned.
    EXPECT_FALSE(player.HasUpgrade("lamp"));
}

}  // namespace
