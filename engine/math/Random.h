#pragma once
// The process-wide random source: a Rand that the application seeds (from the
// tick count at start, or from the "Random" command's seed) and that game code
// draws from. Main thread only.

#include <memory>

#include "engine/math/Rand.h"

namespace KX {

class Random : public Rand {
public:
    explicit Random(uint64_t seed) : Rand(seed) {}

    // The process-wide generator. When none was set yet, one seeded from the
    // clock is made, so callers never find it missing.
    static Random& Get();
    static std::shared_ptr<Random> GetShared();
    // Replaces the process-wide generator (nothing changes for null).
    static void Set(std::shared_ptr<Random> generator);
    // Replaces it with a new generator of that seed.
    static void Seed(uint64_t seed);
};

}  // namespace KX
