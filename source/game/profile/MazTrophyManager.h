#pragma once
// MazTrophyManager: the trophies of one profile. Each profile owns one; it
// runs as a frame task only while its profile is the current one. Scripts
// know it as the class "MazTrophyManager", which has no base class.

#include <vector>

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

    // Re-reads the trophy's progress and, with award, awards it once the
    // progress reaches its goal; returns the progress. No trophy has a goal
    // yet: each call is recorded.
    int UpdateTrophy(int index, bool award);
    // Awards the trophy, with its popup when asked.
    void AwardTrophy(int index, bool showPopup);
    struct TrophyCall {
        int index;
        bool flag;
    };
    const std::vector<TrophyCall>& GetUpdateCalls() const { return m_UpdateCalls; }
    const std::vector<TrophyCall>& GetAwardCalls() const { return m_AwardCalls; }

    class MazTrophyManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::vector<TrophyCall> m_UpdateCalls;
    std::vector<TrophyCall> m_AwardCalls;
};

class MazTrophyManager::MazTrophyManagerFactory : public KX::SharedFactoryFor<MazTrophyManager> {};
