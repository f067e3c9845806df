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
class ModifierGroup;
class ModifierParticles;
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

// A big heart rises from the point in the layer and fades away, then goes;
// the group of its flight (empty without a layer).
std::shared_ptr<KX::ModifierGroup> FlyBigHeart(KX::GameNode* layer, const KX::Pointf& point);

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

}  // namespace Effects
