// Work at a table: the entertainer cheering the seated group, a worker
// cleaning the dirty table, and the hero serving the group. The work task
// asks the table when it starts, finishes and is cut short; the table picks
// the kind of work, gives the task its length and tells the group and the
// level.

#include <algorithm>

#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/io/ResourceManager.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/script/LuaState.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LuaFields.h"
#include "source/game/app/MazApp.h"
#include "source/game/hints/Hints.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/products/Order.h"
#include "source/game/products/ProductAnimations.h"
#include "source/game/products/Step.h"
#include "source/game/products/Tray.h"
#include "source/game/shift/level/MazLevel.h"
#include "source/game/staff/StationaryCharacter.h"

namespace {

constexpr int32_t kWorkDefaultFrameTime = 1000;
// The worker's work animations stay on their last frame, keep their own
// direction and ask the level whether they step during a story.
constexpr int32_t kWorkWhenFinished = Animation::kStay;
constexpr int32_t kWorkPlaybackType = Animation::kPlayDefault;
constexpr int32_t kWorkPlayDuringStory = Animation::kStoryUnset;
// Started by StartCleaning; both OnWorkDone and OnWorkCancel have to stop it.
const char* const kCleaningLoop = "cleaning_loop:sound";
const char* const kSparkleLibrary = "effects:particles";
const char* const kSparkleEmitter = "sparkle_table";
constexpr float kSparkleScale = 2.0f;

// Gives null without a task and for an actor that is not a Character, so callers test the result
// before using it.
Character* WorkerOf(Task* task) { return task ? dynamic_cast<Character*>(task->GetActor()) : nullptr; }

// The worker must not be null. Callers pass -1 for cycles or frame time when the script sets none.
void PlayWorkAnimation(Character* worker, const KX::utf8string& name, int32_t cycles, int32_t frameTime) {
    worker->PlayAnimationByName(name, cycles, kWorkWhenFinished, frameTime, kWorkPlaybackType, false,
                                kWorkPlayDuringStory, -1, -1, Animation::FrozenFrames());
}

// A direction name; anything else faces down.
int32_t ReadDirection(const KX::LuaVar& table, const char* key) {
    const KX::LuaVar value = table.Get(key);
    const int32_t direction = value.IsString() ? Character::DirectionFromName(value.ToString()) : -1;
    return direction >= 0 ? direction : Character::DirectionDown;
}

// The hand-over at the table begins with the first item still to deliver:
// a product for it on the tray, or an item the hero does herself.
int32_t TableHandOverStarts(CustomerGroup* group) {
    // Returns 0, 1 or 2, and StartServing calls the table's script hook that many times. An item
    // whose name begins with "#character" and that also lies on the tray counts twice.
    const Order* order = group->GetOrder();
    const Step* step = order ? order->GetCurrentStep() : nullptr;
    MazLevel* level = MazLevel::GetCurrent();
    Tray* tray = level ? level->FindTrayOfCharacter(level->GetHero(), true) : nullptr;
    if (!step || !tray || step->GetItemsToDeliver().IsEmpty()) return 0;
    const OrderItem& first = step->GetItemsToDeliver()[0];
    int32_t starts = 0;
    // The flag switches off just the tray's share; the "#character" test below still counts.
    if (!first.noDefaultWorkStart) {
        const auto& products = tray->GetProducts();
        // Several matching products on the tray count as one start.
        if (std::any_of(products.begin(), products.end(),
                        [&first](const KX::SmartPtr<KX::Sprite>& p) { return p && p->GetName() == first.name; }))
            ++starts;
    }
    // Searching backwards from position 0 can match only at the very beginning, which makes this a
    // prefix test.
    if (first.name.Bytes().rfind("#character", 0) == 0) ++starts;
    return starts;
}

}  // namespace

// The order of the cases matters: the entertainer comes first and so never cleans, and a dirty
// table is cleaned before a group is served. OnWorkFinish tests in the same order, so work ends in
// the branch it began in as long as the table's state and group stay the same.
bool Table::OnWorkStart(WorkTask* task) {
    GetDefaultAnimation().frameTime = kWorkDefaultFrameTime;
    Character* worker = WorkerOf(task);
    CustomerGroup* group = GetCustomerGroup();
    MazLevel* level = MazLevel::GetCurrent();

    if (worker && level && worker == level->GetEntertainer())
        return group ? StartEntertaining(task, worker) : Object::OnWorkStart(task);
    if (m_TableState == TableState::Dirty) return StartCleaning(task, worker);
    if (group) return StartServing(task, group);
    return Object::OnWorkStart(task);
}

// The table supplies the duration and direction, the entertainer's script the animation, its
// timing and the sound. OnWorkStart has made sure that a group is there.
bool Table::StartEntertaining(WorkTask* task, Character* entertainer) {
    const KX::LuaVar own = GetTable();
    const KX::LuaVar theirs = entertainer->GetTable();
    const float duration = CalcValue(KX::utf8string("entertainDuration"), 0.0f);
    entertainer->SetDirection(ReadDirection(own, "entertainDirection"));

    int32_t cycles = -1;
    int32_t frameTime = -1;
    ReadIntField(theirs, "entertainCycles", cycles, -1);
    ReadIntField(theirs, "entertainFrameTime", frameTime, -1);
    PlayWorkAnimation(entertainer, TextField(theirs, "workAnimation", "entertain"), cycles, frameTime);
    // Without a frame time of its own the act fills the whole visit.
    if (frameTime == -1) entertainer->SetAnimationDuration(KX::TruncateToInt(duration));
    // The visit lasts the table's duration even when the animation has a frame time of its own.
    // Fractions are cut off: 2500.7 becomes 2500.
    task->GetTimer().SetDuration(KX::TruncateToInt(duration));

    // The pause is lifted in OnWorkFinish, which also takes it as the sign that the group was
    // being entertained.
    GetCustomerGroup()->SetMoodDropPaused(true);
    const KX::utf8string sound = TextField(theirs, "entertainSoundId", "");
    if (!sound.IsEmpty()) PlaySampleByName(sound, 1.0f, SpritePan(this), 1.0f);
    return true;
}

bool Table::MayClean(Character* worker) {
    MazLevel* level = MazLevel::GetCurrent();
    if (!worker || !level) return false;
    // A worker whose script calls it a cleaner may clean whether or not it is the level's own
    // cleaner.
    const KX::LuaVar type = worker->GetTable().Get("helperType");
    if (type.IsString() && type.ToString() == "cleaner") return true;
    // Once the level has a cleaner the hero leaves the tables to her.
    if (worker == level->GetHero()) return !level->HasCleaner();
    return worker == level->GetCleaner();
}

bool Table::StartCleaning(WorkTask* task, Character* worker) {
    // Refused before anything is changed, so a worker who may not clean leaves no sound, animation
    // or trigger behind.
    if (!MayClean(worker)) return false;
    Hints::SetNeverShowHint(KX::utf8string("cleaner"));
    worker->SetDirection(m_CleanDirection);

    // The base is cut to whole milliseconds before the worker's factor applies, and the product is
    // cut again: 1500.9 becomes 1500, and with a factor of 0.75 the cleaning takes 1125 ms.
    const int32_t base = KX::TruncateToInt(CalcValue(KX::utf8string("cleanDuration"), 0.0f));
    const float factor = worker->CalcValue(KX::utf8string("actorCleanDurationMultiplier"), 1.0f);
    task->GetTimer().SetDuration(KX::TruncateToInt(static_cast<float>(base) * factor));

    int32_t cycles = -1;
    ReadIntField(worker->GetTable(), "cleanCycles", cycles, -1);
    PlayWorkAnimation(worker, m_CleanAnimation, cycles, -1);
    LoopSample(KX::utf8string(kCleaningLoop), 1.0f, 0.0f, 1.0f);
    RemoveOverhead(true);
    FireLevelTrigger("cleanTableStart");
    // Paired with OnWorkTaskEnded, which OnWorkFinish calls once the table is clean.
    OnWorkTaskStarted(task);
    return true;
}

bool Table::StartServing(WorkTask* task, CustomerGroup* group) {
    KX::LuaVar own = GetTable();
    // The count is taken once before the first call, so a hook that changes the tray or the order
    // does not alter the number of rounds.
    for (int32_t n = TableHandOverStarts(group); n > 0; --n) {
        own["defaultOnWorkStart"].CallMethodIfPresent(task->GetTable());
        // Marks the group even when the table's script has no such hook.
        group->SetServedAtTable(true);
    }
    return group->OnTableWorkStart(task);
}

void Table::OnWorkFinish(WorkTask* task) {
    Character* worker = WorkerOf(task);
    CustomerGroup* group = GetCustomerGroup();
    MazLevel* level = MazLevel::GetCurrent();

    if (worker && level && worker == level->GetEntertainer()) {
        // Replayed even when the group has gone in the meantime.
        worker->ReplayCurrentAnimation();
        // Only a group whose mood drop is still paused gets the credit for the entertainment.
        if (group && group->IsMoodDropPaused()) {
            group->SetMoodDropPaused(false);
            group->FinishBeingEntertained();
        }
        return;
    }
    // Tested before OnWorkDone, because that resets the state the test relies on. This branch
    // returns without calling the base class.
    if (m_TableState == TableState::Dirty) {
        OnWorkDone(task);
        OnWorkTaskEnded(task);
        return;
    }
    if (group) {
        if (worker) worker->ReplayCurrentAnimation();
        // The group hears of the finished work before the base class does.
        group->OnWorkFinish(task);
    }
    Object::OnWorkFinish(task);
}

void Table::OnWorkDone(Task* task) {
    Character* worker = WorkerOf(task);
    // The sparkle appears only when the hero did the cleaning.
    if (worker && worker == GetLevelHero()) {
        KX::Application* app = GetApp();
        KX::ResourceManager* resources = app ? app->GetResourceManager().get() : nullptr;
        // The sparkle position is turned into an offset from the table: a sparkle at x 320 on a
        // table at x 300 gives 20.
        const KX::Pointf at{m_SparklePosition.x - GetX(), m_SparklePosition.y - GetY()};
        ProductAnimations::RunOnLevel(ProductAnimations::On<KX::ModifierParticles>(
            this, resources ? resources->GetParticleLibrary(KX::utf8string(kSparkleLibrary)) : nullptr,
            KX::utf8string(kSparkleEmitter), at.x, at.y, 0, 1, kSparkleScale));
    }
    if (worker) worker->ReplayCurrentAnimation();
    // Ends the dirty state, so the next work at this table no longer goes to StartCleaning.
    ResetTableState();
    StopLoopSample();
}

// Only the sound ends here. The table's state is not reset, so a dirty table stays dirty and the
// next cleaning runs its full length.
void Table::OnWorkCancel(WorkTask*) { StopLoopSample(); }
