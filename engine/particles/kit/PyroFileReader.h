#pragma once
// Reads a whole effect file: magic and version, the geometry section, the
// shapes, the emitter templates (PyroEmitterReader), the 52-byte trailer, and
// checks that the file was consumed to its very end. Any damage throws
// CPyroException and leaves nothing behind.
//
// Beyond the short reads, a file is refused when a count is negative, when
// sub-emitters nest more than 16 deep, when an object is of a
// type other than 1 or has more than 128 map channels, when a face names a
// vertex its object lacks, and when a map, an object or a mesh reference
// names a bitmap, material or object the file lacks.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroInput.h"

namespace PyroParticles {

class PyroFileReader {
public:
    explicit PyroFileReader(IPyroFileIO& io) : m_Input(io) {}

    // Reads from the file access's current position to its end.
    FileData Read();
    // The path named in the message of a file not consumed to its end.
    void SetName(const char* name) { m_Name = name ? name : ""; }

private:
    void ReadGeometry(Geometry& geometry);
    void ReadMaterialMap(MaterialMap& map, const std::unordered_map<int32_t, int>& bitmaps);
    void ReadObject(GeometryObject& object, const std::unordered_map<int32_t, int>& materials);
    void ReadShape(Shape& shape);
    // Throws unless the file access stands at the file's end.
    void CheckConsumed();

    PyroInput m_Input;
    std::string m_Name;
};

}  // namespace PyroParticles
