/*
 * Plays a scripted animation: a tree of modifiers that waits until its actors are free, locks
 * them, and ticks until nothing is left in the tree. TickContents drives this through MustWait,
 * Begin and Finish, while started, finishReported and lockHolders carry the state between ticks.
 * Finish releases the locks and calls no hook; the report to the task system's script is kept
 * apart, so that it can also be made early. Two optional passes walk the tree beforehand to work
 * out paths and play the animations it names.
 */
#include "source/cm/actors/TasksAnimation.h"
#include "source/cm/level/LuaFields.h"

#include <map>
#include <set>

#include "engine/framework/AnimTree.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Actor.h"
#include "source/cm/actors/PlayAnimationTask.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WalkToTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/cm/objects/SpriteExt.h"

namespace {

// The class is matched by the className text in the task's Lua table. A task without an actor
// never matches, so callers may use the actor unchecked after a match.
bool IsTaskOfClass(KX::Modifier* modifier, const char* className) {
    auto* task = dynamic_cast<Task*>(modifier);
    if (!task || !task->GetActor()) return false;
    const KX::LuaVar& table = task->GetTable();
    const KX::LuaVar name = table.IsTable() ? table.Get("className") : KX::LuaVar();
    return name.IsString() && name.ToString() == KX::utf8string(className);
}

// The modifier, then what is queued after it; a group's contents come first.
void VisitTrack(KX::Modifier* m, const TasksAnimation::Visitor& visit) {
    // The lists are copied because visitors may run script. For a group holding A with B queued
    // after it, and C queued after the group, the order is A, B, group, C.
    if (auto* group = dynamic_cast<KX::ModifierGroup*>(m)) {
        const KX::Modifier::List contents(group->GetContents());
        for (const KX::Modifier::Ptr& member : contents) VisitTrack(member.get(), visit);
    }
    visit(m);
    const KX::Modifier::List after(m->GetChildren());
    for (const KX::Modifier::Ptr& next : after) VisitTrack(next.get(), visit);
}

// The three forms of a name that a character may play.
void PlayEveryForm(SpriteExt* sprite, const std::set<KX::utf8string>& names) {
    // For example, "walk" plays "walk", "walk_up" and "walk_right".
    for (const KX::utf8string& name : names) {
        for (const char* suffix : {"", "_up", "_right"}) {
            sprite->PlayAnimationByName(name + KX::utf8string(suffix), 1, Animation::kStay, -1, Animation::kPlayDefault,
                                        false, Animation::kStoryUnset, -1, -1, Animation::FrozenFrames());
        }
    }
}

}  // namespace

TasksAnimation::TasksAnimation() { BindLuaClass("TasksAnimation"); }

// An animation dropped before its end still gives its actors free.
TasksAnimation::~TasksAnimation() { ReleaseLocks(); }

bool TasksAnimation::MustWait() const {
    // An exclusive animation waits for every running task in the level, not just those of its own
    // actors; the others wait only until their listed actors have no task entries.
    if (exclusive) {
        TaskSystem* system = GetLevelTaskSystem();
        return system && !system->GetRunningTasks().IsEmpty();
    }
    for (Actor* actor : actors) {
        if (!actor->GetTasks().IsEmpty()) return true;
    }
    return false;
}

void TasksAnimation::Begin() {
    // A lock that cannot be taken leaves its holder empty; the story goes on.
    for (Actor* actor : actors) lockHolders.PushBack(actor->Lock());
    // Set before the hook, so a hook that ticks this animation again cannot begin it twice.
    started = true;
    CallSystemHook("onAnimationStarted");
}

// Advances the animation by one step and returns what the children leave of it. The finish is
// detected here, in the same tick that empties the tree.
int TasksAnimation::TickContents(int ms, int key) {
    if (!started) {
        // The whole step is handed back unused and the timer stands still: a 16 ms tick returns
        // 16.
        if (MustWait()) return ms;
        Begin();
    }
    timer.Advance(ms);
    const int result = TickChildren(ms, key);

    // Whatever is over leaves the tree, deepest first.
    const List contents(GetContents());
    // Walks a copy, since cleaning up takes modifiers out of the list being read.
    for (const Ptr& m : contents) KX::AnimTree::Cleanup(m);
    const List after(GetChildren());
    for (const Ptr& m : after) KX::AnimTree::Cleanup(m);

    if (GetContents().IsEmpty() && GetChildren().IsEmpty()) {
        // Kept alive: the script's hook may drop the last reference.
        const Ptr self = weak_from_this().expired() ? nullptr : SharedFromThis();
        // Comes before the hook, so the actors are already unlocked when the script reacts to the
        // end.
        Finish();
        // NotifyFinished may have reported the end earlier; the script must not hear of it twice
        // from here.
        if (!finishReported) {
            finishReported = true;
            CallSystemHook("onAnimationFinished");
        }
    }
    return result;
}

void TasksAnimation::Finish() {
    // Makes repeated calls harmless: TickContents and the task system both call this for the same
    // animation.
    if (IsFinishedBit()) return;
    SetFinishedBit();
    ReleaseLocks();
}

void TasksAnimation::ReleaseLocks() {
    KX::KXVector<KX::LockHolder> released;
    // Swapped out first, so the member is already empty while the holders are destroyed at the end
    // of the scope.
    released.Swap(lockHolders);
}

void TasksAnimation::NotifyFinished() {
    // Set before the hook runs, so a later emptying of the tree does not report again. The
    // animation itself goes on; nothing is finished or unlocked here.
    finishReported = true;
    CallSystemHook("onAnimationFinished");
}

void TasksAnimation::CallSystemHook(const char* hook) {
    if (TaskSystem* system = GetLevelTaskSystem()) system->GetTable()[hook].CallMethodIfPresent(GetTable());
}

// All three conditions must hold. Since finished modifiers leave the tree, an animation can become
// skippable once its last unskippable task is over.
bool TasksAnimation::CanSkip() const { return timer.IsExpired() && !HasUnskippableTask(this) && animSkippable; }

// Searches both links of the tree, what is queued after a modifier and what a group contains, at
// any depth. The modifier passed in is not tested itself.
bool TasksAnimation::HasUnskippableTask(const KX::Modifier* modifier) {
    for (const Ptr& next : modifier->GetChildren()) {
        auto* task = dynamic_cast<const Task*>(next.get());
        if ((task && !task->IsSkippable()) || HasUnskippableTask(next.get())) return true;
    }
    auto* group = dynamic_cast<const KX::ModifierGroup*>(modifier);
    if (!group) return false;
    for (const Ptr& member : group->GetContents()) {
        auto* task = dynamic_cast<const Task*>(member.get());
        if ((task && !task->IsSkippable()) || HasUnskippableTask(member.get())) return true;
    }
    return false;
}

void TasksAnimation::ForEachModifier(const Visitor& visit) const {
    const List contents(GetContents());
    // Covers the contents only: neither the animation itself nor what is queued after it is
    // visited.
    for (const Ptr& member : contents) VisitTrack(member.get(), visit);
}

// Relies on the visiting order, as it moves the actors while it goes. Walks to (200, 100) and then
// (300, 100) give a second path that starts at (200, 100). The actors are not moved back
// afterwards.
void TasksAnimation::PrecalculateWalkToTasks() {
    ForEachModifier([](KX::Modifier* m) {
        auto* walk = dynamic_cast<WalkToTask*>(m);
        if (Actor* walker = walk ? walk->GetActor() : nullptr) {
            walk->PrecalculatePath(walker->GetPosition());
            // The next walk of the same actor starts where this one ends.
            if (auto* object = dynamic_cast<Object*>(walker)) {
                const KX::Pointf end = walk->GetTarget().GetRoundedPosition();
                object->SetX(end.x);
                object->SetY(end.y);
            }
        }
        // The task's finish function is run right now, so that walks visited later are computed
        // after it has taken effect.
        if (!IsTaskOfClass(m, "PositionTask")) return;
        const KX::LuaVar table = m->GetTable();
        table.Get("finish").Call(table);
    });
}

void TasksAnimation::PrecalculatePlayAnimationTasks() {
    // Collected first and played afterwards; the sets make a name used by several tasks of one
    // actor play only once.
    std::map<Actor*, std::set<KX::utf8string>> names;
    std::map<Actor*, std::set<KX::utf8string>> sections;
    ForEachModifier([&](KX::Modifier* m) {
        auto* task = dynamic_cast<Task*>(m);
        Actor* actor = task ? task->GetActor() : nullptr;
        if (dynamic_cast<SpriteExt*>(actor)) {
            if (auto* play = dynamic_cast<PlayAnimationTask*>(task))
                names[actor].insert(play->GetAnimation().animation);
            if (auto* walk = dynamic_cast<WalkToTask*>(task)) {
                const KX::utf8string& walkName = walk->GetWalkAnimation();
                // A walk without an animation of its own counts as "walk".
                names[actor].insert(walkName.IsEmpty() ? KX::utf8string("walk") : walkName);
            }
        }
        if (IsTaskOfClass(m, "GestureTask")) {
            const KX::LuaVar& table = m->GetTable();
            for (const char* key : {"storyCompleteAnimation", "storyIdleAnimation", "storyActiveAnimation"})
                names[actor].insert(TextField(table, key));
        }
        // Remembers each outfit section per actor. Sections alone play nothing: the loop below
        // goes over the actors that have names.
        if (IsTaskOfClass(m, "SetCharacterOutfit")) {
            const KX::utf8string section = TextField(m->GetTable(), "defaultSection");
            if (!section.IsEmpty()) sections[actor].insert(section);
        }
    });
    for (const auto& [actor, actorNames] : names) {
        auto* sprite = dynamic_cast<SpriteExt*>(actor);
        // Gesture names are collected for any kind of actor, so those that are not sprites drop
        // out here.
        if (!sprite || actorNames.empty()) continue;
        PlayEveryForm(sprite, actorNames);
        const auto outfits = sections.find(actor);
        if (outfits == sections.end()) continue;
        // Saved because the loop below switches the sprite to each outfit in turn; without
        // restoring, it would stay in the last one. Two names and one outfit give 6 plays as the
        // sprite is now and 6 in the outfit, 12 in all.
        const KX::utf8string baseAnimation = sprite->GetBaseAnimation();
        const KX::utf8string defaultSection = sprite->GetDefaultSection();
        for (const KX::utf8string& section : outfits->second) {
            sprite->SetBaseAnimation(section);
            sprite->SetDefaultSection(section);
            PlayEveryForm(sprite, actorNames);
        }
        sprite->SetBaseAnimation(baseAnimation);
        sprite->SetDefaultSection(defaultSection);
    }
}

KX::LuaVar TasksAnimation::GetActors() const {
    KX::LuaVar list = KX::LuaVar::NewTableOn(GetTable().GetState());
    // Lua lists start at 1.
    int index = 1;
    for (Actor* actor : actors) list[index++] = actor->GetLuaTable();
    return list;
}

void TasksAnimation::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<TasksAnimation> binder(
        state, KX::DefineLuaClass<KX::ModifierGroup>(state, "TasksAnimation", "ModifierGroup"));
    // Read as Lua booleans: only nil and false are false.
    binder.Setter("exclusive", [](TasksAnimation* a, const KX::LuaVar& value) { a->exclusive = value.ToBoolean(); });
    // Feeds CanSkip, where it is one of three conditions, so true alone does not make the
    // animation skippable.
    binder.Setter("animSkippable",
                  [](TasksAnimation* a, const KX::LuaVar& value) { a->animSkippable = value.ToBoolean(); });
    binder.Setter("nonSkippableOnFirstTime",
                  [](TasksAnimation* a, const KX::LuaVar& value) { a->nonSkippableOnFirstTime = value.ToBoolean(); });
    // Read by TaskSystem::SkipAnimations when it is asked for automatic skips only.
    binder.Setter("allowAutoSkip",
                  [](TasksAnimation* a, const KX::LuaVar& value) { a->allowAutoSkip = value.ToBoolean(); });
    binder.Method("getActors", [](TasksAnimation* a) { return a->GetActors(); });
}
