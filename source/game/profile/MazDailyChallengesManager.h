#pragma once
// MazDailyChallengesManager: the daily challenges of one profile. A daily
// challenge is a shift played with a hero, both drawn from the pool of
// "script/DailyChallenges.lua", on offer for a window of time and then
// replaced. The current choice and its window live in the current profile
// ("dcid", "dcpid", "dcheroid", "dcstart", "dcfinish"), so it survives
// restarts; the manager rebuilds its view from them. Each profile owns one;
// it runs as a frame task only while its profile is the current one, and
// always works on the current profile. Scripts know it as the class
// "MazDailyChallengesManager", which has no base class.
//
// Times are 100-nanosecond units since 1970 read from the platform's
// calendar clock (KX::GetSystemTimeTicks); durations handed out are
// milliseconds. A "day" of the forced hour is a calendar day of local time,
// so a window over a daylight-saving change still runs from the set hour to
// the set hour.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/framework/iTask.h"
#include "engine/script/LuaObject.h"

class MazPlayer;

// One daily challenge of the pool: the shift played and when it is offered.
// A condition shift given as two numbers below 1 is no condition.
struct DailyChallengeEntry {
    KX::utf8string chId;
    int episodeId = 0;
    int shiftId = 0;
    int availableWhenCompleteEpisodeId = 0;
    int availableWhenCompleteShiftId = 0;
    int unavailableWhenCompleteEpisodeId = 0;
    int unavailableWhenCompleteShiftId = 0;
    KX::utf8string chImageId;
    KX::utf8string locationImageId;
    KX::utf8string descriptionTextId;
};

// One hero: when it is offered, the look it gives the daily level's hero
// and the challenges it is never paired with.
struct DailyHeroEntry {
    KX::utf8string heroId;
    int availableWhenCompleteEpisodeId = 0;
    int availableWhenCompleteShiftId = 0;
    KX::utf8string baseAnimation;
    KX::utf8string sectionAnimation;
    KX::utf8string heroImageId;
    std::vector<KX::utf8string> unavailableForChallenges;

    bool CanPlay(const KX::utf8string& challengeId) const;
};

class MazDailyChallengesManager : public KX::BaseObject, public KX::LuaObject, public KX::iTask {
public:
    using ChallengeRef = std::shared_ptr<const DailyChallengeEntry>;
    using HeroRef = std::shared_ptr<const DailyHeroEntry>;

    // The engine message posted, without payload, whenever the daily
    // challenge is cleared: the screens learn that it changed.
    static constexpr int kChangedMessage = 4353;
    static constexpr const char* kScript = "script/DailyChallenges.lua";

    MazDailyChallengesManager();
    ~MazDailyChallengesManager() override;

    // --- the frame task: the script is read once at the start; every frame
    // with a current profile counts down and replaces a challenge whose
    // time is up ---
    void Start() override;
    void Update(int elapsedMs) override;

    // Rebuilds the view of the current profile's challenge and works out
    // what is on offer. A challenge or hero no longer on offer is cleared at
    // once, unless the challenge was withdrawn by completing its blocking
    // shift: that one runs out its time. Nothing happens before the task's
    // start has read the script.
    void Update();
    // Non-zero while the daily dialog asks for a new challenge; then checks
    // for one.
    void SetMode(int mode);
    // Makes the challenge with that hero current in the profile for a new
    // window, its shift's record starting unplayed.
    void StartChallenge(const KX::utf8string& challengeId, const KX::utf8string& heroId);
    // Ends the current challenge (its shift's record starting unplayed
    // again) and tells the screens. The start of the last window stays.
    void ClearCurrentChallenge();

    // A window's length in milliseconds, and what is left of the current one
    // (with none: the time until the next daily change, or a whole window).
    int GetAvailabilityMs() const;
    int GetTimeLeftMs() const;
    int GetTimeForNewHour() const { return m_TimeForNewHour; }
    int GetTimeForNewMinute() const { return m_TimeForNewMinute; }

    const ChallengeRef& GetChallenge() const { return m_Challenge; }
    const HeroRef& GetHero() const { return m_Hero; }
    const std::vector<ChallengeRef>& GetAvailableChallenges() const { return m_AvailableChallenges; }
    const std::vector<HeroRef>& GetAvailableHeroes() const { return m_AvailableHeroes; }

    // --- what the end of a shift asks (nothing without a current profile) ---
    // Challenges on offer whose shift was never opened.
    std::vector<KX::utf8string> GetUnseenAvailableChallenges();
    // Opens the challenge's shift (star level 0) when it was never opened.
    void MarkChallengeSeen(const KX::utf8string& challengeId);
    // Heroes on offer the player was not told of yet.
    std::vector<KX::utf8string> GetUnnotifiedAvailableHeroes();
    // Records in the current profile that the hero was announced.
    void MarkHeroNotified(const KX::utf8string& heroId);

    class MazDailyChallengesManagerFactory;
    static void RegisterLuaClass(KX::LuaState* state);

private:
    void ReadScript();
    void UpdateTimeLeft();
    void CheckForNewChallenge();
    // Reads the stored window; a text that does not parse keeps what was
    // known, and a side never known is worked out from the other.
    void ReadWindow(MazPlayer& player);
    // The window a challenge started now gets.
    void NewWindow(int64_t now, int64_t& start, int64_t& finish) const;
    ChallengeRef FindChallenge(const KX::utf8string& id) const;
    HeroRef FindHero(const KX::utf8string& id) const;
    bool IsChallengeBlocked(const KX::utf8string& id) const;
    // A "day" from the forced time of today: that many calendar days later
    // (earlier when negative), at the forced hour and minute of local time.
    int64_t ForcedTime(int64_t now, int days) const;
    // The current challenge's shift record starts unplayed.
    void ResetShiftOf(MazPlayer& player, const DailyChallengeEntry& entry);

    std::vector<ChallengeRef> m_Challenges;
    std::vector<ChallengeRef> m_AvailableChallenges;
    std::vector<HeroRef> m_Heroes;
    std::vector<HeroRef> m_AvailableHeroes;
    int m_AvailabilityTime = 0;
    int m_TimeForNewHour = 0;
    int m_TimeForNewMinute = 0;
    // Read and kept; nothing in the game uses them.
    int m_NotificationScheduleDays = 0;
    KX::utf8string m_NotificationGenericTextId;
    KX::utf8string m_NotificationSuccessTextId;
    KX::utf8string m_NotificationFailTextId;
    KX::utf8string m_ChallengeId;
    ChallengeRef m_Challenge;
    int m_TimeLeftMs = 0;
    int64_t m_Start = 0;
    int64_t m_Finish = 0;
    int64_t m_NextNewTime = 0;
    KX::utf8string m_StartText;
    KX::utf8string m_FinishText;
    KX::utf8string m_HeroId;
    HeroRef m_Hero;
    int m_Mode = 0;
    int m_ForceHour = 1;
    int m_StartOnlyWithDialog = 0;
    bool m_ScriptRead = false;
};

class MazDailyChallengesManager::MazDailyChallengesManagerFactory
    : public KX::SharedFactoryFor<MazDailyChallengesManager> {};
