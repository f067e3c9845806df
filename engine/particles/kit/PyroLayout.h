#pragma once
// What the simulation makes of the effect file's fields whose meaning the
// format leaves to the kit. One table per record, in index order; the writer
// of our own effects and the simulation both read it, so an effect written
// with a parameter name is simulated by that name.

#include "engine/particles/kit/PyroFileData.h"

namespace PyroParticles {

// Which clock a layer curve is read on.
enum CurveClock : int {
    kClockEmitter = 0,  // the emitter's time, at a particle's birth or each step
    kClockLife = 1,     // the particle's age as a fraction of its life, 0 to 1
};

// The first 23 curves of a layer record (curves9).
enum LayerCurve : int {
    kLayerRate = 0,         // particles per second
    kLayerLife,             // seconds
    kLayerLifeSpread,       // +- seconds
    kLayerSpeed,            // units per second at birth
    kLayerSpeedSpread,      // +- units per second
    kLayerDirection,        // degrees, 0 to the right, 90 down
    kLayerDirectionSpread,  // +- degrees
    kLayerSize,             // units at birth
    kLayerSizeSpread,       // +- units
    kLayerSizeOverLife,     // factor
    kLayerRed,              // 0 to 1 over life
    kLayerGreen,
    kLayerBlue,
    kLayerAlpha,
    kLayerGravityX,  // units per second squared
    kLayerGravityY,
    kLayerSpin,              // degrees per second
    kLayerRotationSpread,    // +- degrees at birth
    kLayerAreaWidth,         // particles are born in a rectangle this wide ...
    kLayerAreaHeight,        // ... and this high around the emitter point
    kLayerVelocityOverLife,  // factor on the birth velocity
    kLayerFrameRate,         // shape frames per second; 0 keeps the birth frame
    kLayerUnused22,
    kLayerCurveCount
};
static_assert(kLayerCurveCount == 23, "a layer record has 23 curves first");

struct CurveMeaning {
    const char* name;
    float fallback;  // the value of a curve without keys
    CurveClock clock;
};
extern const CurveMeaning kLayerCurveMeanings[kLayerCurveCount];

// The first 15 curves of an emitter record (curves1): factors over the
// emitter's time on every layer's parameter of the same name.
enum EmitterCurve : int {
    kEmitterRateScale = 0,
    kEmitterSizeScale,
    kEmitterSpeedScale,
    kEmitterLifeScale,
    kEmitterCurveCount = 15
};
extern const CurveMeaning kEmitterCurveMeanings[kEmitterCurveCount];

// Emitter record values2[0]: seconds of emission from the emitter's start;
// 0 or less emits without end (templates) or only the bursts (sub-emitters).
constexpr int kEmitterDurationValue = 0;

// Layer record fields:
//   values5[0], values5[1]: the blend factor codes (source, destination);
//   options[0]: draw with the use-alpha render state;
//   options[1]: particles move with the emitter point;
//   options[2]: each particle starts on a random frame of its shape;
//   value10: particles born at once on the first emitting move (a burst);
//   value19: most live particles of the layer (0 or less: kDefaultLayerCap);
//   subEmitters: each starts where a particle of the layer dies;
//   meshes: a particle takes the form of a mesh chosen by weight.
constexpr int kLayerUseAlphaOption = 0;
constexpr int kLayerFollowOption = 1;
constexpr int kLayerRandomFrameOption = 2;
constexpr int kDefaultLayerCap = 10000;
// Bounds against damaged or hostile files.
constexpr int kMaxLayerCap = 100000;
constexpr int kMaxBurst = 10000;
constexpr int kMaxLiveSubEmitters = 256;

// Looks a layer curve up by its name; -1 when none has it.
int FindLayerCurve(const char* name);

// Records to start an effect from: a layer drawn with plain alpha blending
// (factors 4 and 5) and the use-alpha state, every curve without keys (so
// each parameter has its fallback); an emitter of that name without layers.
LayerRecord DefaultLayer();
EmitterRecord DefaultEmitter(const std::string& name);

}  // namespace PyroParticles
