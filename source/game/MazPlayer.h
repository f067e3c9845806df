#pragma once
// MazPlayer: the game's profile: a Player with the currencies (the empty
// currency name is the money, "challenge_token" the diamonds), and the
// trophy and daily-challenge managers it owns, which tick as frame tasks only
// while it is the current profile. The profiles file rebuilds every profile
// by the class name "MazPlayer".

#include <memory>
#include <unordered_map>

#include "engine/core/SharedFactory.h"
#include "source/game/GameStatistics.h"
#include "source/game/Player.h"

class MazDailyChallengesManager;
class MazTrophyManager;

class MazPlayer : public Player {
public:
    explicit MazPlayer(const KX::utf8string& name = KX::utf8string());
    ~MazPlayer() override;

    // The Player's keys, then `class` "MazPlayer" and the currencies `m`.
    void Save(const KX::LuaVar& t) override;
    // The larger amount of each currency wins.
    void Merge(KX::AbstractPlayer& other) override;
    void Setup(const KX::LuaVar& description) override;
    // The engine's handling, then the managers join the application's frame
    // tasks (true) or leave them (false).
    void OnCurrentChanged(bool isCurrent) override;
    // The Player's reset, then the first shift unlocked and its first level
    // current. Currencies and managers stay.
    void ResetProgress() override;

    void AddCurrency(const KX::utf8string& currency, int amount);
    int GetCurrency(const KX::utf8string& currency) const;

    MazTrophyManager* GetTrophyManager() const { return m_TrophyManager.get(); }
    MazDailyChallengesManager* GetDailyChallengesManager() const { return m_DailyChallengesManager.get(); }
    // The counters kept over the profile's whole life.
    GameStatistics& GetGameStatistics() { return m_GameStatistics; }

    class MazPlayerFactory;
    // "MazPlayer" with base "Player".
    static void RegisterLuaClass(KX::LuaState* state);

private:
    std::unordered_map<KX::utf8string, int, KX::utf8stringHash> m_Currencies;
    std::shared_ptr<MazTrophyManager> m_TrophyManager;
    std::shared_ptr<MazDailyChallengesManager> m_DailyChallengesManager;
    GameStatistics m_GameStatistics;
};

class MazPlayer::MazPlayerFactory : public KX::SharedFactoryFor<MazPlayer> {};
