#pragma once
// Effect-file fixtures for the particle tests, made with our own writer: a
// rich file that uses every part of the format, pictures, and loaders.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroParticles.h"

namespace KX::ParticleTest {

// A w x h RGBA PNG picture of one colour.
std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Geometry with two bitmaps, a material with both maps, a mesh object with a
// map channel and a mesh reference; two shapes with PNG frames (one of three
// frames); emitters "spark" (twice: the second with other values), "trail"
// and "nest", whose layer holds a sub-emitter whose layer holds a sub-emitter
// whose layer holds a sub-emitter (three levels); a mesh choice list with
// weights 1 and 3.
PyroParticles::FileData RichFixture();

// An emitter of one layer on shape id 7 (a white 4x4 frame), emitting `rate`
// particles a second that live `life` seconds, still, size `size`.
PyroParticles::FileData SteadyFixture(float rate, float life, float size, float duration = 0.0f);

// Loads bytes with the kit library (throws CPyroException like the kit).
std::unique_ptr<PyroParticles::IPyroFile> LoadBytes(PyroParticles::IPyroParticleLibrary& library,
                                                    const std::vector<uint8_t>& bytes);

// The message of the kit's error for bytes, or "" when they load.
std::string LoadError(const std::vector<uint8_t>& bytes);

}  // namespace KX::ParticleTest
