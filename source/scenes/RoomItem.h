#pragma once
// One decoratable place of the metagame room and its products, as the room
// description "script/rooms/metagameroom.lua" lists them under
// `metagameObjects`. Names follow one rule the looks rely on: the item "s1",
// its product "s1_p1", that product's colour "s1_p1_c1".

#include "engine/core/KXVector.h"
#include "engine/core/RefCount.h"
#include "engine/core/utf8string.h"
#include "engine/framework/GameNode.h"
#include "source/cm/objects/SpriteExt.h"

struct RoomItemProduct {
    KX::utf8string productName;
    // Diamonds; 0 marks a product the player has without buying it.
    int price = 0;
    // The level animation played once it is bought.
    KX::utf8string reaction;
    KX::KXVector<KX::utf8string> colors;
    // Where the item's effect node stands while this product is shown.
    float particleX = 0.0f;
    float particleY = 0.0f;
};

struct RoomItem {
    // The episode, and its n-th shift that is no challenge, after which the
    // item is unlocked.
    int visibleAfterRoom = 1;
    int visibleAfterDay = 1;
    // Not sold; hidden in the room until unlocked.
    bool isFree = false;
    // Bound when the room is dressed: the item's object in the room level,
    // its shadow and its first child, the effect node. Held, so that a record
    // never points at a node its level has let go.
    KX::SmartPtr<SpriteExt> sprite;
    KX::SmartPtr<SpriteExt> shadow;
    KX::SmartPtr<KX::GameNode> effectNode;
    KX::KXVector<RoomItemProduct> products;
};
