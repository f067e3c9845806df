#pragma once
// MazDailyChallengesManager: the daily challenges of one profile. Each
// profile owns one; it runs as a frame task only while its profile is the
// current one. Scripts know it as the class "MazDailyChallengesManager",
// which has no base class.

#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaObject.h"

class MazDailyChallengesManager : public KX::BaseObject, public KX::LuaObject, public KX::iTask {
public:
    MazDailyChallengesManager();
    ~MazDailyChallengesManager() override;

    // The daily challenges on offer are not kept yet: there is nothing to
    // recompute, no challenge to open and no hero to announce. The frame's
    // Update stays the task's.
    using KX::iTask::Update;
    void Update() {}
    // Daily challenges whose shift was never offered.
    std::vector<KX::utf8string> GetUnopenedChallenges() const { return {}; }
    // Offers the challenge's shift: its star level becomes 0.
    void OpenChallenge(const KX::utf8string&) {}
    // Heroes of daily challenges the player was not told of yet.
    std::vector<KX::utf8string> GetUnnotifiedHeroes() const { return {}; }
    // Records in the current profile that the hero was announced.
    void MarkHeroNotified(const KX::utf8string& hero);

    class MazDailyChallengesManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class MazDailyChallengesManager::MazDailyChallengesManagerFactory
    : public KX::SharedFactoryFor<MazDailyChallengesManager> {};
