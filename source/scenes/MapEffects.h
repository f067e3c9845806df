#pragma once
// The particle effects with which the map draws attention to its buttons,
// from the shared library "effects:particles", at twice their size.

#include <memory>

#include "engine/core/RefCount.h"
#include "engine/framework/GameNode.h"
#include "engine/modifiers/ModifierParticles.h"
#include "source/cm/feedback/Effects.h"

namespace MapEffects {

constexpr float kScale = 2.0f;
constexpr int kSparkleCycleMs = 1000;

// A sparkle at (x, y) in the node every second, for as long as it runs.
inline std::shared_ptr<KX::Modifier> Sparkle(KX::GameNode* node, float x, float y) {
    auto sparkle = std::make_shared<KX::ModifierParticles>(Effects::EffectsLibrary(), KX::utf8string("sparkle_table"),
                                                           x, y, kSparkleCycleMs, -1, kScale);
    sparkle->SetClient(node);
    return sparkle;
}

// One burst at (x, y) in the node.
inline std::shared_ptr<KX::Modifier> Burst(KX::GameNode* node, float x, float y) {
    return KX::CreateParticlesModifier(KX::SmartPtr<KX::GameNode>(node), Effects::EffectsLibrary(),
                                       KX::utf8string("got_expert"), x, y, kScale);
}

}  // namespace MapEffects
