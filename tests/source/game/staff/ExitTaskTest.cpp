// The exit task: where the character leaves (a given point, an exit of the
// first area by index, a drawn exit that is kept) and its leaving as the task
// starts, also where no exit is known.

#include "source/game/staff/ExitTask.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameNode.h"
#include "engine/math/Random.h"
#include "tests/source/game/staff/HelperTaskFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Checks how an exit task chooses its point and what its start does to the character. The target
// tests make tasks without an actor and only ask for the work target, while the leaving tests hand
// the task to a patient and run one frame. Areas have to be created before a task can find an exit
// by index.
class ExitTaskTest : public HelperTaskTest::HelperTaskFixture {
protected:
    void AddArea() {
        shift->CreateAreas(world.Run("return { { class = 'Area', exitList = { { 10, 1 }, { 20, 2 }, { 30, 3 } } } }"));
    }
    KX::Pointf TargetOf(const std::string& description) {
        const std::shared_ptr<ExitTask> task = Make<ExitTask>("ExitTask", description);
        // A non-fatal check, because a fatal one cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(task->GetWorkTarget().IsValid()) << description;
        return task->GetWorkTarget().GetPosition();
    }
};

TEST_F(ExitTaskTest, ThePointWinsOverTheIndexAndTheIndexPicksAnExitOfTheFirstArea) {
    AddArea();
    struct Case {
        const char* description;
        float x, y;
    };
    // Indexes count from 0, so 1 picks { 20, 2 }. The fraction of 2.7 is dropped, which gives
    // index 2 and { 30, 3 }. A point without its second element gets 0 for y.
    const Case cases[] = {
        {"{ exit = { x = 10, y = 20 }, exitIdx = 1 }", 10.0f, 20.0f},
        {"{ exit = { 5 } }", 5.0f, 0.0f},
        {"{ exitIdx = 1 }", 20.0f, 2.0f},
        {"{ exitIdx = 2.7 }", 30.0f, 3.0f},
    };
    for (const Case& c : cases) {
        const KX::Pointf point = TargetOf(c.description);
        EXPECT_EQ(point.x, c.x) << c.description;
        EXPECT_EQ(point.y, c.y) << c.description;
    }
}

TEST_F(ExitTaskTest, AnIndexOutOfRangeDrawsAnExitOfTheAreaAndKeepsIt) {
    AddArea();
    int seen[3] = {0, 0, 0};
    for (int seed = 0; seed < 30; ++seed) {
        // Fixed seeds make the 90 draws (30 seeds, three descriptions each) repeatable, so the
        // final check that each exit came up cannot fail by chance.
        KX::Random::Get().SetSeed(static_cast<uint64_t>(seed));
        for (const char* description : {"{ exitIdx = 5 }", "{ exitIdx = -1 }", "{}"}) {
            const std::shared_ptr<ExitTask> task = Make<ExitTask>("ExitTask", description);
            const KX::Pointf first = task->GetWorkTarget().GetPosition();
            const int index = task->GetExitIndex();
            ASSERT_GE(index, 0) << description;
            ASSERT_LT(index, 3) << description;
            ++seen[index];
            // Ties the point to the index: the exits' x values are 10, 20 and 30, so index 2 must
            // give 30.
            EXPECT_EQ(first.x, 10.0f * static_cast<float>(index + 1));
            // Asking again must not draw again, or the character's goal could change between two
            // queries.
            EXPECT_EQ(task->GetWorkTarget().GetPosition().x, first.x);
            EXPECT_EQ(task->GetExitIndex(), index);
        }
    }
    // Every exit is used.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(ExitTaskTest, TheCharacterIsObsoleteAsTheTaskStartsAndGoneAfterThePurge) {
    Character* patient = AddCharacter("patient", 40, 50);
    // Keeps the patient alive through the purge, so that its parent can still be read afterwards.
    const KX::SmartPtr<KX::GameNode> held(patient);
    const auto task = Make<ExitTask>("ExitTask", "{ exit = { 40, 50 } }", patient);
    patient->UpdateTasks(16);
    EXPECT_TRUE(patient->IsObsolete());
    EXPECT_TRUE(task->IsDoneFlag());
    EXPECT_TRUE(system->GetRunningTasks().IsEmpty());
    EXPECT_TRUE(system->GetWaitingTasks().IsEmpty());
    KX::GameNode::PurgeObsolete(level->GetGameLayer());
    EXPECT_EQ(patient->GetParent(), nullptr);
}

TEST_F(ExitTaskTest, WithoutAPointOrAnAreaExitTheCharacterLeavesWhereItStandsWithAWarning) {
    KX::TestSupport::LogCapture log;
    Character* patient = AddCharacter("patient", 400, 500);
    // The index is given, but no area has been created yet for it to point into.
    const auto task = Make<ExitTask>("ExitTask", "{ exitIdx = 1 }", patient);
    EXPECT_FALSE(task->GetWorkTarget().IsValid());
    patient->UpdateTasks(16);
    EXPECT_TRUE(patient->IsObsolete());
    EXPECT_TRUE(system->GetRunningTasks().IsEmpty());
    // Asking for the target above and starting the task together log a single warning.
    EXPECT_EQ(log.Count("no exit point and no area exit"), 1);

    // An area without exits is no help either.
    shift->CreateAreas(world.Run("return { { class = 'Area', exitList = {} } }"));
    EXPECT_FALSE(Make<ExitTask>("ExitTask", "{}")->GetWorkTarget().IsValid());
}

}  // namespace
