#pragma once

// The sprite's animation keywords: what a description such as
// { alpha = 0, duration = 300 } or { startFrame = 0, frameTime = 60 } turns
// into, after the node's own keywords. Each keyword makes one modifier, handed
// to the tree with the sprite as client, in a fixed order: "alpha", "color",
// "rotation", "dRotation", the scale, relative scale and skew groups, "frame",
// the frame animation, "wobble", "blink", "blinkColor", "clip".

#include <memory>

#include "engine/script/LuaVar.h"

namespace KX {

class AnimTree;
class Modifier;
class Sprite;

namespace SpriteCommands {

// `result` is what the node's keywords produced; the last modifier made here
// replaces it. "wobble", "blink" and "blinkColor" may replace the duration for
// themselves and every keyword after them.
std::shared_ptr<Modifier> CreateModifier(Sprite& sprite, AnimTree& tree, const LuaVar& description, int durationMs,
                                         std::shared_ptr<Modifier> result);

}  // namespace SpriteCommands
}  // namespace KX
