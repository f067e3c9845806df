/*
 * Offers the player one challenge at a time, paired with a hero, and replaces it when its time
 * runs out. ReadScript fills the pools of challenges and heroes from a Lua script; the running
 * pair and its time window live in the player's profile as ids and date texts. The Update without
 * arguments rebuilds the members from that profile, so StartChallenge and ClearCurrentChallenge
 * write to the player first and then call it. The Update with an argument only refreshes the time
 * left and lets CheckForNewChallenge draw a successor. The script must be read before the profile
 * is evaluated, which Start takes care of.
 */
#include "source/game/profile/MazDailyChallengesManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageSender.h"
#include "engine/framework/MessageTypes.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "engine/platform/Time.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// A flat day of 24 hours, used where the local calendar gives no answer and as the nominal length
// in forced-hour mode.
constexpr int64_t kTicksPerDay = 86400LL * KX::kTimeUnitsPerSecond;
// A forced hour far outside the day still converges: past this many steps
// the search gives up rather than spin.
constexpr int kMaxDaySteps = 100000;

// Reads a global and removes it, so that the script's values do not outlive
// the load.
KX::LuaVar TakeGlobal(KX::LuaVar& globals, const char* name) {
    KX::LuaVar value = globals.Get(name);
    globals[name] = KX::LuaVar();
    return value;
}

// The number's text read as a base-10 integer from its leading digits
// (12.5 gives 12).
int IntegerFromText(const KX::LuaVar& value, const char* name) {
    // Texts are accepted as well as numbers, so "90" gives 90. A text without leading digits gives
    // 0 with no warning; only other types, nil included, are reported.
    if (!value.IsNumber() && !value.IsString()) {
        KX_LOG_WARNING("%s: \"%s\" is no number; 0 is used", MazDailyChallengesManager::kScript, name);
        return 0;
    }
    const KX::utf8string text = value.AsString();
    return KX::ClampToInt(std::strtoll(text.c_str(), nullptr, 10));
}

// Lua's own rule of truth: only nil and false are false. A script that sets forceHour = 0
// therefore turns the forced hour on.
bool IsTrue(const KX::LuaVar& value) { return !value.IsNil() && !(value.IsBoolean() && !value.ToBoolean()); }

// The keys of an entry's table: texts are taken only when they are strings,
// numbers only when they are numbers (truncated).
template <class Entry>
using TextKeys = std::initializer_list<std::pair<const char*, KX::utf8string Entry::*>>;
template <class Entry>
using NumberKeys = std::initializer_list<std::pair<const char*, int Entry::*>>;

// Each script key is tied to the member it fills, so a new plain key needs only a line here and
// its member in the entry.
const TextKeys<DailyChallengeEntry> kChallengeTexts = {{"chId", &DailyChallengeEntry::chId},
                                                       {"chImageId", &DailyChallengeEntry::chImageId},
                                                       {"locationImageId", &DailyChallengeEntry::locationImageId},
                                                       {"descriptionTextId", &DailyChallengeEntry::descriptionTextId}};
const NumberKeys<DailyChallengeEntry> kChallengeNumbers = {
    {"episodeId", &DailyChallengeEntry::episodeId},
    {"shiftId", &DailyChallengeEntry::shiftId},
    {"availableWhenCompleteEpisodeId", &DailyChallengeEntry::availableWhenCompleteEpisodeId},
    {"availableWhenCompleteShiftId", &DailyChallengeEntry::availableWhenCompleteShiftId},
    {"unavailableWhenCompleteEpisodeId", &DailyChallengeEntry::unavailableWhenCompleteEpisodeId},
    {"unavailableWhenCompleteShiftId", &DailyChallengeEntry::unavailableWhenCompleteShiftId}};
const TextKeys<DailyHeroEntry> kHeroTexts = {{"heroId", &DailyHeroEntry::heroId},
                                             {"baseAnimation", &DailyHeroEntry::baseAnimation},
                                             {"sectionAnimation", &DailyHeroEntry::sectionAnimation},
                                             {"heroImageId", &DailyHeroEntry::heroImageId}};
const NumberKeys<DailyHeroEntry> kHeroNumbers = {
    {"availableWhenCompleteEpisodeId", &DailyHeroEntry::availableWhenCompleteEpisodeId},
    {"availableWhenCompleteShiftId", &DailyHeroEntry::availableWhenCompleteShiftId}};

// One entry per table among the values, in the order the tables are walked;
// `more` reads what the key lists do not.
template <class Entry, class More>
void ReadEntries(const KX::LuaVar& tables, TextKeys<Entry> texts, NumberKeys<Entry> numbers,
                 std::vector<std::shared_ptr<const Entry>>& into, More more) {
    if (!tables.IsTable()) return;
    for (KX::LuaTableIterator it(tables), end; it != end; it.Next()) {
        const KX::LuaVar t = it.Value();
        if (!t.IsTable()) continue;
        auto entry = std::make_shared<Entry>();
        // A key that is missing or of the wrong type leaves the member at its value from
        // construction.
        for (const auto& [key, field] : texts) {
            const KX::LuaVar value = t.Get(key);
            if (value.IsString()) (*entry).*field = value.ToString();
        }
        for (const auto& [key, field] : numbers) {
            const KX::LuaVar value = t.Get(key);
            if (value.IsNumber()) (*entry).*field = KX::TruncateToInt(value.ToNumber());
        }
        // Runs after the key lists, so the callback can already check members such as episodeId.
        more(t, *entry);
        into.push_back(std::move(entry));
    }
}

// Both numbers below 1: no condition.
bool HasCondition(int episode, int shift) { return episode >= 1 || shift >= 1; }

// A cplv above 0 counts as won; GetUnseenAvailableChallenges treats one below 0 as not yet seen,
// which leaves 0 for seen but not won.
bool IsShiftCompleted(MazPlayer& player, int episode, int shift) {
    return player.GetShiftStatisticsFor(episode, shift).cplv > 0;
}

// An entry waits for a shift only while it names one the player has not won.
bool IsUnlocked(MazPlayer& player, int episode, int shift) {
    return !HasCondition(episode, shift) || IsShiftCompleted(player, episode, shift);
}

template <class Entry>
bool IsListed(const std::vector<std::shared_ptr<const Entry>>& list, const std::shared_ptr<const Entry>& entry) {
    return entry && std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

// A hero excludes challenges by id; one with an empty list can play them all.
bool DailyHeroEntry::CanPlay(const KX::utf8string& challengeId) const {
    return std::find(unavailableForChallenges.begin(), unavailableForChallenges.end(), challengeId) ==
           unavailableForChallenges.end();
}

MazDailyChallengesManager::MazDailyChallengesManager() : KX::iTask(KX::utf8string("MazDailyChallengesManager")) {
    BindLuaClass(KX::utf8string("MazDailyChallengesManager"));
}

MazDailyChallengesManager::~MazDailyChallengesManager() = default;

void MazDailyChallengesManager::Start() {
    ReadScript();
    Update();
}

void MazDailyChallengesManager::ReadScript() {
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!state) {
        KX_LOG_WARNING("The daily challenges have no script state: none are offered");
        return;
    }
    // The globals are emptied first, so that a value left by an earlier script is not mistaken for
    // one this script sets.
    KX::LuaVar globals = state->GetGlobals();
    for (const char* name :
         {"forceHour", "startOnlyWithDialog", "dailychallenges", "heroes", "availabilityTime", "timeForNewHour",
          "timeForNewMinute", "localNotificationScheduleDays", "localNotificationGenericTextId"})
        globals[name] = KX::LuaVar();
    state->DoFile(KX::utf8string(kScript));
    // Set even when the script leaves its globals unset: the numbers are then 0, each with a
    // warning, and both pools stay empty.
    m_ScriptRead = true;

    m_ForceHour = IsTrue(TakeGlobal(globals, "forceHour")) ? 1 : 0;
    m_StartOnlyWithDialog = IsTrue(TakeGlobal(globals, "startOnlyWithDialog")) ? 1 : 0;
    m_AvailabilityTime = IntegerFromText(TakeGlobal(globals, "availabilityTime"), "availabilityTime");
    m_TimeForNewHour = IntegerFromText(TakeGlobal(globals, "timeForNewHour"), "timeForNewHour");
    m_TimeForNewMinute = IntegerFromText(TakeGlobal(globals, "timeForNewMinute"), "timeForNewMinute");
    m_NotificationScheduleDays =
        IntegerFromText(TakeGlobal(globals, "localNotificationScheduleDays"), "localNotificationScheduleDays");
    TakeGlobal(globals, "localNotificationGenericTextId").TryToString(m_NotificationGenericTextId);
    TakeGlobal(globals, "localNotificationSuccessTextId").TryToString(m_NotificationSuccessTextId);
    TakeGlobal(globals, "localNotificationFailTextId").TryToString(m_NotificationFailTextId);

    // The current entries go with the old pool; Update finds them again.
    m_Challenges.clear();
    m_AvailableChallenges.clear();
    m_Challenge.reset();
    m_Heroes.clear();
    m_AvailableHeroes.clear();
    m_Hero.reset();
    ReadEntries(TakeGlobal(globals, "dailychallenges"), kChallengeTexts, kChallengeNumbers, m_Challenges,
                [](const KX::LuaVar&, DailyChallengeEntry& entry) {
                    // This only warns; the entry still joins the pool.
                    if (entry.episodeId < 1 || entry.shiftId < 1)
                        KX_LOG_WARNING("%s: the daily challenge \"%s\" names no shift (episode %d, shift %d)", kScript,
                                       entry.chId.c_str(), entry.episodeId, entry.shiftId);
                });
    ReadEntries(TakeGlobal(globals, "heroes"), kHeroTexts, kHeroNumbers, m_Heroes,
                [](const KX::LuaVar& t, DailyHeroEntry& entry) {
                    const KX::LuaVar excluded = t.Get("unavailableForChallenges");
                    // The list is read by the keys 1 to count, so it has to be free of gaps.
                    // Anything but a table means no exclusions.
                    const int count = excluded.IsTable() ? excluded.CountEntries() : 0;
                    for (int i = 1; i <= count; ++i)
                        entry.unavailableForChallenges.push_back(excluded.Get(i).AsString());
                });
}

// The periodic step leaves the pools as they are; what is unlocked is worked out again only by the
// full Update.
void MazDailyChallengesManager::Update(int) {
    if (!GetCurrentMazPlayer()) return;
    UpdateTimeLeft();
    CheckForNewChallenge();
}

// Searches from the back, so of several entries with the same id the one read last wins. An empty
// id stands for no running challenge and finds nothing.
MazDailyChallengesManager::ChallengeRef MazDailyChallengesManager::FindChallenge(const KX::utf8string& id) const {
    if (id.IsEmpty()) return nullptr;
    for (auto it = m_Challenges.rbegin(); it != m_Challenges.rend(); ++it)
        if ((*it)->chId == id) return *it;
    return nullptr;
}

// Same rule as FindChallenge: the last entry with the id wins.
MazDailyChallengesManager::HeroRef MazDailyChallengesManager::FindHero(const KX::utf8string& id) const {
    if (id.IsEmpty()) return nullptr;
    for (auto it = m_Heroes.rbegin(); it != m_Heroes.rend(); ++it)
        if ((*it)->heroId == id) return *it;
    return nullptr;
}

// True once the player has won the shift that retires this challenge. An unknown id or an entry
// without such a condition is never blocked; the condition is tested first because here its
// absence must mean false, while in IsUnlocked it means true.
bool MazDailyChallengesManager::IsChallengeBlocked(const KX::utf8string& id) const {
    const ChallengeRef entry = FindChallenge(id);
    MazPlayer* player = GetCurrentMazPlayer();
    if (!entry || !player ||
        !HasCondition(entry->unavailableWhenCompleteEpisodeId, entry->unavailableWhenCompleteShiftId))
        return false;
    return IsShiftCompleted(*player, entry->unavailableWhenCompleteEpisodeId, entry->unavailableWhenCompleteShiftId);
}

// Gives the moment of the daily change on the local calendar day that lies the given number of
// days from now, negative for the past. If the calendar conversion fails either way, whole 24-hour
// days are added to now instead.
int64_t MazDailyChallengesManager::ForcedTime(int64_t now, int days) const {
    std::tm local{};
    const std::time_t seconds = static_cast<std::time_t>(now / KX::kTimeUnitsPerSecond);
    if (!KX::ToLocalTime(seconds, local)) return now + days * kTicksPerDay;
    // Moving the calendar day rather than adding 24 hours keeps the change at the same local hour
    // when daylight saving begins or ends. The day may leave the month here, and FromLocalTime has
    // to carry it over.
    local.tm_mday += days;
    local.tm_hour = m_TimeForNewHour;
    local.tm_min = m_TimeForNewMinute;
    local.tm_sec = 0;
    // By the convention of std::tm, -1 leaves it to the conversion to find out whether daylight
    // saving applies on the target day.
    local.tm_isdst = -1;
    std::time_t forced = 0;
    if (!KX::FromLocalTime(local, forced)) return now + days * kTicksPerDay;
    return static_cast<int64_t>(forced) * KX::kTimeUnitsPerSecond;
}

// Without a forced hour the window opens now and lasts m_AvailabilityTime seconds: 3600 closes it
// one hour later. With one it runs from the latest daily change not after now to the following
// change.
void MazDailyChallengesManager::NewWindow(int64_t now, int64_t& start, int64_t& finish) const {
    if (m_ForceHour == 0) {
        start = now;
        finish = now + static_cast<int64_t>(m_AvailabilityTime) * KX::kTimeUnitsPerSecond;
        return;
    }
    // Steps back until the change is no longer in the future. With a change at 06:00 and now at
    // 03:00, today's lies ahead, so the window runs from yesterday 06:00 to today 06:00; at
    // exactly 06:00 it starts today.
    int days = 0;
    while (ForcedTime(now, days) > now && days > -kMaxDaySteps) --days;
    start = ForcedTime(now, days);
    finish = ForcedTime(now, days + 1);
}

void MazDailyChallengesManager::ReadWindow(MazPlayer& player) {
    m_StartText = player.GetDailyStart();
    m_FinishText = player.GetDailyFinish();
    bool startBad = false;
    bool finishBad = false;
    // An empty text is no error and leaves m_Start as it was.
    if (!m_StartText.IsEmpty() && !KX::TryParseDateTime(m_StartText, m_Start)) {
        KX_LOG_WARNING("Profile \"%s\": the daily challenge's start \"%s\" is no time; the last one known is kept",
                       player.GetName().c_str(), m_StartText.c_str());
        startBad = true;
    }
    if (!m_FinishText.IsEmpty() && !KX::TryParseDateTime(m_FinishText, m_Finish)) {
        KX_LOG_WARNING("Profile \"%s\": the daily challenge's end \"%s\" is no time; the last one known is kept",
                       player.GetName().c_str(), m_FinishText.c_str());
        finishBad = true;
    }
    // A side spoilt before this manager ever read it would leave the window
    // at 1970 and end the challenge at once: it is worked out from the other
    // side, or from a window started now, and stored sound again.
    const bool running = !m_ChallengeId.IsEmpty();
    // Only a running challenge needs its window, and only a side still at 0 has no earlier value
    // to fall back on.
    const bool repairStart = running && startBad && m_Start == 0;
    const bool repairFinish = running && finishBad && m_Finish == 0;
    if (!repairStart && !repairFinish) return;
    int64_t unused = 0;
    // A single spoilt side is rebuilt by NewWindow with the sound side in the place of now. For a
    // spoilt start in forced mode one tick is taken off the end: NewWindow accepts a change at
    // exactly the given time as the start, so passing the end itself would return the end. With an
    // end at 06:00 today, one tick less yields yesterday 06:00.
    if (repairStart && repairFinish) {
        NewWindow(KX::GetSystemTimeTicks(), m_Start, m_Finish);
    } else if (repairFinish) {
        NewWindow(m_Start, unused, m_Finish);
    } else if (m_ForceHour == 1) {
        // The daily change before the end.
        NewWindow(m_Finish - 1, m_Start, unused);
    } else {
        m_Start = m_Finish - static_cast<int64_t>(m_AvailabilityTime) * KX::kTimeUnitsPerSecond;
    }
    KX_LOG_WARNING("Profile \"%s\": the daily challenge's window is taken as %s to %s", player.GetName().c_str(),
                   KX::FormatDateTime(m_Start).c_str(), KX::FormatDateTime(m_Finish).c_str());
    // Only the repaired side is written back. The member text changes with it because
    // ClearCurrentChallenge later stores m_StartText in the profile.
    if (repairStart) {
        m_StartText = KX::FormatDateTime(m_Start);
        player.SetDailyStart(m_StartText);
    }
    if (repairFinish) {
        m_FinishText = KX::FormatDateTime(m_Finish);
        player.SetDailyFinish(m_FinishText);
    }
}

// Brings ids, entries, window, pools and time left in line with the profile, and ends a stored
// challenge that can no longer be offered.
void MazDailyChallengesManager::Update() {
    MazPlayer* player = GetCurrentMazPlayer();
    // Before the task's start has read the pool every stored challenge would
    // name no entry and be cleared, its shift's record with it.
    if (!player || !m_ScriptRead) return;
    m_ChallengeId = player->GetDailyChallengeId();
    m_Challenge = FindChallenge(m_ChallengeId);
    m_HeroId = player->GetDailyHeroId();
    m_Hero = FindHero(m_HeroId);
    ReadWindow(*player);

    // The heroes come first, since the challenges below are tested against this list.
    m_AvailableHeroes.clear();
    for (const HeroRef& hero : m_Heroes) {
        if (IsUnlocked(*player, hero->availableWhenCompleteEpisodeId, hero->availableWhenCompleteShiftId))
            m_AvailableHeroes.push_back(hero);
    }
    m_AvailableChallenges.clear();
    for (const ChallengeRef& challenge : m_Challenges) {
        const bool conditionMet =
            IsUnlocked(*player, challenge->availableWhenCompleteEpisodeId, challenge->availableWhenCompleteShiftId);
        // A challenge is offered only if some unlocked hero can play it, so a draw from this list
        // also finds a partner.
        const bool paired = std::any_of(m_AvailableHeroes.begin(), m_AvailableHeroes.end(),
                                        [&](const HeroRef& hero) { return hero->CanPlay(challenge->chId); });
        if (conditionMet && paired && !IsChallengeBlocked(challenge->chId)) m_AvailableChallenges.push_back(challenge);
    }

    // With a challenge running the next change is its end; otherwise it is the first one not
    // before now. For a change at 06:00 and now at 09:00 that is tomorrow 06:00.
    if (m_ForceHour == 1) {
        if (m_Challenge) {
            m_NextNewTime = m_Finish;
        } else {
            const int64_t now = KX::GetSystemTimeTicks();
            int days = 0;
            while (ForcedTime(now, days) < now && days < kMaxDaySteps) ++days;
            m_NextNewTime = ForcedTime(now, days);
        }
    }
    const bool challengeOffered = std::any_of(m_AvailableChallenges.begin(), m_AvailableChallenges.end(),
                                              [&](const ChallengeRef& c) { return c->chId == m_ChallengeId; });
    // A challenge that became blocked while running is left alone until its time ends; it is
    // merely kept out of new draws. One that has lost its entry, its unlocking or its last
    // possible hero is ended at once.
    if (!m_ChallengeId.IsEmpty() && !challengeOffered && !IsChallengeBlocked(m_ChallengeId)) {
        // ClearCurrentChallenge calls Update again, this time with empty ids, so both checks pass
        // and the inner call completes the work. That is why nothing may follow here.
        ClearCurrentChallenge();
        return;
    }
    const bool heroOffered = std::any_of(m_AvailableHeroes.begin(), m_AvailableHeroes.end(),
                                         [&](const HeroRef& h) { return h->heroId == m_HeroId; });
    // Losing the hero ends the challenge too, since the two are stored and played as a pair.
    if (!m_HeroId.IsEmpty() && !heroOffered) {
        ClearCurrentChallenge();
        return;
    }
    UpdateTimeLeft();
}

void MazDailyChallengesManager::UpdateTimeLeft() {
    if (m_ChallengeId.IsEmpty()) {
        m_TimeLeftMs = 0;
        return;
    }
    const int64_t now = KX::GetSystemTimeTicks();
    // Without a forced hour the end is counted from the start with the script's current duration,
    // not taken from the stored end, so a changed availabilityTime also applies to a running
    // challenge.
    const int64_t end =
        m_ForceHour == 0 ? m_Start + static_cast<int64_t>(m_AvailabilityTime) * KX::kTimeUnitsPerSecond : m_Finish;
    // Negative once the end has passed. The division drops fractions, so less than a millisecond
    // left already counts as 0, which is over.
    m_TimeLeftMs = KX::ClampToInt((end - now) / KX::kTimeUnitsPerMillisecond);
}

// Does nothing while time is left. With no challenge running the time left is 0, so every call
// tries to start one.
void MazDailyChallengesManager::CheckForNewChallenge() {
    if (m_TimeLeftMs > 0) return;
    KX::Rand& random = KX::Random::Get();
    // The cast can produce a negative int, for which plain % would give a negative index;
    // IntModulo has to return 0 to n - 1.
    const auto randomBelow = [&random](int n) { return KX::IntModulo(static_cast<int>(random.NextBits(32)), n); };

    // The pair is drawn and copied as ids before ClearCurrentChallenge runs, because that call
    // rebuilds the available lists.
    KX::utf8string challenge;
    KX::utf8string hero;
    const int n = static_cast<int>(m_AvailableChallenges.size());
    if (n > 0) {
        int index = randomBelow(n);
        MazPlayer* player = GetCurrentMazPlayer();
        // Avoids repeating the last challenge if there is another. The step of 1 to n - 1 never
        // leads back to the same index: with n = 4 and index 2 it reaches 3, 0 or 1.
        if (player && m_AvailableChallenges[index]->chId == player->GetPreviousDailyChallengeId() && n > 1)
            index = (index + 1 + randomBelow(n - 1)) % n;
        challenge = m_AvailableChallenges[index]->chId;
        std::vector<HeroRef> partners;
        for (const HeroRef& candidate : m_AvailableHeroes)
            if (candidate->CanPlay(challenge)) partners.push_back(candidate);
        if (!partners.empty()) hero = partners[randomBelow(static_cast<int>(partners.size()))]->heroId;
    }
    // When a daily change passes with nothing running, the clearing still runs, because its Update
    // moves m_NextNewTime on to the next change.
    const bool newDay = m_ForceHour == 1 && m_NextNewTime <= KX::GetSystemTimeTicks();
    if (!m_ChallengeId.IsEmpty() || newDay) ClearCurrentChallenge();
    // An expired challenge is already cleared by now, even if its successor has to wait for a mode
    // other than 0.
    const bool mayStart = m_StartOnlyWithDialog == 0 || m_Mode != 0;
    if (!challenge.IsEmpty() && !hero.IsEmpty() && mayStart) StartChallenge(challenge, hero);
}

// Checks at once, so a challenge held back by m_StartOnlyWithDialog need not wait for the next
// periodic step. One with time left is not disturbed.
void MazDailyChallengesManager::SetMode(int mode) {
    m_Mode = mode;
    CheckForNewChallenge();
}

// Drops the shift's earlier result, so that a challenge coming round again does not start as
// already won. The star level is set after Reset, so it has the last word.
void MazDailyChallengesManager::ResetShiftOf(MazPlayer& player, const DailyChallengeEntry& entry) {
    ShiftStatistics& record = player.GetShiftStatisticsFor(entry.episodeId, entry.shiftId);
    record.Reset();
    record.SetStarLevel(0);
}

void MazDailyChallengesManager::StartChallenge(const KX::utf8string& challengeId, const KX::utf8string& heroId) {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    int64_t start = 0;
    int64_t finish = 0;
    NewWindow(KX::GetSystemTimeTicks(), start, finish);
    player->SetDailyChallengeId(challengeId);
    // Remembered from the start, since the current id is emptied on clearing and the next draw
    // still has to know what to avoid.
    player->SetPreviousDailyChallengeId(challengeId);
    player->SetDailyHeroId(heroId);
    player->SetDailyStart(KX::FormatDateTime(start));
    player->SetDailyFinish(KX::FormatDateTime(finish));
    if (const ChallengeRef entry = FindChallenge(challengeId)) ResetShiftOf(*player, *entry);
    Update();
}

void MazDailyChallengesManager::ClearCurrentChallenge() {
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return;
    // Needs the entry, so it must come before m_Challenge is reset below.
    if (m_Challenge) ResetShiftOf(*player, *m_Challenge);
    m_ChallengeId = KX::utf8string();
    m_HeroId = KX::utf8string();
    m_FinishText = KX::utf8string();
    m_Challenge.reset();
    m_Hero.reset();
    m_TimeLeftMs = 0;
    player->SetDailyChallengeId(m_ChallengeId);
    player->SetDailyHeroId(m_HeroId);
    // The start text is kept and written back, while the ids and the end are emptied.
    player->SetDailyStart(m_StartText);
    player->SetDailyFinish(m_FinishText);
    Update();
    // Sent after Update, so the ids, pools and times are already refreshed when the message goes
    // out.
    if (KX::MessageSender* sender = KX::MessageSender::GetApplicationSender())
        sender->PostMessage(KX::Message(kChangedMessage), KX::GetPostMode(kChangedMessage));
}

int MazDailyChallengesManager::GetAvailabilityMs() const {
    if (m_ForceHour == 1) return static_cast<int>(kTicksPerDay / KX::kTimeUnitsPerMillisecond);
    if (m_Challenge) return KX::ClampToInt((m_Finish - m_Start) / KX::kTimeUnitsPerMillisecond);
    // Widened to 64 bits before multiplying: 30 days are 2592000 seconds, or 2592000000 ms, more
    // than an int holds, so the result is clamped.
    return KX::ClampToInt(static_cast<int64_t>(m_AvailabilityTime) * 1000);
}

// For a running challenge this is the value of the last UpdateTimeLeft, not a fresh reading. With
// none running it is the wait until the next daily change, or the full duration if no hour is
// forced.
int MazDailyChallengesManager::GetTimeLeftMs() const {
    if (m_Challenge) return m_TimeLeftMs;
    if (m_ForceHour == 1)
        return KX::ClampToInt((m_NextNewTime - KX::GetSystemTimeTicks()) / KX::kTimeUnitsPerMillisecond);
    return KX::ClampToInt(static_cast<int64_t>(m_AvailabilityTime) * 1000);
}

std::vector<KX::utf8string> MazDailyChallengesManager::GetUnseenAvailableChallenges() {
    std::vector<KX::utf8string> unseen;
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return unseen;
    for (const ChallengeRef& challenge : m_AvailableChallenges)
        if (player->GetShiftStatisticsFor(challenge->episodeId, challenge->shiftId).cplv < 0)
            unseen.push_back(challenge->chId);
    return unseen;
}

void MazDailyChallengesManager::MarkChallengeSeen(const KX::utf8string& challengeId) {
    MazPlayer* player = GetCurrentMazPlayer();
    const ChallengeRef entry = FindChallenge(challengeId);
    if (!player || !entry) return;
    ShiftStatistics& record = player->GetShiftStatisticsFor(entry->episodeId, entry->shiftId);
    // Only an unseen record is touched; otherwise marking a won shift would take its stars away.
    if (record.cplv < 0) record.SetStarLevel(0);
}

// Lists the unlocked heroes whose notified flag is not set in the profile; MarkHeroNotified sets
// it and so takes them off this list.
std::vector<KX::utf8string> MazDailyChallengesManager::GetUnnotifiedAvailableHeroes() {
    std::vector<KX::utf8string> unnotified;
    MazPlayer* player = GetCurrentMazPlayer();
    if (!player) return unnotified;
    for (const HeroRef& hero : m_AvailableHeroes)
        if (!player->IsDailyHeroNotified(hero->heroId)) unnotified.push_back(hero->heroId);
    return unnotified;
}

void MazDailyChallengesManager::MarkHeroNotified(const KX::utf8string& heroId) {
    MazPlayer* player = GetCurrentMazPlayer();
    // Ids that name no hero of the pool are ignored, which keeps stray flags out of the profile.
    if (player && FindHero(heroId)) player->SetDailyHeroNotified(heroId, true);
}

void MazDailyChallengesManager::RegisterLuaClass(KX::LuaState* state) {
    // The class name has to match the one the constructor passes to BindLuaClass.
    KX::DefineLuaClass(state, KX::utf8string("MazDailyChallengesManager"), KX::utf8string());
}
