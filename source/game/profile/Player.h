#pragma once
// Player: the game's saved profile: where the player stands in the episodes
// (the furthest unlocked shift and the current level with its level script)
// and the hint switches. The game's concrete profile is MazPlayer, which
// derives from it; a Player is never made by itself.
//
// The episode structure comes from the application's EpisodesConfig and the
// script table `episodeLevels`: episodeLevels[e].shifts[s][i] is the i-th
// level entry of a shift, a table whose element 1 is the level script's name
// below "script/levels/" and whose `story` marks a story part.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/utf8string.h"
#include "engine/io/AbstractPlayer.h"

class EpisodesConfig;

class Player : public KX::AbstractPlayer {
public:
    explicit Player(const KX::utf8string& name = KX::utf8string());
    ~Player() override;

    // Writes the keys below after the engine's, with `class` "Player".
    void Save(const KX::LuaVar& t) override;
    // The later unlocked position wins; the never-show hints are joined.
    void Merge(KX::AbstractPlayer& other) override;
    // Reads the stored keys, then makes sublevel 1 of the stored shift
    // current, clamped into the configuration.
    void Setup(const KX::LuaVar& description) override;

    // Hints on, none hidden, no metres walked, and only the first shift
    // unlocked. The current level stays.
    virtual void ResetProgress();

    // Makes (episode, shift, sublevel) current, clamped to the configuration,
    // moving off story parts when the story is skipped, and sets the level
    // script. Nothing changes for an episode or sublevel below 1, or where the
    // episode list has no such episode or shift.
    void SetCurrentLevel(int episode, int shift, int sublevel);
    // The level script and its animations script beside it, in the sibling
    // folder "animations", named with "_animations.lua".
    void SetLevelFile(const KX::utf8string& path);
    // Moves the unlocked position forward to (episode, shift), clamped, and on
    // past challenge shifts; never backwards. Whether it moved.
    bool UnlockLevel(int episode, int shift);
    // The unlock a won shift earns: the episode's next shift, or after the
    // last shift that is no daily shift the next episode's first (past the
    // last episode the position stays on its last shift). A daily shift
    // unlocks nothing. Whether the unlocked position moved.
    bool UnlockAfterShift(int episode, int shift);

    // Whether (episode, shift) lies before the unlocked position.
    bool IsShiftCompleted(int episode, int shift) const {
        return episode < m_UnlockedEpisode || (episode == m_UnlockedEpisode && shift < m_UnlockedShift);
    }

    int GetUnlockedEpisode() const { return m_UnlockedEpisode; }
    int GetUnlockedShift() const { return m_UnlockedShift; }
    int GetEpisode() const { return m_Episode; }
    int GetShift() const { return m_Shift; }
    int GetLevel() const { return m_Level; }
    const KX::utf8string& GetLevelFile() const { return m_LevelFile; }
    const KX::utf8string& GetAnimationsFile() const { return m_AnimationsFile; }
    bool GetSkipAllStory() const { return m_SkipAllStory; }
    void SetSkipAllStory(bool skip) { m_SkipAllStory = skip; }
    bool GetShowHints() const { return m_ShowHints; }
    void SetNeverShowHint(const KX::utf8string& hintId) { m_NeverShowHints.insert(hintId); }
    bool IsNeverShowHint(const KX::utf8string& hintId) const { return m_NeverShowHints.count(hintId) != 0; }
    // Hints are on, the hint was never shown for good, and no hint dialog is
    // open in the active scene.
    bool CanShowHint(const KX::utf8string& hintId) const;
    // Set when a shift has ended; the map clears it. Not saved.
    bool GetShiftEnded() const { return m_ShiftEnded; }
    void SetShiftEnded(bool ended) { m_ShiftEnded = ended; }
    // Metres the heroine walked during shifts, saved as "_velmiraDistance".
    float GetWalkedMetres() const { return m_VelmiraDistance; }
    void AddWalkedMetres(float metres) { m_VelmiraDistance += metres; }
    // The choice made for a shift option; empty while none was made.
    KX::utf8string GetChosenOption(const KX::utf8string& optionId) const;

    // --- upgrade states by name; a name looked up is created (and saved) ---
    struct UpgradeState {
        KX::utf8string selection;
        bool ae = false;
        // Status by selection: 0 none, 2 owned, 3 owned and seen.
        std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash> status;
    };
    UpgradeState& GetUpgradeState(const KX::utf8string& name) { return m_Upgrades[name]; }
    // The status of the entry's current selection.
    int GetUpgradeStatus(const KX::utf8string& name);
    KX::utf8string GetUpgradeSelection(const KX::utf8string& name);
    // Raises the selection's status to at least 2, then selects it.
    void SetUpgradeSelection(const KX::utf8string& name, const KX::utf8string& selection, bool ae);
    void SetUpgradeStatus(const KX::utf8string& name, int status);

    // --- per-episode progress counters by name (episodes from 1) ---
    int GetProgressCount(int episode, const KX::utf8string& name);
    void AddProgressCount(int episode, const KX::utf8string& name, int amount);

    // --- per-episode records by name and number, which only rise: the
    // statuses of product choices (0 locked, 1 and 2 unlocked, 4 to 7
    // announced, 8 free). Saved under "pcs"; episodes from 1 ---
    int GetShiftRecord(int episode, const KX::utf8string& name, int number);
    // Stores the value when it is larger than the stored one; whether it did.
    bool SetShiftRecordIfHigher(int episode, const KX::utf8string& name, int number, int value);
    // The entry's "upgrade" status is above 1.
    bool HasUpgrade(const KX::utf8string& name);

    // episodeLevels[episode].room as a string; empty when it is none.
    static KX::utf8string GetEpisodeRoom(int episode);
    // episodeLevels[episode]; nil when it is none.
    static KX::LuaVar GetEpisodeEntry(int episode);

    // "Player" with base "AbstractPlayer".
    static void RegisterLuaClass(KX::LuaState* state);

protected:

    int m_UnlockedEpisode = 1;
    int m_UnlockedShift = 1;
    int m_Episode = 1;
    int m_Shift = 1;
    int m_Level = 1;  // the current sublevel
    KX::utf8string m_LevelFile;
    KX::utf8string m_AnimationsFile;
    bool m_SkipAllStory = false;
    bool m_ShowHints = true;
    bool m_ShiftEnded = false;
    float m_VelmiraDistance = 0.0f;
    std::unordered_set<KX::utf8string, KX::utf8stringHash> m_NeverShowHints;
    std::unordered_map<KX::utf8string, UpgradeState, KX::utf8stringHash> m_Upgrades;
    std::vector<std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>> m_ProgressCounts;
    std::vector<std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>> m_ShiftRecords;

private:
    using EpisodeCounts = std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>;
    // The counters of an episode, made when missing; null below episode 1.
    EpisodeCounts* ProgressCountsOf(int episode);
    // The records of an episode, made when missing; null below episode 1.
    EpisodeCounts* ShiftRecordsOf(int episode);
};

// The episode limited to the application's episode configuration (no lower
// bound).
int ClampEpisode(int episode);

// The application's current player when it is a game profile; null otherwise.
Player* GetCurrentGamePlayer();
