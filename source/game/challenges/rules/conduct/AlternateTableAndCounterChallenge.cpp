/*
 * Compares each counter or table serve with the one before, kept in m_Id, and fails the rule when
 * both are the same. A serve that keeps the turns updates the icon on the challenge bar instead,
 * if there is a bar.
 */
#include "source/game/challenges/rules/conduct/AlternateTableAndCounterChallenge.h"

#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "source/game/challenges/ChallengeBar.h"
#include "source/game/challenges/ChallengeManager.h"
#include "source/game/challenges/rules/FailureText.h"
#include "source/game/shift/level/MazLevel.h"

AlternateTableAndCounterChallenge::AlternateTableAndCounterChallenge() {
    BindLuaClass("AlternateTableAndCounterChallenge");
}

void AlternateTableAndCounterChallenge::OnOrderDelivered(CustomerGroup* group, int, const KX::utf8string& placeType) {
    // Other places return before m_Id changes, so counter, queue, counter still fails as two
    // counter serves running.
    if (placeType != "counter" && placeType != "table") return;
    if (placeType == m_Id) {
        FailureText::ShowOverGroup(*this, "fail", group);
        FailNow();
    } else if (!m_Manager->IsFailed()) {
        MazLevel* level = MazLevel::GetCurrent();
        ChallengeBar* bar = level ? level->GetChallengeBar() : nullptr;
        if (bar) {
            const KX::utf8string section = level->GetTable().Get("resourceSection").AsString();
            bar->SetStatusIcon(KX::utf8string("bonus_challenge_first_help_") + placeType + ":" + section);
        }
    }
    // Stored after the comparison, or each serve would be compared with itself and fail.
    m_Id = placeType;
}

void AlternateTableAndCounterChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "AlternateTableAndCounterChallenge", "Challenge");
}
