#pragma once
// LevelHost: what the level framework asks of the game that runs it. The
// framework knows nothing of the game's profile, its hints or its orders;
// where a level needs them it asks its host, and the game installs its own
// host at start-up. Until then the host is the framework's, whose answers
// are those of a run without a game: no profile, no episodes, no hint node
// and no orders.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"

namespace KX {
class GameNode;
class LuaObject;
class LuaVar;
}  // namespace KX

class SpriteExt;

class LevelHost {
public:
    // Where the current profile stands in the episodes.
    struct Place {
        // A game profile is current; without one the numbers below are 0 and
        // the level file is empty.
        bool hasProfile = false;
        int episode = 0;
        int shift = 0;
        int level = 0;
        KX::utf8string levelFile;
        // The episode held to the episodes there are, and that episode's room.
        int clampedEpisode = 0;
        KX::utf8string roomName;
        // The game's episode configuration is there; only then do the two
        // below count: the level's activation shift within its shift (0 for
        // a shift the configuration lacks, -1 for a level that activates
        // none) and the room number the configuration gives it (-1 for none).
        bool hasEpisodes = false;
        int levelInShift = 0;
        int room = -1;
    };

    // The profile's record of one upgrade group.
    struct UpgradeChoice {
        KX::utf8string selection;
        // The default variant is built besides the selected one.
        bool ae = false;
    };

    virtual ~LevelHost() = default;

    // --- the current profile ---
    virtual Place GetPlace();
    // The group's selection; empty without a profile.
    virtual KX::utf8string GetUpgradeSelection(const KX::utf8string& group);
    // The status of the group's selection (0 none, 2 owned, 3 owned and
    // seen); 0 without a profile.
    virtual int GetUpgradeStatus(const KX::utf8string& group);
    // The group's record; false without a profile. A group looked up is
    // recorded in the profile.
    virtual bool GetUpgradeChoice(const KX::utf8string& group, UpgradeChoice& choice);
    // A progress counter of the episode; 0 without a profile.
    virtual int GetProgressCount(int episode, const KX::utf8string& name);
    // The hint is not offered to the profile again; nothing without one.
    virtual void SetNeverShowHint(const KX::utf8string& hintId);

    // --- what the game makes for a level ---
    // The hint node a level holds as its child and as the Lua global
    // "hints"; null for none.
    virtual KX::SmartPtr<KX::GameNode> CreateHints();
    // An object's order from its description (a false one gives one empty
    // step); null for none.
    virtual std::shared_ptr<KX::LuaObject> CreateOrder(const KX::LuaVar& description);
    // The balloon of what the order's current step still expects, in rows of
    // maxSlotsPerRow and at most maxIcons icons; null while the order has no
    // current step or nothing is left to bring.
    virtual KX::SmartPtr<SpriteExt> CreateOrderBalloon(KX::LuaObject& order, int maxSlotsPerRow, int maxIcons,
                                                       bool animated);
    // An order balloon that shows one image, hung over a sprite by a script;
    // null for none.
    virtual KX::SmartPtr<SpriteExt> CreateImageBalloon(const KX::utf8string& imageId);

    // --- the story ---
    // The skip control ended the current level's story cinematic.
    virtual void MarkStorySkipped();
    // At a cinematic's end: whether the current player asked to go back to
    // the map. Answering yes clears the request and the player's level file.
    virtual bool TakeReturnToMap();
};

// The host the game installed; the framework's own until then.
LevelHost& GetLevelHost();
// Installs the game's host, which stays until another is installed; null
// puts the framework's own back. Gives back the host it replaces.
std::shared_ptr<LevelHost> SetLevelHost(std::shared_ptr<LevelHost> host);
