/*
 * Tests how a level picks a minigame's difficulty from its list in levelDesc by the number of
 * plays counted so far.
 */
#include <gtest/gtest.h>

#include "source/game/shift/level/MazLevel.h"
#include "tests/source/cm/level/LevelTestSupport.h"

namespace {

class MinigameLevel : public MazLevel {
public:
    // Opens the level's inherited lists to the test. Name and start number are pushed together
    // because both are looked up by the same index.
    void AddMinigame(const char* name, int start) {
        m_Minigames.PushBack(KX::utf8string(name));
        m_MinigameStartTimes.PushBack(start);
    }
};

TEST(MazLevelMinigames, EachPlayMovesOnThroughTheDifficultyListAndStaysAtItsEnd) {
    LevelTest::LevelWorld world;
    ASSERT_TRUE(world.Started());
    world.Run("levelDesc = { splint = { 'easy', 'medium', 'hard' }, stitch = {} }");
    const KX::SmartPtr<MinigameLevel> level(new MinigameLevel());
    level->AddMinigame("stitch", 0);
    level->AddMinigame("splint", 1);
    level->AddMinigame("xray", 0);
    // The index is the order of adding, and -1 stands for a name that was not added.
    EXPECT_EQ(level->GetMinigameIndex("splint"), 1);
    EXPECT_EQ(level->GetMinigameIndex("cast"), -1);
    // The start number counts as plays already made.
    EXPECT_EQ(level->GetMinigameDifficulty(1), "medium");
    level->CountMinigamePlay(1);
    EXPECT_EQ(level->GetMinigamePlayCount(1), 2);
    EXPECT_EQ(level->GetMinigameDifficulty(1), "hard");
    // The count is now 3, one past the last entry of a list of three, so the last one, hard, is
    // kept.
    level->CountMinigamePlay(1);
    EXPECT_EQ(level->GetMinigameDifficulty(1), "hard");
    // An empty or missing list, or an index outside the minigames, has none.
    EXPECT_EQ(level->GetMinigameDifficulty(0), "");
    EXPECT_EQ(level->GetMinigameDifficulty(2), "");
    EXPECT_EQ(level->GetMinigameDifficulty(3), "");
    EXPECT_EQ(level->GetMinigameDifficulty(-1), "");
    // Counting a play for an index outside the minigames is ignored.
    level->CountMinigamePlay(7);
    EXPECT_EQ(level->GetMinigamePlayCount(7), 0);
}

}  // namespace
