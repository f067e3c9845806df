#pragma once
// MetagameScene: the decoratable room. It reads the room's items from the
// room description "script/rooms/metagameroom.lua" and dresses a room level:
// each item's object shows the look the player has chosen (a colour of a
// product in use, a basic look or a locked look), with its shadow and its
// effect node placed for that look. A story level played inside the room is
// dressed the same way by a short-lived scene (DressCurrentLevel).
//
// So far the scene holds its items, their looks and the dressing; the room's
// own show, menu and purchases are not built, so the class registry does not
// make it yet.

#include <map>

#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"
#include "engine/script/LuaVar.h"
#include "source/scenes/MazScene.h"
#include "source/scenes/RoomItem.h"

class MetagameScene : public MazScene {
public:
    static constexpr const char* kRoomDescriptionFile = "script/rooms/metagameroom.lua";
    // The room's images are in this resource section.
    static constexpr const char* kRoomSection = ":metagame";
    // A level whose file name holds this is played inside the room.
    static constexpr const char* kRoomLevelMark = "metagameroom";
    // The class that marks a room item's object in the description's level.
    static constexpr const char* kItemClass = "DiamondUnlockable";

    using RoomItems = std::map<KX::utf8string, RoomItem>;

    MetagameScene();
    ~MetagameScene() override;

    // Dresses the current level as the room: a scene made for it reads the
    // room description, dresses the level and goes.
    static void DressCurrentLevel();

    // Reads the items of the room description into both maps (the free ones
    // into m_FreeRoomItems as well). What the level had in `levelDesc` stays.
    void LoadRoomDescription();
    // Binds the items to the objects of the current room level and gives
    // each its look; items with a free product then leave m_RoomItems, since
    // the menu does not sell them.
    void ApplyRoomToLevel();

    // Whether the item's day is completed.
    bool IsItemUnlocked(const KX::utf8string& name) const;
    bool IsFreeItemUnlocked(const KX::utf8string& name) const;
    bool HasBasicImage(const KX::utf8string& name) const;
    // The image of the item's current look ("…:metagame"); empty when there
    // is nothing to show.
    KX::utf8string GetItemImage(const KX::utf8string& name) const;
    // The shadow for a look whose base name is `base`, with `anyProduct` any
    // product counting as in use; empty for none.
    KX::utf8string GetShadowImage(const KX::utf8string& name, const KX::utf8string& base, bool anyProduct,
                                  bool locked) const;
    // Where the effect node stands for the product; (-1, -1) for a locked
    // item or a product it does not have.
    KX::Pointf GetParticleOffset(const KX::utf8string& name, const KX::utf8string& productName) const;

    const RoomItems& GetRoomItems() const { return m_RoomItems; }
    const RoomItems& GetFreeRoomItems() const { return m_FreeRoomItems; }

private:
    // Runs the room description and answers the `levelDesc` it sets; the
    // level's own `levelDesc` is put back, since the level reads it while it
    // runs.
    static KX::LuaVar RunRoomDescription();
    bool IsUnlocked(const RoomItems& items, const KX::utf8string& name) const;
    // Dresses one item's object; false when the level has no such object.
    bool DressItem(const KX::utf8string& name, RoomItem& item);
    SpriteExt* FindItemObject(const KX::utf8string& name) const;

    RoomItems m_RoomItems;
    RoomItems m_FreeRoomItems;
};
