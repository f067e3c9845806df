#pragma once
// The content of an effect file (".pyro", version 0x24000) as plain records in
// file order: the geometry section, the shapes with their embedded PNG frames,
// the emitter templates with their layers and sub-emitters, and the trailer.
// The reader fills it, the writer writes it; fields whose meaning belongs to
// the simulation are kept as they were read (see PyroLayout.h for what the
// simulation makes of them). References between records are by id as in the
// file; the reader resolves them to positions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroCurve.h"

namespace PyroParticles {

constexpr uint32_t kPyroMagic = 0x4F525950;  // "PYRO"
constexpr uint32_t kPyroFileVersion = 0x24000;
constexpr int kTrailerValues = 13;
constexpr int kMaxMapChannels = 128;

// --- geometry ---

struct GeometryBitmap {
    int32_t id = 0;
    std::string name;
    std::vector<uint8_t> picture;  // an embedded PNG file

    bool operator==(const GeometryBitmap& o) const { return id == o.id && name == o.name && picture == o.picture; }
};

struct MaterialMap {
    std::array<RawValue, 5> values{};
    int32_t bitmapId = 0;
    int bitmapIndex = -1;  // resolved

    bool operator==(const MaterialMap& o) const { return values == o.values && bitmapId == o.bitmapId; }
};

struct GeometryMaterial {
    int32_t id = 0;
    std::array<RawValue, 13> values{};
    bool hasFirstMap = false;
    MaterialMap firstMap;
    bool hasSecondMap = false;
    MaterialMap secondMap;

    bool operator==(const GeometryMaterial& o) const;
};

struct MapChannel {
    std::vector<std::array<float, 2>> textureVertices;
    std::vector<std::array<int32_t, 3>> textureFaces;

    bool operator==(const MapChannel& o) const;
};

struct GeometryObject {
    int32_t id = 0;
    std::string name;
    std::array<RawValue, 12> values{};
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<int32_t, 3>> faces;
    std::vector<MapChannel> channels;
    int32_t materialId = 0;  // 0: none
    int materialIndex = -1;  // resolved

    bool operator==(const GeometryObject& o) const;
};

struct MeshReference {
    int32_t id = 0;
    int32_t objectId = 0;
    std::array<RawValue, 3> values{};
    int objectIndex = -1;  // resolved

    bool operator==(const MeshReference& o) const { return id == o.id && objectId == o.objectId && values == o.values; }
};

struct Geometry {
    std::vector<GeometryBitmap> bitmaps;
    std::vector<GeometryMaterial> materials;
    std::vector<GeometryObject> objects;
    std::vector<MeshReference> meshReferences;

    bool operator==(const Geometry& o) const {
        return bitmaps == o.bitmaps && materials == o.materials && objects == o.objects &&
               meshReferences == o.meshReferences;
    }
};

// --- shapes ---

struct ShapeFrame {
    std::vector<uint8_t> picture;  // an embedded PNG file
    std::array<RawValue, 2> values{};

    bool operator==(const ShapeFrame& o) const { return picture == o.picture && values == o.values; }
};

struct Shape {
    std::string name;
    int32_t id = 0;
    std::vector<ShapeFrame> frames;
    std::array<RawValue, 2> values{};
    std::array<bool, 2> flags{};

    bool operator==(const Shape& o) const {
        return name == o.name && id == o.id && frames == o.frames && values == o.values && flags == o.flags;
    }
};

// --- emitters ---

struct KeyList5 {
    std::vector<std::array<RawValue, 5>> keys;
    RawValue value = 0;
    bool flag = false;

    bool operator==(const KeyList5& o) const { return keys == o.keys && value == o.value && flag == o.flag; }
};

struct MeshChoice {
    int32_t meshReferenceId = 0;
    int32_t weight = 0;
    float value = 0.0f;
    bool flag = false;
    int meshIndex = -1;  // resolved: position in the geometry's mesh references

    bool operator==(const MeshChoice& o) const;
};

struct MeshChoiceList {
    std::vector<MeshChoice> entries;
    int64_t weightSum = 0;

    bool operator==(const MeshChoiceList& o) const { return entries == o.entries; }
};

struct EmitterRecord;

struct LayerRecord {
    bool hasShape = false;
    int32_t shapeId = 0;  // present only with hasShape
    int shapeIndex = -1;  // resolved; -1 without shape
    std::string name;
    bool flag4 = false;
    std::array<RawValue, 2> values5{};
    std::array<bool, 2> flags6{};
    std::array<bool, 3> options{};  // bits 0, 1 and 2 of the option word
    KeyList5 keyList;
    std::array<Curve, 23> curves9;
    RawValue value10 = 0;
    bool flag11 = false;
    std::array<Curve, 3> curves12;
    std::vector<EmitterRecord> subEmitters;
    std::array<RawValue, 4> values15{};
    std::array<Curve, 9> curves16;
    MeshChoiceList meshes;
    bool flag18 = false;
    RawValue value19 = 0;
    std::array<Curve, 3> curves20;
    std::array<RawValue, 2> values21{};

    bool operator==(const LayerRecord& o) const;
};

struct EmitterRecord {
    std::array<Curve, 15> curves1;
    std::array<RawValue, 2> values2{};
    Curve curve3;
    std::vector<LayerRecord> layers;
    std::string name;
    std::array<RawValue, 4> values7{};
    bool flag8 = false;
    RawValue value9 = 0;
    bool flag10 = false;
    bool flag11 = false;
    RawValue value12 = 0;
    bool flag13 = false;
    std::array<Curve, 3> curves14;
    RawValue value15 = 0;
    RawValue value16 = 0;

    bool operator==(const EmitterRecord& o) const;
};

// --- the whole file ---

struct FileData {
    Geometry geometry;
    std::vector<Shape> shapes;
    std::vector<EmitterRecord> emitters;
    std::array<RawValue, kTrailerValues> trailer{};

    bool operator==(const FileData& o) const {
        return geometry == o.geometry && shapes == o.shapes && emitters == o.emitters && trailer == o.trailer;
    }
};

}  // namespace PyroParticles
