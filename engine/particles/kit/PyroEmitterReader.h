#pragma once
// Reads the emitter records of an effect file: emitters, their layers, the
// curves, key lists and mesh choices inside them, and the sub-emitters of
// layers, depth-first. Shape ids are resolved against the shapes read before
// (an unknown id leaves the layer without shape); mesh choice ids must name a
// mesh reference of the geometry section, and sub-emitters may nest at most
// kMaxSubEmitterDepth deep: anything else is a damaged file.

#include <cstdint>
#include <unordered_map>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroInput.h"

namespace PyroParticles {

constexpr int kMaxSubEmitterDepth = 16;

// Smallest sizes of the records, in bytes (no keys, no layers, empty names).
constexpr uint32_t kMinEmitterBytes = 213;
constexpr uint32_t kMinLayerBytes = 393;

class PyroEmitterReader {
public:
    // Ids to positions; the first record of an id wins.
    using IdMap = std::unordered_map<int32_t, int>;

    PyroEmitterReader(PyroInput& input, const IdMap& shapes, const IdMap& meshReferences)
        : m_Input(input), m_Shapes(shapes), m_MeshReferences(meshReferences) {}

    void ReadEmitter(EmitterRecord& emitter, int depth);
    void ReadLayer(LayerRecord& layer, int depth);
    void ReadCurve(Curve& curve);
    void ReadKeyList(KeyList5& list);
    void ReadMeshChoices(MeshChoiceList& list);

private:
    template <size_t N>
    void ReadCurves(std::array<Curve, N>& curves) {
        for (Curve& c : curves) ReadCurve(c);
    }
    template <size_t N>
    void ReadValues(std::array<RawValue, N>& values) {
        for (RawValue& v : values) v = m_Input.ReadValue();
    }

    PyroInput& m_Input;
    const IdMap& m_Shapes;
    const IdMap& m_MeshReferences;
};

}  // namespace PyroParticles
