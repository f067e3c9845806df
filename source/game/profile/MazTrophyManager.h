#pragma once
// MazTrophyManager: the trophies of one profile, by index from 0. The trophy
// at index i is the profile's upgrade entry "trophy" i+1; each trophy's goal
// and progress are worked out from the profile whenever they are asked for,
// never stored. Each profile owns one manager; it runs as a frame task only
// while its profile is the current one. Scripts know it as the class
// "MazTrophyManager", which has no base class. When the branding asks for the
// store (`useSteam` is the boolean true) and the store has a user, awards are
// mirrored to the store's achievements, and the frame task delivers the
// store's results on the main thread while that user is logged on.

#include <memory>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaObject.h"
#include "source/game/profile/Trophy.h"

namespace KX {
class GameNode;
class ModifierGroup;
}  // namespace KX
class MazPlayer;

class MazTrophyManager : public KX::BaseObject, public KX::LuaObject, public KX::iTask {
public:
    // One trophy per `totalTrophyCount` (read once, here). Without an owner
    // (one made by class name) the manager works on the current profile.
    explicit MazTrophyManager(MazPlayer* owner = nullptr);
    ~MazTrophyManager() override;
    // The owner is going: from now on the manager works on no profile.
    void ReleaseOwner();

    // The celebration popups, under the parent (the game tree's root when
    // none is given), each queued behind the popup before it. The trophy
    // popup shows the trophy's texts with its goal and progress; the
    // product popup shows upgrade `level` (1 for "a") of the product.
    void ShowTrophyPopup(int index, KX::GameNode* parent);
    void ShowProductUnlockPopup(const KX::utf8string& product, int level, KX::GameNode* parent);

    // An index outside the trophy list is logged and answers 0 (or, for the
    // trophy itself, empty); an award of it does nothing.
    int GetProgress(int index);
    int GetGoal(int index);
    std::shared_ptr<Trophy> GetTrophy(int index) const;
    int GetTrophyCount() const { return static_cast<int>(m_Trophies.size()); }

    // The trophy's progress; with award, the trophy is first awarded (with
    // its popup) once the progress reaches the goal.
    int UpdateTrophy(int index, bool award);
    int CheckTrophyGoalReached(int index) { return UpdateTrophy(index, true); }
    // Marks a trophy not yet achieved as achieved in the profile, shows its
    // popup when asked to and, with the store in use and its user stats
    // there, sets its achievement.
    void AwardTrophy(int index, bool showPopup);
    // Awards every trophy up to `totalTrophyCount` (read again) whose goal
    // is reached, from index 0 up: an award late in the pass reaches the
    // trophy of all trophies only at the next check.
    void CheckAllTrophies();

    // The frame task: with the store in use, delivers its results; once the
    // user stats are there, sends the achievements of trophies awarded before.
    void Update(int elapsedMs) override;

    class MazTrophyManagerFactory;
    // "MazTrophyManager" without a base, with getGoal, awardTrophy and
    // checkTrophyGoalReached.
    static void RegisterLuaClass(KX::LuaState* state);

private:
    MazPlayer* Profile() const;
    // Whether the index is in the list; logs the caller's name when not.
    bool IsListed(int index, const char* what) const;

    // Sends the achievement of every trophy the profile has, once the store's
    // user stats are there: an award made before they came is not lost.
    void CatchUpWithSteam();
    // A group for the next popup: behind the last popup while it runs, else
    // at once on the application's animation tree.
    std::shared_ptr<KX::ModifierGroup> NextPopupGroup();

    MazPlayer* m_Owner;
    bool m_Owned;
    bool m_CaughtUpWithSteam = false;
    std::vector<std::shared_ptr<Trophy>> m_Trophies;
    std::shared_ptr<KX::ModifierGroup> m_PopupGroup;
};

class MazTrophyManager::MazTrophyManagerFactory : public KX::SharedFactoryFor<MazTrophyManager> {};
