#pragma once
// Player: the game's saved profile: where the player stands in the episodes
// (the furthest unlocked shift and the current level with its level script),
// upgrade and trophy states by name, per-episode counters and records, the
// hint and story switches, the cast's ability tables and a few stored
// counters. The game's concrete profile is MazPlayer, which derives from it;
// a Player is never made by itself.
//
// The episode structure comes from the application's EpisodesConfig and the
// script table `episodeLevels`: episodeLevels[e].shifts[s][i] is the i-th
// level entry of a shift, a table whose element 1 is the level script's name
// below "script/levels/" and whose `story` marks a story part.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/io/AbstractPlayer.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"

class EpisodesConfig;
class SpriteExt;
namespace KX {
class GameNode;
class Image;
class Sprite;
}  // namespace KX

class Player : public KX::AbstractPlayer {
public:
    explicit Player(const KX::utf8string& name = KX::utf8string());
    ~Player() override;

    // Writes the keys below after the engine's, with `class` "Player".
    void Save(const KX::LuaVar& t) override;
    // The later unlocked position, the other copy's tables and counters, the
    // union of the id sets, upgrade states the other copy owns, and the
    // larger per-episode counts and records.
    void Merge(KX::AbstractPlayer& other) override;
    // Reads the stored keys (a missing key or one of another type keeps the
    // default), then makes sublevel 1 of the stored shift current, clamped
    // into the configuration.
    void Setup(const KX::LuaVar& description) override;

    // Hints on and none hidden, only the first shift unlocked, the streaks,
    // walked metres and gold hearts at 0, fresh script tables and five "0"
    // levels in each ability table. The current level, the upgrades, the
    // per-episode maps and the seen ids stay.
    virtual void ResetProgress();
    // The next playable part: the shift's next sublevel, else the next
    // shift's first, else the next episode's first shift; the last level
    // stays current. The unlocked position does not move.
    virtual void AdvanceToNextLevel();

    // --- where the player stands ---
    // Whether (episode, shift) lies at or before the unlocked position.
    bool IsShiftUnlocked(int episode, int shift) const {
        return episode < m_UnlockedEpisode || (episode == m_UnlockedEpisode && shift <= m_UnlockedShift);
    }
    // Whether (episode, shift) lies before the unlocked position.
    bool IsShiftCompleted(int episode, int shift) const {
        return episode < m_UnlockedEpisode || (episode == m_UnlockedEpisode && shift < m_UnlockedShift);
    }
    int GetUnlockedEpisode() const { return m_UnlockedEpisode; }
    int GetUnlockedShift() const { return m_UnlockedShift; }
    int GetEpisode() const { return m_Episode; }
    // The current shift; a stored -1 derives the last completed shift of the
    // current episode.
    int GetShift() const;
    int GetLevel() const { return m_Level; }
    const KX::utf8string& GetLevelFile() const { return m_LevelFile; }
    const KX::utf8string& GetAnimationsFile() const { return m_AnimationsFile; }
    // The current episode's room (clamped to the configuration).
    KX::utf8string GetRoom() const;
    // Runs "script/scenes/MetagameScene.lua" for the shift after which the
    // metagame opens: whether that shift is completed. Not for every frame.
    bool ShouldShowMetagameAfterLevel() const;

    // Makes (episode, shift, sublevel) current, clamped to the configuration,
    // moving off story parts when the story is skipped, and sets the level
    // script. Nothing changes for an episode or sublevel below 1, or where the
    // episode list has no such episode or shift.
    void SetCurrentLevel(int episode, int shift, int sublevel);
    // The level script and its animations script beside it, in the sibling
    // folder "animations", named with "_animations.lua".
    void SetLevelFile(const KX::utf8string& path);
    // Asks the end of the next cinematic to take the player back to the map;
    // the cinematic clears it. Not saved.
    bool GetReturnToMap() const { return m_ReturnToMap; }
    void SetReturnToMap(bool on) { m_ReturnToMap = on; }
    // Whether the shift has a part after that sublevel (a playable one when
    // the story is skipped).
    bool HasNextSublevel(int episode, int shift, int sublevel) const;
    // Whether the episode has a shift after that one.
    static bool HasNextShift(int episode, int shift);
    // Moves the unlocked position forward to (episode, shift), clamped, and on
    // past challenge shifts; never backwards. Whether it moved.
    bool UnlockLevel(int episode, int shift);
    // The unlock a won shift earns: the episode's next shift, or after the
    // last shift that is no daily shift the next episode's first (past the
    // last episode the position stays on its last shift). A daily shift
    // unlocks nothing. Whether the unlocked position moved.
    bool UnlockAfterShift(int episode, int shift);

    bool GetSkipAllStory() const { return m_SkipAllStory; }
    void SetSkipAllStory(bool skip) { m_SkipAllStory = skip; }

    // --- runtime flags between scenes, never saved ---
    // Set by the map when the player changed, cleared when the map shows.
    bool GetPlayerChanged() const { return m_PlayerChanged; }
    void SetPlayerChanged(bool changed) { m_PlayerChanged = changed; }
    // Set when a shift has ended, cleared when the map shows.
    bool GetLevelEnded() const { return m_LevelEnded; }
    void SetLevelEnded(bool ended) { m_LevelEnded = ended; }
    // The episode and the scene the upgrade shop was opened for.
    int GetShopEpisode() const { return m_ShopEpisode; }
    void SetShopEpisode(int episode) { m_ShopEpisode = episode; }
    const KX::utf8string& GetShopReturnScene() const { return m_ShopReturnScene; }
    void SetShopReturnScene(const KX::utf8string& scene) { m_ShopReturnScene = scene; }

    // --- hints, animations seen and minigame tutorials ---
    bool GetShowHints() const { return m_ShowHints; }
    void SetShowHints(bool show) { m_ShowHints = show; }
    void SetNeverShowHint(const KX::utf8string& hintId) { m_NeverShowHints.insert(hintId); }
    void RemoveNeverShowHint(const KX::utf8string& hintId) { m_NeverShowHints.erase(hintId); }
    bool IsNeverShowHint(const KX::utf8string& hintId) const { return m_NeverShowHints.count(hintId) != 0; }
    // Hints are on, the hint was never shown for good, and no hint dialog is
    // open in the active scene (one fading out after its close is not).
    bool CanShowHint(const KX::utf8string& hintId) const;
    bool HasSeenAnimation(const KX::utf8string& id) const { return m_SeenAnimations.count(id) != 0; }
    void AddSeenAnimation(const KX::utf8string& id) { m_SeenAnimations.insert(id); }
    // False for an empty id and for one whose tutorial was shown.
    bool IsNewMinigameTutorial(const KX::utf8string& minigameId);
    // Records a new id; whether it was new.
    bool MarkMinigameTutorialShown(const KX::utf8string& minigameId);

    // --- stored counters ---
    // Metres the heroine walked during shifts, saved as "_velmiraDistance".
    float GetWalkedMetres() const { return m_VelmiraDistance; }
    void AddWalkedMetres(float metres) { m_VelmiraDistance += metres; }
    // Ecstatic payments at a checkout, saved under "_checkoutgoldheart".
    int GetCheckoutGoldHeart() const { return m_CheckoutGoldHeart; }
    void AddCheckoutGoldHeart();
    int GetLosingStreak() const { return m_LosingStreak; }
    void SetLosingStreak(int streak) { m_LosingStreak = streak; }
    int GetWinningStreak() const { return m_WinningStreak; }
    void SetWinningStreak(int streak) { m_WinningStreak = streak; }

    // --- tables kept for scripts and the dialogs that read them ---
    const KX::LuaVar& GetUnlockedUpgrades() const { return m_UnlockedUpgrades; }
    // The purchase record, made an empty table first when the profile has none.
    KX::LuaVar EditUnlockedUpgrades();
    const KX::LuaVar& GetUnlockedObjects() const { return m_UnlockedObjects; }
    const KX::LuaVar& GetTrophyMinigames() const { return m_TrophyMinigames; }
    // The cast's ability tables, by the order of kAbilityKeys.
    static constexpr int kAbilityTableCount = 4;
    const KX::LuaVar& GetAbilities(int which) const { return m_Abilities[which]; }
    // The ability table saved under the key ("_dolvenAbilities" ...); nil
    // for another key or while the profile has none.
    KX::LuaVar GetAbilitiesByKey(const char* key) const;
    // The same table, made empty first when the profile has none; nil for
    // another key.
    KX::LuaVar EditAbilitiesByKey(const char* key);
    // --- the padlocks of the decoration book ---
    // Whether unlockedObjects holds the name at one of its indices 1..n.
    bool IsObjectUnlocked(const KX::utf8string& name) const;
    // A padlock named "lockerImage" of that size, centred at (x, y) in the
    // parent's coordinates, over everything beside it (floor 500) as the
    // parent's last child; it shows the image, else "lockerimage:shared".
    // Null without a parent.
    static KX::SmartPtr<SpriteExt> CreateLockerSprite(KX::GameNode* parent, int width, int height, float x, float y,
                                                      const std::shared_ptr<KX::Image>& image = nullptr);
    // The padlock of a decoration the player may now have springs open: the
    // sound "meta_unlock_object" at once; after 800 ms it swells by 0.3 over
    // 350 ms, opens (frame 1), and 300 ms later shrinks by 0.3 from its
    // first scale while it fades out over 350 ms; then the decoration counts
    // as unlocked. Nothing for an unlocked name or without a locker.
    void AnimateMetaUnlock(KX::Sprite* locker, const KX::utf8string& name);
    // The name recorded in unlockedObjects (once; a list that is no table is
    // made anew) and the locker removed unless it is gone already.
    void CompleteMetaUnlock(KX::Sprite* locker, const KX::utf8string& name);
    // The locker's picture frame, its size kept, while it is still shown.
    static void SetLockerFrame(int frame, KX::Sprite* locker);
    static constexpr const char* kLockerName = "lockerImage";
    static constexpr const char* kLockerImage = "lockerimage:shared";
    static constexpr const char* kUnlockSound = "meta_unlock_object";
    static constexpr float kLockerFloor = 500.0f;
    static constexpr int kUnlockWaitMs = 800;
    static constexpr int kUnlockSwellMs = 350;
    static constexpr int kUnlockOpenMs = 300;
    static constexpr int kUnlockFadeMs = 350;
    static constexpr float kUnlockScaleStep = 0.3f;
    // Appends the minigame id to "_trophyMinigames" unless it is there;
    // whether it was new.
    bool AddTrophyMinigame(const KX::utf8string& minigameId);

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
    // The entry's "upgrade" status is above 1.
    bool HasUpgrade(const KX::utf8string& name);
    // Owns the "upgrade" selection (status at least 2) and selects it.
    void AddUpgrade(const KX::utf8string& name);
    // Raises the selection's status to at least 2, then selects it.
    void SetUpgradeSelection(const KX::utf8string& name, const KX::utf8string& selection, bool ae);
    // The only way a status goes down.
    void SetUpgradeStatus(const KX::utf8string& name, int status);
    // Raises the current selection's status to at least 3.
    void MarkUpgradeSeen(const KX::utf8string& name);

    // --- per-episode progress counters by name (episodes from 1) ---
    int GetProgressCount(int episode, const KX::utf8string& name);
    void AddProgressCount(int episode, const KX::utf8string& name, int amount);

    // --- per-episode records by name and shift number, under the key
    // name + "-" + the shift as a letter (1 is "a"); saved under "pcs" ---
    int GetShiftRecord(int episode, const KX::utf8string& name, int shift);
    // Stores the value when it is larger than the stored one; whether it did.
    bool SetShiftRecordIfHigher(int episode, const KX::utf8string& name, int shift, int value);

    // episodeLevels[episode]; nil when it is none.
    static KX::LuaVar GetEpisodeEntry(int episode);
    // episodeLevels[episode].shifts[shift]; nil when it is none.
    static KX::LuaVar GetShiftEntry(int episode, int shift);
    // episodeLevels[episode].room as a string; empty when it is none.
    static KX::utf8string GetEpisodeRoom(int episode);

    // "Player" with base "AbstractPlayer": read-only members and the hint and
    // upgrade methods.
    static void RegisterLuaClass(KX::LuaState* state);
    static void RegisterLuaMethods(KX::LuaVar& classTable);

protected:
    using EpisodeCounts = std::unordered_map<KX::utf8string, int32_t, KX::utf8stringHash>;

    KX::LuaVar m_UnlockedUpgrades;
    KX::LuaVar m_UnlockedObjects;
    bool m_PlayerChanged = true;
    bool m_LevelEnded = false;
    KX::LuaVar m_Abilities[kAbilityTableCount];
    KX::LuaVar m_TrophyMinigames;
    float m_VelmiraDistance = 0.0f;
    int32_t m_CheckoutGoldHeart = 0;
    int m_UnlockedEpisode = 1;
    int m_UnlockedShift = 1;
    KX::LuaVar m_MinigameTutorials;
    int32_t m_Ssue = 1;
    int m_ShopEpisode = 0;
    KX::utf8string m_ShopReturnScene;
    int m_Episode = 1;
    int m_Shift = 1;
    int m_Level = 1;  // the current sublevel
    KX::utf8string m_LevelFile;
    KX::utf8string m_AnimationsFile;
    bool m_SkipAllStory = false;
    bool m_ReturnToMap = false;
    std::unordered_set<KX::utf8string, KX::utf8stringHash> m_SeenAnimations;
    std::unordered_set<KX::utf8string, KX::utf8stringHash> m_NeverShowHints;
    bool m_ShowHints = true;
    int32_t m_LosingStreak = 0;
    int32_t m_WinningStreak = 0;
    std::unordered_map<KX::utf8string, UpgradeState, KX::utf8stringHash> m_Upgrades;
    // One map per episode of the configuration; element e - 1 is episode e.
    std::vector<EpisodeCounts> m_ProgressCounts;
    std::vector<EpisodeCounts> m_ShiftRecords;

private:
    // The counters of an episode, made when missing; null below episode 1.
    EpisodeCounts* ProgressCountsOf(int episode);
    // The records of an episode, made when missing; null below episode 1.
    EpisodeCounts* ShiftRecordsOf(int episode);
    // A new empty table of the profile's Lua state; nil without one.
    KX::LuaVar NewScriptTable() const;
    void ReadSaved(const KX::LuaVar& description);
};

// The episode limited to the application's episode configuration (no lower
// bound).
int ClampEpisode(int episode);

// The application's current player when it is a game profile; null otherwise.
Player* GetCurrentGamePlayer();
