/*
 * Schedules the level's tasks and scripted animations. A task enters the waiting list through
 * Queue, is picked by UpdateActor, moves to the running list in StartTask and leaves through
 * FinishTask or CancelTask, with script hooks called at every stage. Scripted animations live in a
 * list of their own, which Tick advances, and their actors get no waiting tasks meanwhile. Hooks
 * can change tasks, actors and lists in the middle of a step, so the code holds shared references,
 * walks copies and looks entries up again by identity. Both halves share m_Skipping, which makes
 * each task update also ask the task to skip.
 */
#include "source/cm/actors/TaskSystem.h"

#include "engine/core/ObjectFactory.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelHost.h"
#include "source/cm/objects/Object.h"

namespace {

// The assignment gives up after this many starts in one frame, even when
// every one was cancelled.
constexpr int kMaxAssignmentPasses = 999;
// Fast-forwarding: this many ticks of the largest step at most.
constexpr int kSkipBudget = 1000;
// 16,777,215 ms is about 4.66 hours, so the budget is meant to be spent on the number of
// successive steps in an animation, not on their length.
constexpr int kSkipStepMs = 0xFFFFFF;
// Scripted animations tick outside the animation tree's frames. Their key
// must differ from every link stamp, or a modifier linked in while no tree
// frame has run (stamp 0) would be passed over on every tick and hold the
// story up for good.
constexpr int kAnimationKey = TaskSystem::kAnimationTickKey;
// A work target at this point has no position: the actor works where it stands.
constexpr float kNoPosition = -9999.0f;

// Marked done by a script, or ended by its own tick. (A group always answers
// IsDone, and an empty one IsFinished, even while it waits to start.)
bool IsOver(const TasksAnimation& animation) { return animation.IsDoneFlag() || animation.IsFinishedBit(); }

// Holds what a script hook might drop while the hook runs.
class KeepAlive {
public:
    // Holds a task only if a shared_ptr already owns it; for null or an unowned task the holder
    // stays empty, and the caller has to keep the task alive.
    KeepAlive(Task* task, Actor* actor)
        : m_Task(task && !task->weak_from_this().expired() ? task->SharedTask() : nullptr),
          m_Actor(KX::HoldIfOwned(actor ? actor->GetActorNode() : nullptr)) {}

private:
    std::shared_ptr<Task> m_Task;
    KX::SmartPtr<KX::GameNode> m_Actor;
};

// The actor must not be null. Its table is read afresh on each call, and an actor without a table
// gives an unbound value, as if the hook had returned nothing.
KX::LuaVar CallActorHook(Actor* actor, const char* hook, Task* task) {
    const KX::LuaVar table = actor->GetLuaTable();
    return table.IsTable() ? table[hook].CallMethodIfPresent(task->GetTable()) : KX::LuaVar();
}

// The first entry of the task in the list, by identity.
void EraseFirst(KX::KXVector<TaskSystem::TaskPtr>& list, const Task* task) {
    // Returns right after the erase, because the remaining indices have shifted. A task that is
    // not in the list changes nothing, so callers may erase without checking first.
    for (int i = 0; i < list.Count(); ++i) {
        if (list[i].get() == task) {
            list.Erase(list.begin() + i);
            return;
        }
    }
}

bool Contains(const KX::KXVector<TaskSystem::TaskPtr>& list, const Task* task) {
    for (const TaskSystem::TaskPtr& entry : list) {
        if (entry.get() == task) return true;
    }
    return false;
}

}  // namespace

TaskSystem::TaskSystem() : KX::GameNode(KX::utf8string("TASKSYSTEM")) { BindLuaClass("TaskSystem"); }

TaskSystem::~TaskSystem() = default;

// ---------------------------------------------------------------------------
// Handing over, starting, finishing, cancelling

bool TaskSystem::Queue(const TaskPtr& task, bool atFront) {
    if (!task) return false;
    if (Actor* actor = task->GetActor()) {
        // The actor may refuse the task. A task without an actor is queued unasked, but
        // FindAcceptedTaskFor passes it over until its actor is set.
        if (!actor->AcceptTask(task.get())) return false;
    }
    // Position is priority, since FindAcceptedTaskFor returns the first entry the actor accepts.
    // With A and B waiting, adding C at the front gives C, A, B, and A is taken only if the actor
    // refuses C.
    if (atFront)
        m_WaitingTasks.Insert(m_WaitingTasks.begin(), task);
    else
        m_WaitingTasks.PushBack(task);
    return true;
}

bool TaskSystem::AddTask(const TaskPtr& task) { return Queue(task, false); }

bool TaskSystem::AddTaskAtFront(const TaskPtr& task) { return Queue(task, true); }

// Takes the task through its start hooks and, if nothing stops it, moves it from the waiting to
// the running list. It also works for a task that was never queued, such as the walk from
// MakeWalkFirst.
bool TaskSystem::StartTask(const TaskPtr& task, Actor* actor) {
    if (!task) return false;
    KeepAlive keep(task.get(), actor);
    task->SetActor(actor);
    if (actor) {
        // The task becomes the actor's own before the first hook runs; CancelTask undoes this with
        // RemoveTask if the start fails.
        actor->AddOwnTask(task);
        CallActorHook(actor, "onTaskAssigned", task.get());
    }
    // A hook may have ended the task already; it must not start after that.
    bool started = !task->IsFinishedBit();
    // The result is read as a Lua boolean, where only nil and false are false, so a hook that
    // returns 0 cancels the start too.
    if (started && GetTable()["onTaskStart"].CallMethodIfPresent(task->GetTable()).ToBoolean()) started = false;
    // The finished bit is tested again because the system's hook may have ended the task; OnStart
    // must not run on it then.
    if (started && !task->IsFinishedBit() && !task->OnStart()) started = false;
    // Two cases meet here. A refused start still needs CancelTask and its hooks; a task that a
    // hook or OnStart already ended must not run them a second time.
    if (!started || task->IsFinishedBit()) {
        if (!task->IsFinishedBit()) CancelTask(task.get(), actor);
        // Starting a task can only turn skipping off, never on: one task that is not skippable
        // stops the fast-forward for the updates that follow.
        if (m_Skipping) m_Skipping = task->IsSkippable();
        return false;
    }
    if (actor) CallActorHook(actor, "onTaskStart", task.get());
    m_RunningTasks.PushBack(task);
    // Erased by identity, as the hooks above may have moved the entry. A task that was not queued
    // is simply not found.
    EraseFirst(m_WaitingTasks, task.get());
    if (m_Skipping) m_Skipping = task->IsSkippable();
    return true;
}

// Returns true as soon as one of the steps reports done; UpdateActor then calls FinishTask. The
// calls stand to the left of || on purpose: with done on the left, a hook that reports true would
// keep OnUpdate and OnSkip from running.
bool TaskSystem::UpdateTask(Task* task, Actor* actor, int ms) {
    KeepAlive keep(task, actor);
    bool done = actor && actor->CallOnTaskUpdate(task, ms);
    // Every step is asked, whatever the earlier answers.
    done = task->OnUpdate(ms) || done;
    // Read only now, so a hook or OnUpdate that changes the skipping state takes effect within
    // this same update.
    if (m_Skipping) done = task->OnSkip() || done;
    return done;
}

// Ends a task normally. The actor may be null, in which case only the system's hook and OnFinish
// run.
void TaskSystem::FinishTask(Task* task, Actor* actor) {
    KeepAlive keep(task, actor);
    if (actor) CallActorHook(actor, "onTaskFinishing", task);
    GetTable()["onTaskFinish"].CallMethodIfPresent(task->GetTable());
    task->OnFinish();
    if (actor) {
        CallActorHook(actor, "onTaskFinished", task);
        // Removed only after onTaskFinished, so the actor's hooks run before its own entry is
        // taken away.
        actor->RemoveTask(task);
    }
    // The end mark comes after the hooks. Only the running list is searched below; a queued task
    // that is finished early keeps its waiting entry, which UpdateActor clears for the task it
    // started.
    task->MarkEnded();
    EraseFirst(m_RunningTasks, task);
}

// Ends a task at any stage: still waiting, halfway through StartTask, or running. That is why both
// lists are searched at the end.
void TaskSystem::CancelTask(Task* task, Actor* actor) {
    if (!task) return;
    KeepAlive keep(task, actor);
    task->OnCancel();
    if (actor) CallActorHook(actor, "onTaskCancel", task);
    GetTable()["onTaskCancel"].CallMethodIfPresent(task->GetTable());
    if (actor) actor->RemoveTask(task);
    task->MarkEnded();
    DropFromLists(task);
}

void TaskSystem::DropFromLists(const Task* task) {
    EraseFirst(m_RunningTasks, task);
    EraseFirst(m_WaitingTasks, task);
}

// Works in two passes, first over the waiting tasks meant for the actor, then over the tasks the
// actor already owns.
void TaskSystem::CancelMatchingTasksFor(Actor* actor, const TaskPredicate& matches) {
    if (!actor) return;
    KX::KXVector<TaskPtr> cancelled;
    KX::KXVector<TaskPtr> kept;
    // Only sorts here and cancels later: CancelTask erases from m_WaitingTasks and runs hooks that
    // may add to it, either of which would break this loop.
    for (const TaskPtr& task : m_WaitingTasks) {
        if (task->GetActor() == actor && matches(task.get()))
            cancelled.PushBack(task);
        else
            kept.PushBack(task);
    }
    // The matches are out of the list before any hook runs. With A1, B1, A2 waiting and actor A
    // cancelled, the list is B1; if a hook of A1 queues A3 it becomes B1, A3, and the loop below
    // does not touch A3.
    m_WaitingTasks.Swap(kept);
    for (const TaskPtr& task : cancelled) CancelTask(task.get(), actor);

    // A copy, because CancelTask removes entries from the actor's own list. The pointers are weak,
    // so a task destroyed by an earlier hook locks to null and is passed over.
    const KX::KXVector<std::weak_ptr<Task>> own(actor->GetTasks());
    for (const std::weak_ptr<Task>& entry : own) {
        TaskPtr task = entry.lock();
        if (task && !task->IsDoneFlag() && matches(task.get())) CancelTask(task.get(), actor);
    }
}

void TaskSystem::CancelTasksFor(Actor* actor, bool walkTasksOnly) {
    CancelMatchingTasksFor(
        actor, [walkTasksOnly](Task* task) { return !walkTasksOnly || dynamic_cast<WalkToTask*>(task) != nullptr; });
}

void TaskSystem::AbortWorkTasksFor(Actor* actor, Object* object) {
    CancelMatchingTasksFor(actor, [object](Task* task) { return IsWorkTaskAt(task, object); });
}

// ---------------------------------------------------------------------------
// One frame of one actor

TaskSystem::TaskPtr TaskSystem::MakeWalkFirst(Actor* actor, Task* task) {
    // Returns null when no walk is needed or none can be built; UpdateActor then starts the task
    // where the actor stands.
    const Target target = task->GetWorkTarget();
    if (!target.IsValid()) return nullptr;
    const KX::Pointf here = actor->GetPosition();
    const KX::Pointf there = target.GetPosition();
    // Exact comparison: an actor at (100, 50) with a target at (100.5, 50) still gets a walk.
    if (here.x == there.x && here.y == there.y) return nullptr;
    // Both coordinates have to match; a target with only one of them at this value is walked to.
    if (there.x == kNoPosition && there.y == kNoPosition) return nullptr;
    KX::ObjectFactory* factory = KX::ObjectFactory::GetMain();
    KX::LuaState* state = GetTable().GetState();
    if (!factory || !state) return nullptr;
    // Built from a description table through the factory, as a script would do it, so the walk
    // needs a Lua state. It is returned without being queued.
    KX::LuaVar description = KX::LuaVar::NewTableOn(state);
    description["class"] = "WalkToTask";
    description["playDefaultOnFinish"] = true;
    auto walk = std::dynamic_pointer_cast<WalkToTask>(factory->CreateSharedObjectFromDescription(description));
    if (!walk) return nullptr;
    // Handed over as it is: through Lua a queue place would become the
    // point it stands on, and the walk would no longer follow the queue.
    walk->SetTarget(target);
    walk->SetActor(actor);
    return walk;
}

// Does one of two things for an actor: updates its current task, or gives it a new one. A task
// that finishes here is not followed by another until the next call.
void TaskSystem::UpdateActor(Actor* actor, int ms) {
    if (!actor) return;
    KeepAlive keep(nullptr, actor);
    // Taken once, before any hook runs, and used for all passes below.
    const bool inAnimation = IsInScriptedAnimation(actor);

    if (TaskPtr current = actor->GetFirstLiveTask()) {
        // Its scripted animation runs it.
        if (current->IsScripted()) return;
        if (UpdateTask(current.get(), actor, ms)) FinishTask(current.get(), actor);
        return;
    }

    // A successful start leaves the actor with an entry, which ends the loop on the next pass; a
    // cancelled start leaves none, so the next task gets its turn. With A and B waiting and no
    // walk needed, if A is cancelled in pass 1, B starts in pass 2 and pass 3 breaks.
    for (int pass = 0; pass < kMaxAssignmentPasses; ++pass) {
        if (inAnimation || !actor->IsAcceptingTasks() || !actor->HasNoTaskEntries()) break;
        TaskPtr found = FindAcceptedTaskFor(actor);
        if (!found) break;
        // The found task stays queued while the actor walks; it is found
        // again once the actor stands at its target.
        TaskPtr walk = MakeWalkFirst(actor, found.get());
        // If the walk's start is cancelled, control falls through and the task itself starts from
        // where the actor stands.
        if (walk && StartTask(walk, actor)) continue;
        StartTask(found, actor);
        // Needed when a hook ended the task through FinishTask, which leaves the waiting entry in
        // place. Without this the next pass could find the same ended task again.
        EraseFirst(m_WaitingTasks, found.get());
    }
}

// ---------------------------------------------------------------------------
// Queries

TaskSystem::TaskPtr TaskSystem::FindAcceptedTaskFor(Actor* actor) {
    if (!actor) return nullptr;
    // A hook may change the list: walk a copy.
    const KX::KXVector<TaskPtr> waiting(m_WaitingTasks);
    for (const TaskPtr& task : waiting) {
        if (task->GetActor() != actor) continue;
        const KX::LuaVar table = actor->GetLuaTable();
        // An actor with a Lua table is judged by its acceptsTask hook alone; the C++ answer counts
        // only when there is no table. Mere queries run the hook as well, so it may be called many
        // times for one task.
        const bool accepted = table.IsTable() ? table["acceptsTask"].CallMethodIfPresent(task->GetTable()).ToBoolean()
                                              : actor->AcceptsTask(task.get());
        if (accepted) return task;
    }
    return nullptr;
}

// The result is a plain pointer that does not keep the task alive; it must not be kept across
// calls that can run hooks.
Task* TaskSystem::FindWaitingTask(const TaskPredicate& predicate) const {
    for (const TaskPtr& task : m_WaitingTasks) {
        if (predicate(task.get())) return task.get();
    }
    return nullptr;
}

Task* TaskSystem::FindRunningTask(const TaskPredicate& predicate) const {
    for (const TaskPtr& task : m_RunningTasks) {
        if (predicate(task.get())) return task.get();
    }
    return nullptr;
}

// A running match wins over a waiting one, even if the waiting task would match too.
Task* TaskSystem::FindTask(const TaskPredicate& predicate) const {
    Task* running = FindRunningTask(predicate);
    return running ? running : FindWaitingTask(predicate);
}

// Appends matches to collect without clearing it, running tasks before waiting ones. With 2
// running and 3 waiting matches it returns 5, or 2 with runningOnly.
int TaskSystem::CountTasks(const TaskPredicate& predicate, KX::KXVector<Task*>* collect, bool runningOnly) const {
    int count = 0;
    auto countIn = [&](const KX::KXVector<TaskPtr>& list) {
        for (const TaskPtr& task : list) {
            if (!predicate(task.get())) continue;
            ++count;
            if (collect) collect->PushBack(task.get());
        }
    };
    countIn(m_RunningTasks);
    if (!runningOnly) countIn(m_WaitingTasks);
    return count;
}

bool TaskSystem::IsWorkTaskAt(Task* task, Object* object) {
    WorkTask* work = dynamic_cast<WorkTask*>(task);
    // The cast makes any other kind of task, and a null task, answer false. A null object matches
    // work tasks that have no work object.
    return work && work->GetWorkObject() == object;
}

bool TaskSystem::IsWorkTaskOf(Task* task, Actor* actor) {
    return task && task->GetActor() == actor && dynamic_cast<WorkTask*>(task) != nullptr;
}

bool TaskSystem::IsWaiting(const Task* task) const { return Contains(m_WaitingTasks, task); }

bool TaskSystem::IsRunning(const Task* task) const { return Contains(m_RunningTasks, task); }

// ---------------------------------------------------------------------------
// Scripted animations

bool TaskSystem::IsInScriptedAnimation(Actor* actor) const {
    for (const AnimationPtr& animation : m_Animations) {
        // An exclusive animation claims every actor, even while it still waits to start. This lets
        // it start at all: idle actors get no new tasks, so the running list it waits on in
        // MustWait can drain.
        if (animation->exclusive) return true;
        for (Actor* member : animation->actors) {
            if (member == actor) return true;
        }
    }
    return false;
}

bool TaskSystem::HasNonSkippableOnFirstTimeAnimation() const {
    for (const AnimationPtr& animation : m_Animations) {
        if (animation->IsNonSkippableOnFirstTime()) return true;
    }
    return false;
}

bool TaskSystem::HasSkippableAnimation() const {
    for (const AnimationPtr& animation : m_Animations) {
        if (animation->CanSkip()) return true;
    }
    return false;
}

TaskSystem::AnimationPtr TaskSystem::CreateAnimation(const KX::utf8string& name, const KX::LuaVar& params,
                                                     const KX::LuaVar& root) {
    const KX::LuaVar& table = GetTable();
    // The script has to provide createAnimation; without it there is nothing to build from and the
    // result is null.
    if (!table.IsTable() || !table["createAnimation"].IsTrue()) return nullptr;
    KX::LuaState* state = table.GetState();
    // Missing arguments are replaced by values bound to this Lua state, so the script function
    // gets three arguments in every case.
    const KX::LuaVar made = table["createAnimation"].CallMethod({KX::LuaVar::FromString(state, name),
                                                                 params.IsBound() ? params : KX::LuaVar(state),
                                                                 root.IsBound() ? root : KX::LuaVar(state)});
    TasksAnimation* animation = nullptr;
    // The script must return an animation that a shared_ptr already owns, as one from NewAnimation
    // is. This method does not add it to m_Animations itself.
    if (!made.TryToObject(animation) || !animation || animation->weak_from_this().expired()) return nullptr;
    AnimationPtr shared = std::dynamic_pointer_cast<TasksAnimation>(animation->SharedFromThis());
    const KX::LuaVar& own = shared->GetTable();
    if (own.Get("precalculateWalkToTasks").AsBool()) shared->PrecalculateWalkToTasks();
    if (own.Get("precalculatePlayAnimationTasks").AsBool()) shared->PrecalculatePlayAnimationTasks();
    return shared;
}

TaskSystem::AnimationPtr TaskSystem::NewAnimation(const KX::LuaVar& description, const KX::LuaVar& actors) {
    auto animation = std::make_shared<TasksAnimation>();
    animation->Setup(description);
    // Listed at once, so Tick advances it from the next snapshot on; its actors are filled in
    // below.
    m_Animations.PushBack(animation);
    if (actors.IsTable()) {
        for (KX::LuaTableIterator it(actors); !it.AtEnd(); it.Next()) {
            KX::LuaVar value = it.Value();
            // An entry may be an actor's Lua table, whose C++ field holds the pointer, or the
            // pointer itself. Anything else is passed over.
            if (value.IsTable()) value = value.GetCppField();
            if (!value.IsLightUserdata()) continue;
            Actor* actor = dynamic_cast<Actor*>(value.ToObject());
            if (!actor) continue;
            bool listed = false;
            // Each actor is listed once: A, B, A gives A, B. A second entry would make Begin lock
            // the actor twice and would survive RemoveActorFromAnimations, which erases one entry
            // per animation.
            for (Actor* member : animation->actors) listed = listed || member == actor;
            if (!listed) animation->actors.PushBack(actor);
        }
    }
    return animation;
}

// True means the trigger was a named animation, not that one was created: the result of
// CreateAnimation is not checked.
bool TaskSystem::HandleTrigger(const KX::utf8string& name, const KX::LuaVar& data) {
    if (name != KX::utf8string("animation")) return false;
    const KX::LuaVar nameValue = data.IsTable() ? data.Get("name") : KX::LuaVar();
    if (!nameValue.IsString()) return false;
    KX::utf8string animationName = nameValue.ToString();
    // An animation per upgrade: the player's choice for the group names it.
    const KX::LuaVar upgradeGroup = data.Get("upgradeGroup");
    if (upgradeGroup.IsString()) {
        // For example, "intro" with the selection "2" becomes "intro-2".
        animationName += KX::utf8string("-") + GetLevelHost().GetUpgradeSelection(upgradeGroup.ToString());
    }
    CreateAnimation(animationName, data.Get("params"), data.Get("root"));
    return true;
}

void TaskSystem::FinishAllAnimations() {
    // Copied because the finish hook may change the list. The animations are only reported as
    // finished here; they stay listed and keep their locks.
    const KX::KXVector<AnimationPtr> snapshot(m_Animations);
    for (const AnimationPtr& animation : snapshot) animation->NotifyFinished();
}

bool TaskSystem::RunToEndWithinBudget(const AnimationPtr& animation) {
    int budget = kSkipBudget;
    for (;;) {
        // Ticks before testing, so even an animation that has not begun gets the chance to start.
        animation->TickContents(kSkipStepMs, kAnimationKey);
        --budget;
        if (budget == 0 || IsOver(*animation)) break;
    }
    if (budget == 0) return false;
    // Ends an animation that a script merely marked done, releasing its actor locks; for one that
    // ended in its own tick this does nothing.
    animation->Finish();
    return true;
}

bool TaskSystem::RunAnimationToEnd(const AnimationPtr& animation) {
    if (!animation) return false;
    const bool wasSkipping = m_Skipping;
    m_Skipping = true;
    const bool ended = RunToEndWithinBudget(animation);
    // Restored by value, because StartTask may have cleared the flag on the way.
    m_Skipping = wasSkipping;
    return ended;
}

void TaskSystem::SkipAnimations(bool onlyAutoSkippable) {
    const bool wasSkipping = m_Skipping;
    m_Skipping = true;
    for (int budget = kSkipBudget; budget > 0 && !m_Animations.IsEmpty();) {
        --budget;
        // A shared copy keeps the animation alive if a hook drops it from the list; it is looked
        // up again below for the same reason.
        const AnimationPtr first = m_Animations[0];
        // An animation that refuses the automatic skip holds up the rest.
        if (onlyAutoSkippable && !first->allowAutoSkip) continue;
        // An animation that does not end within its budget stops the whole skip and stays first in
        // the list.
        if (!RunToEndWithinBudget(first)) break;
        for (int i = 0; i < m_Animations.Count(); ++i) {
            if (m_Animations[i] == first) {
                m_Animations.Erase(m_Animations.begin() + i);
                break;
            }
        }
    }
    m_Skipping = wasSkipping;
}

void TaskSystem::RemoveActorFromAnimations(Actor* actor) {
    // Only the membership goes; locks taken in Begin stay with the animation until it finishes.
    for (const AnimationPtr& animation : m_Animations) {
        for (int i = 0; i < animation->actors.Count(); ++i) {
            if (animation->actors[i] == actor) {
                animation->actors.Erase(animation->actors.begin() + i);
                break;
            }
        }
    }
}

void TaskSystem::Tick(int ms) {
    Level* level = GetCurrentLevel();
    if (level && level->IsPaused()) return;
    // The snapshot lets hooks add or remove animations. One added during this tick is first
    // advanced on the next.
    const KX::KXVector<AnimationPtr> snapshot(m_Animations);
    for (const AnimationPtr& animation : snapshot) {
        animation->TickContents(ms, kAnimationKey);
        if (!IsOver(*animation)) continue;
        // An animation marked done by a script has not passed through Finish yet and would
        // otherwise keep its actors locked.
        animation->Finish();
        for (int i = 0; i < m_Animations.Count(); ++i) {
            if (m_Animations[i] == animation) {
                m_Animations.Erase(m_Animations.begin() + i);
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Lua

namespace {

// An unowned task turns into null, which Queue refuses, so the script gets nil back instead of the
// task's table.
TaskSystem::TaskPtr OwnedTask(Task* task) {
    return task && !task->weak_from_this().expired() ? task->SharedTask() : nullptr;
}

KX::LuaVar TableOrNil(Task* task, bool queued) { return queued && task ? task->GetTable() : KX::LuaVar(); }

}  // namespace

void TaskSystem::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<TaskSystem> binder(state, KX::DefineLuaClass<KX::GameNode>(state, "TaskSystem", "GameNode"));
    binder.Property("skipping", &TaskSystem::IsSkipping, &TaskSystem::SetSkipping);
    binder.Method("addTask",
                  [](TaskSystem* system, Task* task) { return TableOrNil(task, system->AddTask(OwnedTask(task))); });
    binder.Method("addTaskAtFront", [](TaskSystem* system, Task* task) {
        return TableOrNil(task, system->AddTaskAtFront(OwnedTask(task)));
    });
    binder.Method("newAnimation", [](TaskSystem* system, const KX::LuaVar& description, const KX::LuaVar& actors) {
        return system->NewAnimation(description, actors)->GetTable();
    });
    binder.Method("hasTaskFor",
                  [](TaskSystem* system, Actor* actor) { return system->FindAcceptedTaskFor(actor) != nullptr; });
    // The animation test comes second and covers exclusive animations, which make this true for
    // every actor.
    binder.Method("hasAnyTaskFor", [](TaskSystem* system, Actor* actor) {
        return system->FindAcceptedTaskFor(actor) != nullptr || system->IsInScriptedAnimation(actor);
    });
    binder.Method("handleTrigger", [](TaskSystem* system, const KX::utf8string& name, const KX::LuaVar& data) {
        return system->HandleTrigger(name, data);
    });
    binder.Method("cancelAllTasksFor", [](TaskSystem* system, Actor* actor) { system->CancelTasksFor(actor, false); });
    binder.Method("abortWorkTasksFor",
                  [](TaskSystem* system, Actor* actor, Object* object) { system->AbortWorkTasksFor(actor, object); });
    // The actor is taken from the task; without one, only OnCancel and the system's hook run.
    binder.Method("cancelTask", [](TaskSystem* system, Task* task) {
        if (task) system->CancelTask(task, task->GetActor());
    });
    binder.Method("getScriptedAnimation", [](TaskSystem* system, const KX::utf8string& name) -> KX::LuaVar {
        for (const AnimationPtr& animation : system->m_Animations) {
            if (animation->GetName() == name) return animation->GetTable();
        }
        return KX::LuaVar();
    });
    binder.Method("removeAnimation", [](TaskSystem* system, const KX::utf8string& name) {
        for (const AnimationPtr& animation : system->m_Animations) {
            if (animation->GetName() == name) {
                // Only marks the first match. The next Tick advances it once more, then finishes
                // it and takes it off the list, so the list is not changed here.
                animation->SetDone(true);
                return;
            }
        }
    });
}
