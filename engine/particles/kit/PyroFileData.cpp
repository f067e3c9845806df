/*
 * Compares records field by field for what the file stores. Values worked out while reading are
 * left out, and a field that is read only under a flag counts only when that flag is set.
 * EmitterRecord and LayerRecord compare each other through their vectors, so one comparison covers
 * the whole tree, in order. A new stored field has to be added here, or records that differ in it
 * will compare equal.
 */
#include "engine/particles/kit/PyroFileData.h"

namespace PyroParticles {

namespace {

// Float arrays compared by their bits, so that a round trip of any values compares equal.
template <size_t N>
bool SameBits(const std::vector<std::array<float, N>>& a, const std::vector<std::array<float, N>>& b) {
    // Equal sizes are needed before the loop, which indexes b by a's length.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t k = 0; k < N; ++k)
            if (FloatToRaw(a[i][k]) != FloatToRaw(b[i][k])) return false;
    return true;
}

}  // namespace

bool GeometryMaterial::operator==(const GeometryMaterial& o) const {
    // The flags are compared first, so testing this side's flag speaks for both. Two materials
    // without a map are equal whatever their map fields hold.
    return id == o.id && values == o.values && hasFirstMap == o.hasFirstMap &&
           (!hasFirstMap || firstMap == o.firstMap) && hasSecondMap == o.hasSecondMap &&
           (!hasSecondMap || secondMap == o.secondMap);
}

bool MapChannel::operator==(const MapChannel& o) const {
    return SameBits(textureVertices, o.textureVertices) && textureFaces == o.textureFaces;
}

bool GeometryObject::operator==(const GeometryObject& o) const {
    return id == o.id && name == o.name && values == o.values && SameBits(vertices, o.vertices) && faces == o.faces &&
           channels == o.channels && materialId == o.materialId;
}

bool MeshChoice::operator==(const MeshChoice& o) const {
    // The looked-up meshIndex is left out, because it follows from the id and the file's mesh
    // references. By its bits a NaN value equals itself, while 0.0 and -0.0 differ.
    return meshReferenceId == o.meshReferenceId && weight == o.weight && FloatToRaw(value) == FloatToRaw(o.value) &&
           flag == o.flag;
}

bool LayerRecord::operator==(const LayerRecord& o) const {
    // The reader sets shapeId only when hasShape is true, so it is ignored otherwise; shapeIndex
    // is a lookup result and is not compared.
    return hasShape == o.hasShape && (!hasShape || shapeId == o.shapeId) && name == o.name && flag4 == o.flag4 &&
           values5 == o.values5 && flags6 == o.flags6 && options == o.options && keyList == o.keyList &&
           curves9 == o.curves9 && value10 == o.value10 && flag11 == o.flag11 && curves12 == o.curves12 &&
           subEmitters == o.subEmitters && values15 == o.values15 && curves16 == o.curves16 && meshes == o.meshes &&
           flag18 == o.flag18 && value19 == o.value19 && curves20 == o.curves20 && values21 == o.values21;
}

bool EmitterRecord::operator==(const EmitterRecord& o) const {
    return curves1 == o.curves1 && values2 == o.values2 && curve3 == o.curve3 && layers == o.layers && name == o.name &&
           values7 == o.values7 && flag8 == o.flag8 && value9 == o.value9 && flag10 == o.flag10 && flag11 == o.flag11 &&
           value12 == o.value12 && flag13 == o.flag13 && curves14 == o.curves14 && value15 == o.value15 &&
           value16 == o.value16;
}

}  // namespace PyroParticles
