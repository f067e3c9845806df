/*
 * Checks how a metadifficulty level becomes a value and how a finished shift moves that level. The
 * first tests call InterpolateMetadifficulty and DecideMetadifficultyMove directly with hand-built
 * bounds and shifts. The fixture tests go through MoveMetadifficultyAfterShift on a started game,
 * where Lua globals, the player's shift records and the strike counter decide the outcome
 * together. Those tests carry level and strikes from one step to the next, so their steps depend
 * on their order.
 */
#include "source/game/difficulty/Metadifficulty.h"

#include <gtest/gtest.h>

#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

// The arguments run lowest, default, highest. Nothing here checks that order, and the tables below
// rely on a default equal to either end being accepted.
MetadifficultyGlobals Bounds(int minLevel, int defaultLevel, int maxLevel) {
    MetadifficultyGlobals bounds;
    bounds.minLevel = minLevel;
    bounds.defaultLevel = defaultLevel;
    bounds.maxLevel = maxLevel;
    return bounds;
}

// The lower segment runs from the first value to the second between the lowest and the default
// level, the upper one from the second to the third. With 0/5/10 and the values 0.5, 1, 2, level 6
// gives 1 + 1/5 = 1.2 and level 12 gives 1 + 7/5 = 2.4. A default at one end leaves a segment
// without length to divide by, so its first value is expected: 0.5 for 5/5/10 at level 3, 1.0 for
// 0/10/10 at level 12.
TEST(Metadifficulty, AValueReadsAlongTheSegmentOfTheLevelAndClosedSegmentsGiveTheirFirstValue) {
    struct Case {
        MetadifficultyGlobals bounds;
        int level;
        float expected;
    };
    const Case cases[] = {
        {Bounds(0, 5, 10), 0, 0.5f},  {Bounds(0, 5, 10), 5, 1.0f},    // the default level reads the lower segment's end
        {Bounds(0, 5, 10), 6, 1.2f},                                  // one above it the upper segment
        {Bounds(0, 5, 10), 10, 2.0f}, {Bounds(0, 5, 10), 12, 2.4f},   // beyond the bounds: extrapolated
        {Bounds(0, 5, 10), -5, 0.0f}, {Bounds(5, 5, 10), 5, 0.5f},    // default at the lowest level
        {Bounds(5, 5, 10), 3, 0.5f},  {Bounds(0, 10, 10), 12, 1.0f},  // default at the highest level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bounds " << c.bounds.minLevel << "/" << c.bounds.defaultLevel << "/"
                                        << c.bounds.maxLevel << ", level " << c.level);
        EXPECT_FLOAT_EQ(InterpolateMetadifficulty(c.level, c.bounds, 0.5f, 1.0f, 2.0f), c.expected);
    }
}

TEST(Metadifficulty, MissingListsAndEntriesReadAsZero) {
    KX::LuaState state;
    const MetadifficultyGlobals bounds = Bounds(0, 5, 10);
    const KX::LuaVar lists =
        state.DoString(KX::utf8string("return { full = { 0.5, 1, 2 }, short = { 0.5 }, word = 'x' }"));
    // The list form must agree with the three-value form, extrapolation past the highest level
    // included.
    EXPECT_FLOAT_EQ(InterpolateMetadifficulty(12, bounds, lists.Get("full")), 2.4f);
    // At the lowest level the missing second entry has no weight, so the one present entry comes
    // through unchanged. At level 5 the same list reads its second entry alone, which is missing
    // and gives 0.
    EXPECT_FLOAT_EQ(InterpolateMetadifficulty(0, bounds, lists.Get("short")), 0.5f);
    EXPECT_FLOAT_EQ(InterpolateMetadifficulty(5, bounds, lists.Get("short")), 0.0f);
    EXPECT_FLOAT_EQ(InterpolateMetadifficulty(7, bounds, lists.Get("word")), 0.0f);
    EXPECT_FLOAT_EQ(InterpolateMetadifficulty(7, bounds, lists.Get("none")), 0.0f);
}

// Thresholds 1000/2000/3000; a first finish 300 above the third raises the
// level by one, 800 above by two; three strikes raise it on replays.
FinishedShift Shift(int score, int timesFinished, int starsBefore) {
    FinishedShift shift;
    shift.score = score;
    shift.star1Score = 1000;
    shift.star2Score = 2000;
    shift.star3Score = 3000;
    shift.timesFinished = timesFinished;
    // A star counts as new when the player had fewer before: starsBefore 1 leaves the first flag
    // false and the other two true.
    shift.firstTimeStar1 = starsBefore < 1;
    shift.firstTimeStar2 = starsBefore < 2;
    shift.firstTimeStar3 = starsBefore < 3;
    shift.minScoreExcess = 300;
    shift.maxScoreExcess = 800;
    return shift;
}

// Strikes follow the kind of move. A fall of 2 for a failed first try keeps them, a raise on a
// first finish or a fall on a replay clears them, and a three-star replay adds one whether or not
// the level rises. They are not cleared on reaching the count, so 5 before gives 6 after and still
// raises by one.
TEST(Metadifficulty, AFinishedShiftMovesTheLevelByHowFarItWentBeyondOrFellShort) {
    struct Case {
        const char* what;
        FinishedShift shift;
        int strikesBefore;
        int delta;
        int strikesAfter;
    };
    const Case cases[] = {
        {"failed at exactly half the first star", Shift(500, 1, 0), 2, -2, 2},
        {"failed one point below half", Shift(499, 1, 0), 2, 0, 2},
        {"failed a shift with a star before", Shift(900, 2, 1), 2, 0, 2},
        {"first finish just below the small margin", Shift(3299, 1, 0), 2, 0, 2},
        {"first finish at the small margin", Shift(3300, 1, 0), 2, 1, 0},
        {"first finish at the large margin", Shift(3800, 1, 0), 2, 2, 0},
        {"replay after three stars", Shift(5000, 2, 3), 2, 0, 2},
        {"replay with one star falling short of two", Shift(1999, 2, 1), 2, -1, 0},
        {"replay with two stars falling short of three", Shift(2999, 3, 2), 2, -1, 0},
        {"replay improving from one star to two", Shift(2500, 2, 1), 2, 0, 2},
        {"replay reaching three stars, below the strike count", Shift(3000, 2, 2), 1, 0, 2},
        {"replay reaching three stars, at the strike count", Shift(3000, 2, 2), 2, 1, 3},
        {"replay reaching three stars, past the strike count", Shift(3000, 2, 2), 5, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the strike count from which a three-star replay raises the level.
        const MetadifficultyMove move = DecideMetadifficultyMove(c.shift, c.strikesBefore, 3);
        EXPECT_EQ(move.delta, c.delta);
        EXPECT_EQ(move.strikes, c.strikesAfter);
    }
    // Half of an odd threshold truncates.
    FinishedShift odd = Shift(500, 1, 0);
    // 1001 / 2 is 500 in whole numbers, so a score of 500 still counts as half. Rounding up to 501
    // would turn the expected -2 into 0.
    odd.star1Score = 1001;
    EXPECT_EQ(DecideMetadifficultyMove(odd, 0, 3).delta, -2);
}

// A started game whose player stands on shift 2 of episode 1, with the
// difficulty between 0 and 10 (default 5), moving once shift 1 is won and
// raised by every third three-star replay.
class MetadifficultyAfterShift : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // player without checking it again.
        ASSERT_TRUE(game.started);
        game.app->GetLuaState()->DoString(KX::utf8string(R"(
            metadifficultyMinLevel = 0; metadifficultyDefaultLevel = 5; metadifficultyMaxLevel = 10
            metadifficultyActivationEpisode = 1; metadifficultyActivationShift = 1
            metadifficultyReplay3StarsStrikeCounter = 3)"));
        player = game.app->GetCurrentMazPlayer();
        ASSERT_NE(player, nullptr);
        player->SetCurrentLevel(1, 2, 1);
        // One star on shift 1 counts as winning the activation shift. Without it no move happens,
        // as the second test shows by taking the star away.
        player->GetShiftStatisticsFor(1, 1).SetStarLevel(1);
        // The number of finishes is taken from this record, not from timesFinished of the shift
        // passed in, so the tests switch between first finish and replay here.
        player->GetShiftStatisticsFor(1, 2).ntsf = 1;
        player->SetMetadifficultyStrike(2);
    }

    // Reads the profile file back from disk, so the checks see what the move itself wrote and not
    // what the player holds in memory.
    KX::LuaVar SavedRecord() {
        KX::LuaVar root;
        EXPECT_EQ(KX::SaveDataFile::Read(game.app->GetLuaState().get(), KX::utf8string(content.ProfilesPath()),
                                         KX::utf8string("playerManager"), root),
                  KX::SaveDataFile::Status::Loaded);
        return root.Get("players").Get(1);
    }

    // Declared before the game, so it is constructed first and destroyed last.
    GameTest::GameContentFolder content;
    GameTest::StartedGame game;
    MazPlayer* player = nullptr;
};

TEST_F(MetadifficultyAfterShift, AFirstFinishFarAboveTheThirdStarRaisesTheLevelAndSavesItWithClearedStrikes) {
    MoveMetadifficultyAfterShift(*player, Shift(3800, 99, 0));  // the record's count wins
    // The player starts at level 3, and 3800 is 800 above the third star, which adds 2.
    EXPECT_EQ(player->GetMetadifficultyLevel(), 5);
    EXPECT_EQ(player->GetMetadifficultyStrike(), 0);
    const KX::LuaVar saved = SavedRecord();
    EXPECT_EQ(saved.Get("MetadifficultyLevel").ToNumber(), 5);
    EXPECT_EQ(saved.Get("m_Metadifficulty3StarsStrike").ToNumber(), 0);

    // Replays: the third three-star replay in a row raises the level.
    player->GetShiftStatisticsFor(1, 2).ntsf = 2;
    MoveMetadifficultyAfterShift(*player, Shift(3000, 0, 2));
    EXPECT_EQ(player->GetMetadifficultyStrike(), 1);
    MoveMetadifficultyAfterShift(*player, Shift(3000, 0, 2));
    MoveMetadifficultyAfterShift(*player, Shift(3000, 0, 2));
    EXPECT_EQ(player->GetMetadifficultyStrike(), 3);
    EXPECT_EQ(player->GetMetadifficultyLevel(), 6);

    // At the highest level a raise stays there.
    player->ChangeMetadifficulty(3);
    player->GetShiftStatisticsFor(1, 2).ntsf = 1;
    MoveMetadifficultyAfterShift(*player, Shift(3800, 0, 0));
    EXPECT_EQ(player->GetMetadifficultyLevel(), 10);
}

TEST_F(MetadifficultyAfterShift, TheLevelStaysBeforeTheActivationShiftIsWonOnChallengeShiftsAndWithEveryStar) {
    player->GetShiftStatisticsFor(1, 1).SetStarLevel(0);
    MoveMetadifficultyAfterShift(*player, Shift(3800, 1, 0));
    EXPECT_EQ(player->GetMetadifficultyLevel(), 3);
    EXPECT_EQ(player->GetMetadifficultyStrike(), 2);

    player->GetShiftStatisticsFor(1, 1).SetStarLevel(1);
    player->SetCurrentLevel(1, 3, 1);  // a challenge shift
    player->GetShiftStatisticsFor(1, 3).ntsf = 1;
    MoveMetadifficultyAfterShift(*player, Shift(3800, 1, 0));
    EXPECT_EQ(player->GetMetadifficultyLevel(), 3);

    player->SetCurrentLevel(1, 2, 1);
    // The first element is a spelled-out pair because the element type of the list is deduced from
    // it; the braced ones after it have no type of their own.
    for (const auto& [episode, shift] : {std::pair{1, 1}, {1, 2}, {1, 4}, {2, 1}, {2, 2}})
        player->GetShiftStatisticsFor(episode, shift).SetStarLevel(3);
    // The challenge shift counts through its own field and not through a star level, so it has to
    // be filled as well before the player has everything.
    player->GetShiftStatisticsFor(1, 3).ccs = 3;
    MoveMetadifficultyAfterShift(*player, Shift(3800, 1, 0));
    EXPECT_EQ(player->GetMetadifficultyLevel(), 3);

    // One star short of all of them: the level moves again.
    player->GetShiftStatisticsFor(2, 2).SetStarLevel(2);
    // A failed first try at half the first star takes 2 off, from 3 to 1, and leaves the strikes
    // from SetUp alone.
    MoveMetadifficultyAfterShift(*player, Shift(500, 1, 0));
    EXPECT_EQ(player->GetMetadifficultyLevel(), 1);
    EXPECT_EQ(player->GetMetadifficultyStrike(), 2);
}

}  // namespace
