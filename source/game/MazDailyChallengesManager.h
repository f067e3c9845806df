#pragma once
// MazDailyChallengesManager: the daily challenges of one profile. Each
// profile owns one; it runs as a frame task only while its profile is the
// current one. Scripts know it as the class "MazDailyChallengesManager",
// which has no base class.

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaObject.h"

class MazDailyChallengesManager : public KX::BaseObject, public KX::LuaObject, public KX::iTask {
public:
    MazDailyChallengesManager();
    ~MazDailyChallengesManager() override;

    class MazDailyChallengesManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class MazDailyChallengesManager::MazDailyChallengesManagerFactory
    : public KX::SharedFactoryFor<MazDailyChallengesManager> {};
