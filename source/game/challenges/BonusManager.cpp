/*
 * Follows cleanings of dirty tables by the hero and the cleaner and pays a growing bonus for those
 * that chain. A task's start sets the window's length and counts the cleaning, its end raises the
 * multiplier and shows the floater, and Update runs the clock and clears the chain once the window
 * has passed. Bonus times and scores are read from the script's levelDesc.values at the moment
 * they are needed, so nothing is cached between cleanings.
 */
#include "source/game/challenges/BonusManager.h"

#include <cstdlib>

#include "engine/core/Log.h"

#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/actors/Character.h"
#include "source/cm/actors/Task.h"
#include "source/cm/actors/WorkTask.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/game/places/Table.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

// Level values are read leniently: true counts 1, a numeric string its number.
double Lenient(const KX::LuaVar& value) {
    // Any type not handled here, nil included, counts 0, as does a string that does not start with
    // a number.
    if (value.IsBoolean()) return value.ToBoolean() ? 1.0 : 0.0;
    if (value.IsNumber()) return value.ToNumber();
    if (value.IsString()) return std::strtod(value.ToString().c_str(), nullptr);
    return 0.0;
}

KX::LuaVar LevelValue(const char* key) {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals().Get("levelDesc").Get("values").Get(key) : KX::LuaVar();
}

// Cuts off the fraction: a level value of "7.9" gives 7.
int LevelInt(const char* key) { return static_cast<int>(Lenient(LevelValue(key))); }

bool LevelFlag(const char* key) {
    const KX::LuaVar value = LevelValue(key);
    // The word "true" needs its own test because strtod reads it as 0. So "true" and "2" are on,
    // while "0" and "yes" are off.
    if (value.IsString()) return value.ToString() == "true" || std::strtod(value.ToString().c_str(), nullptr) != 0.0;
    return Lenient(value) != 0.0;
}

// A cleaning is work at a dirty table.
Table* DirtyTableOf(Task* task) {
    auto* work = dynamic_cast<WorkTask*>(task);
    auto* table = work ? dynamic_cast<Table*>(work->GetWorkObject()) : nullptr;
    return table && table->GetTableState() == TableState::Dirty ? table : nullptr;
}

Table* TableOf(Task* task) {
    auto* work = dynamic_cast<WorkTask*>(task);
    return work ? dynamic_cast<Table*>(work->GetWorkObject()) : nullptr;
}

}  // namespace

BonusManager::BonusManager() { BindLuaClass("BonusManager"); }

BonusManager::~BonusManager() = default;

// Counts a cleaning into the chain when it starts. Work by anyone but the hero or the cleaner is
// ignored and leaves the chain as it is.
void BonusManager::OnWorkTaskStarted(Task* task) {
    if (!task) return;
    Actor* actor = task->GetActor();
    Character* hero = GetLevelHero();
    Character* cleaner = MazLevel::GetCurrentCleaner();
    const bool byHero = actor && hero && actor == static_cast<Actor*>(hero);
    const bool byCleaner = actor && cleaner && actor == static_cast<Actor*>(cleaner);
    if (!byHero && !byCleaner) return;
    Table* table = DirtyTableOf(task);
    if (!table) {
        // The hero turning to other work breaks a chain the cleaner has no part in.
        if (byHero && !m_CleanerCleaning) m_ChainCount = 0;
        return;
    }
    // The length of the window is renewed before the test below, so a cleaning is judged by its
    // own bonus time and duration, not by those of the one before.
    m_BonusTime = LevelInt(byHero ? "cleanBonusHeroTime" : "cleanBonusCleanerTime");
    auto* character = dynamic_cast<Character*>(actor);
    const int duration = static_cast<int>(table->CalcValue(KX::utf8string("cleanDuration"), 0.0f));
    const float multiplier =
        character ? character->CalcValue(KX::utf8string("actorCleanDurationMultiplier"), 1.0f) : 1.0f;
    // A table duration of 2000 with a character multiplier of 0.5 gives 1000. With a bonus time of
    // 7000 and the chain multiplier at 1 the window is then 8000 ms.
    m_CleanDuration = static_cast<int>(static_cast<float>(duration) * multiplier);
    // The chain time runs from the first cleaning and is not set back by later ones; the chain
    // lives on because each bonus raises the multiplier and so the window.
    const bool inWindow = m_ChainTime < GetChainWindow();
    if (!byHero) {
        m_CleanerCleaning = true;
        if (inWindow) {
            ++m_ChainCount;
        } else {
            m_ChainCount = 0;
            m_Multiplier = 1;
        }
        return;
    }
    m_HeroCleaning = true;
    m_HeroCleanStarted = true;
    if (inWindow) ++m_ChainCount;
}

// With no hero cleaning under way only the cleaner's own tasks get past the first check. The first
// cleaning of a chain leaves the count at 1 and pays nothing; the second makes it 2, raises the
// multiplier from 1 to 2 and shows a bonus.
void BonusManager::OnWorkTaskEnded(Task* task) {
    if (!m_HeroCleanStarted) {
        Character* cleaner = MazLevel::GetCurrentCleaner();
        if (!task || !cleaner || task->GetActor() != static_cast<Actor*>(cleaner)) return;
    }
    m_HeroCleanStarted = false;
    if (m_ChainCount < 2) return;
    ++m_Multiplier;
    ShowBonus(task);
}

void BonusManager::ShowBonus(Task* task) {
    MazLevel* level = MazLevel::GetCurrent();
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!level || !state) return;
    KX::LuaVar floaters = state->GetGlobals().Get("floaters");
    KX::LuaVar description = floaters.IsTable() ? floaters.Get("cleanTip") : KX::LuaVar();
    // Without a "cleanTip" description an empty table takes its place, so the position and score
    // can still be written.
    if (!description.IsTable()) description = KX::LuaVar::NewTableOn(state);

    Table* table = TableOf(task);
    float x = 0.0f;
    float y = 0.0f;
    if (table) {
        const KX::LuaVar position = table->GetTable().Get("floaterPosition");
        x = static_cast<float>(Lenient(position.Get("x")));
        y = static_cast<float>(Lenient(position.Get("y")));
        // A position of exactly 0, 0 is taken as not given, and the floater goes to the table's
        // own place.
        if (x == 0.0f && y == 0.0f) {
            x = table->GetX();
            y = table->GetY();
        }
    } else {
        KX_LOG_WARNING("A clean bonus came from work that is not at a table: the floater stands at the level's origin");
    }
    description["x"] = x;
    description["y"] = y;

    int step = m_ChainCount;
    const int maxStep = LevelInt("maxCleanBonus");
    // Limits only the step used for the score; the chain count itself goes on. With a maximum of
    // 5, a chain of 7 pays "cleanBonus5", or "cleanBonus2" when restartComboOnMax is on.
    if (step > maxStep) step = LevelFlag("restartComboOnMax") ? 2 : maxStep;
    const KX::LuaVar bonus = LevelValue((KX::utf8string("cleanBonus") + KX::utf8string::Format("%d", step)).c_str());
    // A missing score still shows the floater, worth 0.
    description["bonusScore"] = bonus.IsNumber() ? static_cast<int>(bonus.ToNumber()) : 0;
    level->CreateFloater(description);
}

void BonusManager::Update(int dtMs) {
    // The clock stands still until a cleaning sets one of the flags, so idle time before the first
    // cleaning does not use up the window.
    if (m_CleanerCleaning || m_HeroCleaning) m_ChainTime += dtMs;
    // The comparison is strict: at exactly the window's length the chain is not yet cleared,
    // though a cleaning starting then no longer counts as inside it.
    if (GetChainWindow() < m_ChainTime) {
        m_ChainTime = 0;
        m_Multiplier = 1;
        m_ChainCount = 0;
        m_CleanerCleaning = false;
        m_HeroCleaning = false;
    }
    if (m_Finishing) m_FinishCountdown -= dtMs;
}

void BonusManager::StartFinishDelay() { m_Finishing = true; }

void BonusManager::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<BonusManager> binder(state,
                                            KX::DefineLuaClass<KX::LuaObject>(state, "BonusManager", "LuaObject"));
    (void)binder;
}
