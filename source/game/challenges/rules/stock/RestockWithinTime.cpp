/*
 * Keeps a list of millisecond countdowns for each station name, extended on a withdrawal and
 * shortened from the front on a restock. Update lowers the running ones, fails the rule when one
 * runs out, and turns the smallest one left into the progress and the bar's icon. Setup has to
 * come first, since it supplies the duration and the goal that both depend on.
 */
#include "source/game/challenges/rules/stock/RestockWithinTime.h"

#include <cfloat>
#include <cmath>

#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/level/Level.h"
#include "source/cm/objects/Object.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/shift/level/MazLevel.h"

namespace {

constexpr int kIconBlinks = 5;
constexpr int kIconBlinkFadeMs = 100;

// Halves go to the even neighbour, as the default rounding mode does.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

RestockWithinTime::RestockWithinTime() { BindLuaClass("RestockWithinTime"); }

void RestockWithinTime::Setup(const KX::LuaVar& description) {
    Challenge::Setup(description);
    m_Duration = description.IsTable() ? static_cast<float>(description.Get("duration").ToNumberOrZero()) : 0.0f;
    // The goal is the duration in whole seconds: 20000 ms gives 20, and 2500 ms gives 2.
    m_Goal = RoundHalfEven(m_Duration / 1000.0f);
    m_StockIngredient = description.IsTable() ? description.Get("doStockIngredient").AsString() : KX::utf8string();
}

void RestockWithinTime::OnStockAdded(const KX::utf8string& objectName, int, int amount) {
    if (amount < 0) {
        // One report starts one countdown, whatever its amount: -3 adds one, not three.
        if (m_StockIngredient.IsEmpty() || m_StockIngredient == objectName)
            m_RestockTimers[objectName].push_back(m_Duration);
    } else if (amount > 0) {
        auto found = m_RestockTimers.find(objectName);
        // New countdowns go to the back, so the front is the oldest. The map entry stays even when
        // its list becomes empty.
        if (found != m_RestockTimers.end() && !found->second.empty()) found->second.erase(found->second.begin());
    }
    // Any report moves the count; the next update sets it right.
    SetProgress(m_Progress + 1);
}

void RestockWithinTime::Update(int dtMs) {
    // Entries are never erased, so this applies only until the first watched withdrawal; later on,
    // an idle rule ends at the check of found below.
    if (m_RestockTimers.empty()) {
        SetProgress(m_Goal);
        return;
    }
    float least = FLT_MAX;
    KX::utf8string mostUrgent;
    bool found = false;
    for (auto& [name, countdowns] : m_RestockTimers) {
        // The break after FailNow leaves only one station's list; this check stops the remaining
        // stations once the manager reports the failure.
        if (m_Manager && m_Manager->IsFailed()) break;
        // A countdown that ran out stays at or below 0 and counts no more.
        for (float& countdown : countdowns) {
            if (countdown <= 0.0f) continue;
            countdown -= static_cast<float>(dtMs);
            if (countdown <= 0.0f) {
                FailNow();
                break;
            }
            if (countdown < least) {
                least = countdown;
                mostUrgent = name;
                found = true;
            }
        }
    }
    if (!found) {
        SetProgress(m_Goal);
        return;
    }
    ShowStation(mostUrgent);
    // With a duration of 20000 ms and a goal of 20, 7400 ms left gives 0.37 * 20 = 7.4, shown as
    // 7.
    SetProgress(RoundHalfEven(least / m_Duration * static_cast<float>(m_Goal)));
}

void RestockWithinTime::ShowStation(const KX::utf8string& name) {
    // Without this return the icon would start blinking again on each update.
    if (name == m_ShownObject) return;
    Level* level = GetCurrentLevel();
    Object* station = level ? level->GetObject(name) : nullptr;
    if (!station) return;
    // Stored only after the station was found, so a failed lookup is tried again next time.
    m_ShownObject = name;
    MazLevel* mazLevel = MazLevel::GetCurrent();
    ChallengeBar* bar = mazLevel ? mazLevel->GetChallengeBar() : nullptr;
    if (!bar) return;
    bar->SetIcon(station->GetImage());
    bar->StartBlink(kIconBlinks, kIconBlinkFadeMs);
}

void RestockWithinTime::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<RestockWithinTime> binder(
        state, KX::DefineLuaClass<Challenge>(state, "RestockWithinTime", "Challenge"));
    (void)binder;
}
