/*
 * Runs one countdown per group of appliances and swaps the group for its broken replacements when
 * the time is up. Update counts down and calls Break, which takes the objects out of play, counts
 * them and hangs a hook on each replacement. When the level script hides a replacement, the hook
 * calls Restore, which puts the group back and then completes the rule or starts a new countdown.
 * m_BreakGroups and m_BreakTimers share one index, and a timer at 0 or below means the group is
 * not counting. Objects are looked up by name each time, so no object pointer is stored in the
 * rule.
 */
#include "source/game/challenges/rules/events/BreakingAppliancesChallenge.h"

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Event.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

int ReadMs(const KX::LuaVar& table, const char* key) {
    return table.IsTable() ? static_cast<int>(table.Get(key).ToNumberOrZero()) : 0;
}

Object* FindObject(const KX::utf8string& name) {
    Level* level = GetCurrentLevel();
    return level ? level->GetObject(name) : nullptr;
}

}  // namespace

BreakingAppliancesChallenge::BreakingAppliancesChallenge() { BindLuaClass("BreakingAppliancesChallenge"); }

float BreakingAppliancesChallenge::DrawDuration(int minMs, int maxMs) {
    // Also keeps the modulus below from being zero when both limits are equal.
    if (maxMs <= minMs) return static_cast<float>(minMs);
    // With 2000 and 5000 the modulus is 3000, so 5000 itself is never drawn.
    const int spread = KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), maxMs - minMs);
    return static_cast<float>(minMs + spread);
}

void BreakingAppliancesChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_BrokenCount = 0;
    const KX::LuaVar groups = description.IsTable() ? description.Get("breakObjects") : KX::LuaVar();
    if (groups.IsTable()) {
        for (KX::LuaTableIterator it(groups), end; it != end; it.Next()) {
            std::vector<KX::utf8string> names;
            const float timer =
                DrawDuration(ReadMs(description, "breakDurationMin"), ReadMs(description, "breakDurationMax"));
            if (it.Value().IsTable())
                for (KX::LuaTableIterator name(it.Value()), last; name != last; name.Next())
                    names.push_back(name.Value().AsString());
            // Both vectors grow in the same pass, even for an entry that is not a list, because
            // the index must mean the same group in each.
            m_BreakGroups.push_back(std::move(names));
            m_BreakTimers.push_back(timer);
        }
    }
    if (description.IsTable()) description.TryGetBool(KX::utf8string("hideItems"), m_HideItems);
}

void BreakingAppliancesChallenge::OnEventCompleted() {
    // Tests m_Progress, whereas Update and Restore work with m_BrokenCount.
    if (m_Manager && m_Progress >= m_Goal) m_Manager->Complete();
}

void BreakingAppliancesChallenge::Update(int dtMs) {
    // Objects count when they break, not when they are repaired, so the countdowns stop here while
    // the last items may still be on show.
    if (m_BrokenCount >= m_Goal || IsSettled()) return;
    for (size_t i = 0; i < m_BreakTimers.size(); ++i) {
        // Skips groups that are broken and waiting for Restore.
        if (m_BreakTimers[i] <= 0.0f) continue;
        m_BreakTimers[i] -= static_cast<float>(dtMs);
        // With 10 ms left and a step of 16 the timer falls to -6 and the group is due.
        if (m_BreakTimers[i] > 0.0f) continue;
        if (IsHeroWorkingAt(i)) {
            // A positive value is needed here: left at or below 0, the group would be skipped from
            // the next call on.
            m_BreakTimers[i] = kPostponeMs;
            continue;
        }
        // The timer stays at or below 0 afterwards, so a group breaks once until Restore sets it
        // again; one with no replacement warns once and is then left alone.
        Break(i);
    }
}

// Breaking a machine under the hero's hands would cancel work she already
// walked to.
bool BreakingAppliancesChallenge::IsHeroWorkingAt(size_t group) const {
    Character* hero = GetLevelHero();
    if (!hero || !hero->HasWorkTask()) return false;
    // One busy object holds back the whole group, since the group has a single timer.
    for (const KX::utf8string& name : m_BreakGroups[group]) {
        Object* object = FindObject(name);
        if (!object) continue;
        for (const std::weak_ptr<Task>& entry : hero->GetTasks()) {
            const std::shared_ptr<Task> task = entry.lock();
            // An expired entry locks to null, and the cast of null gives null, so finished tasks
            // and tasks of other kinds drop out in the same test.
            auto* work = dynamic_cast<WorkTask*>(task.get());
            if (work && work->GetWorkObject() == object) return true;
        }
    }
    return false;
}

// Only objects with a replacement break: one without could never be put
// back, and would stay out of play for the rest of the shift.
void BreakingAppliancesChallenge::Break(size_t group) {
    // Collected before anything changes, so a group that cannot break is left untouched. An object
    // "oven" takes part only if "oven_break" exists.
    std::vector<std::pair<KX::utf8string, Object*>> breaking;
    for (const KX::utf8string& name : m_BreakGroups[group])
        if (Object* replacement = FindObject(name + kBrokenSuffix)) breaking.emplace_back(name, replacement);
    if (breaking.empty()) {
        KX_LOG_WARNING("No object of break group %d has a \"%s\" replacement: the group does not break",
                       static_cast<int>(group) + 1, kBrokenSuffix);
        return;
    }
    Level* level = GetCurrentLevel();
    // The hook can outlive the rule, so it holds a weak reference and does nothing once the rule
    // is gone.
    std::weak_ptr<KX::MultiInheritSharedFromThis> rule = weak_from_this();
    for (const auto& [name, replacement] : breaking) {
        if (Object* object = FindObject(name)) {
            if (m_HideItems) {
                // The tag remembers an object hidden already, which the repair leaves hidden.
                object->SetTag(object->IsVisible() ? 0 : 1);
                object->SetVisible(false);
                object->SetAlpha(0.0f);
            }
            object->SetUsedInGameplay(false);
            TaskSystem* tasks = GetLevelTaskSystem();
            if (tasks && GetLevelHero()) tasks->AbortWorkTasksFor(GetLevelHero(), object);
        }
        // Counts objects, not groups: with a goal of 3 and a count of 2, a group of two gives 4,
        // which is why the goal is tested with >=.
        ++m_BrokenCount;
        replacement->SetFrame(0);
        if (Event* event = level ? level->GetEvent() : nullptr) event->GetTable()["completed"] = false;
        KX::WeakPtr<Object> weakReplacement(replacement);
        // Set before the item is shown, so the hook is in place whenever the hide comes. It
        // carries the group's index, so hiding one replacement restores the whole group.
        SetOnEventHide(replacement, [rule, group, weakReplacement]() {
            auto self = std::dynamic_pointer_cast<BreakingAppliancesChallenge>(rule.lock());
            KX::SmartPtr<Object> shown = weakReplacement.Lock();
            if (self && shown) self->Restore(group, shown.Get());
        });
        ShowEventItem(replacement->GetName(), false);
    }
}

void BreakingAppliancesChallenge::Restore(size_t group, Object* replacement) {
    replacement->SetClickable(false);
    replacement->SetDoHighlight(false);
    for (const KX::utf8string& name : m_BreakGroups[group]) {
        Object* object = FindObject(name);
        if (!object) continue;
        object->SetUsedInGameplay(true);
        object->SetVisible(object->GetTag() == 0);
        object->SetAlpha(1.0f);
    }
    // Completion waits for a repair, so the goal is not announced at the moment of breaking. The
    // timer is not set again on this path.
    if (m_BrokenCount >= m_Goal) {
        if (m_Manager) m_Manager->Complete();
        return;
    }
    MazLevel* level = MazLevel::GetCurrent();
    // After closing time the group is back in play but gets no new countdown.
    if (level && level->isShiftClosed) return;
    // The limits come from the rule's own script table for each new wait, not from the description
    // given to Setup.
    m_BreakTimers[group] = DrawDuration(ReadMs(GetTable(), "breakDurationMin"), ReadMs(GetTable(), "breakDurationMax"));
}

void BreakingAppliancesChallenge::RegisterLuaClass(KX::LuaState* state) {
    // The script base is EventChallenge, matching the C++ base.
    KX::LuaClassBinder<BreakingAppliancesChallenge> binder(
        state, KX::DefineLuaClass<EventChallenge>(state, "BreakingAppliancesChallenge", "EventChallenge"));
    (void)binder;
}
