/*
 * Walks the level's game layer each tick, adds the tick to every dirty table's own timer and lets
 * the longest timer drive the bar. The timers live in the tables' script fields, so the challenge
 * itself holds no list of tables and copes with ones that come and go.
 */
#include "source/game/challenges/rules/mice/KeepTablesCleanChallenge.h"

#include <algorithm>

#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"
#include "source/cm/feedback/FloaterSequence.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/game/places/Table.h"
#include "source/game/places/TableState.h"
#include "source/game/shift/level/MazLevel.h"

KeepTablesCleanChallenge::KeepTablesCleanChallenge() { BindLuaClass("KeepTablesCleanChallenge"); }

void KeepTablesCleanChallenge::Update(int dtMs) {
    Level* level = GetCurrentLevel();
    KX::GameNode* layer = level ? level->GetGameLayer() : nullptr;
    const int limit = m_Goal * 1000;
    int longest = 0;
    for (KX::GameNode* child = layer ? layer->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
        auto* table = dynamic_cast<Table*>(child);
        if (!table) continue;
        KX::LuaVar script = table->GetTable();
        // Any state other than dirty restarts the time, so only one unbroken dirty spell counts.
        if (table->GetTableState() != TableState::Dirty) {
            script["cleanTimer"] = 0;
            continue;
        }
        const int dirtyMs = static_cast<int>(script.Get("cleanTimer").ToNumberOrZero()) + dtMs;
        script["cleanTimer"] = dirtyMs;
        if (dirtyMs < limit) {
            SpriteExt* overhead = table->GetOverhead().Get();
            // With a goal of 20 the limit is 20000 ms, and the sign starts to blink once the timer
            // passes 14000. The "blinking" field keeps later ticks from starting the blink again.
            if (overhead && limit - dirtyMs < kBlinkBeforeMs && overhead->GetTable().Get("blinking").IsNil()) {
                overhead->GetTable()["blinking"] = true;
                overhead->BlinkTimes(-1);
            }
        } else {
            KX::LuaVar failText = GetTable().Get("fail");
            MazLevel* mazLevel = MazLevel::GetCurrent();
            if (mazLevel && failText.IsString() && !failText.ToString().IsEmpty()) {
                const KX::Pointf at = table->GetFloaterPosition();
                mazLevel->CreateTextFloater(failText.ToString(), at.x, at.y);
            }
            FailNow();
        }
        // Capped at the limit so that the seconds left never drop below 0.
        longest = std::min(limit, std::max(longest, dirtyMs));
    }
    // Whole seconds, rounded down: 20000 less 12500 leaves 7500 ms, shown as 7.
    SetProgress((limit - longest) / 1000);
}

void KeepTablesCleanChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "KeepTablesCleanChallenge", "Challenge");
}
