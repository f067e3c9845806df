/*
 * Holds one game profile and moves it between C++ members and the Lua table of the profiles file.
 * The constructor sizes the per-episode and per-shift tables from the current EpisodesConfig, and
 * Setup fills only places that exist by then, so the configuration has to be loaded before a
 * profile is built. Save and Setup mirror each other key by key, and Merge folds in a second copy
 * of the profile and then works out the unlocked position again. Per-shift progress goes through
 * GetShiftStatisticsFor, which the completion checks, the difficulty level and the recount share.
 * Becoming the current profile puts the two owned managers into the frame tasks.
 */
#include "source/game/profile/MazPlayer.h"

#include <algorithm>
#include <climits>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/app/MazApp.h"
#include "source/game/difficulty/MetadifficultyGlobals.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazDailyChallengesManager.h"
#include "source/game/profile/MazTrophyManager.h"

namespace {

// The shift a game counts as finished at: the last episode's tenth regular one.
constexpr int kFinishingRegularShift = 10;

// The trophy of the hidden mouse.
constexpr int kMouseTrophy = 10;

// A list of strings in the order given; the values of a stored list joined
// in its own order, each once.
void WriteStrings(KX::LuaVar& out, const char* key, const std::vector<KX::utf8string>& strings) {
    // Lua lists count from 1, so strings[0] lands at key 1. An empty vector still stores an empty
    // table under the key.
    KX::LuaVar list = out.NewTable();
    for (size_t i = 0; i < strings.size(); ++i) list[static_cast<int>(i) + 1] = strings[i];
    out[key] = list;
}

// Anything but a table gives an empty result, and values that are neither strings nor numbers are
// skipped. A repeated text keeps its first place: "a", "b", "a" reads as "a", "b".
std::vector<KX::utf8string> ReadStrings(const KX::LuaVar& list) {
    std::vector<KX::utf8string> strings;
    if (!list.IsTable()) return strings;
    const auto take = [&strings](const KX::LuaVar& value) {
        if (!value.IsString() && !value.IsNumber()) return;
        const KX::utf8string text = value.AsString();
        if (std::find(strings.begin(), strings.end(), text) == strings.end()) strings.push_back(text);
    };
    // The numbered part is read first because a table iterator promises no order. The second pass
    // then adds what the first could not reach, such as values behind a hole or under text keys;
    // values already taken are dropped by the duplicate test in take.
    for (int i = 1; i <= list.GetLength(); ++i) take(list.Get(i));
    for (KX::LuaTableIterator it(list), end; it != end; it.Next()) take(it.Value());
    return strings;
}

}  // namespace

// Pairs a key of the stored table with the member that holds its value, grouped by type. Save and
// Setup walk the same lists, so one entry added here is both written and read back.
struct MazPlayer::SavedKeys {
    template <class T>
    struct Key {
        const char* name;
        // A pointer to member rather than an address: one shared table serves every profile, and
        // `this->*member` picks the profile's own value.
        T MazPlayer::*member;
    };
    std::vector<Key<int32_t>> numbers;
    std::vector<Key<bool>> flags;
    std::vector<Key<KX::utf8string>> texts;
};

const MazPlayer::SavedKeys& MazPlayer::Keys() {
    // Built once, at the first call. The three brace groups must follow the order of the struct's
    // fields: numbers, flags, texts. The key texts are the stored format, so under a renamed key
    // the values in existing files are no longer found.
    static const SavedKeys keys{
        {{"dfti", &MazPlayer::m_Dfti},
         {"uchar", &MazPlayer::m_Uchar},
         {"FirstTimeFacebookLogin", &MazPlayer::m_FirstTimeFacebookLogin},
         {"PostcardShareReward", &MazPlayer::m_PostcardShareReward},
         {"MetagameShareReward", &MazPlayer::m_MetagameShareReward},
         {"MetadifficultyLevel", &MazPlayer::m_MetadifficultyLevel},
         {"m_Metadifficulty3StarsStrike", &MazPlayer::m_Metadifficulty3StarsStrike},
         {"CompletedDailyChallenge", &MazPlayer::m_CompletedDailyChallenge},
         {"shpTut", &MazPlayer::m_ShpTut},
         {"lslsshiftid", &MazPlayer::m_LastStartedShift},
         {"lslsepisodeid", &MazPlayer::m_LastStartedEpisode}},
        {{"AllChallengesCompleted", &MazPlayer::m_AllChallengesCompleted},
         {"TutorialCompleted", &MazPlayer::m_TutorialCompleted},
         {"MinigameFound", &MazPlayer::m_MinigameFound},
         {"hssuic", &MazPlayer::m_Hssuic},
         {"lslssuccess", &MazPlayer::m_LastShiftSucceeded}},
        {{"PlayedChallengeFinishTime", &MazPlayer::m_PlayedChallengeFinishTime},
         {"dcstart", &MazPlayer::m_DcStart},
         {"dcfinish", &MazPlayer::m_DcFinish},
         {"dcid", &MazPlayer::m_DcId},
         {"dcpid", &MazPlayer::m_DcPid},
         {"dcheroid", &MazPlayer::m_DcHeroId}},
    };
    return keys;
}

MazPlayer::MazPlayer(const KX::utf8string& name)
    : Player(name),
      m_TrophyManager(std::make_shared<MazTrophyManager>(this)),
      m_DailyChallengesManager(std::make_shared<MazDailyChallengesManager>()) {
    BindLuaClass(KX::utf8string("MazPlayer"));
    // Without a configuration the tables stay empty: every shift lookup then ends at the spare
    // record and every story flag reads true.
    if (EpisodesConfig* config = EpisodesConfig::Current()) {
        const auto episodes = static_cast<size_t>(config->GetEpisodeCount());
        m_ShiftStatistics.resize(episodes);
        m_StorySeenFlags.resize(episodes);
        m_EpisodeFlags.resize(episodes);
        for (size_t e = 0; e < episodes; ++e) {
            const int episode = static_cast<int>(e) + 1;
            m_ShiftStatistics[e].resize(static_cast<size_t>(config->GetShiftCount(episode)));
            // This row counts regular shifts only, while the statistics row above counts all of
            // them. With 12 shifts of which 10 are regular, the rows hold 12 records and 10 flag
            // pairs, so the two must not share an index.
            m_StorySeenFlags[e].resize(static_cast<size_t>(config->GetRegularShiftCount(episode)));
        }
        m_CrossPromotion.assign(static_cast<size_t>(config->CountShiftsOfSecondKind()), -1);
    }
}

// The trophy manager may outlive its profile in the frame tasks: it must not
// reach back into a profile that is gone.
MazPlayer::~MazPlayer() { m_TrophyManager->ReleaseOwner(); }

// A currency not held yet is created at 0 before the sum. The addition runs in long long because
// two ints can overflow: 2147483000 + 1000 is brought back to 2147483647.
void MazPlayer::AddCurrency(const KX::utf8string& currency, int amount) {
    // A sum beyond the stored integer's range stays at its limit.
    m_Currencies[currency] = KX::ClampToInt(static_cast<long long>(m_Currencies[currency]) + amount);
}

void MazPlayer::SpendCurrency(const KX::utf8string& currency, int amount) {
    // Negating INT_MIN overflows an int, which is undefined behaviour in C++, so it must be caught
    // before the minus sign below.
    if (amount == INT_MIN) {
        KX_LOG_WARNING("Spending %d of the currency \"%s\" is refused: the amount has no negative", amount,
                       currency.c_str());
        return;
    }
    // The balance may go below zero: spending 30 of a currency that is not held leaves -30. A
    // negative amount adds instead.
    AddCurrency(currency, -amount);
}

// Looks up with find, since operator[] would create an entry and could not be used in a const
// method.
int MazPlayer::GetCurrency(const KX::utf8string& currency) const {
    const auto found = m_Currencies.find(currency);
    return found == m_Currencies.end() ? 0 : found->second;
}

// Positions count from 1. The lower bounds are tested before the subtraction, because shift 0
// would turn into a huge size_t index. The spare record can be written like any other, and what is
// written there is read back for every position outside the tables, so a caller that must tell the
// difference uses GetShiftStatistics.
ShiftStatistics& MazPlayer::GetShiftStatisticsFor(int episode, int shift) {
    if (episode < 1 || episode > static_cast<int>(m_ShiftStatistics.size())) return m_SpareShiftStatistics;
    std::vector<ShiftStatistics>& shifts = m_ShiftStatistics[static_cast<size_t>(episode - 1)];
    if (shift < 1 || shift > static_cast<int>(shifts.size())) return m_SpareShiftStatistics;
    return shifts[static_cast<size_t>(shift - 1)];
}

ShiftStatistics* MazPlayer::GetShiftStatistics() {
    ShiftStatistics& record = GetShiftStatisticsFor(m_Episode, m_Shift);
    // The spare record is recognised by its address, not by its contents, which could equal those
    // of a real record.
    return &record == &m_SpareShiftStatistics ? nullptr : &record;
}

// The flag is only ever set here, and the early return makes the profiles file be saved once
// rather than at each later call. A configuration without challenge shifts gives 0 of 0 and counts
// as completed.
void MazPlayer::CheckAllChallengesCompleted() {
    if (m_AllChallengesCompleted) return;
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!config) return;
    int challengeShifts = 0;
    int completed = 0;
    for (int e = 1; e <= config->GetEpisodeCount(); ++e) {
        for (int s = 1; s <= config->GetShiftCount(e); ++s) {
            if (!config->IsChallengeShift(e, s)) continue;
            ++challengeShifts;
            if (GetShiftStatisticsFor(e, s).hcc) ++completed;
        }
    }
    if (completed != challengeShifts) return;
    m_AllChallengesCompleted = true;
    SaveProfiles();
}

void MazPlayer::CommitFoundMouse() {
    if (!m_FoundMouse) return;
    ShiftStatistics* record = GetShiftStatistics();
    // A record already marked skips the trophy, so finding the same shift's mouse again does not
    // count twice. The mark is set before the trophy call, so CountMouseFoundShifts includes this
    // shift by then.
    if (record && !record->fms) {
        record->fms = true;
        m_TrophyManager->UpdateTrophy(kMouseTrophy, true);
    }
    SetNeverShowHint(KX::utf8string("mouse"));
    m_FoundMouse = false;
}

int MazPlayer::CountMouseFoundShifts() {
    int found = 0;
    for (const std::vector<ShiftStatistics>& shifts : m_ShiftStatistics)
        for (const ShiftStatistics& record : shifts) found += record.fms ? 1 : 0;
    return found;
}

// Without a configuration the stored position stays as it is. If the record of shift 1 in episode
// 1 has `ntsf` 0, the walk ends before its first step and the result is (1, 1).
void MazPlayer::RecomputeUnlockedPosition() {
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!config) return;
    int episode = 1, shift = 1;
    int behindEpisode = 1, behindShift = 3;
    while (GetShiftStatisticsFor(episode, shift).ntsf != 0) {
        if (config->AdvanceToNextShift(episode, shift) || config->AdvanceToNextShift(behindEpisode, behindShift)) {
            episode = behindEpisode;
            shift = behindShift;
            break;
        }
    }
    m_UnlockedEpisode = episode;
    m_UnlockedShift = shift;
}

int MazPlayer::CountTrophies() {
    KX::LuaState* state = KX::LuaState::GetMain();
    const KX::LuaVar total = state ? state->GetGlobals().Get("totalTrophyCount") : KX::LuaVar();
    EpisodesConfig* config = EpisodesConfig::Current();
    // A missing or non-numeric `totalTrophyCount` counts as 0. With 12 episodes and a total of 30,
    // "trophy1" to "trophy30" are asked; without the global, "trophy1" to "trophy12".
    const int last =
        std::max(config ? config->GetEpisodeCount() : 0, total.IsNumber() ? KX::TruncateToInt(total.ToNumber()) : 0);
    // A trophy seen in the trophy room is still owned: the map's trophy
    // introduction must not miss a player who went there first.
    int achieved = 0;
    for (int i = 1; i <= last; ++i)
        achieved += GetUpgradeStatus(KX::utf8string(("trophy" + std::to_string(i)).c_str())) >= 2 ? 1 : 0;
    return achieved;
}

void MazPlayer::SetLastStartedShift(int episode, int shift) {
    m_LastStartedEpisode = episode;
    m_LastStartedShift = shift;
}

// Relies on the position from SetLastStartedShift and on the success flag. After a win at (2, 5)
// in an episode of 8 shifts, 6 and 7 are tried, then episode 3 from shift 1. Daily shifts are
// passed over.
void MazPlayer::SelectLevelAfterLastPlayed() {
    EpisodesConfig* config = EpisodesConfig::Current();
    if (m_LastShiftSucceeded && config) {
        for (int e = m_LastStartedEpisode; e <= config->GetEpisodeCount(); ++e) {
            // An episode's last shift is never the one picked.
            for (int s = e == m_LastStartedEpisode ? m_LastStartedShift + 1 : 1; s < config->GetShiftCount(e); ++s) {
                if (config->IsDailyShift(e, s)) continue;
                SetCurrentLevel(e, s, 1);
                return;
            }
        }
    }
    // Reached after a loss, without a configuration, or when a win leaves no later shift to pick:
    // the last started shift is then offered again.
    SetCurrentLevel(m_LastStartedEpisode, m_LastStartedShift, 1);
}

// The index counts from 0 here, while Save writes the same value at index + 1 in the Lua list.
void MazPlayer::SetStatValue(int index, int value) {
    if (index < 0 || index >= static_cast<int>(m_CrossPromotion.size())) {
        KX_LOG_WARNING("Cross-promotion value %d: there is no entry %d (there are %d); not stored", value, index,
                       static_cast<int>(m_CrossPromotion.size()));
        return;
    }
    m_CrossPromotion[static_cast<size_t>(index)] = value;
}

namespace {

// The flag pair of (episode, shift); null outside the table.
template <class Flags>
auto* StoryFlagsOf(Flags& flags, int episode, int shift) {
    using Pair = std::remove_reference_t<decltype(flags[0][0])>;
    // Both null returns are cast to Pair* so that the deduced return type is the same on every
    // path. Pair is const when the table is const, which lets the reading and the writing method
    // share this helper; the decltype above evaluates nothing, so an empty table does no harm
    // there.
    if (episode < 1 || episode > static_cast<int>(flags.size())) return static_cast<Pair*>(nullptr);
    auto& shifts = flags[static_cast<size_t>(episode - 1)];
    if (shift < 1 || shift > static_cast<int>(shifts.size())) return static_cast<Pair*>(nullptr);
    return &shifts[static_cast<size_t>(shift - 1)];
}

}  // namespace

// The shift number counts regular shifts, as the rows were sized that way: in an episode with 10
// regular shifts, 11 is outside and reads true.
bool MazPlayer::GetShiftFlag(int episode, int shift, bool which) const {
    const auto* flags = StoryFlagsOf(m_StorySeenFlags, episode, shift);
    return !flags || (which ? flags->first : flags->second);
}

void MazPlayer::SetShiftFlag(int episode, int shift, bool which, bool value) {
    if (auto* flags = StoryFlagsOf(m_StorySeenFlags, episode, shift)) (which ? flags->first : flags->second) = value;
}

bool MazPlayer::IsDailyHeroNotified(const KX::utf8string& hero) const {
    return std::find(m_DailyHeroesNotified.begin(), m_DailyHeroesNotified.end(), hero) != m_DailyHeroesNotified.end();
}

// The membership test before appending keeps the list free of duplicates. Removing a hero that is
// not listed changes nothing.
void MazPlayer::SetDailyHeroNotified(const KX::utf8string& hero, bool notified) {
    if (!notified)
        m_DailyHeroesNotified.erase(std::remove(m_DailyHeroesNotified.begin(), m_DailyHeroesNotified.end(), hero),
                                    m_DailyHeroesNotified.end());
    else if (!IsDailyHeroNotified(hero))
        m_DailyHeroesNotified.push_back(hero);
}

// Without a configuration the answer is false, so a missing one cannot make the game count as
// finished in GetMetadifficultyLevel.
bool MazPlayer::AreAllShiftsRatedThree() {
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!config) return false;
    int regularShifts = 0;
    int ratedThree = 0;
    for (int e = 1; e <= config->GetEpisodeCount(); ++e) {
        const int count = config->GetRegularShiftCount(e);
        regularShifts += count;
        for (int n = 1; n <= count; ++n) {
            const int shift = config->FindNthRegularShift(e, n);
            // A regular shift that is not found gives no rating but is still part of the total, so
            // the comparison at the end fails and the answer is false.
            if (shift >= 1 && GetShiftStatisticsFor(e, shift).cplv >= 3) ++ratedThree;
        }
        for (int s = 1; s <= config->GetShiftCount(e); ++s) {
            if (config->IsChallengeShift(e, s) && !config->IsDailyShift(e, s) && GetShiftStatisticsFor(e, s).ccs != 3)
                return false;
        }
    }
    return ratedThree == regularShifts;
}

// The raised level is only returned, not stored, so repeated calls do not add up. With a stored
// level of 3, a raise of 2 and a highest level of 4, the sum 5 is cut to 4 and the stored level
// stays 3.
int MazPlayer::GetMetadifficultyLevel() {
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!config || config->GetEpisodeCount() < 1) return m_MetadifficultyLevel;
    const int lastEpisode = config->GetEpisodeCount();
    const bool finished =
        IsShiftCompleted(lastEpisode, config->FindNthRegularShift(lastEpisode, kFinishingRegularShift)) &&
        AreAllShiftsRatedThree();
    if (!finished) return m_MetadifficultyLevel;
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    return static_cast<int>(std::min<long long>(
        static_cast<long long>(m_MetadifficultyLevel) + globals.incWhenGameFinished, globals.maxLevel));
}

void MazPlayer::ChangeMetadifficulty(int delta) {
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    // Summed in long long so that a large delta cannot overflow before the bounds apply. From
    // level 3 with delta 5 and a highest level of 6, 8 becomes 6.
    long long level = static_cast<long long>(m_MetadifficultyLevel) + delta;
    if (level > globals.maxLevel)
        level = globals.maxLevel;
    else if (level < globals.minLevel)
        level = globals.minLevel;
    m_MetadifficultyLevel = static_cast<int32_t>(level);
    SaveProfiles();
}

// Saves through the application's player manager, so the whole set of players is written, not one
// profile. Without an application or a player manager it returns silently.
void MazPlayer::SaveProfiles() {
    KX::Application* application = GetApp();
    if (KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr)
        players->SavePlayers(true);
}

void MazPlayer::AddMetadifficultyStrike(int n) {
    m_Metadifficulty3StarsStrike = KX::ClampToInt(static_cast<long long>(m_Metadifficulty3StarsStrike) + n);
}

// Without a task manager only the base handling happens. Both directions ask HasTask first, so a
// repeated call with the same value changes nothing.
void MazPlayer::OnCurrentChanged(bool isCurrent) {
    Player::OnCurrentChanged(isCurrent);
    KX::Application* application = GetApp();
    KX::TaskManagerTimed* tasks = application ? application->GetTaskManager().get() : nullptr;
    if (!tasks) return;
    const std::shared_ptr<KX::iTask> managers[] = {m_TrophyManager, m_DailyChallengesManager};
    for (const std::shared_ptr<KX::iTask>& task : managers) {
        // The application attaches the current profile's managers once more
        // when its task manager comes after the profiles: never twice.
        if (isCurrent && !tasks->HasTask(task.get()))
            tasks->AddTask(task);
        else if (!isCurrent && tasks->HasTask(task.get()))
            tasks->RemoveTask(task.get());
    }
}

// The base reset runs first, so that the two calls after it decide the final position.
void MazPlayer::ResetProgress() {
    Player::ResetProgress();
    UnlockLevel(1, 1);
    SetCurrentLevel(1, 1, 1);
}

void MazPlayer::Save(const KX::LuaVar& t) {
    Player::Save(t);
    if (!t.IsTable()) return;
    // A second handle to the same Lua table, not a copy of its contents: writing through it fills
    // the table the caller passed in.
    KX::LuaVar out = t;
    // Written after the base class has saved, so this name is the one that stays under the key.
    out["class"] = "MazPlayer";
    const SavedKeys& keys = Keys();
    for (const auto& key : keys.numbers) out[key.name] = this->*key.member;
    for (const auto& key : keys.flags) out[key.name] = this->*key.member;
    for (const auto& key : keys.texts) out[key.name] = this->*key.member;
    // Written for the scripts, which set it on the profile's own table; nil
    // leaves the key out.
    const KX::LuaVar& table = GetTable();
    if (table.IsTable()) out["hsetea"] = table.Get("hasSeenExtraTastyEnabledAnimation");
    WriteStrings(out, "hsuas", m_Hsuas);
    m_GameStatistics.Save(out);
    KX::LuaVar currencies = out.NewTable();
    for (const auto& entry : m_Currencies) currencies[entry.first] = entry.second;
    out["m"] = currencies;

    KX::LuaVar episodeFlags = out.NewTable();
    // Stores the numbers of the set episodes as a list without holes, not one flag per episode:
    // flags false, true, true become {2, 3}. Setup reads the values back as episode numbers.
    for (size_t e = 0, n = 0; e < m_EpisodeFlags.size(); ++e)
        if (m_EpisodeFlags[e]) episodeFlags[static_cast<int>(++n)] = static_cast<int>(e) + 1;
    out["hseuic"] = episodeFlags;

    // Nested by episode and then by regular shift, both counted from 1; in each pair, 1 is the
    // first flag and 2 the second.
    KX::LuaVar storySeen = out.NewTable();
    for (size_t e = 0; e < m_StorySeenFlags.size(); ++e) {
        KX::LuaVar episode = out.NewTable();
        for (size_t n = 0; n < m_StorySeenFlags[e].size(); ++n) {
            KX::LuaVar pair = out.NewTable();
            pair[1] = m_StorySeenFlags[e][n].first;
            pair[2] = m_StorySeenFlags[e][n].second;
            episode[static_cast<int>(n) + 1] = pair;
        }
        storySeen[static_cast<int>(e) + 1] = episode;
    }
    out["storySeen"] = storySeen;

    KX::LuaVar records = out.NewTable();
    for (size_t e = 0; e < m_ShiftStatistics.size(); ++e) {
        KX::LuaVar episode = out.NewTable();
        for (size_t s = 0; s < m_ShiftStatistics[e].size(); ++s) {
            KX::LuaVar record = out.NewTable();
            m_ShiftStatistics[e][s].Save(record);
            episode[static_cast<int>(s) + 1] = record;
        }
        records[static_cast<int>(e) + 1] = episode;
    }
    out["sh"] = records;

    // Sorted, so that the same set always writes the same file.
    std::vector<KX::utf8string> seen(m_SeenIntroductionObjects.begin(), m_SeenIntroductionObjects.end());
    // The set is unordered, so its own iteration order can differ between runs even for equal
    // contents.
    std::sort(seen.begin(), seen.end(),
              [](const KX::utf8string& a, const KX::utf8string& b) { return a.Bytes() < b.Bytes(); });
    WriteStrings(out, "seenIntroductionObjects", seen);
    WriteStrings(out, "dcheroesnotified", m_DailyHeroesNotified);
    KX::LuaVar crossPromotion = out.NewTable();
    for (size_t i = 0; i < m_CrossPromotion.size(); ++i) crossPromotion[static_cast<int>(i) + 1] = m_CrossPromotion[i];
    out["crossPromotion"] = crossPromotion;
}

// Reads what Save wrote, over the values the profile already has. A missing key or a value of the
// wrong type mostly leaves the member alone, which is how an older file keeps the defaults of
// newer keys. Table sizes come from the constructor, so stored entries beyond the configuration
// are dropped.
void MazPlayer::Setup(const KX::LuaVar& description) {
    Player::Setup(description);
    if (!description.IsTable()) return;
    const SavedKeys& keys = Keys();
    // The member's present value is passed along as the fallback for a number that cannot be read.
    for (const auto& key : keys.numbers)
        this->*key.member = KX::SaveDataFile::ReadInt(description.Get(key.name), this->*key.member);
    for (const auto& key : keys.flags) description.TryGetBool(KX::utf8string(key.name), this->*key.member);
    for (const auto& key : keys.texts) {
        const KX::LuaVar value = description.Get(key.name);
        if (value.IsString()) this->*key.member = value.AsString();
    }
    const KX::LuaVar currencies = description.Get("m");
    for (KX::LuaTableIterator it(currencies), end; currencies.IsTable() && it != end; it.Next())
        m_Currencies[it.Key().AsString()] = KX::SaveDataFile::ReadInt(it.Value(), 0);
    for (const KX::utf8string& text : ReadStrings(description.Get("hsuas")))
        if (std::find(m_Hsuas.begin(), m_Hsuas.end(), text) == m_Hsuas.end()) m_Hsuas.push_back(text);
    m_GameStatistics.Setup(description);

    const KX::LuaVar episodeFlags = description.Get("hseuic");
    for (KX::LuaTableIterator it(episodeFlags), end; episodeFlags.IsTable() && it != end; it.Next()) {
        if (!it.Value().IsNumber()) continue;
        const int episode = KX::SaveDataFile::ToInt(it.Value().ToNumber());
        // The number comes from the file, so it is checked against the table before it becomes an
        // index. Flags are only switched on here; an episode missing from the list keeps its flag.
        if (episode >= 1 && episode <= static_cast<int>(m_EpisodeFlags.size()))
            m_EpisodeFlags[static_cast<size_t>(episode - 1)] = true;
    }

    const KX::LuaVar storySeen = description.Get("storySeen");
    for (size_t e = 0; storySeen.IsTable() && e < m_StorySeenFlags.size(); ++e) {
        const KX::LuaVar episode = storySeen.Get(static_cast<int>(e) + 1);
        for (size_t n = 0; episode.IsTable() && n < m_StorySeenFlags[e].size(); ++n) {
            const KX::LuaVar pair = episode.Get(static_cast<int>(n) + 1);
            if (!pair.IsTable()) continue;
            m_StorySeenFlags[e][n] = {pair.Get(1).ToBoolean(), pair.Get(2).ToBoolean()};
        }
    }

    const KX::LuaVar records = description.Get("sh");
    for (size_t e = 0; records.IsTable() && e < m_ShiftStatistics.size(); ++e) {
        const KX::LuaVar episode = records.Get(static_cast<int>(e) + 1);
        for (size_t s = 0; episode.IsTable() && s < m_ShiftStatistics[e].size(); ++s)
            m_ShiftStatistics[e][s].Setup(episode.Get(static_cast<int>(s) + 1));
    }

    // These keys are added to those already in the set, whereas the notified heroes below are
    // replaced by the stored list, and emptied when the key is missing.
    for (const KX::utf8string& key : ReadStrings(description.Get("seenIntroductionObjects")))
        m_SeenIntroductionObjects.insert(key);
    m_DailyHeroesNotified = ReadStrings(description.Get("dcheroesnotified"));
    const KX::LuaVar crossPromotion = description.Get("crossPromotion");
    if (crossPromotion.IsTable()) {
        // Bounded by both lengths: with 5 values here and 3 stored, the last two keep -1. An entry
        // that is not a number keeps its value too.
        const size_t stored = static_cast<size_t>(std::max(0, crossPromotion.GetLength()));
        for (size_t i = 0; i < m_CrossPromotion.size() && i < stored; ++i) {
            const KX::LuaVar value = crossPromotion.Get(static_cast<int>(i) + 1);
            if (value.IsNumber()) m_CrossPromotion[i] = KX::SaveDataFile::ToInt(value.ToNumber());
        }
    }
}

void MazPlayer::Merge(KX::AbstractPlayer& other) {
    Player::Merge(other);
    // A player of another type has only the base class's part to give, so the merge ends here for
    // it.
    auto* copy = dynamic_cast<MazPlayer*>(&other);
    if (!copy) return;
    // The larger amount is taken instead of the sum, so merging the same copy twice does not
    // multiply money: 50 and 80 give 80 each time. A currency missing here compares as 0.
    for (const auto& entry : copy->m_Currencies)
        m_Currencies[entry.first] = std::max(GetCurrency(entry.first), entry.second);
    m_GameStatistics.Merge(copy->m_GameStatistics);
    // A daily shift's record belongs to the challenge on offer now.
    EpisodesConfig* config = EpisodesConfig::Current();
    // Both tables are bounded, as the two profiles may have been sized differently.
    for (size_t e = 0; e < m_ShiftStatistics.size() && e < copy->m_ShiftStatistics.size(); ++e) {
        for (size_t s = 0; s < m_ShiftStatistics[e].size() && s < copy->m_ShiftStatistics[e].size(); ++s) {
            if (config && config->IsDailyShift(static_cast<int>(e) + 1, static_cast<int>(s) + 1)) continue;
            m_ShiftStatistics[e][s].Merge(copy->m_ShiftStatistics[e][s]);
        }
    }
    m_SeenIntroductionObjects.insert(copy->m_SeenIntroductionObjects.begin(), copy->m_SeenIntroductionObjects.end());
    // A position unlocked without a finished record (by a script, or by an
    // older game) would be lost to the recount: the later one stays.
    const std::pair<int, int> merged{m_UnlockedEpisode, m_UnlockedShift};
    // Has to run after the records are merged, since it reads them. It overwrites the unlocked
    // position, which is why the old one was put aside above.
    RecomputeUnlockedPosition();
    // Pairs compare by episode first and then by shift, so (2, 1) is later than (1, 9). If the
    // position was (3, 4) and the recount gives (3, 2), (3, 4) is put back.
    if (merged > std::pair<int, int>{m_UnlockedEpisode, m_UnlockedShift}) {
        m_UnlockedEpisode = merged.first;
        m_UnlockedShift = merged.second;
    }
    // The daily manager works on the current profile, which need not be the one merged here, so it
    // is reached through that profile. Its view is rebuilt because merged records can change what
    // is on offer.
    if (auto* current = GetCurrentMazPlayer()) current->GetDailyChallengesManager()->Update();
}

void MazPlayer::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<MazPlayer> binder(state, KX::DefineLuaClass<Player>(state, "MazPlayer", "Player"));
    binder
        .Getter("gameStats", [](MazPlayer* p) { return p->m_GameStatistics.GetTable(); })
        // The shift's record has no Lua class: scripts read a copy of its keys.
        .Getter("shiftStats",
                [](MazPlayer* p) {
                    // Outside the configuration, or before the profile has a Lua table, scripts
                    // get nil and must test for it. Each read builds a fresh table, so a script
                    // that writes into it does not change the record.
                    const ShiftStatistics* record = p->GetShiftStatistics();
                    if (!record || !p->GetTable().IsTable()) return KX::LuaVar();
                    KX::LuaVar copy = p->GetTable().NewTable();
                    record->Save(copy);
                    return copy;
                })
        .Getter("trophyManager", [](MazPlayer* p) { return p->m_TrophyManager->GetTable(); })
        .Getter("dailyChallengesManager", [](MazPlayer* p) { return p->m_DailyChallengesManager->GetTable(); })
        .Getter("money", [](MazPlayer* p) { return p->GetMoney(); })
        .Method("foundMouse", [](MazPlayer* p) { p->SetFoundMouse(true); })
        // What a surprise box gives is the content's choice.
        .Method("addCurrency", [](MazPlayer* p, const KX::utf8string& currency,
                                  double amount) { p->AddCurrency(currency, KX::TruncateToInt(amount)); })
        .Method("setLastMapSpot", [](MazPlayer* p, double spot) { p->SetLastMapSpot(KX::TruncateToInt(spot)); });
}

// dynamic_cast turns a null player into null as well, so one test by the caller covers both no
// player and a player of another type.
MazPlayer* GetCurrentMazPlayer() { return dynamic_cast<MazPlayer*>(GetCurrentGamePlayer()); }
