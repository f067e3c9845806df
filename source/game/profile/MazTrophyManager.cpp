/*
 * Compares how far a profile has come with what each trophy index asks for, and records the trophy
 * once the goal is reached. GetProgress and GetGoal are paired switches over the same index;
 * UpdateTrophy and CheckAllTrophies compare their answers through IsGoalReached and pass a reached
 * index to AwardTrophy. AwardTrophy writes to the profile first, then queues the popup, then tries
 * Steam. What Steam cannot take at that moment is left to Update, which runs the Steam callbacks
 * and then CatchUpWithSteam. Without a profile from Profile() nothing is awarded.
 */
#include "source/game/profile/MazTrophyManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/framework/Application.h"
#include "engine/framework/TaskManagerTimed.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "source/game/app/MazApp.h"
#include "source/game/app/SteamAPI.h"
#include "source/game/profile/CSteamAchievements.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/profile/MazPlayer.h"

namespace {

// The trophies whose goal is not worked out from the configuration.
constexpr int kDecorationsTrophy = 7;
// The trophy constants are indexes from 0, so 9 here is the profile entry "trophy10". GetProgress
// and GetGoal both switch on them, and a changed index has to stay clear of the plain numbers used
// as cases there.
constexpr int kMinigamesTrophy = 9;
constexpr int kGoldHeartTrophy = 14;
constexpr int kRoomsTrophy = 15;
constexpr int kBigCheckoutTrophy = 16;
constexpr int kWalkTrophy = 17;
constexpr int kDecorationsGoal = 11;
constexpr int kMinigamesGoal = 12;
constexpr int kGoldHeartGoal = 200;
constexpr int kRoomsGoal = 69;
constexpr int kWalkGoalMetres = 40000;
// The sixth day of the first episode is the one trophy 12 waits for.
constexpr int kSeventhShiftEpisode = 1;
constexpr int kSeventhShift = 7;
constexpr const char* kRoomPages[] = {"room1", "room2", "room3", "room4", "room5", "room6"};

// The store's achievement of each trophy index.
constexpr const char* kSteamAchievements[] = {
    "STEAM_TROPHY1",  "STEAM_TROPHY2",  "STEAM_TROPHY3",  "STEAM_TROPHY4",  "STEAM_TROPHY5",  "STEAM_TROPHY6",
    "STEAM_TROPHY7",  "STEAM_TROPHY8",  "STEAM_TROPHY9",  "STEAM_TROPHY10", "STEAM_TROPHY11", "STEAM_TROPHY12",
    "STEAM_TROPHY13", "STEAM_TROPHY14", "STEAM_TROPHY15", "STEAM_TROPHY16", "STEAM_TROPHY17", "STEAM_TROPHY18",
};
// A trophy's index is its place in the table, so the order of the names matters: index 0 goes with
// STEAM_TROPHY1. The assert below stops the build when table and count no longer agree.
constexpr int kSteamAchievementCount = 18;
static_assert(sizeof(kSteamAchievements) / sizeof(kSteamAchievements[0]) == kSteamAchievementCount);

// The global is looked up again at each call, so a value changed by a script counts from the next
// look on. Without a main Lua state the answer is a default LuaVar.
KX::LuaVar LuaGlobal(const char* name) {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals().Get(name) : KX::LuaVar();
}

bool UseSteam() { return MazApp::AsksForSteam(LuaGlobal("useSteam")); }

bool HasSteamUser() { return SteamInternal_ContextInit().User() != nullptr; }

bool HasLoggedOnSteamUser() {
    const SteamUserInterface* user = SteamInternal_ContextInit().User();
    return user && user->BLoggedOn();
}

// Does nothing without a Steam user or once the object exists, so it can be called again and
// again.
void MakeSteamAchievements() {
    if (HasSteamUser() && !CSteamAchievements::Get())
        CSteamAchievements::Create(kSteamAchievements, kSteamAchievementCount);
}

// A goal of nothing is no goal: a trophy of a ward the game does not have
// would otherwise be won on the first look.
bool IsGoalReached(int progress, int goal) { return goal > 0 && progress >= goal; }

// `totalTrophyCount`, truncated; 0 when it is no number.
int TotalTrophyCount() {
    const KX::LuaVar count = LuaGlobal("totalTrophyCount");
    return count.IsNumber() ? KX::TruncateToInt(count.ToNumber()) : 0;
}

// Progress and goal of trophy 13 both count through this one test. If they counted different sets
// of shifts, the goal could be out of reach or met too early.
bool IsPlainEventShift(EpisodesConfig& config, int e, int s) {
    return config.IsEventShift(e, s) && !config.IsChallengeShift(e, s) && !config.IsDailyShift(e, s);
}

// The index counts from 0 and the name from 1: index 0 gives "trophy1".
KX::utf8string TrophyName(int index) { return KX::utf8string(("trophy" + std::to_string(index + 1)).c_str()); }

int CountOfEntries(const KX::LuaVar& table) { return table.IsTable() ? table.CountEntries() : 0; }

// The shifts of every episode of the configuration, visited with their kind.
template <class Visit>
void ForEachShift(EpisodesConfig& config, Visit&& visit) {
    // Episodes and shifts are numbered from 1, unlike trophies, so both upper bounds are included.
    for (int e = 1; e <= config.GetEpisodeCount(); ++e)
        for (int s = 1; s <= config.GetShiftCount(e); ++s) visit(e, s);
}

// Over the episode's regular shifts, taken as its first non-challenge ones:
// the sum of what `score` gives each.
template <class Score>
int SumOverRegularShifts(EpisodesConfig& config, int episode, Score&& score) {
    // A shift number below 1, or one that is a challenge shift after all, adds nothing to the sum.
    int sum = 0;
    for (int b = 1; b <= config.GetRegularShiftCount(episode); ++b) {
        const int shift = config.FindNthRegularShift(episode, b);
        if (shift >= 1 && !config.IsChallengeShift(episode, shift)) sum += score(episode, shift);
    }
    return sum;
}

}  // namespace

// m_Owned keeps the answer to whether there was an owner at the start, because ReleaseOwner later
// clears the pointer itself.
MazTrophyManager::MazTrophyManager(MazPlayer* owner)
    : KX::iTask(KX::utf8string("MazTrophyManager")), m_Owner(owner), m_Owned(owner != nullptr) {
    BindLuaClass(KX::utf8string("MazTrophyManager"));
    for (int i = 0, trophies = TotalTrophyCount(); i < trophies; ++i)
        m_Trophies.push_back(std::make_shared<Trophy>(TrophyName(i)));
    MakeSteamAchievements();
}

// Takes the manager out of the frame tasks so that no entry for it outlives it. Without an
// application or a task manager there is nothing to leave.
MazTrophyManager::~MazTrophyManager() {
    KX::Application* application = GetApp();
    KX::TaskManagerTimed* tasks = application ? application->GetTaskManager().get() : nullptr;
    if (tasks && tasks->HasTask(this)) tasks->RemoveTask(this);
}

// m_Owned stays true, so Profile() gives null from here on. Clearing it too would turn the manager
// to whichever profile is current, and its awards would land there.
void MazTrophyManager::ReleaseOwner() { m_Owner = nullptr; }

MazPlayer* MazTrophyManager::Profile() const {
    if (m_Owned) return m_Owner;
    return GetCurrentMazPlayer();
}

// Has to come before an index is cast to size_t for m_Trophies, where -1 would turn into a huge
// position.
bool MazTrophyManager::IsListed(int index, const char* what) const {
    if (index >= 0 && index < GetTrophyCount()) return true;
    KX_LOG_WARNING("%s: there is no trophy %d (the list holds %d); nothing done", what, index, GetTrophyCount());
    return false;
}

std::shared_ptr<Trophy> MazTrophyManager::GetTrophy(int index) const {
    return IsListed(index, "GetTrophy") ? m_Trophies[static_cast<size_t>(index)] : nullptr;
}

// Each answer is in the unit GetGoal uses for the same index. A missing profile or a missing
// configuration gives 0, which can never win a trophy because IsGoalReached wants a goal above 0.
int MazTrophyManager::GetProgress(int index) {
    if (!IsListed(index, "GetProgress")) return 0;
    MazPlayer* profile = Profile();
    if (!profile) return 0;
    EpisodesConfig* config = EpisodesConfig::Current();
    const auto stats = [profile](int e, int s) -> const ShiftStatistics& {
        return profile->GetShiftStatisticsFor(e, s);
    };
    switch (index) {
        // Counts the other trophies already won. The loop starts at 1 to leave this trophy itself
        // out, and an upgrade status of 2 or more counts as won.
        case 0: {
            int achieved = 0;
            for (int i = 1, trophies = TotalTrophyCount(); i < trophies; ++i)
                achieved += profile->GetUpgradeStatus(TrophyName(i)) > 1 ? 1 : 0;
            return achieved;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
            if (!config) return 0;
            // The trophy index doubles as the episode number: index 3 counts the regular shifts of
            // episode 3 whose cplv is at least 1.
            return SumOverRegularShifts(*config, index, [&](int e, int s) { return stats(e, s).cplv >= 1 ? 1 : 0; });
        case kDecorationsTrophy: return CountOfEntries(profile->GetUnlockedUpgrades().Get("metagame_page1"));
        case 8: {
            if (!config) return 0;
            int stars = 0;
            for (int e = 1; e <= config->GetEpisodeCount(); ++e)
                stars += SumOverRegularShifts(*config, e, [&](int ep, int s) {
                    // Holds each shift between 0 and 3: a cplv of 5 gives 3, 2 gives 2 and -1
                    // gives 0. Without the upper limit one shift could make up for another, while
                    // the goal is 3 for each regular shift.
                    const int cplv = stats(ep, s).cplv;
                    return cplv >= 3 ? 3 : (cplv >= 1 ? cplv : 0);
                });
            return stars;
        }
        case kMinigamesTrophy: return CountOfEntries(profile->GetTrophyMinigames());
        case 10: return profile->CountMouseFoundShifts();
        case 11: {
            if (!config) return 0;
            int rated = 0;
            ForEachShift(*config, [&](int e, int s) {
                if (config->IsChallengeShift(e, s) && !config->IsDailyShift(e, s) && stats(e, s).cplv >= 3) ++rated;
            });
            return rated;
        }
        // A yes-or-no trophy, 1 or 0 against a goal of 1. Shift 7 of episode 1 must be both
        // unlocked and have a cplv of at least 1.
        case 12:
            return profile->IsShiftUnlocked(kSeventhShiftEpisode, kSeventhShift) &&
                           stats(kSeventhShiftEpisode, kSeventhShift).cplv >= 1
                       ? 1
                       : 0;
        case 13: {
            if (!config) return 0;
            int completed = 0;
            ForEachShift(*config, [&](int e, int s) {
                if (IsPlainEventShift(*config, e, s) && stats(e, s).hce) ++completed;
            });
            return completed;
        }
        case kGoldHeartTrophy: return profile->GetCheckoutGoldHeart();
        case kRoomsTrophy: {
            int entries = 0;
            for (const char* page : kRoomPages) entries += CountOfEntries(profile->GetUnlockedUpgrades().Get(page));
            return entries;
        }
        // Progress stays at 0 under a goal of 1, so UpdateTrophy and CheckAllTrophies do not award
        // this trophy. It takes a direct call of AwardTrophy, which looks at no goal.
        case kBigCheckoutTrophy: return 0;
        case kWalkTrophy:
            // Whole metres only: 39,999.9 is not yet the goal.
            return KX::TruncateToInt(profile->GetWalkedMetres());
        default: return 0;
    }
}

int MazTrophyManager::GetGoal(int index) {
    if (!IsListed(index, "GetGoal")) return 0;
    EpisodesConfig* config = EpisodesConfig::Current();
    switch (index) {
        case 0: {
            // The trophies that can be won: one whose goal is nothing (a ward
            // the game does not have) is never won, so it is not waited for.
            int winnable = 0;
            // Starting at 1 keeps GetGoal from calling itself for index 0 without end. The smaller
            // of the two counts keeps every index inside the list, so IsListed has nothing to log.
            for (int i = 1, trophies = std::min(TotalTrophyCount(), GetTrophyCount()); i < trophies; ++i)
                winnable += GetGoal(i) > 0 ? 1 : 0;
            return winnable;
        }
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6: return config ? config->CountEpisodeShiftsMatching(index) - config->CountChallengeShifts(index) : 0;
        case kDecorationsTrophy: return kDecorationsGoal;
        // Three for each regular shift, the most that GetProgress grants: 60 shifts would make a
        // goal of 180.
        case 8: return config ? 3 * config->CountAllRegularShifts() : 0;
        case kMinigamesTrophy: return kMinigamesGoal;
        case 10: return config ? config->CountAllRegularShifts() : 0;
        case 11: return config ? config->CountAllChallengeShifts() : 0;
        case 12: return 1;
        case 13: {
            if (!config) return 0;
            int events = 0;
            ForEachShift(*config, [&](int e, int s) {
                if (IsPlainEventShift(*config, e, s)) ++events;
            });
            return events;
        }
        case kGoldHeartTrophy: return kGoldHeartGoal;
        case kRoomsTrophy: return kRoomsGoal;
        case kBigCheckoutTrophy: return 1;
        case kWalkTrophy: return kWalkGoalMetres;
        default: return 0;
    }
}

int MazTrophyManager::UpdateTrophy(int index, bool award) {
    if (!IsListed(index, "UpdateTrophy")) return 0;
    const int progress = GetProgress(index);
    if (award && IsGoalReached(progress, GetGoal(index))) AwardTrophy(index, true);
    return progress;
}

// Checks no goal: the caller decides that the trophy is due.
void MazTrophyManager::AwardTrophy(int index, bool showPopup) {
    if (!IsListed(index, "AwardTrophy")) return;
    MazPlayer* profile = Profile();
    if (!profile) {
        KX_LOG_WARNING("AwardTrophy: trophy %d has no profile to go to; nothing done", index);
        return;
    }
    const Trophy& trophy = *m_Trophies[static_cast<size_t>(index)];
    // Repeated awards end here, so a trophy already won brings no second popup and no second store
    // call.
    if (trophy.IsAchieved(*profile)) return;
    // Written before the popup and the Steam part, so that an early return below still leaves the
    // trophy in the profile, where CatchUpWithSteam finds it.
    trophy.SetAchieved(*profile, true);
    if (showPopup) ShowTrophyPopup(index, nullptr);
    if (!UseSteam()) return;
    // Tried again here because the Steam user may have been missing when the constructor made its
    // attempt.
    MakeSteamAchievements();
    CSteamAchievements* steam = CSteamAchievements::Get();
    // Before the user stats are there nothing is sent: the catch-up sends it.
    if (steam && HasSteamUser() && steam->HasStats() && steam->SetAchievement(index)) steam->StoreStats();
}

void MazTrophyManager::Update(int) {
    if (!UseSteam() || !HasLoggedOnSteamUser()) return;
    SteamAPI_RunCallbacks();
    CatchUpWithSteam();
}

void MazTrophyManager::CatchUpWithSteam() {
    CSteamAchievements* steam = CSteamAchievements::Get();
    MazPlayer* profile = Profile();
    // While the stats or the profile are missing the flag stays false, and the next frame tries
    // again. After one full pass only AwardTrophy sends achievements.
    if (m_CaughtUpWithSteam || !steam || !steam->HasStats() || !profile) return;
    m_CaughtUpWithSteam = true;
    bool sent = false;
    // SetAchievement stands left of the "||" so that it is called for each trophy, even after an
    // earlier one succeeded. StoreStats then runs once for the whole batch.
    for (int index = 0; index < GetTrophyCount(); ++index)
        if (steam->GetAchievementName(index) && m_Trophies[static_cast<size_t>(index)]->IsAchieved(*profile))
            sent = steam->SetAchievement(index) || sent;
    if (sent) steam->StoreStats();
}

void MazTrophyManager::CheckAllTrophies() {
    // A count raised since the list was made reaches no further than the list.
    const int trophies = std::min(TotalTrophyCount(), GetTrophyCount());
    // Trophies won earlier pass the goal test again at each check; AwardTrophy drops them.
    for (int index = 0; index < trophies; ++index)
        if (IsGoalReached(GetProgress(index), GetGoal(index))) AwardTrophy(index, true);
}

void MazTrophyManager::RegisterLuaClass(KX::LuaState* state) {
    // Scripts pass any number: it is truncated, and one outside the list answers 0.
    KX::LuaClassBinder<MazTrophyManager> binder(
        state, KX::DefineLuaClass(state, KX::utf8string("MazTrophyManager"), KX::utf8string()));
    // checkTrophyGoalReached gives the script the progress number, not a yes or no, and awards the
    // trophy with its popup on the way.
    binder.Method("getGoal", [](MazTrophyManager* m, double index) { return m->GetGoal(KX::TruncateToInt(index)); })
        .Method("awardTrophy",
                [](MazTrophyManager* m, double index, bool popup) { m->AwardTrophy(KX::TruncateToInt(index), popup); })
        .Method("checkTrophyGoalReached",
                [](MazTrophyManager* m, double index) { return m->CheckTrophyGoalReached(KX::TruncateToInt(index)); });
}
