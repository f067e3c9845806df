/*
 * Drives one trophy through a chain of achieve, seen, unseen and take-back calls, and after each
 * call compares the player's stored upgrade status with what the trophy reports. The trophy object
 * is const, so its state lives in the player under the trophy's name. The steps share one player,
 * so each expected status depends on the steps before it.
 */
#include "source/game/profile/Trophy.h"

#include <gtest/gtest.h>

#include "source/game/profile/MazPlayer.h"
#include "tests/source/game/app/GameTestSupport.h"

namespace {

TEST(Trophy, ItsStateIsTheProfilesUpgradeStatusAndOnlyTakingItBackLowersIt) {
    GameTest::ProfileWorld world;
    MazPlayer player;
    const Trophy trophy(KX::utf8string("trophy4"));
    EXPECT_FALSE(trophy.IsAchieved(player));
    EXPECT_FALSE(trophy.IsSeen(player));

    struct Step {
        enum { Achieve, Seen, Unseen, TakeBack } action;
        int status;
    };
    // Achieving a seen trophy keeps it seen; only taking it back lowers it below 2.
    const Step steps[] = {{Step::Achieve, 2}, {Step::Seen, 3}, {Step::Achieve, 3},
                          {Step::Unseen, 2},  {Step::Seen, 3}, {Step::TakeBack, 0}};
    for (const Step& step : steps) {
        switch (step.action) {
            case Step::Achieve: trophy.SetAchieved(player, true); break;
            case Step::Seen: trophy.SetSeen(player, true); break;
            case Step::Unseen: trophy.SetSeen(player, false); break;
            case Step::TakeBack: trophy.SetAchieved(player, false); break;
        }
        EXPECT_EQ(player.GetUpgradeStatus(KX::utf8string("trophy4")), step.status) << step.action;
        // Statuses 2 and 3 both count as achieved but only 3 as seen, so after Unseen the status
        // is 2: achieved, not seen.
        EXPECT_EQ(trophy.IsAchieved(player), step.status > 1);
        EXPECT_EQ(trophy.IsSeen(player), step.status == 3);
    }
    // Marking a trophy never achieved as not seen marks it achieved.
    const Trophy other(KX::utf8string("trophy5"));
    other.SetSeen(player, false);
    EXPECT_TRUE(other.IsAchieved(player));
    EXPECT_FALSE(other.IsSeen(player));
}

}  // namespace
