/*
 * Moves a player through episodes, shifts and sublevels, and keeps the unlocks, hints, upgrade
 * states and counters that go with that. Two sources describe the structure: EpisodesConfig gives
 * the counts and shift kinds used for clamping and unlocking, while the Lua global episodeLevels
 * gives the level entries. The current position and the unlocked position are separate:
 * SetCurrentLevel and AdvanceToNextLevel change the first, UnlockLevel and UnlockAfterShift the
 * second. Upgrade states and per-episode maps are filled on demand, so many plain lookups also
 * insert entries.
 */
#include "source/game/profile/Player.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableRef.h"
#include "engine/script/LuaWrapper.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/game/app/MazApp.h"
#include "source/game/profile/EpisodesConfig.h"

namespace {

constexpr const char* kLevelFolder = "script/levels/";
constexpr const char* kMetagameSceneScript = "script/scenes/MetagameScene.lua";

int EpisodeCountOf(const EpisodesConfig* config) { return config ? config->GetEpisodeCount() : 0; }

int ShiftCountOf(EpisodesConfig* config, int episode) { return config ? config->GetShiftCount(episode) : 0; }

// Nil without a main Lua state. The global is fetched anew on each call, so a script that replaces
// the table takes effect at once.
KX::LuaVar EpisodeLevels() {
    KX::LuaState* state = KX::LuaState::GetMain();
    return state ? state->GetGlobals().Get("episodeLevels") : KX::LuaVar();
}

bool IsStoryEntry(const KX::LuaVar& entry) { return entry.IsTable() && entry.Get("story").ToBoolean(); }

// A number of a script's table as an integer, cut toward zero; the fallback
// when it is no number.
int IntegerOr(const KX::LuaVar& value, int fallback) {
    if (!value.IsNumber()) return fallback;
    const double number = value.ToNumber();
    // Casting a double outside the int range is undefined, so such values take the fallback. The
    // negated comparisons also catch NaN, which fails both tests. 2.9 becomes 2 and -2.9 becomes
    // -2.
    if (!(number > INT_MIN) || !(number < INT_MAX)) return fallback;
    return static_cast<int>(number);
}

}  // namespace

// Without a configuration the count is 0, so a positive episode comes back as 0.
int ClampEpisode(int episode) { return std::min(episode, EpisodeCountOf(EpisodesConfig::Current())); }

// Null when there is no application, no player manager or no current player, and also when the
// current player is of a class not derived from Player.
Player* GetCurrentGamePlayer() {
    KX::Application* application = GetApp();
    KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr;
    return players ? dynamic_cast<Player*>(players->GetCurrentPlayer().get()) : nullptr;
}

Player::Player(const KX::utf8string& name) : KX::AbstractPlayer(name) {
    // The same class name that RegisterLuaClass defines.
    BindLuaClass(KX::utf8string("Player"));
    const int episodes = EpisodeCountOf(EpisodesConfig::Current());
    // One map per configured episode; EpisodeMapOf grows the lists later if a higher episode is
    // asked for.
    m_ProgressCounts.resize(episodes);
    m_ShiftRecords.resize(episodes);
}

Player::~Player() = default;

// Prefers the Lua state the profile's own table belongs to, and falls back to the main state while
// the profile has none.
KX::LuaVar Player::NewScriptTable() const {
    KX::LuaState* state = GetTable().GetState() ? GetTable().GetState() : KX::LuaState::GetMain();
    return state ? state->NewTable() : KX::LuaVar();
}

// ---------------------------------------------------------------------------
// Where the player stands

KX::LuaVar Player::GetEpisodeEntry(int episode) {
    const KX::LuaVar episodeLevels = EpisodeLevels();
    return episodeLevels.IsTable() ? episodeLevels.Get(episode) : KX::LuaVar();
}

// Each step is checked to be a table before it is indexed, so a gap at any depth gives nil instead
// of indexing a nil value.
KX::LuaVar Player::GetShiftEntry(int episode, int shift) {
    const KX::LuaVar entry = GetEpisodeEntry(episode);
    const KX::LuaVar shifts = entry.IsTable() ? entry.Get("shifts") : KX::LuaVar();
    return shifts.IsTable() ? shifts.Get(shift) : KX::LuaVar();
}

KX::utf8string Player::GetEpisodeRoom(int episode) {
    const KX::LuaVar entry = GetEpisodeEntry(episode);
    const KX::LuaVar room = entry.IsTable() ? entry.Get("room") : KX::LuaVar();
    return room.IsString() ? room.ToString() : KX::utf8string();
}

KX::utf8string Player::GetRoom() const { return GetEpisodeRoom(ClampEpisode(m_Episode)); }

int Player::GetShift() const {
    if (m_Shift != -1) return m_Shift;
    // With 10 shifts and unlocked shift 4 this gives 3; with unlocked shift 1 it gives 0, which is
    // no real shift.
    return std::min(ShiftCountOf(EpisodesConfig::Current(), m_Episode), m_UnlockedShift - 1);
}

// Runs the scene script again on each call, then reads scenes.metagame from the globals. Episode
// 1, shift 2 stand in for whatever the script does not supply; with them the answer turns true
// once the unlocked position reaches episode 1, shift 3.
bool Player::ShouldShowMetagameAfterLevel() const {
    int episode = 1;
    int shift = 2;
    KX::LuaState* state = KX::LuaState::GetMain();
    if (state) {
        state->DoFile(KX::utf8string(kMetagameSceneScript));
        const KX::LuaVar scenes = state->GetGlobals().Get("scenes");
        const KX::LuaVar metagame = scenes.IsTable() ? scenes.Get("metagame") : KX::LuaVar();
        if (metagame.IsTable()) {
            episode = IntegerOr(metagame.Get("showAfterEpisode"), episode);
            shift = IntegerOr(metagame.Get("showAfterShift"), shift);
        }
    }
    return IsShiftCompleted(episode, shift);
}

bool Player::HasNextShift(int episode, int shift) {
    const KX::LuaVar next = GetShiftEntry(episode, shift + 1);
    // A shift counts only if its first part is a table, so an empty shift table does not. Passing
    // shift 0 asks whether the episode has a usable first shift, which AdvanceToNextLevel relies
    // on.
    return next.IsTable() && next.Get(1).IsTable();
}

bool Player::HasNextSublevel(int episode, int shift, int sublevel) const {
    const KX::LuaVar entries = GetShiftEntry(episode, shift);
    if (!entries.IsTable()) return false;
    // With the story kept, only the directly following entry matters. With it skipped, the scan
    // below looks for any later non-story part: for story, level, story, sublevel 2 has a next
    // part in the first case and none in the second.
    if (!m_SkipAllStory) return entries.Get(sublevel + 1).IsTable();
    const int length = entries.GetLength();
    for (int i = sublevel + 1; i <= length; ++i)
        if (!IsStoryEntry(entries.Get(i))) return true;
    return false;
}

void Player::SetLevelFile(const KX::utf8string& path) {
    m_LevelFile = path;
    std::string base = path.Bytes();
    const size_t slash = base.find_last_of('/');
    const size_t dot = base.find_last_of('.');
    // Only a dot after the last slash starts an extension; a dot in a folder name must not cut the
    // path. So "script/levels/a/b.lua" becomes "script/levels/a/b", and the animations path ends
    // up as "script/animations/a/b_animations.lua".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
    KX::utf8string animations(base + "_animations.lua");
    animations.Replace(KX::utf8string("/levels/"), KX::utf8string("/animations/"), true);
    m_AnimationsFile = animations;
}

void Player::SetCurrentLevel(int episode, int shift, int sublevel) {
    if (episode < 1 || sublevel < 1) return;
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = EpisodeCountOf(config);
    // An episode past the end lands on the last shift of the last episode, whatever shift was
    // asked for. A shift that is too high is clamped only in the last episode; in earlier ones it
    // has to exist in episodeLevels.
    if (episode > episodes) {
        episode = episodes;
        shift = ShiftCountOf(config, episodes);
    } else if (episode == episodes && shift > ShiftCountOf(config, episodes)) {
        shift = ShiftCountOf(config, episodes);
    }
    // The default position is already 1, 1, 1, so the check for an empty level file is what lets
    // the first request for that level through to load its script path.
    if (episode == m_Episode && shift == m_Shift && sublevel == m_Level && !m_LevelFile.IsEmpty()) return;

    if (!GetEpisodeEntry(episode).IsTable()) return;
    m_Episode = episode;
    const KX::LuaVar entries = GetShiftEntry(episode, shift);
    if (!entries.IsTable()) return;
    m_Shift = shift;
    m_Level = sublevel;

    const int length = entries.GetLength();
    if (m_SkipAllStory && length > 0) {
        // The first playable part at or after the requested one, else the
        // last playable part before it; with none the request stands.
        const int limit = std::min(sublevel, length);
        // For story, level, story, level and a request for 3, part 2 is noted first, then part 4
        // replaces it and ends the loop. For level, story and a request for 2, the loop runs out
        // and part 1 stays.
        for (int i = 1; i <= length; ++i) {
            if (IsStoryEntry(entries.Get(i))) continue;
            m_Level = i;
            if (i >= limit) break;
        }
    }

    // Cleared first, so an entry without a script name leaves both paths empty instead of keeping
    // those of the previous level.
    m_LevelFile = KX::utf8string();
    m_AnimationsFile = KX::utf8string();
    const KX::LuaVar entry = entries.Get(m_Level);
    KX::utf8string name;
    if (entry.IsTable() && entry.Get(1).IsString() && entry.Get(1).TryToString(name))
        SetLevelFile(KX::utf8string(kLevelFolder) + name);
}

// Tries the nearest step first: sublevel, then shift, then episode. Each target is checked before
// the move, so at the very end no branch runs and the position stays.
void Player::AdvanceToNextLevel() {
    if (HasNextSublevel(m_Episode, m_Shift, m_Level))
        SetCurrentLevel(m_Episode, m_Shift, m_Level + 1);
    else if (HasNextShift(m_Episode, m_Shift))
        SetCurrentLevel(m_Episode, m_Shift + 1, 1);
    else if (GetEpisodeEntry(m_Episode + 1).IsTable() && HasNextShift(m_Episode + 1, 0))
        SetCurrentLevel(m_Episode + 1, 1, 1);
}

bool Player::UnlockLevel(int episode, int shift) {
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = EpisodeCountOf(config);
    // The episode may be one past the last, which the next branch turns into the last shift of the
    // last episode. Without a configuration this ends at episode 0, which never beats an unlocked
    // episode of 1 or more.
    int e = episode <= 1 ? 1 : std::min(episode, episodes + 1);
    int s = 0;
    if (e > episodes) {
        e = episodes;
        s = ShiftCountOf(config, episodes);
    } else {
        // One past the last shift is allowed: IsShiftCompleted compares with "less than", so only
        // that position marks an episode's last shift completed while the episode is still the
        // unlocked one.
        s = shift <= 1 ? 1 : std::min(shift, ShiftCountOf(config, e) + 1);
    }
    // The unlocked position never rests on a challenge shift.
    while (config && e <= episodes && s <= ShiftCountOf(config, e) && config->IsChallengeShift(e, s)) {
        // If shift 4 of 10 is a challenge, the position moves on to 5; if shift 10 is one, it
        // moves to shift 1 of the next episode, which is then tested in turn.
        if (s + 1 > ShiftCountOf(config, e)) {
            ++e;
            s = 1;
        } else {
            ++s;
        }
    }
    // The episode outranks the shift: going from episode 2, shift 7 to episode 3, shift 1 is a
    // step forward although the shift number drops.
    if (e > m_UnlockedEpisode) {
        m_UnlockedEpisode = e;
        m_UnlockedShift = s;
        return true;
    }
    if (e == m_UnlockedEpisode && s > m_UnlockedShift) {
        m_UnlockedShift = s;
        return true;
    }
    return false;
}

bool Player::UnlockAfterShift(int episode, int shift) {
    EpisodesConfig* config = EpisodesConfig::Current();
    if (!config || config->IsDailyShift(episode, shift)) return false;
    const int episodes = EpisodeCountOf(config);
    // The inner std::max keeps the upper bound at 1 or more, because std::clamp is undefined when
    // the upper bound is below the lower one.
    const int e = std::clamp(episode, 1, std::max(episodes, 1));
    const int s = std::clamp(shift, 1, std::max(ShiftCountOf(config, e), 1));
    // If the count is 5, winning shift 3 unlocks shift 4 of the same episode, while winning shift
    // 5 unlocks shift 1 of the next.
    if (s != config->CountEpisodeShiftsMatching(e)) return UnlockLevel(e, s + 1);
    return UnlockLevel(std::min(episodes + 1, e + 1), 1);
}

void Player::ResetProgress() {
    m_ShowHints = true;
    m_NeverShowHints = {};
    m_UnlockedEpisode = 1;
    m_UnlockedShift = 1;
    m_Ssue = 1;
    m_LosingStreak = 0;
    m_WinningStreak = 0;
    m_UnlockedUpgrades = NewScriptTable();
    m_UnlockedObjects = NewScriptTable();
    m_TrophyMinigames = NewScriptTable();
    for (KX::LuaVar& abilities : m_Abilities) {
        abilities = NewScriptTable();
        // The levels are stored as strings, not numbers. The table check skips the appends when no
        // Lua state was there to make the table.
        for (int level = 0; level < 5 && abilities.IsTable(); ++level) abilities.AppendString(KX::utf8string("0"));
    }
    m_CheckoutGoldHeart = 0;
    m_VelmiraDistance = 0.0f;
}

// ---------------------------------------------------------------------------
// Hints, minigame tutorials and counters

bool Player::CanShowHint(const KX::utf8string& hintId) const {
    if (!m_ShowHints || IsNeverShowHint(hintId)) return false;
    const KX::Scene* scene = KX::Application::GetMainActiveScene();
    // With no active scene no hint dialog can be open, so only the switch and the hidden set
    // decide.
    if (!scene) return true;
    // A hint fading out after its close is no longer open: the hint its
    // close brings on may show.
    for (const KX::SmartPtr<KX::Dialog>& dialog : scene->GetDialogs())
        if (dialog && dialog->GetName() == kHintDialogName &&
            (dialog->GetState() == KX::Dialog::kStateNew || dialog->GetState() == KX::Dialog::kStateShown))
            return false;
    return true;
}

bool Player::IsNewMinigameTutorial(const KX::utf8string& minigameId) {
    if (minigameId.IsEmpty()) return false;
    // The table is made even by this query; MarkMinigameTutorialShown counts on that when it
    // appends right after asking.
    if (!m_MinigameTutorials.IsTable()) m_MinigameTutorials = NewScriptTable();
    const int length = m_MinigameTutorials.GetLength();
    for (int i = 1; i <= length; ++i)
        if (m_MinigameTutorials.Get(i).EqualsString(minigameId.c_str())) return false;
    return true;
}

KX::LuaVar Player::EditUnlockedUpgrades() {
    if (!m_UnlockedUpgrades.IsTable()) m_UnlockedUpgrades = NewScriptTable();
    return m_UnlockedUpgrades;
}

bool Player::MarkMinigameTutorialShown(const KX::utf8string& minigameId) {
    if (!IsNewMinigameTutorial(minigameId)) return false;
    m_MinigameTutorials.AppendString(minigameId);
    return true;
}

void Player::AddCheckoutGoldHeart() {
    // Stops at the limit, since overflowing a signed integer is undefined.
    if (m_CheckoutGoldHeart < INT32_MAX) ++m_CheckoutGoldHeart;
}

// No profile keeps option choices yet.
// ---------------------------------------------------------------------------
// Upgrade and trophy states

int Player::GetUpgradeStatus(const KX::utf8string& name) {
    // Both lookups insert what is missing: a new name starts with an empty selection, and a new
    // selection with status 0.
    UpgradeState& state = m_Upgrades[name];
    return state.status[state.selection];
}

KX::utf8string Player::GetUpgradeSelection(const KX::utf8string& name) { return m_Upgrades[name].selection; }

// Looks at the "upgrade" status whatever is currently selected, so choosing another selection does
// not hide the ownership.
bool Player::HasUpgrade(const KX::utf8string& name) { return m_Upgrades[name].status["upgrade"] > 1; }

void Player::AddUpgrade(const KX::utf8string& name) { SetUpgradeSelection(name, KX::utf8string("upgrade"), true); }

void Player::SetUpgradeSelection(const KX::utf8string& name, const KX::utf8string& selection, bool ae) {
    UpgradeState& state = m_Upgrades[name];
    int32_t& status = state.status[selection];
    // A status of 0 rises to 2, while 3 stays 3, so choosing a selection again does not make it
    // unseen.
    status = std::max(status, 2);
    state.selection = selection;
    state.ae = ae;
}

void Player::SetUpgradeStatus(const KX::utf8string& name, int status) {
    UpgradeState& state = m_Upgrades[name];
    state.status[state.selection] = status;
}

void Player::MarkUpgradeSeen(const KX::utf8string& name) {
    UpgradeState& state = m_Upgrades[name];
    int32_t& status = state.status[state.selection];
    // This also lifts a status of 0 straight to 3, which HasUpgrade counts as owned when the
    // selection is "upgrade".
    status = std::max(status, 3);
}

// ---------------------------------------------------------------------------
// Per-episode counters and shift records

namespace {

// Map e of the list (made when missing); null below episode 1.
template <class Maps>
auto* EpisodeMapOf(Maps& maps, int episode) {
    // The cast is needed because a bare nullptr gives the deduced return type no pointer type to
    // match the other return.
    if (episode < 1) return static_cast<typename Maps::value_type*>(nullptr);
    // Growing the list can move its maps, so a pointer from an earlier call must not be kept.
    // Asking for episode 3 in a list of one grows it to three and returns element 2.
    if (maps.size() < static_cast<size_t>(episode)) maps.resize(episode);
    return &maps[episode - 1];
}

// The record's key: the name, "-" and the shift as a letter (1 is "a").
KX::utf8string ShiftRecordKey(const KX::utf8string& name, int shift) {
    // Adds the shift to the character code just before "a": shift 3 of "x" gives "x-c", and 26
    // gives "x-z". Higher numbers run past the letters.
    return name + "-" + KX::utf8string(std::string(1, static_cast<char>(96 + shift)));
}

}  // namespace

Player::EpisodeCounts* Player::ProgressCountsOf(int episode) { return EpisodeMapOf(m_ProgressCounts, episode); }

Player::EpisodeCounts* Player::ShiftRecordsOf(int episode) { return EpisodeMapOf(m_ShiftRecords, episode); }

int Player::GetProgressCount(int episode, const KX::utf8string& name) {
    auto* counts = ProgressCountsOf(episode);
    // Reading a name that was never counted inserts it with 0, which is why the method is not
    // const.
    return counts ? (*counts)[name] : 0;
}

void Player::AddProgressCount(int episode, const KX::utf8string& name, int amount) {
    auto* counts = ProgressCountsOf(episode);
    if (!counts) return;
    // A count beyond the stored integer's range stays at its limit.
    int32_t& count = (*counts)[name];
    // The sum is formed in 64 bits so that it cannot overflow before the clamp: 2147483640 plus 10
    // is stored as 2147483647.
    count = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(count) + amount, INT32_MIN, INT32_MAX));
}

int Player::GetShiftRecord(int episode, const KX::utf8string& name, int shift) {
    auto* records = ShiftRecordsOf(episode);
    return records ? (*records)[ShiftRecordKey(name, shift)] : 0;
}

bool Player::SetShiftRecordIfHigher(int episode, const KX::utf8string& name, int shift, int value) {
    auto* records = ShiftRecordsOf(episode);
    if (!records) return false;
    int32_t& stored = (*records)[ShiftRecordKey(name, shift)];
    // A new record starts at 0, so a first value of 0 or below is refused, though the lookup has
    // already created its entry. An equal value is refused too.
    if (value <= stored) return false;
    stored = value;
    return true;
}

// ---------------------------------------------------------------------------
// Scripts

void Player::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaVar classTable = KX::DefineLuaClass<KX::AbstractPlayer>(state, "Player", "AbstractPlayer");
    RegisterLuaMethods(classTable);
}

void Player::RegisterLuaMethods(KX::LuaVar& classTable) {
    // Scripts read where the player stands; only the profile's own rules move it.
    KX::LuaClassBinder<Player> binder(classTable.GetState(), classTable);
    binder.Getter("unlockedEpisode", [](Player* p) { return p->m_UnlockedEpisode; });
    binder.Getter("unlockedShift", [](Player* p) { return p->m_UnlockedShift; });
    binder.Getter("episode", [](Player* p) { return p->m_Episode; });
    // Hands out the stored value, so scripts can see -1 here where GetShift would derive a shift.
    binder.Getter("shift", [](Player* p) { return p->m_Shift; });
    binder.Getter("level", [](Player* p) { return p->m_Level; });
    binder.Getter("room", [](Player* p) { return p->GetRoom(); });
    binder.Getter("skipAllStory", [](Player* p) { return p->m_SkipAllStory; });
    binder.Getter("unlockedObjects", [](Player* p) { return p->m_UnlockedObjects; });
    binder.Getter("unlockedUpgrades", [](Player* p) { return p->m_UnlockedUpgrades; });
    binder.Method("setNeverShowHint", [](Player* p, const KX::utf8string& id) { p->SetNeverShowHint(id); });
    binder.Method("removeNeverShowHint", [](Player* p, const KX::utf8string& id) { p->RemoveNeverShowHint(id); });
    // Goes through HasUpgrade, so a script asking about an unknown name also creates its upgrade
    // entry.
    binder.Method("hasUpgrade", [](Player* p, const KX::utf8string& name) { return p->HasUpgrade(name); });
    binder.Method("getUpgradeSelection",
                  [](Player* p, const KX::utf8string& name) { return p->GetUpgradeSelection(name); });
}
