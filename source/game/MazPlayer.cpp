/*
 * Keeps a profile's currencies, shift results and difficulty, and attaches its two managers to the
 * frame tasks. The constructor sizes the shift table from the episodes config, and the rating
 * checks read it through GetShiftStatisticsFor. Setup reads back the keys that Save writes, so the
 * two must change together. Loading, saving, merging and resetting run the Player's part first and
 * then add their own.
 */
#include "source/game/MazPlayer.h"

#include <algorithm>
#include <climits>

#include "engine/framework/Application.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/game/EpisodesConfig.h"
#include "source/game/MazApp.h"
#include "source/game/MazDailyChallengesManager.h"
#include "source/game/MazTrophyManager.h"
#include "source/game/MetadifficultyGlobals.h"

namespace {

// A missing or non-numeric value yields the fallback, which lets Setup keep what a field already
// holds.
int ReadInt(const KX::LuaVar& value, int fallback) {
    return value.IsNumber() ? KX::SaveDataFile::ToInt(value.ToNumber()) : fallback;
}

// Callers add in long long first; a sum made in int could overflow before it got here.
int ClampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// The shift a game counts as finished at: the last episode's tenth regular one.
constexpr int kFinishingRegularShift = 10;

}  // namespace

MazPlayer::MazPlayer(const KX::utf8string& name)
    : Player(name),
      m_TrophyManager(std::make_shared<MazTrophyManager>()),
      m_DailyChallengesManager(std::make_shared<MazDailyChallengesManager>()) {
    BindLuaClass(KX::utf8string("MazPlayer"));
    if (EpisodesConfig* config = GetEpisodesConfig()) {
        m_ShiftStatistics.resize(static_cast<size_t>(config->GetEpisodeCount()));
        // Episodes and shifts count from 1 while the vectors count from 0, hence the e - 1.
        for (int e = 1; e <= config->GetEpisodeCount(); ++e)
            m_ShiftStatistics[static_cast<size_t>(e - 1)].resize(static_cast<size_t>(config->GetShiftCount(e)));
    }
}

MazPlayer::~MazPlayer() = default;

// A currency not seen before starts at 0. A negative amount subtracts, and nothing here stops the
// balance from going below zero.
void MazPlayer::AddCurrency(const KX::utf8string& currency, int amount) {
    // A sum beyond the stored integer's range stays at its limit.
    m_Currencies[currency] = ClampToInt(static_cast<long long>(m_Currencies[currency]) + amount);
}

// Looks up with find, since operator[] would add an entry that Save then writes out.
int MazPlayer::GetCurrency(const KX::utf8string& currency) const {
    const auto found = m_Currencies.find(currency);
    return found == m_Currencies.end() ? 0 : found->second;
}

// A pair outside the table gets the shared spare record, so callers always have a valid reference,
// but what they write there belongs to no shift.
ShiftStatistics& MazPlayer::GetShiftStatisticsFor(int episode, int shift) {
    if (episode < 1 || episode > static_cast<int>(m_ShiftStatistics.size())) return m_SpareShiftStatistics;
    std::vector<ShiftStatistics>& shifts = m_ShiftStatistics[static_cast<size_t>(episode - 1)];
    if (shift < 1 || shift > static_cast<int>(shifts.size())) return m_SpareShiftStatistics;
    return shifts[static_cast<size_t>(shift - 1)];
}

ShiftStatistics* MazPlayer::GetShiftStatistics() {
    ShiftStatistics& record = GetShiftStatisticsFor(m_Episode, m_Shift);
    // The spare record is recognised by its address and turned into null, so the caller can tell
    // that the current shift has no record.
    return &record == &m_SpareShiftStatistics ? nullptr : &record;
}

// Regular shifts need a cplv of at least 3, while challenge shifts that are not daily need a ccs
// of exactly 3. Regular ones are counted and compared at the end; a failing challenge shift ends
// the check at once.
bool MazPlayer::AreAllShiftsRatedThree() {
    EpisodesConfig* config = GetEpisodesConfig();
    if (!config) return false;
    int regularShifts = 0;
    int ratedThree = 0;
    for (int e = 1; e <= config->GetEpisodeCount(); ++e) {
        const int count = config->GetRegularShiftCount(e);
        regularShifts += count;
        for (int n = 1; n <= count; ++n) {
            const int shift = config->FindNthRegularShift(e, n);
            // A regular shift that cannot be found still counts in regularShifts, so the final
            // comparison then fails.
            if (shift >= 1 && GetShiftStatisticsFor(e, shift).cplv >= 3) ++ratedThree;
        }
        for (int s = 1; s <= config->GetShiftCount(e); ++s) {
            if (config->IsChallengeShift(e, s) && !config->IsDailyShift(e, s) && GetShiftStatisticsFor(e, s).ccs != 3)
                return false;
        }
    }
    return ratedThree == regularShifts;
}

int MazPlayer::GetMetadifficultyLevel() {
    EpisodesConfig* config = GetEpisodesConfig();
    if (!config || config->GetEpisodeCount() < 1) return m_MetadifficultyLevel;
    const int lastEpisode = config->GetEpisodeCount();
    // The single-shift test comes first, so the walk over all shifts is skipped until the
    // finishing shift is completed.
    const bool finished = IsShiftCompleted(lastEpisode, config->FindNthRegularShift(lastEpisode, kFinishingRegularShift)) &&
                          AreAllShiftsRatedThree();
    if (!finished) return m_MetadifficultyLevel;
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    // The bonus is added only to the returned value and the stored level stays as it is. With a
    // stored level of 4, a bonus of 2 and a maximum of 5, the result is 5.
    return static_cast<int>(std::min<long long>(
        static_cast<long long>(m_MetadifficultyLevel) + globals.incWhenGameFinished, globals.maxLevel));
}

// Keeps the stored level within the configured limits: from level 1 with a minimum of 0, a delta
// of -3 gives 0. The profiles are saved even when the level ends up unchanged.
void MazPlayer::ChangeMetadifficulty(int delta) {
    const MetadifficultyGlobals globals = MetadifficultyGlobals::Read();
    long long level = static_cast<long long>(m_MetadifficultyLevel) + delta;
    if (level > globals.maxLevel)
        level = globals.maxLevel;
    else if (level < globals.minLevel)
        level = globals.minLevel;
    m_MetadifficultyLevel = static_cast<int32_t>(level);
    KX::Application* application = GetApp();
    if (KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr)
        players->SavePlayers(true);
}

// Unlike ChangeMetadifficulty, this does not save the profiles.
void MazPlayer::AddMetadifficultyStrike(int n) {
    m_Metadifficulty3StarsStrike = ClampToInt(static_cast<long long>(m_Metadifficulty3StarsStrike) + n);
}

void MazPlayer::OnCurrentChanged(bool isCurrent) {
    Player::OnCurrentChanged(isCurrent);
    KX::Application* application = GetApp();
    KX::TaskManagerTimed* tasks = application ? application->GetTaskManager().get() : nullptr;
    if (!tasks) return;
    // The profile holds its own shared pointers, so a manager taken out of the task list lives on
    // and can be attached again later.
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

void MazPlayer::ResetProgress() {
    Player::ResetProgress();
    // Unlocking comes after the Player's reset, so it applies to the state that the reset leaves
    // behind.
    UnlockLevel(1, 1);
    SetCurrentLevel(1, 1, 1);
}

void MazPlayer::Save(const KX::LuaVar& t) {
    Player::Save(t);
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["class"] = "MazPlayer";
    out["MetadifficultyLevel"] = m_MetadifficultyLevel;
    out["m_Metadifficulty3StarsStrike"] = m_Metadifficulty3StarsStrike;
    out["_checkoutgoldheart"] = m_CheckoutGoldHeart;
    m_GameStatistics.Save(out);
    KX::LuaVar currencies = out.NewTable();
    for (const auto& entry : m_Currencies) currencies[entry.first] = entry.second;
    out["m"] = currencies;
}

void MazPlayer::Setup(const KX::LuaVar& description) {
    Player::Setup(description);
    if (!description.IsTable()) return;
    m_MetadifficultyLevel = ReadInt(description.Get("MetadifficultyLevel"), m_MetadifficultyLevel);
    m_Metadifficulty3StarsStrike = ReadInt(description.Get("m_Metadifficulty3StarsStrike"), m_Metadifficulty3StarsStrike);
    m_CheckoutGoldHeart = ReadInt(description.Get("_checkoutgoldheart"), m_CheckoutGoldHeart);
    const KX::LuaVar currencies = description.Get("m");
    // Listed currencies overwrite the present amounts, with 0 for a value that is no number;
    // currencies not listed keep theirs.
    for (KX::LuaTableIterator it(currencies), end; currencies.IsTable() && it != end; it.Next())
        m_Currencies[it.Key().AsString()] = ReadInt(it.Value(), 0);
    m_GameStatistics.Setup(description);
}

void MazPlayer::Merge(KX::AbstractPlayer& other) {
    Player::Merge(other);
    auto* copy = dynamic_cast<MazPlayer*>(&other);
    if (!copy) return;
    // Amounts are not added up: 300 here and 500 in the other profile give 500. A currency missing
    // here counts as 0.
    for (const auto& entry : copy->m_Currencies)
        m_Currencies[entry.first] = std::max(GetCurrency(entry.first), entry.second);
    m_GameStatistics.Merge(copy->m_GameStatistics);
}

void MazPlayer::RegisterLuaClass(KX::LuaState* state) { KX::DefineLuaClass<Player>(state, "MazPlayer", "Player"); }
