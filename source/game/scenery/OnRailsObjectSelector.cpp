/*
 * Releases on-rails objects through a timer driven by Tick. SetupObjectsList fills m_Objects, the
 * roster; RebuildLists splits it into enabled objects and candidates by asking each object for its
 * flag, since an object can disable itself. Tick picks a candidate, enables it and has
 * SetupSpawnTime draw the next interval. The roster must be set up before anything can be
 * released.
 */
#include "source/game/scenery/OnRailsObjectSelector.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/game/scenery/OnRailsObject.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

int DrawBelow(int count) { return KX::IntModulo(static_cast<int>(KX::Random::Get().NextBits(32)), count); }

}  // namespace

OnRailsObjectSelector::OnRailsObjectSelector() { BindLuaClass("OnRailsObjectSelector"); }

OnRailsObjectSelector::~OnRailsObjectSelector() = default;

void OnRailsObjectSelector::SetupObjectsList(const KX::LuaVar& names) {
    m_Objects.Clear();
    m_EnabledObjects.Clear();
    m_Candidates.Clear();
    Level* level = GetCurrentLevel();
    if (level && names.IsTable()) {
        const int count = names.GetLength();
        for (int i = 1; i <= count; ++i) {
            // Only on-rails objects can be released; another object of that
            // name is left alone, as a missing one is.
            auto* object = dynamic_cast<OnRailsObject*>(level->GetObject(names.Get(i).ToString()));
            if (!object) continue;
            object->SetOnRailsObjectEnabled(false);
            m_Objects.PushBack(KX::SmartPtr<OnRailsObject>(object));
            m_Candidates.PushBack(KX::SmartPtr<OnRailsObject>(object));
        }
    }
    // A maximum above the number found is lowered: 5 with three objects becomes 3, and without a
    // level or a table it becomes 0. A later, longer list does not raise it again.
    if (maxEnabledObjects > m_Objects.Count()) maxEnabledObjects = m_Objects.Count();
}

void OnRailsObjectSelector::SetupSpawnTime() {
    const int32_t max =
        static_cast<int32_t>(CalcValue(KX::utf8string("maxSpawnTime"), static_cast<float>(maxSpawnTime)));
    const int32_t min =
        static_cast<int32_t>(CalcValue(KX::utf8string("minSpawnTime"), static_cast<float>(minSpawnTime)));
    // Both ends are included: 2000 to 3000 gives a span of 1001 and draws of 0 to 1000. A maximum
    // one below the minimum gives a span of 0, which takes the minimum and spares the draw a
    // modulo by zero.
    const int32_t span = max + 1 - min;
    m_SpawnTime = span == 0 ? min : min + DrawBelow(span);
}

void OnRailsObjectSelector::RebuildLists() {
    m_EnabledObjects.Clear();
    m_Candidates.Clear();
    for (const KX::SmartPtr<OnRailsObject>& object : m_Objects)
        (object->IsOnRailsObjectEnabled() ? m_EnabledObjects : m_Candidates).PushBack(object);
}

void OnRailsObjectSelector::Tick(int elapsedMs) {
    Object::Tick(elapsedMs);
    Level* level = GetCurrentLevel();
    if (!level || !level->IsPlaying()) return;
    // The tick that fills the delay still returns: with 5000 and ticks of 100 ms, fifty ticks
    // count and the fifty-first goes on to release.
    if (m_StartTimer < startDelay) {
        m_StartTimer += elapsedMs;
        return;
    }
    auto* shift = dynamic_cast<MazLevel*>(level);
    if (shift && shift->IsShiftFinishing()) return;

    // The first release skips both the interval and the maximum, as nothing was released before
    // it.
    if (m_LastEnabled) {
        // With the maximum reached, the lists are looked at again only once
        // the object released last has gone back.
        if (!m_LastEnabled->IsOnRailsObjectEnabled() || m_EnabledObjects.Count() < maxEnabledObjects) {
            RebuildLists();
            // Time counts toward the interval only here, so the timer stands still while the
            // places are full and the last object released is still out.
            m_SpawnTimer += elapsedMs;
        }
        if (m_EnabledObjects.Count() >= maxEnabledObjects || m_SpawnTimer < m_SpawnTime) return;
    }
    if (m_Candidates.IsEmpty()) return;
    // The choice is random whatever the script's `random` says.
    m_LastEnabled = m_Candidates[DrawBelow(m_Candidates.Count())];
    m_LastEnabled->SetOnRailsObjectEnabled(true);
    RebuildLists();
    SetupSpawnTime();
    m_SpawnTimer = 0;
}

// ---------------------------------------------------------------------------
// Lua

void OnRailsObjectSelector::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    using S = OnRailsObjectSelector;
    // The setters store values unchecked: a maximum set after setupObjectsList is not held to the
    // number of objects, and new spawn times count from the next draw.
    KX::LuaClassBinder<S> bind(state, KX::DefineLuaClass<Object>(state, "OnRailsObjectSelector", "Object"));
    bind.Method("setupObjectsList", [](S* s, const KX::LuaVar& names) { s->SetupObjectsList(names); })
        .Method("setupSpawnTime", [](S* s) { s->SetupSpawnTime(); })
        .Property(
            "random", [](S* s) { return s->random; }, [](S* s, bool value) { s->random = value; })
        .Property(
            "minSpawnTime", [](S* s) { return s->minSpawnTime; }, [](S* s, int32_t value) { s->minSpawnTime = value; })
        .Property(
            "maxSpawnTime", [](S* s) { return s->maxSpawnTime; }, [](S* s, int32_t value) { s->maxSpawnTime = value; })
        .Property(
            "maxEnabledObjects", [](S* s) { return s->maxEnabledObjects; },
            [](S* s, int32_t value) { s->maxEnabledObjects = value; })
        .Property(
            "startDelay", [](S* s) { return s->startDelay; }, [](S* s, int32_t value) { s->startDelay = value; });
}
