/*
 * Plays the judge's scripted animations and turns a click into an answer for the ZQ. Two flags
 * steer it: m_Sustain chooses the answer of a click, and m_LeavePending is held until Tick finds
 * the shift running.
 */
#include "source/game/staff/Judge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaState.h"
#include "source/cm/actors/TaskSystem.h"
#include "source/cm/level/Level.h"
#include "source/cm/level/LevelLayer.h"
#include "source/cm/level/NodeCollect.h"
#include "source/game/patients/CustomerGroup.h"
#include "source/game/staff/ZQ.h"

// Without a level or a task system nothing starts, and the caller is not told.
void StartScriptedAnimation(const char* name) {
    Level* level = GetCurrentLevel();
    if (TaskSystem* tasks = level ? level->GetTaskSystem() : nullptr)
        tasks->CreateAnimation(KX::utf8string(name), KX::LuaVar(), KX::LuaVar());
}

KX::KXVector<Judge*> FindJudges() {
    KX::KXVector<Judge*> judges;
    if (Level* level = GetCurrentLevel()) CollectAll(level->GetGameLayer(), judges, true);
    return judges;
}

Judge::Judge() { BindLuaClass("Judge"); }

void Judge::Tick(int elapsedMs) {
    MazCharacter::Tick(elapsedMs);
    Level* level = GetCurrentLevel();
    if (m_LeavePending && level && level->IsShiftRunning()) {
        StartScriptedAnimation("judge_leave");
        // Cleared after the start, so one request plays the animation once instead of on each
        // tick.
        m_LeavePending = false;
    }
}

bool Judge::OnClick() {
    StartScriptedAnimation("judge_clicked");
    if (m_Sustain) {
        StartScriptedAnimation("judge_sustain");
        const KX::KXVector<ZQ*> zqs = FindZQs();
        // Only the first ZQ found gets a new order; with none, the animations still play.
        if (!zqs.IsEmpty()) zqs[0]->ScheduleNewOrder(ZQ::NewOrderPause);
    } else {
        StartScriptedAnimation("judge_overrule");
    }
    SetClickable(false);
    return true;
}

void Judge::RegisterLuaClass(KX::LuaState* state) {
    if (!state) return;
    KX::DefineLuaClass<MazCharacter>(state, "Judge", "MazCharacter");
}
