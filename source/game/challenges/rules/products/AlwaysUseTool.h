#pragma once
// Fails when the level script reports burned hands; passes at the end unless
// it failed.

#include "source/game/challenges/Challenge.h"

class AlwaysUseTool : public Challenge {
public:
    AlwaysUseTool();
    void OnHandsBurned() override { FailNow(); }
    bool IsCompleted() override { return AlwaysTrue(); }
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    bool IsPassUnlessFailed() override { return AlwaysTrue(); }
    bool ShowsProgress() const override { return AlwaysFalse(); }

    class AlwaysUseToolFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class AlwaysUseTool::AlwaysUseToolFactory : public KX::SharedFactoryFor<AlwaysUseTool> {};
