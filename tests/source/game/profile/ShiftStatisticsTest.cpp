#include "source/game/profile/ShiftStatistics.h"

#include <gtest/gtest.h>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

class ShiftStatisticsTest : public ::testing::Test {
protected:
    KX::LuaVar Table(const char* code) { return world.State()->DoString(KX::utf8string(code)); }
    GameTest::ProfileWorld world;
};

TEST_F(ShiftStatisticsTest, ARecordReadsBackWhatItSavedAndEachKeyOnlyWhenItHoldsItsKind) {
    ShiftStatistics saved;
    saved.fms = true;
    saved.ccs = 2;
    saved.SetHighScoreIfHigher(4200);
    saved.ntsf = 3;
    saved.RaiseToAtLeast(2);
    saved.hssa = 1;
    saved.sua = true;
    saved.hce = true;
    KX::LuaVar table = world.State()->NewTable();
    saved.Save(table);
    ShiftStatistics loaded;
    loaded.Setup(table);
    EXPECT_TRUE(loaded.fms);
    EXPECT_FALSE(loaded.hcc);
    EXPECT_EQ(loaded.ccs, 2);
    EXPECT_EQ(loaded.hhs, 4200);
    EXPECT_EQ(loaded.ntsf, 3);
    EXPECT_EQ(loaded.cplv, 2);
    EXPECT_EQ(loaded.hssa, 1);
    EXPECT_TRUE(loaded.sua);
    EXPECT_TRUE(loaded.hce);

    // A zero star level is a value; a score written as text and a flag
    // written as a number are not; a false star mark is no value either.
    ShiftStatistics kept;
    kept.ccs = 3;
    kept.Setup(Table("return { cplv = 0, hhs = '900', fms = 1, ccs = false, ntsf = 2.7 }"));
    EXPECT_EQ(kept.cplv, 0);
    EXPECT_EQ(kept.hhs, -1);
    EXPECT_FALSE(kept.fms);
    EXPECT_EQ(kept.ccs, 3);
    EXPECT_EQ(kept.ntsf, 2);
}

TEST_F(ShiftStatisticsTest, MergingKeepsEitherFlagTheBestValuesTheOthersMapMarksAndItsOwnChallengeStars) {
    ShiftStatistics here;
    here.ccs = 2;
    here.hhs = 500;
    here.ntsf = 4;
    here.hssa = 3;
    here.hcc = true;
    ShiftStatistics there;
    there.ccs = 3;
    there.hhs = 900;
    there.ntsf = 1;
    there.cplv = 2;
    there.fms = true;
    there.sua = true;
    here.Merge(there);
    EXPECT_EQ(here.ccs, 2);
    EXPECT_EQ(here.hhs, 900);
    EXPECT_EQ(here.ntsf, 4);
    EXPECT_EQ(here.cplv, 2);
    EXPECT_TRUE(here.fms);
    EXPECT_TRUE(here.hcc);
    EXPECT_EQ(here.hssa, 0);
    EXPECT_TRUE(here.sua);
}

TEST_F(ShiftStatisticsTest, TheHighScoreOnlyRisesAndAResetRecordHasNoScoreAndNoUnlockToCelebrate) {
    ShiftStatistics record;
    EXPECT_TRUE(record.SetHighScoreIfHigher(0));
    EXPECT_FALSE(record.SetHighScoreIfHigher(0));
    EXPECT_TRUE(record.SetHighScoreIfHigher(10));
    EXPECT_FALSE(record.SetHighScoreIfHigher(9));
    EXPECT_EQ(record.hhs, 10);

    record.hcc = true;
    record.ntsf = 2;
    record.Reset();
    EXPECT_EQ(record.hhs, 0);
    EXPECT_EQ(record.cplv, -2);
    EXPECT_EQ(record.ntsf, 0);
    EXPECT_FALSE(record.hcc);
    EXPECT_TRUE(record.sua);
}

}  // namespace
