/*
 * Follows the tray through one flag: reaching capacity sets it, a later change that is no delivery
 * clears it, and a tray that empties with the flag set scores.
 */
#include "source/game/challenges/rules/tray/ServeFullTraysChallenge.h"

#include "engine/script/LuaObject.h"

ServeFullTraysChallenge::ServeFullTraysChallenge() { BindLuaClass("ServeFullTraysChallenge"); }

void ServeFullTraysChallenge::OnTrayCountChanged(int, int newCount, int capacity, bool delivered) {
    if (newCount == capacity)
        m_WasFull = true;
    else if (!delivered)
        m_WasFull = false;
    if (newCount == 0 && m_WasFull) SetProgress(m_Progress + 1);
}

void ServeFullTraysChallenge::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<Challenge>(state, "ServeFullTraysChallenge", "Challenge");
}
