// Queues: where a newcomer goes, which place is the front, and how the lines
// are rearranged, with characters standing on or walking to their places.

#include "source/cm/objects/Queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/cm/actors/Character.h"
#include "source/cm/objects/QueuePosition.h"
#include "tests/source/cm/level/LevelTestSupport.h"
#include "tests/support/ScriptTestState.h"

namespace {

// Tests queues on their own, without a station: MakeQueue builds the places from line lengths,
// each test switches options on directly, and Put fills places with characters. The checks then
// ask for a newcomer's place, for the front, or for the occupants after Rearrange. Options start
// switched off and stay on once set, so the steps within a test build on each other. Whether a
// character stands on its place or is still walking there matters for balancing, which is why Put
// can do both.
class QueueTest : public ::testing::Test {
protected:
    QueueTest() : level(world.MakeLevel()) {}
    // Characters go first, then the level, while the world they were made in still exists.
    ~QueueTest() override {
        characters.clear();
        ReleaseLevel(level);
    }

    // Lines of places one unit apart; line l, place i stands at (10 * i, 100 * l).
    std::shared_ptr<Queue> MakeQueue(const std::vector<int>& lineLengths) {
        // Lengths {2, 0} give "{{0,0},{10,0},},{}," inside positions; Lua accepts the trailing
        // commas, and a length of 0 makes an empty line.
        std::string positions = "return { positions = {";
        for (size_t l = 0; l < lineLengths.size(); ++l) {
            positions += "{";
            for (int i = 0; i < lineLengths[l]; ++i)
                positions += "{" + std::to_string(10 * i) + "," + std::to_string(100 * l) + "},";
            positions += "},";
        }
        positions += "} }";
        auto queue = std::make_shared<Queue>();
        // Setup reads the description and CreatePositions lays out the places from it, so the
        // order matters.
        queue->Setup(world.Run(positions));
        queue->CreatePositions();
        return queue;
    }

    // A character assigned to the place; standing on it unless told otherwise.
    Character* Put(Queue& queue, int line, int index, bool standing = true) {
        KX::SmartPtr<Character> character(new Character());
        characters.push_back(character);
        const auto& place = queue.GetLines()[line][index];
        const KX::Pointf at = place->GetTarget().GetRoundedPosition();
        // A walking character is assigned to the place but is 500 units away from it, so it has
        // not arrived.
        character->SetLocation(at.x + (standing ? 0.0f : 500.0f), at.y);
        character->SetQueuePosition(place);
        return character.Get();
    }

    static std::pair<int, int> Where(const std::shared_ptr<QueuePosition>& place) {
        return place ? std::make_pair(place->GetLine(), place->GetIndexInLine()) : std::make_pair(-1, -1);
    }

    // The world must stay declared before the level: members are initialized in declaration order,
    // and the constructor makes the level from the world.
    LevelTest::LevelWorld world;
    KX::SmartPtr<Level> level;
    std::vector<KX::SmartPtr<Character>> characters;
};

TEST_F(QueueTest, ANewcomerGetsThePlaceTheOptionsChoose) {
    auto balanced = MakeQueue({3, 3});
    balanced->SetRearrange(true);
    Put(*balanced, 0, 0);
    Put(*balanced, 0, 1);
    Put(*balanced, 1, 0);
    EXPECT_EQ(Where(balanced->FindFreePosition()), std::make_pair(1, 1));

    // Equal counts: the line whose first free place lies further back.
    auto even = MakeQueue({3, 3});
    even->SetRearrange(true);
    Put(*even, 0, 0);
    Put(*even, 1, 1);
    EXPECT_EQ(Where(even->FindFreePosition()), std::make_pair(0, 1));
    even->SetOnlyEnterAtBack(true);
    EXPECT_EQ(Where(even->FindFreePosition()), std::make_pair(1, 2));
    // A full tie keeps the earlier line.
    auto tied = MakeQueue({3, 3});
    tied->SetRearrange(true);
    Put(*tied, 0, 0);
    Put(*tied, 1, 0);
    EXPECT_EQ(Where(tied->FindFreePosition()), std::make_pair(0, 1));

    auto single = MakeQueue({3});
    Put(*single, 0, 0);
    // With no options set, a newcomer to a single line gets its last place, although place 1 is
    // free as well.
    EXPECT_EQ(Where(single->FindFreePosition()), std::make_pair(0, 2));
    auto twoLines = MakeQueue({3, 3});
    Put(*twoLines, 0, 0);
    Put(*twoLines, 1, 0);
    EXPECT_EQ(Where(twoLines->FindFreePosition()), std::make_pair(1, 1));

    auto full = MakeQueue({2});
    full->SetOnlyEnterAtBack(true);
    Put(*full, 0, 1);
    // Place 0 is free, but the character at the back bars the way in. A queue can therefore refuse
    // a newcomer while its count of free places is not 0.
    EXPECT_EQ(full->FindFreePosition(), nullptr);
    EXPECT_EQ(full->GetFreePositionCount(), 1);
}

TEST_F(QueueTest, TheFrontDependsOnTheOptions) {
    auto queue = MakeQueue({3, 3});
    QueuePosition* back = queue->GetLines()[0][2].get();
    QueuePosition* secondFront = queue->GetLines()[1][0].get();
    // Belongs to no queue, so it can never be a front.
    QueuePosition stranger;
    EXPECT_TRUE(queue->IsAtFront(back));
    EXPECT_TRUE(queue->IsAtFront(secondFront));
    queue->SetCollapse(true);
    EXPECT_FALSE(queue->IsAtFront(back));
    EXPECT_TRUE(queue->IsAtFront(secondFront));
    EXPECT_FALSE(queue->IsAtFront(&stranger));
    queue->SetGroupedLines(true);
    EXPECT_TRUE(queue->IsAtFront(back));
    EXPECT_FALSE(queue->IsAtFront(secondFront));
}

TEST_F(QueueTest, CollapsingClosesGapsInOrder) {
    auto queue = MakeQueue({4});
    queue->SetCollapse(true);
    Character* first = Put(*queue, 0, 1);
    Character* second = Put(*queue, 0, 3);
    // Places 1 and 3 become 0 and 1, so nobody overtakes. The occupant and the character's own
    // queue position have to change together, and both are checked.
    queue->Rearrange();
    EXPECT_EQ(queue->GetLines()[0][0]->GetOccupant(), first);
    EXPECT_EQ(queue->GetLines()[0][1]->GetOccupant(), second);
    EXPECT_TRUE(queue->GetLines()[0][3]->IsFree());
    EXPECT_EQ(first->GetQueuePosition(), queue->GetLines()[0][0]);
}

TEST_F(QueueTest, GroupedLinesMoveForwardOnlyIntoALineOfTheSameLength) {
    auto queue = MakeQueue({2, 2});
    queue->SetGroupedLines(true);
    // These characters are still walking, which does not hold grouped lines back. Each keeps its
    // index: (1, 0) goes to (0, 0) and (1, 1) to (0, 1).
    Character* a = Put(*queue, 1, 0, false);
    Character* b = Put(*queue, 1, 1, false);
    queue->Rearrange();
    EXPECT_EQ(queue->GetLines()[0][0]->GetOccupant(), a);
    EXPECT_EQ(queue->GetLines()[0][1]->GetOccupant(), b);
    EXPECT_TRUE(queue->IsLineEmpty(1));

    auto uneven = MakeQueue({3, 2});
    uneven->SetGroupedLines(true);
    Put(*uneven, 1, 0, false);
    uneven->Rearrange();
    EXPECT_TRUE(uneven->IsLineEmpty(0));
}

TEST_F(QueueTest, BalancingMovesOnlyWhenSomeoneStandsOnTheirPlace) {
    auto walking = MakeQueue({3, 3});
    walking->SetRearrange(true);
    Character* x = Put(*walking, 0, 0, false);
    Put(*walking, 0, 1, false);
    Put(*walking, 0, 2, false);
    // Three against none is as uneven as it gets, yet nobody has arrived, so everyone stays.
    walking->Rearrange();
    EXPECT_EQ(walking->GetLines()[0][0]->GetOccupant(), x);
    EXPECT_TRUE(walking->IsLineEmpty(1));

    auto standing = MakeQueue({3, 3});
    standing->SetRearrange(true);
    Put(*standing, 0, 0);
    Put(*standing, 0, 1);
    Character* last = Put(*standing, 0, 2);
    standing->Rearrange();
    // The empty line's front takes the long line's second; the third moves up behind it.
    EXPECT_FALSE(standing->IsLineEmpty(1));
    // Three characters on six places leave three free, so the moves neither lost anyone nor put
    // two on one place.
    EXPECT_EQ(standing->GetFreePositionCount(), 3);
    EXPECT_NE(standing->GetLines()[0][2]->GetOccupant(), last);
}

TEST_F(QueueTest, PlacesComeFromTheDescriptionAndLiveOnWithoutTheirQueue) {
    auto queue = MakeQueue({2, 0});
    // The empty line counts as a line although it adds no places.
    EXPECT_EQ(queue->GetLineCount(), 2);
    EXPECT_EQ(queue->GetPositionCount(), 2);
    world.State()->GetGlobals()["q"] = queue->GetTable();
    EXPECT_EQ(world.Run("return q.numLines").ToNumber(), 2);
    Put(*queue, 0, 1);
    EXPECT_EQ(world.Run("return #q.characters").ToNumber(), 1);

    // The shared pointer keeps the place alive after its queue. It must then report no queue and
    // line -1 instead of pointing at something destroyed.
    std::shared_ptr<QueuePosition> kept = queue->GetLines()[0][0];
    queue.reset();
    EXPECT_EQ(kept->GetQueue(), nullptr);
    EXPECT_EQ(kept->GetLine(), -1);
}

TEST_F(QueueTest, TheDemoContentGivesThreeLinesAndTheSmoothingSettings) {
    const std::string file = KX::Test::ScriptTestState::SourcePath("content/script/PathSettings.lua");
    // Running the file defines the globals wardQueueDesc and pathSettings that are read below. The
    // expected counts are tied to this content, so editing the queue there means adjusting them
    // here.
    world.Run(GameTest::ReadWholeFile(file));
    auto queue = std::make_shared<Queue>();
    queue->Setup(world.Run("return wardQueueDesc"));
    queue->CreatePositions();
    EXPECT_EQ(queue->GetLineCount(), 3);
    EXPECT_EQ(queue->GetPositionCount(), 12);
    EXPECT_EQ(world.Run("return pathSettings.roundingRadius").ToNumber(), 50);
}

}  // namespace
