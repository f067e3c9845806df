#pragma once
// MazPlayer: the game's profile: a Player with the currencies (the empty
// currency name is the money, "challenge_token" the diamonds), and the
// trophy and daily-challenge managers it owns, which tick as frame tasks only
// while it is the current profile. The profiles file rebuilds every profile
// by the class name "MazPlayer". Scripts read `gameStats`, `shiftStats`,
// `trophyManager`, `dailyChallengesManager` and `money`, and call
// `foundMouse` and `setLastMapSpot`.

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

    // The Player's keys, then `class` "MazPlayer", the stored counters,
    // flags and texts, the game statistics' keys, the currencies `m`, the
    // per-episode and per-shift tables, the daily challenge's state and
    // `crossPromotion`.
    void Save(const KX::LuaVar& t) override;
    // The larger amount of each currency wins; the game statistics and the
    // records of every shift but the daily ones merge; the unlocked position
    // is worked out again from the records, but never moves back.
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

    // --- currencies: a missing one reads 0; spending has no lower bound,
    // so callers test the amount first ---
    void AddCurrency(const KX::utf8string& currency, int amount);
    // The amount taken away; the one amount without a negative (INT_MIN) is
    // refused with a log entry, leaving the currency as it was.
    void SpendCurrency(const KX::utf8string& currency, int amount);
    int GetCurrency(const KX::utf8string& currency) const;
    int GetMoney() const { return GetCurrency(KX::utf8string()); }
    void SpendMoney(int amount) { SpendCurrency(KX::utf8string(), amount); }
    int GetDiamonds() const { return GetCurrency(KX::utf8string(kDiamonds)); }
    static constexpr const char* kDiamonds = "challenge_token";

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

    // --- the daily challenge's stored state, kept for its manager: the
    // current challenge ("dcid"), the one started last ("dcpid"), its hero
    // ("dcheroid") and its window ("dcstart", "dcfinish", local times) ---
    const KX::utf8string& GetDailyChallengeId() const { return m_DcId; }
    void SetDailyChallengeId(const KX::utf8string& id) { m_DcId = id; }
    const KX::utf8string& GetPreviousDailyChallengeId() const { return m_DcPid; }
    void SetPreviousDailyChallengeId(const KX::utf8string& id) { m_DcPid = id; }
    const KX::utf8string& GetDailyHeroId() const { return m_DcHeroId; }
    void SetDailyHeroId(const KX::utf8string& id) { m_DcHeroId = id; }
    const KX::utf8string& GetDailyStart() const { return m_DcStart; }
    void SetDailyStart(const KX::utf8string& time) { m_DcStart = time; }
    const KX::utf8string& GetDailyFinish() const { return m_DcFinish; }
    void SetDailyFinish(const KX::utf8string& time) { m_DcFinish = time; }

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
    // Shifts of every kind whose hidden mouse was found.
    int CountMouseFoundShifts();
    // The unlocked position from the records: the first shift never
    // finished, walking past challenge shifts; once the walk runs off the
    // end, a position two shifts behind it.
    void RecomputeUnlockedPosition();
    // Trophies achieved ("trophy" n at status 2, or 3 once seen in the
    // trophy room), n up to the larger of the episode count and
    // `totalTrophyCount`.
    int CountTrophies();

    // --- the last started shift ("lslsepisodeid", "lslsshiftid") and
    // whether it was won and moved on ("lslssuccess") ---
    void SetLastStartedShift(int episode, int shift);
    void SetLastShiftSucceeded(bool succeeded) { m_LastShiftSucceeded = succeeded; }
    // Makes current the last started shift, or, once it was won, the next
    // shift after it that is no daily shift and no episode's last.
    void SelectLevelAfterLastPlayed();
    // The episode page the map shows first; -1 while unset. Not saved.
    int GetLastMapSpot() const { return m_LastMapSpot; }
    void SetLastMapSpot(int spot) { m_LastMapSpot = spot; }
    // The player met the lack of diamonds; not saved.
    bool GetNoDiamondsSeen() const { return m_NoDiamondsSeen; }
    void SetNoDiamondsSeen(bool seen) { m_NoDiamondsSeen = seen; }

    // --- the cross-promotion dialog's values, one per cross-promotion
    // shift, -1 until written; an index outside them is logged and ignored ---
    void SetStatValue(int index, int value);
    const std::vector<int32_t>& GetCrossPromotion() const { return m_CrossPromotion; }

    // --- the level-done dialog's daily-challenge marks ---
    int GetFirstTimeFacebookLogin() const { return m_FirstTimeFacebookLogin; }
    void SetCompletedDailyChallenge() { m_CompletedDailyChallenge = 1; }
    void IncrementCompletedDailyChallenge() { ++m_CompletedDailyChallenge; }
    int GetCompletedDailyChallenge() const { return m_CompletedDailyChallenge; }
    void SetPlayedChallengeFinishTime(const KX::utf8string& time) { m_PlayedChallengeFinishTime = time; }
    const KX::utf8string& GetPlayedChallengeFinishTime() const { return m_PlayedChallengeFinishTime; }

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
    // How far the first product unlock's hints have gone ("shpTut"): 0 none
    // shown, 3 all three.
    int GetProductTutorialStep() const { return m_ShpTut; }
    void SetProductTutorialStep(int step) { m_ShpTut = step; }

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
    struct SavedKeys;
    // The plain stored values, key by key, in their save order.
    static const SavedKeys& Keys();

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

    // --- stored values the scenes and dialogs keep here ---
    int32_t m_Dfti = 1;
    int32_t m_Uchar = 0;
    int32_t m_FirstTimeFacebookLogin = 0;
    int32_t m_PostcardShareReward = 0;
    int32_t m_MetagameShareReward = 0;
    int32_t m_CompletedDailyChallenge = 0;
    int32_t m_ShpTut = 0;
    bool m_Hssuic = false;
    bool m_MinigameFound = false;
    KX::utf8string m_PlayedChallengeFinishTime;
    // Distinct strings the level controller keeps ("hsuas").
    std::vector<KX::utf8string> m_Hsuas;
    // One flag per episode ("hseuic").
    std::vector<bool> m_EpisodeFlags;
    // The daily challenge's stored state, kept for its manager.
    KX::utf8string m_DcStart, m_DcFinish, m_DcId, m_DcPid, m_DcHeroId;
    int32_t m_LastStartedEpisode = 1;
    int32_t m_LastStartedShift = 1;
    bool m_LastShiftSucceeded = false;
    std::vector<int32_t> m_CrossPromotion;
    int m_LastMapSpot = -1;
    bool m_NoDiamondsSeen = false;
};

class MazPlayer::MazPlayerFactory : public KX::SharedFactoryFor<MazPlayer> {};

// The application's current player when it is a game profile of this game;
// null otherwise.
MazPlayer* GetCurrentMazPlayer();
