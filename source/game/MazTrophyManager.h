#pragma once
// MazTrophyManager: the trophies of one profile. Each profile owns one; it
// runs as a frame task only while its profile is the current one. Scripts
// know it as the class "MazTrophyManager", which has no base class.

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaObject.h"

namespace KX {
class GameNode;
}

class MazTrophyManager : public KX::BaseObject, public KX::LuaObject, public KX::iTask {
public:
    MazTrophyManager();
    ~MazTrophyManager() override;

    // Announces that choice `choice` of the product group became available,
    // over the node. There is no announcement dialog yet: it is logged.
    void ShowProductUnlockedPopup(const KX::utf8string& group, int choice, KX::GameNode* node);

    class MazTrophyManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);
};

class MazTrophyManager::MazTrophyManagerFactory : public KX::SharedFactoryFor<MazTrophyManager> {};
