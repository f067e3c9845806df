/*
 * Holds one shared generator, created on first use or replaced on request.
 */
#include "engine/math/Random.h"

#include <chrono>

namespace KX {

namespace {
std::shared_ptr<Random>& Global() {
    static std::shared_ptr<Random> generator;
    return generator;
}
}  // namespace

std::shared_ptr<Random> Random::GetShared() {
    std::shared_ptr<Random>& g = Global();
    if (!g) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        g = std::make_shared<Random>(
            static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    }
    return g;
}

// The reference stays valid while the global pointer owns the generator; do not keep it across Set
// or Seed, which may destroy the object.
Random& Random::Get() { return *GetShared(); }

void Random::Set(std::shared_ptr<Random> generator) {
    if (generator) Global() = std::move(generator);
}

void Random::Seed(uint64_t seed) { Global() = std::make_shared<Random>(seed); }

}  // namespace KX
