// Queue stations: the queue and its options from the description, the places
// laid out once, and the delayed rearrangement that stands in for the tick.

#include "source/cm/objects/QueueStation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "source/cm/actors/Character.h"
#include "source/cm/objects/Queue.h"
#include "source/cm/objects/QueuePosition.h"
#include "tests/source/cm/objects/ObjectTestSupport.h"

namespace {

// Two lines of three places; line l, place i stands at (10 * i, 100 * l).
const char* const kTwoLines =
    "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0}, {20, 0} }, { {0, 100}, {10, 100}, {20, 100} } } }";
// One line of three places, place i at (10 * i, 0), for tests where the choice between lines plays
// no part.
const char* const kOneLine = "queueDesc = { class = 'Queue', positions = { { {0, 0}, {10, 0}, {20, 0} } } }";

// Builds stations from description text and fills their places with characters. A station's places
// exist only once it has been told that the level is initialized, so Place and Put must come after
// that call.
class QueueStationTest : public CmTest::ObjectFixture {
protected:
    // Lets the characters go while the base fixture's world still exists.
    ~QueueStationTest() override { characters.clear(); }

    // The keys are pasted into the description, so they must be valid Lua table fields. Every
    // station is named qs, so the global refers to the one added last. The result is null if no
    // queue station was made.
    QueueStation* AddQueueStation(const std::string& keys) {
        return dynamic_cast<QueueStation*>(Add("{ class = 'QueueStation', name = 'qs', " + keys + " }"));
    }

    // Needs a queue with laid-out places and indices within them; nothing is checked here.
    const std::shared_ptr<QueuePosition>& Place(QueueStation* station, int line, int index) {
        return station->GetQueue()->GetLines()[line][index];
    }

    // A character standing on the place and assigned to it.
    Character* Put(QueueStation* station, int line, int index) {
        KX::SmartPtr<Character> character(new Character());
        // The list shares ownership, which keeps the raw pointer returned below valid until the
        // fixture ends.
        characters.push_back(character);
        const auto& place = Place(station, line, index);
        const KX::Pointf at = place->GetTarget().GetRoundedPosition();
        character->SetLocation(at.x, at.y);
        character->SetQueuePosition(place);
        return character.Get();
    }

    // A null place becomes (-1, -1), so a missing place shows up as a plain mismatch instead of a
    // crash.
    static std::pair<int, int> Where(const std::shared_ptr<QueuePosition>& place) {
        return place ? std::make_pair(place->GetLine(), place->GetIndexInLine()) : std::make_pair(-1, -1);
    }

    std::vector<KX::SmartPtr<Character>> characters;
};

TEST_F(QueueStationTest, TheFourOptionsFollowLuaTruthOfTheStationDescription) {
    struct Case {
        const char* options;
        bool backOfFirstLineIsFront;
        bool frontOfSecondLineIsFront;
        std::pair<int, int> newcomerPlace;
    };
    // Characters stand at place 0 of line 0 and place 2 of line 1.
    const Case cases[] = {
        {"collapse = false, rearrange = nil", true, true, {1, 1}},
        {"collapse = true, groupedLines = 0", true, false, {1, 1}},
        {"collapse = ''", false, true, {1, 1}},
        {"rearrange = 1", true, true, {0, 1}},
        {"onlyEnterAtBack = {}", true, true, {0, 2}},
        // Read from the station, not from the queue's own description.
        {"queueDesc = { class = 'Queue', collapse = true, positions = { { {0, 0}, {10, 0}, {20, 0} }, "
         "{ {0, 100}, {10, 100}, {20, 100} } } }",
         true,
         true,
         {1, 1}},
    };
    for (const Case& c : cases) {
        // A case that starts with queueDesc brings its own queue; the others get the two standard
        // lines put in front of their options.
        const std::string keys = std::string(c.options).find("queueDesc") == 0
                                     ? std::string(c.options)
                                     : std::string(kTwoLines) + ", " + c.options;
        QueueStation* station = AddQueueStation(keys);
        ASSERT_NE(station, nullptr) << c.options;
        ASSERT_NE(station->GetQueue(), nullptr) << c.options;
        // Lays out the places that Put and the checks below index into.
        station->OnLevelInitialized();
        Put(station, 0, 0);
        Put(station, 1, 2);
        Queue* queue = station->GetQueue();
        EXPECT_EQ(queue->IsAtFront(Place(station, 0, 2).get()), c.backOfFirstLineIsFront) << c.options;
        EXPECT_EQ(queue->IsAtFront(Place(station, 1, 0).get()), c.frontOfSecondLineIsFront) << c.options;
        EXPECT_EQ(Where(queue->FindFreePosition()), c.newcomerPlace) << c.options;
    }
}

TEST_F(QueueStationTest, AScheduledRearrangementRunsOnceTheDelayHasBeenTicked) {
    QueueStation* station = AddQueueStation(std::string(kOneLine) + ", collapse = true");
    ASSERT_NE(station, nullptr);
    station->OnLevelInitialized();
    Character* waiting = Put(station, 0, 2);

    station->ScheduleRearrange();
    // The delay is 500 when the description sets none: 200 and 200 make 400, which is too early,
    // and the next 100 reaches it.
    station->Tick(200);
    station->Tick(200);
    EXPECT_EQ(Where(waiting->GetQueuePosition()), std::make_pair(0, 2));
    EXPECT_TRUE(station->IsRearrangePending());
    station->Tick(100);
    // Collapsing closes the gap in front, so the character goes from place 2 straight to place 0.
    EXPECT_EQ(Where(waiting->GetQueuePosition()), std::make_pair(0, 0));
    EXPECT_FALSE(station->IsRearrangePending());
    EXPECT_EQ(station->GetRearrangeElapsed(), 0);

    // Not scheduled: ticks count nothing.
    station->Tick(1000);
    EXPECT_EQ(station->GetRearrangeElapsed(), 0);

    // The next one counts from 0, and asking again while it waits does not
    // restart the delay.
    Character* late = Put(station, 0, 2);
    station->ScheduleRearrange();
    station->Tick(300);
    // Asked for again at 300, the count goes on: 199 more make 499, and the last tick of 1
    // completes the 500.
    station->ScheduleRearrange();
    EXPECT_EQ(station->GetRearrangeElapsed(), 300);
    station->Tick(199);
    EXPECT_EQ(Where(late->GetQueuePosition()), std::make_pair(0, 2));
    station->Tick(1);
    EXPECT_EQ(Where(late->GetQueuePosition()), std::make_pair(0, 1));
}

TEST_F(QueueStationTest, TheTickDoesNotRunTheObjectUpdate) {
    QueueStation* station = AddQueueStation(kOneLine);
    Object* plain = Add("{ class = 'Object', name = 'plain' }");
    ASSERT_NE(station, nullptr);
    ASSERT_NE(plain, nullptr);
    // The highlight alpha serves as a probe: the plain object's tick lowers it, so an unchanged
    // 0.5 on the station means that the object update did not run.
    world.Run("qs.highlightCurrentAlpha = 0.5; plain.highlightCurrentAlpha = 0.5");
    station->Tick(100);
    plain->Tick(100);
    EXPECT_FLOAT_EQ(station->GetHighlightCurrentAlpha(), 0.5f);
    EXPECT_LT(plain->GetHighlightCurrentAlpha(), 0.5f);
}

TEST_F(QueueStationTest, ScriptsLayThePlacesOutOnceAndTimeTheRearrangement) {
    QueueStation* station = AddQueueStation(std::string(kOneLine) + ", queTime = 300");
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->GetRearrangeDelay(), 300);
    // Setup from the description makes the queue but not its lines; those wait for the level to be
    // initialized.
    EXPECT_EQ(station->GetQueue()->GetLineCount(), 0);
    world.Run("qs:onLevelInitialized()");
    ASSERT_EQ(station->GetQueue()->GetPositionCount(), 3);
    const QueuePosition* first = Place(station, 0, 0).get();
    world.Run("qs:onLevelInitialized()");
    EXPECT_EQ(station->GetQueue()->GetPositionCount(), 3);
    // Comparing addresses shows that the second call kept the places. Laying them out anew would
    // also give three, but characters would be left assigned to the old ones.
    EXPECT_EQ(Place(station, 0, 0).get(), first);
    EXPECT_EQ(world.Run("return qs.queue").ToLuaObject(), station->GetQueue());
    EXPECT_TRUE(world.Run("return qs.isStation").ToBoolean());

    // The delay is a whole number cut toward zero: 250.9 becomes 250, and -1.5 becomes -1, not -2.
    // Negative values are not raised to 0.
    world.Run("qs.queTime = 250.9");
    EXPECT_EQ(world.Run("return qs.queTime").ToNumber(), 250.0);
    world.Run("qs.queTime = -1.5");
    EXPECT_EQ(station->GetRearrangeDelay(), -1);

    // A shorter delay set while one waits fires as soon as the count reaches it.
    world.Run("qs.queTime = 500");
    station->ScheduleRearrange();
    station->Tick(200);
    world.Run("qs.queTime = 150");
    // The count stands at 201 and is compared with the delay of this moment, 150, not with the 500
    // that applied when the rearrangement was scheduled.
    station->Tick(1);
    EXPECT_FALSE(station->IsRearrangePending());
}

TEST_F(QueueStationTest, LeavingAQueueStationNeverMovesTheCharacter) {
    QueueStation* station = AddQueueStation(std::string(kOneLine) + ", x = 30, y = 40, exitPos = { 70, 80 }");
    ASSERT_NE(station, nullptr);
    // The exitPos of the description is not taken over. The character stays at (3, 4) through
    // Place and Leave, going neither to the station at (30, 40) nor to (70, 80).
    EXPECT_EQ(station->GetExitPos(), KX::Pointf(0.0f, 0.0f));
    KX::SmartPtr<Character> patient(new Character());
    patient->SetLocation(3.0f, 4.0f);
    station->Place(patient.Get());
    ASSERT_TRUE(station->Leave(patient.Get()));
    EXPECT_EQ(patient->GetLocation(), KX::Pointf(3.0f, 4.0f));
}

TEST_F(QueueStationTest, WithoutAQueueEverythingQueueRelatedQuietlyDoesNothing) {
    // Three ways to end up without a queue: no description, one of a class that is no queue, and a
    // string instead of a table.
    for (const char* keys : {"collapse = true", "queueDesc = { class = 'Timer' }", "queueDesc = 'Queue'"}) {
        QueueStation* station = AddQueueStation(keys);
        ASSERT_NE(station, nullptr) << keys;
        EXPECT_EQ(station->GetQueue(), nullptr) << keys;
        EXPECT_TRUE(world.Run("return qs.queue == nil").ToBoolean()) << keys;
        world.Run("qs:onLevelInitialized()");
        station->ScheduleRearrange();
        // 500 is the full default delay, so a rearrangement still waiting would have come due by
        // now.
        station->Tick(500);
        EXPECT_FALSE(station->IsRearrangePending()) << keys;
    }
}

}  // namespace
