/*
 * Counts dirty tables whose cleaning starts close together, and adds one to the progress when a
 * work task ends with the chain at its full length. Starts by the hero and by the cleaner feed one
 * shared count and timer. Update advances the timer and clears the chain when its total time is
 * up. Both steps depend on the bonus window and cleaning duration that the latest cleaning start
 * worked out.
 */
#include "source/game/challenges/rules/mice/CleanXTablesInARowChallenge.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/level/Level.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// A number of the level's values; the fallback when it is none.
int LevelValue(const char* key, int fallback) {
    KX::LuaState* state = KX::LuaState::GetMain();
    const KX::LuaVar value = state ? state->GetGlobals().Get("levelDesc").Get("values").Get(key) : KX::LuaVar();
    return value.IsNumber() ? static_cast<int>(value.ToNumber()) : fallback;
}

}  // namespace

CleanXTablesInARowChallenge::CleanXTablesInARowChallenge() { BindLuaClass("CleanXTablesInARowChallenge"); }

void CleanXTablesInARowChallenge::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_ChainCount = 0;
    m_ChainTimer = 0;
    m_CleanerStarted = false;
    m_HeroStarted = false;
    m_Cleaning = false;
    // These two values hold until a cleaning start replaces them.
    m_BonusWindow = 7000;
    m_CleanDuration = 2000;
    if (!description.IsTable()) return;
    const KX::LuaVar tables = description.Get("tablesToCleanForABonus");
    if (tables.IsNumber()) m_TablesPerChain = static_cast<int>(tables.ToNumber());
}

void CleanXTablesInARowChallenge::OnWorkTaskStarted(WorkTask* task) {
    if (!task) return;
    Actor* actor = task->GetActor();
    Character* hero = GetLevelHero();
    Character* cleaner = MazLevel::GetCurrentCleaner();
    const bool byHero = actor && hero && actor == static_cast<Actor*>(hero);
    const bool byCleaner = actor && cleaner && actor == static_cast<Actor*>(cleaner);
    if (!byHero && !byCleaner) return;
    auto* table = dynamic_cast<Table*>(task->GetWorkObject());
    // The table must still be in its dirty state when the start is reported, or the task counts as
    // other work.
    if (!table || table->GetTableState() != TableState::Dirty) {
        // The hero turning to other work breaks a chain the cleaner has no part in.
        if (byHero && !m_CleanerStarted) m_ChainCount = 0;
        return;
    }
    // The current window is the fallback, so a level without these values keeps 7000.
    m_BonusWindow = LevelValue(byHero ? "cleanBonusHeroTime" : "cleanBonusCleanerTime", m_BonusWindow);
    auto* character = dynamic_cast<Character*>(actor);
    const int duration = static_cast<int>(table->CalcValue(KX::utf8string("cleanDuration"), 0.0f));
    const float multiplier =
        character ? character->CalcValue(KX::utf8string("actorCleanDurationMultiplier"), 1.0f) : 1.0f;
    // A table duration of 2000 with a multiplier of 0.75 gives 1500.
    m_CleanDuration = static_cast<int>(static_cast<float>(duration) * multiplier);
    // The timer runs on from the chain's first start and is not restarted for each table. With a
    // window of 7000 and a duration of 2000, a start at 8999 is in time and one at 9000 is not.
    const bool inWindow = m_ChainTimer < m_BonusWindow + m_CleanDuration;
    if (!byHero) {
        m_CleanerStarted = true;
        m_ChainCount = inWindow ? m_ChainCount + 1 : 0;
        return;
    }
    m_HeroStarted = true;
    m_Cleaning = true;
    if (inWindow) ++m_ChainCount;
}

void CleanXTablesInARowChallenge::Update(int dtMs) {
    if (m_CleanerStarted || m_HeroStarted) m_ChainTimer += dtMs;
    // For 3 tables, a window of 7000 and a duration of 2000, the chain may last 2 * 7000 + 2000 =
    // 16000; beyond that, count and timer start afresh.
    if (m_ChainTimer <= (m_TablesPerChain - 1) * m_BonusWindow + m_CleanDuration) return;
    m_ChainTimer = 0;
    m_ChainCount = 0;
    m_CleanerStarted = false;
    m_HeroStarted = false;
}

void CleanXTablesInARowChallenge::OnObjectWorkTaskEnded(Task*) {
    m_Cleaning = false;
    // Only the exact length scores: in a chain of 3, a count of 4 adds nothing.
    if (m_ChainCount == m_TablesPerChain) SetProgress(m_Progress + 1);
}

void CleanXTablesInARowChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "CleanXTablesInARowChallenge", "Challenge");
}
