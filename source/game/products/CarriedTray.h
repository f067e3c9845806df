#pragma once
// CarriedTray: the picture of the tray in a worker's hands, shared by the
// hero and by a helper made the level's hero. While the tray the worker
// carries holds products, its animations get the layer "tray".

#include <cstdint>

#include "source/cm/objects/SpriteExt.h"

class Character;

class CarriedTray {
public:
    static constexpr int32_t LayerWeight = 64;

    // Follows the character's tray into the flag; on a change the default
    // animation is played again, since layers are collected when an animation
    // is played. No tray carried by it keeps the flag as it was.
    static void Follow(Character& character, bool& shown);
    // The layer "tray", unless the flag is clear, the character is locked or
    // the shift is finishing.
    static void AppendLayer(Character& character, bool shown, SpriteExt::AnimationLayerList& layers);
};
