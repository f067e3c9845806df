#pragma once
// Effects: the shared feedback animations that levels, dialogs and scenes put
// on their nodes, built up front as chains of engine modifiers.

#include <cstdint>
#include <memory>

#include "engine/core/utf8string.h"
#include "engine/math/Point_t.h"

namespace KX {
class GameNode;
class Modifier;
class ModifierAlpha;
class ModifierGroup;
class ModifierParticles;
class ParticleLibrary;
class Sprite;
}  // namespace KX

namespace Effects {

// A squash-and-stretch pop of the node's scale queued after `after` (or
// started at once without it); the last modifier of the chain.
std::shared_ptr<KX::Modifier> BuildPopModifier(KX::Sprite* node, const std::shared_ptr<KX::Modifier>& after,
                                               int32_t startDelayMs, int32_t endDelayMs, bool removeAtEnd,
                                               bool showAtStart, bool hideAtEnd, bool collapse);

// The pop on a fresh group named "Pop " followed by the node's name, running
// on the active scene's animation tree; callers may cancel it there.
std::shared_ptr<KX::ModifierGroup> Pop(KX::Sprite* node, int32_t startDelayMs, int32_t endDelayMs, bool removeAtEnd,
                                       bool showAtStart, bool hideAtEnd, bool collapse);

// A heart that grows at (x, y) in the parent for 300 ms, rises 80 units
// while it sways sideways, fades over the last 500 ms of the rise and goes:
// 300 + 700..999 + 500 ms in all. An image name that finds nothing gives a
// heart without image.
void FlyHeart(KX::GameNode* parent, float x, float y, const KX::utf8string& imageName, int32_t frame, float scale);
// The big heart of the game scene, at its own size.
void FlyBigHeart(KX::GameNode* parent, float x, float y);

// A squash to 0.8 of the base scale and transparent, then open to the base
// scale and opaque in 180 ms; the group "PopDialogIn " and the node's name.
std::shared_ptr<KX::ModifierGroup> PopDialogIn(KX::Sprite* node);
// After the delay, fades and shrinks to 0.8 of the base scale in 300 ms,
// then hides and removes the node; the group "PopDialogOut " and the name.
std::shared_ptr<KX::ModifierGroup> PopDialogOut(KX::Sprite* node, int32_t delayMs);

// The shared particle library "effects:particles"; none without a running
// application.
std::shared_ptr<KX::ParticleLibrary> EffectsLibrary();

// A linear fade of the node to the alpha over ms, not yet linked anywhere.
std::shared_ptr<KX::ModifierAlpha> FadeTo(KX::GameNode* node, float alpha, int32_t ms);

// A group for a named animation: on the active scene's tree, else on the
// application's tree, so that it always runs where something ticks it.
std::shared_ptr<KX::ModifierGroup> NewAnimationGroup(const KX::utf8string& name);

// One burst of the shared particle library's emitter at the point in the
// client, queued on the level's animation root.
std::shared_ptr<KX::ModifierParticles> Burst(KX::GameNode* client, const KX::utf8string& emitter,
                                             const KX::Pointf& point, float scale);

// A burst of count sparkles (40 when count is negative) flying out of centre,
// a point in the parent's coordinates. With ring they all leave at once to a
// ring of the radius (or two thirds of it); without, one every 20 ms to 10 to
// 44 units out. Queued after `after`, or on a fresh group without it.
void SparkleBurst(KX::GameNode* parent, const KX::Pointf& centre, std::shared_ptr<KX::Modifier> after, bool ring,
                  float radius, int32_t count);
// One sparkle of a burst: hidden at from until the chain after `after` (and
// the delay) gets there, then shown while it flies to to, fades and runs its
// frames once; it goes when the frames end.
void CreateSparkle(KX::GameNode* parent, const KX::Pointf& from, const KX::Pointf& to,
                   const std::shared_ptr<KX::Modifier>& after, int32_t delayMs, int32_t frameTimeMs);

}  // namespace Effects
