#include "source/game/profile/Player.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/framework/Application.h"
#include "engine/framework/Scene.h"
#include "engine/framework/SceneManager.h"
#include "engine/io/PlayerManager.h"
#include "engine/io/SaveDataFile.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaTableIterator.h"
#include "engine/script/LuaTableRef.h"
#include "source/dialogs/GameplayDialogConstants.h"
#include "source/game/profile/EpisodesConfig.h"
#include "source/game/app/MazApp.h"

namespace {

constexpr const char* kLevelFolder = "script/levels/";

int EpisodeCountOf(const EpisodesConfig* config) { return config ? config->GetEpisodeCount() : 0; }

int ShiftCountOf(EpisodesConfig* config, int episode) { return config ? config->GetShiftCount(episode) : 0; }

// The level entries of a shift: episodeLevels[episode].shifts[shift].
KX::LuaVar ShiftEntries(const KX::LuaVar& episodeLevels, int episode, int shift) {
    const KX::LuaVar entry = episodeLevels.IsTable() ? episodeLevels.Get(episode) : KX::LuaVar();
    const KX::LuaVar shifts = entry.IsTable() ? entry.Get("shifts") : KX::LuaVar();
    return shifts.IsTable() ? shifts.Get(shift) : KX::LuaVar();
}

bool IsStoryEntry(const KX::LuaVar& entry) { return entry.IsTable() && entry.Get("story").ToBoolean(); }

int ReadInt(const KX::LuaVar& value, int fallback) {
    return value.IsNumber() ? KX::SaveDataFile::ToInt(value.ToNumber()) : fallback;
}

// The saved upgrade states: name -> {s = selection, ae = bool, status = {selection -> number}}.
template <class Map>
void ReadUpgrades(const KX::LuaVar& saved, Map& upgrades) {
    for (KX::LuaTableIterator it(saved), end; saved.IsTable() && it != end; it.Next()) {
        const KX::LuaVar entry = it.Value();
        if (!entry.IsTable()) continue;
        Player::UpgradeState& state = upgrades[it.Key().AsString()];
        entry.TryGetString(KX::utf8string("s"), state.selection);
        entry.TryGetBool(KX::utf8string("ae"), state.ae);
        const KX::LuaVar status = entry.Get("status");
        for (KX::LuaTableIterator s(status), send; status.IsTable() && s != send; s.Next())
            state.status[s.Key().AsString()] = ReadInt(s.Value(), 0);
    }
}

using EpisodeMaps = std::vector<std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>>;

// Map e of the list (made when missing); null below episode 1.
std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>* EpisodeMapOf(EpisodeMaps& maps, int episode) {
    if (episode < 1) return nullptr;
    if (maps.size() < static_cast<size_t>(episode)) maps.resize(episode);
    return &maps[episode - 1];
}

// A list of per-episode maps as {[e] = {name = number}}.
void WriteEpisodeMaps(KX::LuaVar& out, const char* key, const EpisodeMaps& maps) {
    KX::LuaVar list = out.NewTable();
    for (size_t e = 0; e < maps.size(); ++e) {
        KX::LuaVar episode = list.NewTable();
        for (const auto& [name, value] : maps[e]) episode[name] = value;
        list[static_cast<int>(e) + 1] = episode;
    }
    out[key] = list;
}

void ReadEpisodeMaps(const KX::LuaVar& list, EpisodeMaps& maps) {
    for (KX::LuaTableIterator it(list), end; list.IsTable() && it != end; it.Next()) {
        const int episode = it.Key().IsNumber() ? static_cast<int>(it.Key().ToNumber()) : 0;
        auto* episodeMap = EpisodeMapOf(maps, episode);
        const KX::LuaVar names = it.Value();
        for (KX::LuaTableIterator n(names), nend; episodeMap && names.IsTable() && n != nend; n.Next())
            (*episodeMap)[n.Key().AsString()] = ReadInt(n.Value(), 0);
    }
}

}  // namespace

int ClampEpisode(int episode) {
    return std::min(episode, EpisodeCountOf(EpisodesConfig::Current()));
}

Player* GetCurrentGamePlayer() {
    KX::Application* application = GetApp();
    KX::PlayerManager* players = application ? application->GetPlayerManager().get() : nullptr;
    return players ? dynamic_cast<Player*>(players->GetCurrentPlayer().get()) : nullptr;
}

bool Player::CanShowHint(const KX::utf8string& hintId) const {
    if (!m_ShowHints || IsNeverShowHint(hintId)) return false;
    KX::Application* application = GetApp();
    KX::SceneManager* scenes = application ? application->GetSceneManager().get() : nullptr;
    const KX::Scene* scene = scenes ? scenes->GetActiveScene().Get() : nullptr;
    return !scene || !scene->HasDialog(KX::utf8string(kHintDialogName));
}

// No profile keeps option choices yet.
KX::utf8string Player::GetChosenOption(const KX::utf8string&) const { return KX::utf8string(); }

KX::LuaVar Player::GetEpisodeEntry(int episode) {
    KX::LuaState* state = KX::LuaState::GetMain();
    if (!state) return KX::LuaVar();
    const KX::LuaVar episodeLevels = state->GetGlobals().Get("episodeLevels");
    return episodeLevels.IsTable() ? episodeLevels.Get(episode) : KX::LuaVar();
}

KX::utf8string Player::GetEpisodeRoom(int episode) {
    const KX::LuaVar entry = GetEpisodeEntry(episode);
    const KX::LuaVar room = entry.IsTable() ? entry.Get("room") : KX::LuaVar();
    return room.IsString() ? room.ToString() : KX::utf8string();
}

int Player::GetUpgradeStatus(const KX::utf8string& name) {
    UpgradeState& state = m_Upgrades[name];
    return state.status[state.selection];
}

KX::utf8string Player::GetUpgradeSelection(const KX::utf8string& name) { return m_Upgrades[name].selection; }

void Player::SetUpgradeSelection(const KX::utf8string& name, const KX::utf8string& selection, bool ae) {
    UpgradeState& state = m_Upgrades[name];
    int32_t& status = state.status[selection];
    status = std::max(status, 2);
    state.selection = selection;
    state.ae = ae;
}

void Player::SetUpgradeStatus(const KX::utf8string& name, int status) {
    UpgradeState& state = m_Upgrades[name];
    state.status[state.selection] = status;
}

Player::EpisodeCounts* Player::ProgressCountsOf(int episode) { return EpisodeMapOf(m_ProgressCounts, episode); }

int Player::GetProgressCount(int episode, const KX::utf8string& name) {
    auto* counts = ProgressCountsOf(episode);
    return counts ? (*counts)[name] : 0;
}

void Player::AddProgressCount(int episode, const KX::utf8string& name, int amount) {
    if (auto* counts = ProgressCountsOf(episode)) (*counts)[name] += amount;
}

// ---------------------------------------------------------------------------
// Per-episode records of product choices

namespace {

// The record's key: the name, "-" and the number as a letter (1 is "a").
KX::utf8string ShiftRecordKey(const KX::utf8string& name, int number) {
    return name + "-" + KX::utf8string(std::string(1, static_cast<char>(96 + number)));
}

}  // namespace

Player::EpisodeCounts* Player::ShiftRecordsOf(int episode) { return EpisodeMapOf(m_ShiftRecords, episode); }

int Player::GetShiftRecord(int episode, const KX::utf8string& name, int number) {
    auto* records = ShiftRecordsOf(episode);
    return records ? (*records)[ShiftRecordKey(name, number)] : 0;
}

bool Player::SetShiftRecordIfHigher(int episode, const KX::utf8string& name, int number, int value) {
    auto* records = ShiftRecordsOf(episode);
    if (!records) return false;
    int32_t& stored = (*records)[ShiftRecordKey(name, number)];
    if (value <= stored) return false;
    stored = value;
    return true;
}

bool Player::HasUpgrade(const KX::utf8string& name) { return m_Upgrades[name].status["upgrade"] > 1; }

Player::Player(const KX::utf8string& name) : KX::AbstractPlayer(name) { BindLuaClass(KX::utf8string("Player")); }

Player::~Player() = default;

void Player::SetLevelFile(const KX::utf8string& path) {
    m_LevelFile = path;
    std::string base = path.Bytes();
    const size_t slash = base.find_last_of('/');
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
    KX::utf8string animations(base + "_animations.lua");
    animations.Replace(KX::utf8string("/levels/"), KX::utf8string("/animations/"), true);
    m_AnimationsFile = animations;
}

void Player::SetCurrentLevel(int episode, int shift, int sublevel) {
    if (episode < 1 || sublevel < 1) return;
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = EpisodeCountOf(config);
    if (episode > episodes) {
        episode = episodes;
        shift = ShiftCountOf(config, episodes);
    } else if (episode == episodes && shift > ShiftCountOf(config, episodes)) {
        shift = ShiftCountOf(config, episodes);
    }
    if (episode == m_Episode && shift == m_Shift && sublevel == m_Level && !m_LevelFile.IsEmpty()) return;

    KX::LuaState* state = GetTable().GetState() ? GetTable().GetState() : KX::LuaState::GetMain();
    if (!state) return;
    const KX::LuaVar episodeLevels = state->GetGlobals().Get("episodeLevels");
    const KX::LuaVar episodeEntry = episodeLevels.IsTable() ? episodeLevels.Get(episode) : KX::LuaVar();
    if (!episodeEntry.IsTable()) return;
    m_Episode = episode;
    const KX::LuaVar entries = ShiftEntries(episodeLevels, episode, shift);
    if (!entries.IsTable()) return;
    m_Shift = shift;
    m_Level = sublevel;

    const int length = entries.GetLength();
    if (m_SkipAllStory && length > 0) {
        // The first playable part at or after the requested one, else the
        // last playable part before it; with none the request stands.
        const int limit = std::min(sublevel, length);
        for (int i = 1; i <= length; ++i) {
            if (IsStoryEntry(entries.Get(i))) continue;
            m_Level = i;
            if (i >= limit) break;
        }
    }

    m_LevelFile = KX::utf8string();
    m_AnimationsFile = KX::utf8string();
    const KX::LuaVar entry = entries.Get(m_Level);
    KX::utf8string name;
    if (entry.IsTable() && entry.Get(1).IsString() && entry.Get(1).TryToString(name))
        SetLevelFile(KX::utf8string(kLevelFolder) + name);
}

bool Player::UnlockLevel(int episode, int shift) {
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episodes = EpisodeCountOf(config);
    int e = episode <= 1 ? 1 : std::min(episode, episodes + 1);
    int s = 0;
    if (e > episodes) {
        e = episodes;
        s = ShiftCountOf(config, episodes);
    } else {
        s = shift <= 1 ? 1 : std::min(shift, ShiftCountOf(config, e) + 1);
    }
    // The unlocked position never rests on a challenge shift.
    while (config && e <= episodes && s <= ShiftCountOf(config, e) && config->IsChallengeShift(e, s)) {
        if (s + 1 > ShiftCountOf(config, e)) {
            ++e;
            s = 1;
        } else {
            ++s;
        }
    }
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
    const int e = std::clamp(episode, 1, std::max(episodes, 1));
    const int s = std::clamp(shift, 1, std::max(ShiftCountOf(config, e), 1));
    if (s != config->CountEpisodeShiftsMatching(e)) return UnlockLevel(e, s + 1);
    return UnlockLevel(std::min(episodes + 1, e + 1), 1);
}

void Player::ResetProgress() {
    m_ShowHints = true;
    m_NeverShowHints.clear();
    m_UnlockedEpisode = 1;
    m_UnlockedShift = 1;
    m_VelmiraDistance = 0.0f;
}

void Player::Save(const KX::LuaVar& t) {
    KX::AbstractPlayer::Save(t);
    if (!t.IsTable()) return;
    KX::LuaVar out = t;
    out["class"] = "Player";
    KX::LuaVar hints = out.NewTable();
    int index = 0;
    for (const KX::utf8string& hint : m_NeverShowHints) hints[++index] = hint;
    out["neverShowHints"] = hints;
    out["_unlockedEpisode"] = m_UnlockedEpisode;
    out["_unlockedShift"] = m_UnlockedShift;
    out["_episodeId"] = m_Episode;
    out["_shiftId"] = m_Shift;
    out["_velmiraDistance"] = m_VelmiraDistance;
    out["_skip"] = m_SkipAllStory;
    out["_showHints"] = m_ShowHints;

    KX::LuaVar upgrades = out.NewTable();
    for (const auto& [name, state] : m_Upgrades) {
        KX::LuaVar entry = upgrades.NewTable();
        entry["s"] = state.selection;
        entry["ae"] = state.ae;
        KX::LuaVar status = entry.NewTable();
        for (const auto& [selection, value] : state.status) status[selection] = value;
        entry["status"] = status;
        upgrades[name] = entry;
    }
    out["upgrades"] = upgrades;
    WriteEpisodeMaps(out, "pru", m_ProgressCounts);
    WriteEpisodeMaps(out, "pcs", m_ShiftRecords);
}

void Player::Setup(const KX::LuaVar& description) {
    KX::AbstractPlayer::Setup(description);
    if (description.IsTable()) {
        const KX::LuaVar hints = description.Get("neverShowHints");
        for (KX::LuaTableIterator it(hints), end; hints.IsTable() && it != end; it.Next())
            m_NeverShowHints.insert(it.Value().AsString());
        m_UnlockedEpisode = ReadInt(description.Get("_unlockedEpisode"), m_UnlockedEpisode);
        m_UnlockedShift = ReadInt(description.Get("_unlockedShift"), m_UnlockedShift);
        m_Episode = ReadInt(description.Get("_episodeId"), m_Episode);
        m_Shift = ReadInt(description.Get("_shiftId"), m_Shift);
        const KX::LuaVar walked = description.Get("_velmiraDistance");
        if (walked.IsNumber() && std::isfinite(walked.ToNumber())) m_VelmiraDistance = static_cast<float>(walked.ToNumber());
        description.TryGetBool(KX::utf8string("_skip"), m_SkipAllStory);
        description.TryGetBool(KX::utf8string("_showHints"), m_ShowHints);
        ReadUpgrades(description.Get("upgrades"), m_Upgrades);
        ReadEpisodeMaps(description.Get("pru"), m_ProgressCounts);
        ReadEpisodeMaps(description.Get("pcs"), m_ShiftRecords);
    }
    EpisodesConfig* config = EpisodesConfig::Current();
    const int episode = m_Episode <= 1 ? 1 : std::min(m_Episode, EpisodeCountOf(config));
    const int shift = m_Shift <= 1 ? 1 : std::min(m_Shift, ShiftCountOf(config, episode));
    SetCurrentLevel(episode, shift, 1);
}

void Player::Merge(KX::AbstractPlayer& other) {
    KX::AbstractPlayer::Merge(other);
    auto* copy = dynamic_cast<Player*>(&other);
    if (!copy) return;
    if (copy->m_UnlockedEpisode > m_UnlockedEpisode ||
        (copy->m_UnlockedEpisode == m_UnlockedEpisode && copy->m_UnlockedShift > m_UnlockedShift)) {
        m_UnlockedEpisode = copy->m_UnlockedEpisode;
        m_UnlockedShift = copy->m_UnlockedShift;
    }
    m_NeverShowHints.insert(copy->m_NeverShowHints.begin(), copy->m_NeverShowHints.end());
    // Records only rise, so the copy's higher ones are kept.
    for (size_t e = 0; e < copy->m_ShiftRecords.size(); ++e) {
        for (const auto& [key, value] : copy->m_ShiftRecords[e]) {
            int32_t& stored = (*ShiftRecordsOf(static_cast<int>(e) + 1))[key];
            stored = std::max(stored, value);
        }
    }
}

void Player::RegisterLuaClass(KX::LuaState* state) {
    KX::DefineLuaClass<KX::AbstractPlayer>(state, "Player", "AbstractPlayer");
}
