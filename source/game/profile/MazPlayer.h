#pragma once
// MazPlayer: the game's profile: a Player with the currencies (the empty
// currency name is the money, "challenge_token" the diamonds), and the
// trophy and daily-challenge managers it owns, which tick as frame tasks only
// while it is the current profile. The profiles file rebuilds every profile
// by the class name "MazPlayer".

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/SharedFactory.h"
#include "source/game/profile/GameStatistics.h"
#include "source/game/profile/Player.h"
#include "source/game/profile/ShiftStatistics.h"

class MazDailyChallengesManager;
struct EndLevelInfo;
class MazTrophyManager;

class MazPlayer : public Player {
public:
    explicit MazPlayer(const KX::utf8string& name = KX::utf8string());
    ~MazPlayer() override;

    // The Player's keys, then `class` "MazPlayer", the game statistics' keys
    // and the currencies `m`.
    void Save(const KX::LuaVar& t) override;
    // The larger amount of each currency wins; the game statistics merge.
    void Merge(KX::AbstractPlayer& other) override;
    void Setup(const KX::LuaVar& description) override;
    // The engine's handling, then the managers join the application's frame
    // tasks (true) or leave them (false).
    void OnCurrentChanged(bool isCurrent) override;
    // The Player's reset, then the first shift unlocked and its first level
    // current. Currencies and managers stay.
    void ResetProgress() override;

    // The result of the last ended shift, kept (not saved) until the next
    // shift or the game scene takes it.
    const std::shared_ptr<EndLevelInfo>& GetLastEndLevelInfo() const { return m_LastEndLevelInfo; }
    void SetLastEndLevelInfo(const std::shared_ptr<EndLevelInfo>& info) { m_LastEndLevelInfo = info; }

    void AddCurrency(const KX::utf8string& currency, int amount);
    int GetCurrency(const KX::utf8string& currency) const;

    // The shift's found-mouse mark; each level's setup clears it.
    bool HasFoundMouse() const { return m_FoundMouse; }
    void SetFoundMouse(bool found) { m_FoundMouse = found; }
    // At the end of a level: a found mouse marks the current shift's record
    // (the first time also telling trophy 10) and hides the mouse hint for
    // good; the mark is cleared either way.
    void CommitFoundMouse();

    // --- introductions and the tutorial, saved as "seenIntroductionObjects"
    // and "TutorialCompleted" ---
    bool HasSeenIntroduction(const KX::utf8string& key) const { return m_SeenIntroductionObjects.count(key) != 0; }
    void AddSeenIntroduction(const KX::utf8string& key) { m_SeenIntroductionObjects.insert(key); }
    bool IsTutorialCompleted() const { return m_TutorialCompleted; }
    void SetTutorialCompleted(bool completed) { m_TutorialCompleted = completed; }

    // --- two story flags per regular shift: `which` true is the first (the
    // story before the shift's end), false the second. Outside the table a
    // flag reads true and is not written ---
    bool GetShiftFlag(int episode, int shift, bool which) const;
    void SetShiftFlag(int episode, int shift, bool which, bool value);

    // --- heroes already announced for daily challenges ("dcheroesnotified") ---
    bool IsDailyHeroNotified(const KX::utf8string& hero) const;
    // True appends the hero once; false removes it.
    void SetDailyHeroNotified(const KX::utf8string& hero, bool notified);

    // --- shift statistics: one record per shift of the configuration ---
    // The record of (episode, shift); outside the configuration a spare
    // record that stands for every such shift.
    ShiftStatistics& GetShiftStatisticsFor(int episode, int shift);
    // The current shift's record; null outside the configuration.
    ShiftStatistics* GetShiftStatistics();
    // Unless already set: once every challenge shift of the configuration
    // has its challenge completed, sets "AllChallengesCompleted" and saves
    // the profiles file.
    void CheckAllChallengesCompleted();
    bool GetAllChallengesCompleted() const { return m_AllChallengesCompleted; }
    // Every regular shift holds three stars and every challenge shift that is
    // no daily shift three challenge stars: the player holds every star.
    bool AreAllShiftsRatedThree();

    // --- adaptive difficulty: the stored level and the three-star strikes ---
    // The stored level, raised by `metadifficultyIncWhenGameFinished` (at
    // most to the highest level) once the game counts as finished: the last
    // episode's tenth regular shift completed and every star held.
    int GetMetadifficultyLevel();
    // The stored level moved by delta and kept within the bounds, then the
    // profiles file saved at once.
    void ChangeMetadifficulty(int delta);
    int GetMetadifficultyStrike() const { return m_Metadifficulty3StarsStrike; }
    void AddMetadifficultyStrike(int n);
    void SetMetadifficultyStrike(int n) { m_Metadifficulty3StarsStrike = n; }

    MazTrophyManager* GetTrophyManager() const { return m_TrophyManager.get(); }
    MazDailyChallengesManager* GetDailyChallengesManager() const { return m_DailyChallengesManager.get(); }
    // The counters kept over the profile's whole life.
    GameStatistics& GetGameStatistics() { return m_GameStatistics; }

    class MazPlayerFactory;
    // "MazPlayer" with base "Player".
    static void RegisterLuaClass(KX::LuaState* state);

    // Writes the profiles file now, when the application has its players.
    static void SaveProfiles();

private:
    std::shared_ptr<EndLevelInfo> m_LastEndLevelInfo;
    std::unordered_map<KX::utf8string, int, KX::utf8stringHash> m_Currencies;
    std::shared_ptr<MazTrophyManager> m_TrophyManager;
    std::shared_ptr<MazDailyChallengesManager> m_DailyChallengesManager;
    GameStatistics m_GameStatistics;
    bool m_FoundMouse = false;

    // --- shift statistics and adaptive difficulty ---
    std::vector<std::vector<ShiftStatistics>> m_ShiftStatistics;
    ShiftStatistics m_SpareShiftStatistics;
    bool m_AllChallengesCompleted = false;
    // Per episode, per regular shift: the two story flags.
    std::vector<std::vector<std::pair<bool, bool>>> m_StorySeenFlags;
    std::unordered_set<KX::utf8string, KX::utf8stringHash> m_SeenIntroductionObjects;
    bool m_TutorialCompleted = false;
    std::vector<KX::utf8string> m_DailyHeroesNotified;
    int32_t m_MetadifficultyLevel = 3;
    int32_t m_Metadifficulty3StarsStrike = 0;
};

class MazPlayer::MazPlayerFactory : public KX::SharedFactoryFor<MazPlayer> {};
