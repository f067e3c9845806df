#include "source/game/profile/ShiftStatistics.h"

#include <gtest/gtest.h>

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "tests/source/game/app/GameTestSupport.h"
#include "tests/source/game/profile/ProfileKeyTable.h"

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

// Two copies of one record, each better in some fields: whichever copy
// merges the other, every flag and best value ends the same, the map's marks
// are the merged copy's and the challenge stars stay each one's own.
TEST_F(ShiftStatisticsTest, MergingEitherWayKeepsTheBetterOfEveryField) {
    ShiftStatistics local;
    local.fms = true;
    local.hhs = 900;
    local.ntsf = 1;
    local.cplv = 3;
    local.hssa = 2;
    local.sua = true;
    local.ccs = 1;
    ShiftStatistics other;
    other.hcc = true;
    other.hce = true;
    other.hhs = 500;
    other.ntsf = 4;
    other.cplv = 1;
    other.hssa = 1;
    other.ccs = 3;

    struct Case {
        const char* direction;
        ShiftStatistics kept;
        const ShiftStatistics& merged;
    };
    for (Case c : {Case{"local takes other", local, other}, Case{"other takes local", other, local}}) {
        SCOPED_TRACE(c.direction);
        const int32_t ownStars = c.kept.ccs;
        c.kept.Merge(c.merged);
        EXPECT_TRUE(c.kept.fms);
        EXPECT_TRUE(c.kept.hcc);
        EXPECT_TRUE(c.kept.hce);
        EXPECT_EQ(c.kept.hhs, 900);
        EXPECT_EQ(c.kept.ntsf, 4);
        EXPECT_EQ(c.kept.cplv, 3);
        EXPECT_EQ(c.kept.hssa, c.merged.hssa);
        EXPECT_EQ(c.kept.sua, c.merged.sua);
        EXPECT_EQ(c.kept.ccs, ownStars);
    }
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

// Every key of a shift's record as the profile keeps it under "sh", on the
// first shift of each episode, in two copies that differ in each key.
const ProfileKeyTable::SavedKey kShiftRecordKeys[] = {
    {"sh.1.1.fms", "true", "false", ProfileKeyTable::Merged::Given, "true", "true"},
    {"sh.1.1.hcc", "false", "true", ProfileKeyTable::Merged::Given, "true", "true"},
    {"sh.1.1.ccs", "2", "3", ProfileKeyTable::Merged::Own},
    {"sh.1.1.hhs", "1234", "900", ProfileKeyTable::Merged::Given, "1234", "1234"},
    {"sh.1.1.ntsf", "1", "4", ProfileKeyTable::Merged::Given, "4", "4"},
    {"sh.1.1.cplv", "3", "1", ProfileKeyTable::Merged::Given, "3", "3"},
    {"sh.1.1.hssa", "1", "2", ProfileKeyTable::Merged::Theirs},
    {"sh.1.1.sua", "true", "false", ProfileKeyTable::Merged::Theirs},
    {"sh.1.1.hce", "false", "true", ProfileKeyTable::Merged::Given, "true", "true"},
    {"sh.2.1.hhs", "50", "70", ProfileKeyTable::Merged::Given, "70", "70"},
    {"sh.2.1.cplv", "-1", "2", ProfileKeyTable::Merged::Given, "2", "2"},
};

TEST(ShiftStatisticsSavedKeys, EveryKeyComesBackFromTheProfilesFileAndMergesBothWaysByItsRule) {
    ProfileKeyTable::ExpectKeptAndMerged(kShiftRecordKeys);
}

}  // namespace
