#pragma once
// Each stock taken from a station must be restocked within "duration" ms:
// every withdrawal starts a countdown, every restock of that station stops
// its oldest one, and a countdown that runs out fails. The count shows the
// seconds left to the most urgent restock, whose station the bar's icon
// shows. "doStockIngredient" watches one station only. Passes at the end
// unless it failed.

#include <map>
#include <vector>

#include "source/game/challenges/Challenge.h"

class RestockWithinTime : public Challenge {
public:
    RestockWithinTime();
    void Setup(const KX::LuaVar& description) override;
    void Update(int dtMs) override;
    void OnStockAdded(const KX::utf8string& objectName, int stock, int amount) override;
    bool IsCompleted() override { return AlwaysTrue(); }
    bool CompletesOnGoal() override { return AlwaysFalse(); }
    float GetAlertFraction() override { return kAlertFraction; }

    class RestockWithinTimeFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ShowStation(const KX::utf8string& name);

    // Ordered by name, so that of two equally urgent stations the same one
    // is always shown.
    std::map<KX::utf8string, std::vector<float>> m_RestockTimers;
    float m_Duration = -1.0f;
    KX::utf8string m_ShownObject;
    KX::utf8string m_StockIngredient;
};

class RestockWithinTime::RestockWithinTimeFactory : public KX::SharedFactoryFor<RestockWithinTime> {};
