#include "source/game/challenges/rules/tray/LimitedTrayChallenge.h"

#include "engine/script/LuaObject.h"

LimitedTrayChallenge::LimitedTrayChallenge() { BindLuaClass("LimitedTrayChallenge"); }

void LimitedTrayChallenge::OnTrayCountChanged(int, int newCount, int, bool) {
    // The count only follows the tray: no bar feedback for it.
    m_Progress = newCount;
    if (newCount > m_Goal) FailNow();
}

void LimitedTrayChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "LimitedTrayChallenge", "Challenge");
}
