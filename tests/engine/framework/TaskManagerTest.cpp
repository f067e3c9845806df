/*
 * Checks how a task manager runs its list of tasks and how the timed variant turns clock readings
 * into the milliseconds a task receives. RecordingTask writes entries such as "a.start", "a.16"
 * and "a.removed" into a log, so one comparison shows both which calls came and in what order. The
 * timed tests run on FakeClock, where the time source and the sleep handler share one counter. The
 * untimed tests pass the step to TickTasks themselves and change the list from inside onUpdate, to
 * pin down when additions and removals take effect.
 */
#include "engine/framework/TaskManagerTimed.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Time.h"

namespace {

using Log = std::vector<std::string>;

// The log is borrowed and must outlive both task and manager: a manager that is destroyed still
// calls OnRemoved, which writes to it. The tests therefore declare the log first.
class RecordingTask : public KX::iTask {
public:
    RecordingTask(const char* name, Log* log) : KX::iTask(name), m_log(log) {}

    void Start() override { m_log->push_back(std::string(GetName().c_str()) + ".start"); }
    void Update(int ms) override {
        m_log->push_back(std::string(GetName().c_str()) + "." + std::to_string(ms));
        // The hook runs after the task's own entry is written, so whatever it causes appears
        // behind that entry in the log.
        if (onUpdate) onUpdate();
    }
    void OnRemoved() override { m_log->push_back(std::string(GetName().c_str()) + ".removed"); }

    std::function<void()> onUpdate;

private:
    Log* m_log;
};

// A frame clock that only moves when the test (or a sleep) moves it.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override {
        KX::SetTimeSource([this] { return now; });
        KX::SetSleepHandler([this](uint32_t ms) {
            sleeps.push_back(ms);
            // A sleep moves the clock by exactly what was asked, so the slept time counts towards
            // the step measured next.
            now += ms;
        });
    }
    void TearDown() override {
        // Both lambdas hold a pointer to this fixture and must be taken out before it is
        // destroyed.
        KX::SetTimeSource(nullptr);
        KX::SetSleepHandler(nullptr);
    }

    uint64_t now = 1000;
    std::vector<uint32_t> sleeps;
};

using TaskManagerTimedTest = FakeClock;

TEST_F(TaskManagerTimedTest, SleepsTheRestOfTheMinimumFrameTime) {
    Log log;
    KX::TaskManagerTimed manager;
    auto task = std::make_shared<RecordingTask>("t", &log);
    task->onUpdate = [this] { now += 5; };  // 5 ms of work per frame
    manager.AddTask(task);

    manager.Step();  // the first step: the time since construction, 0
    // Only the second frame is compared, so the records of the first are dropped.
    sleeps.clear();
    log.clear();
    manager.Step();
    // The default minimum frame is 16 ms: the 5 ms of work leave 11 to sleep, and 5 + 11 is the 16
    // that the task is handed.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{11}));
    EXPECT_EQ(log, (Log{"t.16"}));
}

TEST_F(TaskManagerTimedTest, StallIsHandedOnAsAHundredMilliseconds) {
    Log log;
    KX::TaskManagerTimed manager;
    manager.AddTask(std::make_shared<RecordingTask>("t", &log));
    manager.Step();
    log.clear();
    now += 300;
    manager.Step();
    EXPECT_EQ(log, (Log{"t.100"}));
    now += 2000;
    manager.Step();
    EXPECT_EQ(log, (Log{"t.100", "t.100"}));
}

TEST_F(TaskManagerTimedTest, ALoweredMaximumStepCapsASlowFrameAndStaysWithinOneToAHundred) {
    Log log;
    KX::TaskManagerTimed manager;
    manager.SetMaximumStep(40);
    manager.AddTask(std::make_shared<RecordingTask>("t", &log));
    manager.Step();
    log.clear();
    now += 70;
    manager.Step();
    now += 25;
    manager.Step();
    // The 70 ms frame is cut to 40 and the next one gets its own 25. The 30 ms cut off are
    // dropped, not carried over; otherwise the second step would be 55, capped at 40 again.
    EXPECT_EQ(log, (Log{"t.40", "t.25"}));
    const struct { int64_t asked, kept; } cases[] = {{40, 40}, {100, 100}, {250, 100}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        manager.SetMaximumStep(c.asked);
        EXPECT_EQ(manager.GetMaximumStep(), c.kept) << c.asked;
    }
}

TEST_F(TaskManagerTimedTest, MaxFpsSetsTheMinimumFrameTime) {
    const struct {
        int maxFps;
        // Whole milliseconds of 1000 / maxFps, rounded down: 1000 / 144 gives 6. Zero and negative
        // rates give the same 16 as 60 does.
        int64_t minimum;
    } cases[] = {{60, 16}, {30, 33}, {144, 6}, {1000, 1}, {0, 16}, {-5, 16}};
    for (const auto& c : cases) {
        KX::TaskManagerTimed manager;
        manager.SetMaxFps(c.maxFps);
        EXPECT_EQ(manager.GetMinimumFrameTime(), c.minimum) << c.maxFps;
    }
    KX::TaskManagerTimed manager;
    manager.SetMaxFps(30);
    manager.Step();
    sleeps.clear();
    manager.Step();
    // Nothing moves the clock between the two steps, so the whole minimum of 33 ms is slept, in
    // one piece.
    EXPECT_EQ(sleeps, (std::vector<uint32_t>{33}));
}

TEST(TaskManagerTest, TaskAddedDuringAPassStartsOnTheNext) {
    Log log;
    KX::TaskManager manager;
    auto first = std::make_shared<RecordingTask>("a", &log);
    auto late = std::make_shared<RecordingTask>("b", &log);
    first->onUpdate = [&] {
        manager.AddTask(late);
        manager.AddTask(late);  // twice: still once in the list
    };
    manager.AddTask(first);
    manager.TickTasks(16);
    EXPECT_EQ(log, (Log{"a.start", "a.16"}));
    // Without the hook the second pass shows only what the first one left in the list.
    first->onUpdate = nullptr;
    manager.TickTasks(17);
    EXPECT_EQ(log, (Log{"a.start", "a.16", "a.17", "b.start", "b.17"}));
    EXPECT_EQ(manager.GetTaskCount(), 2);
    manager.AddTask(late);
    // A task already in the list and a null pointer both leave the count at 2.
    manager.AddTask(nullptr);
    EXPECT_EQ(manager.GetTaskCount(), 2);
    EXPECT_EQ(late->GetManager(), &manager);
}

TEST(TaskManagerTest, RemovalDuringAPassTakesEffectAtItsEnd) {
    Log log;
    KX::TaskManager manager;
    auto a = std::make_shared<RecordingTask>("a", &log);
    auto b = std::make_shared<RecordingTask>("b", &log);
    a->onUpdate = [&] { manager.RemoveTask(b.get()); };
    manager.AddTask(a);
    manager.AddTask(b);
    manager.TickTasks(16);
    // OnRemoved at once, and b still gets its update in this pass.
    EXPECT_EQ(log, (Log{"a.start", "a.16", "b.removed", "b.start", "b.16"}));
    // The entry was kept only until the pass ended, which is why the next pass logs a alone.
    EXPECT_FALSE(manager.HasTask(b.get()));
    a->onUpdate = nullptr;
    log.clear();
    manager.TickTasks(16);
    EXPECT_EQ(log, (Log{"a.16"}));

    // Outside a pass the entry goes at once; a task not in the list is ignored.
    manager.RemoveTask(a.get());
    // The log below holds a single "a.removed", so this second call gives no second notice.
    manager.RemoveTask(a.get());
    EXPECT_EQ(manager.GetTaskCount(), 0);
    EXPECT_EQ(log, (Log{"a.16", "a.removed"}));
}

TEST(TaskManagerTest, RemovalFlagDropsTheTaskWithoutUpdateOrNotice) {
    Log log;
    KX::TaskManager manager;
    auto a = std::make_shared<RecordingTask>("a", &log);
    manager.AddTask(a);
    // Unlike RemoveTask, the flag is acted on by the pass itself: the entry goes without Start,
    // Update or OnRemoved.
    a->SetRemovalFlag(true);
    manager.TickTasks(16);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.GetTaskCount(), 0);
}

TEST(TaskManagerTest, DisabledTaskStartsWhenEnabled) {
    Log log;
    KX::TaskManager manager;
    auto a = std::make_shared<RecordingTask>("a", &log);
    a->SetEnabled(false);
    manager.AddTask(a);
    manager.TickTasks(16);
    EXPECT_TRUE(log.empty());
    // A disabled task stays in the list and its Start is only put off: the first pass after
    // enabling makes both calls.
    a->SetEnabled(true);
    manager.TickTasks(16);
    EXPECT_EQ(log, (Log{"a.start", "a.16"}));

    // Added again after removal: not started a second time.
    manager.RemoveTask(a.get());
    manager.AddTask(a);
    manager.TickTasks(5);
    // "a.5" comes with no new "a.start": that a task has started is remembered across its removal.
    EXPECT_EQ(log, (Log{"a.start", "a.16", "a.removed", "a.5"}));
}

TEST(TaskManagerTest, ChangesInANestedPassWaitForTheOutermost) {
    Log log;
    KX::TaskManager manager;
    auto outer = std::make_shared<RecordingTask>("o", &log);
    auto doomed = std::make_shared<RecordingTask>("d", &log);
    auto late = std::make_shared<RecordingTask>("n", &log);
    outer->onUpdate = [&] {
        // The depth is 1 in the outer pass and 2 in the nested one. The check also ends the
        // recursion, since the other branch starts no pass.
        if (manager.GetPassDepth() == 1) {
            manager.TickTasks(1);  // a frame run from inside a frame
            // The nested pass has ended, the outer one has not: same list.
            EXPECT_TRUE(manager.HasTask(doomed.get()));
            EXPECT_FALSE(manager.HasTask(late.get()));
        } else {
            manager.AddTask(late);
            manager.RemoveTask(doomed.get());
        }
    };
    manager.AddTask(outer);
    manager.AddTask(doomed);
    manager.TickTasks(16);
    // The outer pass goes on over the list it started with.
    EXPECT_EQ(log, (Log{"o.start", "o.16", "o.1", "d.removed", "d.start", "d.1", "d.16"}));
    EXPECT_FALSE(manager.HasTask(doomed.get()));
    EXPECT_TRUE(manager.HasTask(late.get()));
    // The outer task and "n" remain. "n" has no log entry because it joined only when the
    // outermost pass ended.
    EXPECT_EQ(manager.GetTaskCount(), 2);
}

TEST(TaskManagerTest, DestroyingTheManagerNoticesEveryTaskInOrder) {
    Log log;
    auto a = std::make_shared<RecordingTask>("a", &log);
    auto b = std::make_shared<RecordingTask>("b", &log);
    {
        // The inner block ends the manager while the tasks and the log still live. Neither task
        // was ever ticked, so the notice does not depend on Start.
        KX::TaskManager manager;
        manager.AddTask(a);
        manager.AddTask(b);
    }
    EXPECT_EQ(log, (Log{"a.removed", "b.removed"}));
    // The tasks outlive the manager here, so their pointer to it has to be cleared.
    EXPECT_EQ(a->GetManager(), nullptr);
    EXPECT_EQ(b->GetManager(), nullptr);
}

}  // namespace
