#pragma once
// A running emitter of the kit (and, unmoved, the template it is cloned
// from). Each layer of its record emits particles at its rate and in bursts
// while the emitter emits, moves, ages and colours them along the layer's
// curves (PyroLayout.h says which curve drives what), starts its sub-emitters
// where its particles die, and draws them as textured quads, or as meshes
// chosen by weight, through the library's device.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroParticles.h"
#include "engine/particles/kit/PyroRandom.h"

namespace PyroParticles {

class CPyroFile;
struct PyroMesh;

class CPyroEmitter : public IPyroParticleEmitter {
public:
    // The live totals of an emitter and every sub-emitter below it, shared
    // down the tree so that a file cannot make them multiply without end.
    struct Budget {
        int particles = 0;
        int subEmitters = 0;
    };
    static constexpr int kMaxParticlesPerTree = 100000;

    // A sub-emitter shares its root's budget; a root (budget null) has its own.
    CPyroEmitter(const CPyroFile* file, const EmitterRecord& record, Budget* budget);
    ~CPyroEmitter() override;
    CPyroEmitter(const CPyroEmitter&) = delete;
    CPyroEmitter& operator=(const CPyroEmitter&) = delete;

    const char* GetName() const override { return m_Record->name.c_str(); }
    void Reset() override;
    void Render() override;
    void Move(float time, float dt, float x, float y, float z, bool emit) override;
    void Update(float time, float dt) override;
    bool HasParticles() const override;
    int GetNumParticles() const override;

    const EmitterRecord& GetRecord() const { return *m_Record; }
    void SetSeed(uint32_t seed) { m_Random = PyroRandom(seed); }

private:
    struct Particle {
        float x, y;  // relative to the emitter point when the layer follows it
        float vx, vy;
        float gx, gy;
        float age, life;
        float size;
        float rotation, spin;  // radians, radians per second
        float frame, frameRate;
        int mesh;  // mesh reference, or -1 for a quad
    };
    struct Layer {
        const LayerRecord* record;
        std::vector<Particle> particles;
        std::vector<std::unique_ptr<CPyroEmitter>> subEmitters;
        float accumulator = 0.0f;
        bool burstDone = false;
        int cap = 0;
        int burst = 0;
        int frames = 0;
        bool follows = false;
    };

    // Emits n particles evenly along the step from the previous to the
    // current emitter point.
    void Emit(Layer& layer, int n, float fromX, float fromY, float time, float dt);
    int ChooseMesh(const LayerRecord& layer);
    void StartSubEmitters(Layer& layer, float x, float y);
    void StepSubEmitters(Layer& layer, float dt);
    // Whether a sub-emitter has nothing more to do.
    bool IsSpent() const;
    float EmitterValue(int index, float time) const;
    void ClearLayer(Layer& layer);

    void RenderLayer(const Layer& layer);
    // Writes the particles (all, or those on one frame) as quads and draws them.
    void DrawParticles(const Layer& layer, int frame);
    int WriteQuad(const Layer& layer, const Particle& p, int quad);
    int WriteMesh(const Layer& layer, const Particle& p, const PyroMesh& mesh, int quad);
    // Draws the quads written so far; returns 0.
    int Flush(int quads);

    const CPyroFile* m_File;
    const EmitterRecord* m_Record;
    std::vector<Layer> m_Layers;
    Budget m_OwnBudget;
    Budget* m_Budget;
    bool m_IsSub;
    PyroRandom m_Random;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    bool m_Positioned = false;
    bool m_Emitted = false;
    float m_LocalTime = 0.0f;  // sub-emitters keep their own clock
    float m_Duration = 0.0f;
};

}  // namespace PyroParticles
