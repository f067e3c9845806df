#pragma once
// MenuChooser: the pre-shift phase of a shift's level. Started by its level
// controller, it marks the objects whose place offers product choices (a
// button over each, a sparkle on those with news), announces the choices the
// player has not yet been told about and opens the level's station upgrade
// shop; when there is no shop to show it ends at once. Ending it restores
// the level's look and lets the level start the shift. A plain class owned by
// its level; scripts do not reach it.
//
// A place's choices are the list `productGroups[episode][place]`, and each
// has a status in the player's shift records: 1 to 3 new and still to
// announce, 4 to 6 announced but still news, anything else nothing to show.

#include <map>
#include <memory>
#include <set>

#include "engine/core/utf8string.h"

class MazLevel;
class Object;

class MenuChooser {
public:
    // The tag of the sparkle put on a marked object with news.
    static constexpr int kSparkleTag = 1010101;
    static constexpr const char* kSparkleEmitter = "sparkle_table";
    static constexpr const char* kUnlockedDialog = "product_unlocked";
    // A status is raised to this once the chooser has shown it.
    static constexpr int kStatusSeen = 5;

    explicit MenuChooser(MazLevel* level) : m_Level(level) {}
    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;

    // Marks the places and opens the shop; without a shop that opens, layers
    // 6 and 5 go and the phase ends.
    void Start();
    // Marks gone, the shop's buttons gone, layer 3 shown, the task system out
    // of skipping, the level initialised. The argument is not used.
    void Finish(int unused = 0);
    // Clears the was-open flag 200 ms later on the active scene's animations.
    void CloseChooser();
    bool WasOpen() const { return m_WasOpen; }
    void SetWasOpen(bool wasOpen);
    MazLevel* GetLevel() const { return m_Level; }

    // Buttons over the marked objects, sparkles on those with news, the
    // statuses raised and the new choices announced.
    void Prepare();
    // The sparkles and the object buttons of layer 5 leave the level.
    void RemoveChooserMarks();
    // What a click on a marked object does: nothing, the button only shows
    // the object can be chosen.
    void OnObjectButtonClick(Object* object);

private:
    // The choices still to announce, by place.
    using Announcements = std::map<KX::utf8string, std::set<int>>;

    // Every product place of the game layer back at full alpha.
    void RestorePlaces();
    // One marked object: its button, its statuses raised; whether it has news.
    bool MarkPlace(Object& object, int episode, Announcements& due);
    void AddSparkle(Object& object);
    void Announce(const Announcements& due);

    MazLevel* m_Level;
    bool m_WasOpen = false;
    // What the delayed steps reach the chooser through: gone with it.
    std::shared_ptr<MenuChooser*> m_Self = std::make_shared<MenuChooser*>(this);
};
