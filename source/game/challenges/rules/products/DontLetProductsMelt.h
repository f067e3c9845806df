#pragma once
// Fails when a product melts on the tray; passes at the end unless it failed.

#include "source/game/challenges/Challenge.h"

class DontLetProductsMelt : public Challenge {
public:
    DontLetProductsMelt();
    void OnProductMelted(KX::Sprite*) override { FailNow(); }
    bool IsCompleted() override { return AlwaysTrue(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class DontLetProductsMeltFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class DontLetProductsMelt::DontLetProductsMeltFactory : public KX::SharedFactoryFor<DontLetProductsMelt> {};
