#pragma once
// Writes an effect file (".pyro", version 0x24000) from its records: the
// mirror of PyroFileReader, field for field. Ids are written as the records
// hold them; the writer checks nothing, so it can also write damaged files.
// Our own effects and the test fixtures are made with it.

#include <cstdint>
#include <vector>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroOutput.h"

namespace PyroParticles {

class PyroFileWriter {
public:
    static std::vector<uint8_t> Write(const FileData& data);

    void WriteFile(const FileData& data);
    void WriteGeometry(const Geometry& geometry);
    void WriteShape(const Shape& shape);
    void WriteEmitter(const EmitterRecord& emitter);
    void WriteLayer(const LayerRecord& layer);
    void WriteCurve(const Curve& curve);

    PyroOutput& GetOutput() { return m_Out; }

private:
    template <size_t N>
    void Values(const std::array<RawValue, N>& values) {
        for (RawValue v : values) m_Out.Value(v);
    }
    template <size_t N>
    void Curves(const std::array<Curve, N>& curves) {
        for (const Curve& c : curves) WriteCurve(c);
    }
    void WriteMap(const MaterialMap& map);
    void WriteObject(const GeometryObject& object);

    PyroOutput m_Out;
};

}  // namespace PyroParticles
