/*
 * Checks how EpisodesConfig turns the Lua table episodeLevels into episodes, shifts and levels,
 * and how it answers questions about them. Each test runs a script on the Lua state of a
 * ProfileWorld and hands its globals to Setup, which numbers the levels and sets the flags of the
 * shifts. Places are counted from 1, and a place that does not exist gives 0, -1, false or null
 * depending on the query. The words "challenge" and "daily" in level names decide the kind of a
 * shift.
 */
#include "source/game/profile/EpisodesConfig.h"

#include <gtest/gtest.h>

#include "tests/source/game/app/GameTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// A configuration read from an episode list given as Lua text, on the
// application's state.
struct ConfigFromScript {
    // The script has to run before Setup, which reads the globals the script leaves behind.
    explicit ConfigFromScript(const std::string& script) {
        world.State()->DoString(KX::utf8string(script));
        config.Setup(world.State()->GetGlobals());
    }
    // Kept beside the configuration because some tests go back to the Lua state after Setup.
    GameTest::ProfileWorld world;
    EpisodesConfig config;
};

TEST(EpisodesConfig, RegularShiftsAreNumberedAcrossTheGameAndChallengeShiftsTakeTheNextNumber) {
    ConfigFromScript read(R"(episodeLevels = {
        { shifts = { { { "a" } }, { { "challenge_1" } }, { { "b" }, { "c" } } } },
        { shifts = { { { "d" } }, { { "Daily_1" } }, { { "DAILY_2" } } } },
    })");
    EpisodesConfig& config = read.config;
    ASSERT_EQ(config.GetEpisodeCount(), 2);
    EXPECT_EQ(config.GetShiftCount(1), 3);
    EXPECT_EQ(config.GetShiftCount(3), 0);
    // The counter moves on only after the first level of a regular shift. "a" takes 1,
    // "challenge_1" shows the next number, 2, without using it up, and "b" then takes 2. The
    // second level "c" shows the counter as it stands after "b", 3, and "d" in the next episode
    // takes that same 3.
    EXPECT_EQ(config.GetLevelNumber(1, 1), 1);
    EXPECT_EQ(config.GetLevelNumber(1, 2), 2);
    EXPECT_EQ(config.GetLevelNumber(1, 3), 2);
    EXPECT_EQ(config.GetShift(1, 3)->GetLevel(2)->number, 3);
    EXPECT_EQ(config.GetLevelNumber(2, 1), 3);
    EXPECT_EQ(config.GetLevelNumber(9, 1), 0);

    EXPECT_TRUE(config.IsChallengeShift(1, 2));
    EXPECT_FALSE(config.IsChallengeShift(1, 3));
    // "Daily" counts, the word only in capitals does not.
    EXPECT_TRUE(config.IsDailyShift(2, 2));
    EXPECT_FALSE(config.IsDailyShift(2, 3));
    EXPECT_EQ(config.GetRegularShiftCount(1), 2);
    // "DAILY_2" is not recognised as a daily shift, so it counts as regular together with "d".
    EXPECT_EQ(config.GetRegularShiftCount(2), 2);
    // The count starts at 1 and passes over the challenge shift, so the second regular shift is
    // shift 3. Asking for 0 or for more than there are gives 0.
    EXPECT_EQ(config.FindNthRegularShift(1, 2), 3);
    EXPECT_EQ(config.FindNthRegularShift(1, 0), 0);
    EXPECT_EQ(config.FindNthRegularShift(1, 3), 0);
    EXPECT_EQ(config.TestShift(1, 2), 1);
    EXPECT_EQ(config.TestShift(1, 9), 0);
}

TEST(EpisodesConfig, ShiftFlagsSitOnTheFirstLevelAndTheChallengeTableIsMadeOnTheWay) {
    ConfigFromScript read(R"(
        challenges = { [1] = { [3] = { class = "ScoreChallenge" } } }
        episodeLevels = {
            { notifications = { 2, 2, 5 }, crossPromotion = { "3" },
              shifts = { { { "a", story = true, activationShift = 2.7 } }, { { "b", story = 1 } },
                         { { "c" } }, { { "d" } }, { { "e" } } } },
        })");
    EpisodesConfig& config = read.config;
    for (int shift = 1; shift <= 5; ++shift) {
        SCOPED_TRACE(shift);
        const auto first = config.GetShift(1, shift)->GetLevel(0);
        // Shift 2 is listed twice in notifications, which changes nothing. The cross promotion is
        // given as the string "3" and still marks shift 3, while the event challenge comes from
        // challenges[1][3].
        EXPECT_EQ(first->hasNotification, shift == 2 || shift == 5);
        EXPECT_EQ(first->hasCrossPromotion, shift == 3);
        EXPECT_EQ(first->hasEventChallenge, shift == 3);
    }
    // Matches the two shifts with a notification, 2 and 5: the repeated 2 does not raise the
    // count.
    EXPECT_EQ(config.CountShiftsOfFirstKind(), 2);
    EXPECT_EQ(config.CountShiftsOfSecondKind(), 1);
    const auto a = config.GetShift(1, 1)->GetLevel(1);
    EXPECT_TRUE(a->story);
    // The fraction is cut off, not rounded: 2.7 becomes 2.
    EXPECT_EQ(a->activationShift, 2);
    // A key of another type keeps the default.
    EXPECT_FALSE(config.GetShift(1, 2)->GetLevel(1)->story);

    // Setup also writes to the script's table: shift 5 had no entry and now has a table, while the
    // entry given for shift 3 keeps its contents.
    const KX::LuaVar challenges = read.world.State()->GetGlobals().Get("challenges");
    EXPECT_TRUE(challenges.Get(1).Get(5).IsTable());
    EXPECT_TRUE(challenges.Get(1).Get(3).Get("class").IsString());
}

TEST(EpisodesConfig, MalformedEntriesGiveEmptierRecordsAndNoEpisodeListGivesNone) {
    ConfigFromScript read(R"(episodeLevels = {
        { shifts = { "not a shift", { "plain string level", { 42 }, { true } } } },
        "not an episode",
    })");
    EpisodesConfig& config = read.config;
    ASSERT_EQ(config.GetEpisodeCount(), 2);
    ASSERT_EQ(config.GetShiftCount(1), 2);
    // An entry that is not a table still takes its place as a shift without levels, so the shifts
    // after it keep their positions.
    EXPECT_TRUE(config.GetShift(1, 1)->levels.empty());
    const auto shift = config.GetShift(1, 2);
    ASSERT_EQ(shift->levels.size(), 3u);
    // A level given as a plain string gets no name, since the name is read from the first item of
    // a level's table. There, a number or a boolean is turned into text.
    EXPECT_EQ(shift->GetLevel(1)->name, "");
    EXPECT_EQ(shift->GetLevel(2)->name, "42");
    EXPECT_EQ(shift->GetLevel(3)->name, "true");
    // The string in place of an episode still counts as one, with no shifts.
    EXPECT_EQ(config.GetShiftCount(2), 0);
    // A plain-string first level is not a table: the numbering does not move.
    EXPECT_EQ(shift->GetLevel(2)->number, 1);

    EpisodesConfig none;
    none.Setup(read.world.State()->NewTable());
    EXPECT_EQ(none.GetEpisodeCount(), 0);

    // Episodes are numbered in the order read, whatever their keys.
    ConfigFromScript keyed("episodeLevels = { [7] = { shifts = { { { 'a' } } } } }");
    ASSERT_EQ(keyed.config.GetEpisodeCount(), 1);
    EXPECT_EQ(keyed.config.GetEpisode(1)->index, 1);
    EXPECT_EQ(keyed.config.GetShiftCount(1), 1);
}

TEST(EpisodesConfig, AShiftWithoutLevelsIsWarnedOfOnceAndADailyShiftBeforeAnotherIsAnError) {
    struct Case {
        const char* episodes;
        int warnings, errors;
    };
    // In the first case the empty shift brings the warning, and the daily shift after it is in
    // order. In the second, "b" follows a daily shift within the same episode. The third shows
    // that the rule ends with the episode: "b" opens the next one, so nothing is reported.
    const Case cases[] = {
        {"{ { shifts = { { { 'a' } }, {}, { { 'ward_daily_1' } } } } }", 1, 0},
        {"{ { shifts = { { { 'a' } }, { { 'ward_daily_1' } }, { { 'b' } } } } }", 0, 1},
        {"{ { shifts = { { { 'a' } }, { { 'Daily_1' } } } }, { shifts = { { { 'b' } } } } }", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.episodes);
        GameTest::ProfileWorld world;
        world.State()->DoString(KX::utf8string(std::string("episodeLevels = ") + c.episodes));
        // Opened before Setup, whose messages are the ones counted; a new capture for each case
        // keeps the counts apart.
        KX::TestSupport::LogCapture log;
        EpisodesConfig config;
        config.Setup(world.State()->GetGlobals());
        EXPECT_EQ(log.Count("has no levels"), c.warnings) << log.Text();
        EXPECT_EQ(log.Count("daily shifts must come last"), c.errors) << log.Text();
    }
}

TEST(EpisodesConfig, ALevelOfAShiftGivesItsActivationShift) {
    ConfigFromScript read(R"(episodeLevels = { { shifts = {
        { { "story_room2_a.lua", story = true, activationShift = 3 }, { "day.lua", activationShift = 0 } },
    } } })");
    // The result is the stored activation shift, not a position. An activation shift of 0 gives
    // -1, as does a missing level, while a missing shift or episode gives 0.
    struct Case {
        int episode, shift, level, found;
    } const cases[] = {{1, 1, 1, 3}, {1, 1, 2, -1}, {1, 1, 5, -1}, {1, 2, 1, 0}, {2, 1, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(read.config.FindLevelInShift(c.episode, c.shift, c.level), c.found)
            << c.episode << "/" << c.shift << "/" << c.level;
}

}  // namespace

namespace {

TEST(EpisodesConfig, LevelsActivatedByAShiftNameTheirRoomByTheDigitAfterRoom) {
    ConfigFromScript read(R"(episodeLevels = {
        { shifts = { { { "a", activationShift = 3 }, { "b" } } } },
    })");
    const EpisodesConfig& config = read.config;
    struct Case {
        int shift;
        int level;
        const char* roomName;
        int found;
        int room;
    };
    const Case cases[] = {
        {1, 1, "room3", 3, 3},
        {1, 0, "rooms/room7_night.lua", 3, 7},  // index 0 is the first level; the folder does not count
        {1, 1, "roomX", 3, 0},
        {1, 1, "ward", 3, 0},  // no "room": nothing after it to read
        {1, 1, "ward_room", 3, 0},
        {1, 2, "room3", -1, -1},  // not activated by a shift
        {1, 3, "room3", -1, -1},  // no such level
        {2, 1, "room3", 0, -1},   // no such shift
    };
    for (const Case& c : cases) {
        EXPECT_EQ(config.FindLevelInShift(1, c.shift, c.level), c.found) << c.shift << "/" << c.level;
        // The room is read from the name passed in, not from the level's own name, which is just
        // "a" here. The level decides whether a room is looked for at all: with no activation
        // shift the answer is -1, while 0 means that the name held no digit after "room". A
        // missing shift gives -1 here but 0 from FindLevelInShift.
        EXPECT_EQ(config.GetRoom(1, c.shift, c.level, KX::utf8string(c.roomName)), c.room)
            << c.shift << "/" << c.level << " " << c.roomName;
    }
}

}  // namespace

namespace {

// Episode 1: a regular shift with two story parts around its play part, a
// challenge shift, a regular shift, a shift with no levels and a daily
// shift; episode 2: a challenge shift first, then a "Challenge" daily shift.
constexpr const char* kQueriedEpisodes = R"(episodeLevels = {
    { shifts = {
        { { "a_story", story = true }, { "a" }, { "a_after", story = true } },
        { { "ward_challenge_1" } },
        { { "b" } },
        { },
        { { "ward_daily_1" } },
    } },
    { shifts = { { { "Challenge_2" } }, { { "c" } }, { { "Challenge_daily" } } } },
})";

TEST(EpisodesConfigQueries, CountsAndLookupsOverEveryKindOfShift) {
    ConfigFromScript read(kQueriedEpisodes);
    EpisodesConfig& config = read.config;
    // Five shifts and three, with the empty one included.
    EXPECT_EQ(config.CountShiftsTotal(), 8);
    // A daily challenge counts as neither a challenge nor a regular shift.
    EXPECT_EQ(config.CountAllChallengeShifts(), 2);
    EXPECT_EQ(config.CountChallengeShifts(1), 1);
    EXPECT_EQ(config.CountChallengeShifts(2), 1);
    EXPECT_EQ(config.CountChallengeShifts(3), 0);
    EXPECT_EQ(config.CountAllRegularShifts(), 4);  // a, b, the empty shift and c
    EXPECT_EQ(config.GetRegularShiftCount(2), 1);
    // All five shifts of the episode but its challenge: the daily shift is counted here, unlike in
    // the regular count.
    EXPECT_EQ(config.CountEpisodeShiftsMatching(1), 4);

    struct Case {
        int episode, shift;
        int lastStory, lookup;
        bool challenge, daily;
    };
    // The last story level is a position from 1, so "a_after" gives 3; -1 means no story level,
    // and 0 a missing episode. The lookup numbers a shift within its episode, and regular shifts
    // that have levels move it on: 1/5 comes after "a" and "b" and gets 3, while 2/3 has only "c"
    // before it and gets 2.
    const Case cases[] = {
        {1, 1, 3, 1, false, false},  {1, 2, -1, 2, true, false}, {1, 3, -1, 2, false, false},
        {1, 4, -1, 0, false, false},  // no levels: no story level, and every first-level answer 0 or false
        {1, 5, -1, 3, false, true},  {2, 1, -1, 1, true, false}, {2, 3, -1, 2, true, true},
        {3, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.episode << "/" << c.shift);
        EXPECT_EQ(config.GetLastStoryLevel(c.episode, c.shift), c.lastStory);
        EXPECT_EQ(config.LookupShift(c.episode, c.shift), c.lookup);
        EXPECT_EQ(config.IsChallengeShift(c.episode, c.shift), c.challenge);
        EXPECT_EQ(config.IsDailyShift(c.episode, c.shift), c.daily);
        EXPECT_FALSE(config.IsEventShift(c.episode, c.shift));
    }
    const auto empty = config.GetShift(1, 4);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasNotification());
    EXPECT_EQ(config.GetLevelNumber(1, 4), 0);
    // The daily shift takes no number of its own, but counts among the shifts
    // that are no challenge.
    EXPECT_EQ(config.GetLevelNumber(2, 2), 3);
    // The shifts passed are "a", "b", the empty one and the daily one, which is shift 5. The index
    // can therefore go one beyond the episode's regular count of 3, which leaves the daily shift
    // out.
    EXPECT_EQ(config.FindNthRegularShift(1, 4), 5);
    EXPECT_EQ(config.FindNthRegularShift(1, 0), 0);

    int shifts = 0;
    config.VisitEpisodes([&](const std::shared_ptr<EpisodeInfo>& episode) {
        episode->VisitShifts([&](const std::shared_ptr<ShiftInfo>&) { ++shifts; });
    });
    EXPECT_EQ(shifts, config.CountShiftsTotal());
    std::vector<KX::utf8string> names;
    config.GetShift(1, 1)->VisitLevels([&](const std::shared_ptr<LevelInfo>& level) { names.push_back(level->name); });
    EXPECT_EQ(names, (std::vector<KX::utf8string>{"a_story", "a", "a_after"}));
    EXPECT_TRUE(config.GetShift(1, 1)->GetLevel(1)->IsStory());
    EXPECT_EQ(config.GetShift(1, 3)->GetLevel(1)->GetNumber(), 2);
}

TEST(EpisodesConfigQueries, AShiftIsAChallengeOrADailyShiftByAnyOfItsLevelsWhileOnlyItsFirstLevelNumbersIt) {
    ConfigFromScript read(R"(episodeLevels = { { shifts = {
        { { "a" } },
        { { "intro", story = true }, { "challenge_1" } },
        { { "c" } },
        { { "b" }, { "daily_1" } },
    } } })");
    EpisodesConfig& config = read.config;
    EXPECT_TRUE(config.IsChallengeShift(1, 2));
    EXPECT_TRUE(config.IsDailyShift(1, 4));
    // "a" and "c" are left: a challenge or daily name on the second level is enough to take a
    // shift out of the regular count.
    EXPECT_EQ(config.GetRegularShiftCount(1), 2);
    EXPECT_EQ(config.CountChallengeShifts(1), 1);
    // Leaves out only the challenge shift, so the daily shift joins "a" and "c".
    EXPECT_EQ(config.CountEpisodeShiftsMatching(1), 3);
    // Both shifts open with a plain level: each takes a number.
    EXPECT_EQ(config.GetLevelNumber(1, 4), 4);
    int episode = 1;
    int shift = 1;
    // Shift 2 is passed over although its challenge is on the second level, so advancing looks at
    // the whole shift and not just at its opening level.
    EXPECT_FALSE(config.AdvanceToNextShift(episode, shift));
    EXPECT_EQ(shift, 3);
    // An episode's shift 0 is none, while a shift's level 0 is its first.
    EXPECT_EQ(config.GetEpisode(1)->GetShift(0), nullptr);
    EXPECT_EQ(config.GetShift(1, 2)->GetLevel(0), config.GetShift(1, 2)->GetLevel(1));
}

TEST(EpisodesConfigQueries, AdvancingSkipsChallengeShiftsAndStopsAfterTheLastShift) {
    ConfigFromScript read(kQueriedEpisodes);
    struct Case {
        int episode, shift;
        int nextEpisode, nextShift;
        bool pastTheEnd;
    };
    // A shift without levels is not passed over: 1/3 leads to the empty 1/4.
    const Case cases[] = {
        {1, 1, 1, 3, false},                       // over the challenge shift
        {1, 3, 1, 4, false}, {1, 5, 2, 1, false},  // the next episode's first shift is taken as it is, challenge or not
        {2, 1, 2, 2, false}, {2, 2, 2, 3, true},   // the last shift is a challenge: play has run past the end
        {2, 3, 2, 3, true},                        // the last shift stays
    };
    for (const Case& c : cases) {
        // The call writes the new place into both arguments, so it is given copies and the case
        // keeps its starting point for the messages.
        int episode = c.episode;
        int shift = c.shift;
        EXPECT_EQ(read.config.AdvanceToNextShift(episode, shift), c.pastTheEnd) << c.episode << "/" << c.shift;
        EXPECT_EQ(episode, c.nextEpisode) << c.episode << "/" << c.shift;
        EXPECT_EQ(shift, c.nextShift) << c.episode << "/" << c.shift;
    }
    ConfigFromScript challengeAtTheEnd(R"(episodeLevels = { { shifts = { { { "a" } }, { { "challenge" } } } } })");
    int episode = 1;
    int shift = 1;
    // With no shift after the challenge, the place still moves on to shift 2, and the result of
    // true is what tells the caller that play is over.
    EXPECT_TRUE(challengeAtTheEnd.config.AdvanceToNextShift(episode, shift));
    EXPECT_EQ(episode, 1);
    EXPECT_EQ(shift, 2);
}

}  // namespace
