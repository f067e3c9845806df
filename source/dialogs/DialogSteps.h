#pragma once
// The animation steps the game's cards build their sequences from: music
// fades and one-shot sounds, and the moves, scales and fades of one node.
// Every step is unqueued: callers chain them with AtEnd and Also.

#include <memory>

#include "engine/core/utf8string.h"
#include "engine/modifiers/Easing.h"

namespace KX {
class GameNode;
class Modifier;
class Sprite;
}  // namespace KX

namespace DialogSteps {

// The music stream's volume to the target over the time, from where it is;
// nothing without sound or music. The step has no client: it still runs
// once its card is gone.
void FadeMusic(float volume, int ms);
std::shared_ptr<KX::Modifier> MusicFade(float volume, int ms);

// The named sound at full volume, centre pan and normal pitch; a name that
// finds no sound plays nothing.
void PlaySound(const KX::utf8string& name);
std::shared_ptr<KX::Modifier> Sound(const KX::utf8string& name);

// Both axes of the node's scale from where they are to the end.
std::shared_ptr<KX::Modifier> Scale(KX::Sprite* node, float end, int ms, const KX::Easing& easing = KX::Easing());
// The node's alpha from where it is to the end, linear.
std::shared_ptr<KX::Modifier> Alpha(KX::Sprite* node, float end, int ms);
// The node on a straight line from where it is to (x, y).
std::shared_ptr<KX::Modifier> MoveTo(KX::Sprite* node, float x, float y, int ms, const KX::Easing& easing);
// Only the node's x.
std::shared_ptr<KX::Modifier> MoveXTo(KX::Sprite* node, float x, int ms, const KX::Easing& easing);
std::shared_ptr<KX::Modifier> Wait(int ms);

inline KX::Easing EaseIn() { return KX::Easing::FromScriptName("easeIn"); }
inline KX::Easing EaseOut() { return KX::Easing::FromScriptName("easeOut"); }

}  // namespace DialogSteps
