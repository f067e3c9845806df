/*
 * Names the curves of layers and emitters by position and supplies starting records for new
 * effects. A curve is addressed by its row number, so the order of the tables is part of their
 * meaning.
 */
#include "engine/particles/kit/PyroLayout.h"

#include <cstring>

namespace PyroParticles {

// The 23 rows match the length of LayerRecord::curves9. Inserting or moving a row changes the
// index FindLayerCurve returns for the rows after it.
const CurveMeaning kLayerCurveMeanings[kLayerCurveCount] = {
    {"rate", 0.0f, kClockEmitter},
    {"life", 1.0f, kClockEmitter},
    {"lifeSpread", 0.0f, kClockEmitter},
    {"speed", 0.0f, kClockEmitter},
    {"speedSpread", 0.0f, kClockEmitter},
    {"direction", 0.0f, kClockEmitter},
    {"directionSpread", 0.0f, kClockEmitter},
    {"size", 16.0f, kClockEmitter},
    {"sizeSpread", 0.0f, kClockEmitter},
    {"sizeOverLife", 1.0f, kClockLife},
    {"red", 1.0f, kClockLife},
    {"green", 1.0f, kClockLife},
    {"blue", 1.0f, kClockLife},
    {"alpha", 1.0f, kClockLife},
    {"gravityX", 0.0f, kClockEmitter},
    {"gravityY", 0.0f, kClockEmitter},
    {"spin", 0.0f, kClockEmitter},
    {"rotationSpread", 0.0f, kClockEmitter},
    {"areaWidth", 0.0f, kClockEmitter},
    {"areaHeight", 0.0f, kClockEmitter},
    {"velocityOverLife", 1.0f, kClockLife},
    {"frameRate", 0.0f, kClockEmitter},
    {"unused", 0.0f, kClockEmitter},
};

const CurveMeaning kEmitterCurveMeanings[kEmitterCurveCount] = {
    {"rateScale", 1.0f, kClockEmitter}, {"sizeScale", 1.0f, kClockEmitter}, {"speedScale", 1.0f, kClockEmitter},
    {"lifeScale", 1.0f, kClockEmitter}, {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},
    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},
    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},
    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},    {"unused", 0.0f, kClockEmitter},
};

// The match is exact and case-sensitive, and name must not be null. "size" gives 7, and an unknown
// name gives -1, which must be tested before indexing.
int FindLayerCurve(const char* name) {
    for (int i = 0; i < kLayerCurveCount; ++i)
        if (std::strcmp(kLayerCurveMeanings[i].name, name) == 0) return i;
    return -1;
}

// Fields not set here keep LayerRecord's initializers, so the layer has no shape and no
// sub-emitters.
LayerRecord DefaultLayer() {
    LayerRecord layer;
    layer.values5 = {IntToRaw(4), IntToRaw(5)};
    layer.options[kLayerUseAlphaOption] = true;
    return layer;
}

// The emitter starts with no layers; the caller adds them.
EmitterRecord DefaultEmitter(const std::string& name) {
    EmitterRecord emitter;
    emitter.name = name;
    return emitter;
}

}  // namespace PyroParticles
