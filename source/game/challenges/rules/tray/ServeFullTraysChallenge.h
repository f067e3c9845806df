#pragma once
// ServeFullTraysChallenge: counts each tray filled to its capacity and then
// emptied by deliveries alone.

#include "engine/core/SharedFactory.h"
#include "source/game/challenges/Challenge.h"

class ServeFullTraysChallenge : public Challenge {
public:
    ServeFullTraysChallenge();

    void OnTrayCountChanged(int oldCount, int newCount, int capacity, bool delivered) override;

    class ServeFullTraysChallengeFactory;
    // "ServeFullTraysChallenge" with base "Challenge".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    // Full, and since then only deliveries took products off.
    bool m_WasFull = false;
};

class ServeFullTraysChallenge::ServeFullTraysChallengeFactory : public KX::SharedFactoryFor<ServeFullTraysChallenge> {};
