/*
 * Builds a FileData from one effect file in a single forward pass over m_Input. Read takes the
 * sections in file order, and the ids of a section are mapped to positions before a later section
 * refers to them, so references are resolved on the spot. No read looks ahead or resynchronises,
 * so adding, dropping or moving one shifts everything after it. The records grow in a local
 * FileData, which an exception discards whole.
 */
#include "engine/particles/kit/PyroFileReader.h"

#include "engine/particles/kit/PyroEmitterReader.h"

namespace PyroParticles {

namespace {

// WriteObject in PyroFileWriter.cpp writes this value as a literal 1, so the two must change
// together.
constexpr int32_t kGeometryObjectType = 1;

using IdMap = PyroEmitterReader::IdMap;

int Find(const IdMap& ids, int32_t id) {
    const auto found = ids.find(id);
    return found == ids.end() ? -1 : found->second;
}

// Since emplace keeps the first entry, ids 7, 9, 7 give 7 to 0 and 9 to 1, and the third record
// cannot be reached by id. Positions, unlike pointers, stay valid when the vector is moved or
// copied with its FileData.
template <class Record>
IdMap MapIds(const std::vector<Record>& records) {
    IdMap ids;
    for (size_t i = 0; i < records.size(); ++i) ids.emplace(records[i].id, static_cast<int>(i));
    return ids;
}

// Indices count from 0: with 4 vertices, 3 passes while 4 or -1 throws. With no vertices, only an
// empty face list passes.
void CheckFaces(const std::vector<std::array<int32_t, 3>>& faces, size_t vertexCount, const char* what) {
    for (const auto& face : faces)
        for (int32_t index : face)
            if (index < 0 || size_t(index) >= vertexCount)
                throw CPyroException::Format("%s face names vertex %d of %u", what, index, unsigned(vertexCount));
}

}  // namespace

FileData PyroFileReader::Read() {
    FileData data;
    if (m_Input.ReadValue() != kPyroMagic) throw CPyroException("Not an effect file");
    const uint32_t version = m_Input.ReadValue();
    if (version != kPyroFileVersion) throw CPyroException::Format("Unsupported effect file version 0x%X", version);

    ReadGeometry(data.geometry);

    m_Input.ReadRecords(data.shapes, m_Input.ReadCount("shape"), [this](Shape& shape) { ReadShape(shape); });

    // Both maps need finished vectors, so they are built after the shapes and geometry but before
    // the emitters, which are resolved against them.
    const IdMap shapeIds = MapIds(data.shapes);
    const IdMap meshIds = MapIds(data.geometry.meshReferences);
    PyroEmitterReader emitters(m_Input, shapeIds, meshIds);
    m_Input.ReadRecords(data.emitters, m_Input.ReadCount("emitter"),
                        [&emitters](EmitterRecord& emitter) { emitters.ReadEmitter(emitter, 0); });

    for (RawValue& value : data.trailer) value = m_Input.ReadValue();
    CheckConsumed();
    return data;
}

// References fix the order: materials name bitmaps, objects name materials, and mesh references
// name objects. Each map is built between the two lists it links. A count is read as an argument,
// hence before ReadRecords reads the first record.
void PyroFileReader::ReadGeometry(Geometry& geometry) {
    m_Input.ReadRecords(geometry.bitmaps, m_Input.ReadCount("bitmap"), [this](GeometryBitmap& bitmap) {
        bitmap.id = m_Input.ReadInt();
        bitmap.name = m_Input.ReadString();
        m_Input.ReadBlob(bitmap.picture);
    });

    const IdMap bitmapIds = MapIds(geometry.bitmaps);
    m_Input.ReadRecords(geometry.materials, m_Input.ReadCount("material"),
                        [this, &bitmapIds](GeometryMaterial& material) {
                            material.id = m_Input.ReadInt();
                            for (RawValue& v : material.values) v = m_Input.ReadValue();
                            material.hasFirstMap = m_Input.ReadFlag();
                            // Without the flag the file holds no map, and firstMap keeps its
                            // defaults, with bitmapIndex at -1.
                            if (material.hasFirstMap) ReadMaterialMap(material.firstMap, bitmapIds);
                            material.hasSecondMap = m_Input.ReadFlag();
                            if (material.hasSecondMap) ReadMaterialMap(material.secondMap, bitmapIds);
                        });

    const IdMap materialIds = MapIds(geometry.materials);
    m_Input.ReadRecords(geometry.objects, m_Input.ReadCount("object"),
                        [this, &materialIds](GeometryObject& object) { ReadObject(object, materialIds); });

    const IdMap objectIds = MapIds(geometry.objects);
    m_Input.ReadRecords(geometry.meshReferences, m_Input.ReadCount("mesh reference"),
                        [this, &objectIds](MeshReference& mesh) {
                            mesh.id = m_Input.ReadInt();
                            mesh.objectId = m_Input.ReadInt();
                            mesh.objectIndex = Find(objectIds, mesh.objectId);
                            // Unlike an object's material, this reference is mandatory: an id of 0
                            // is looked up like any other.
                            if (mesh.objectIndex < 0)
                                throw CPyroException::Format("Mesh reference names no object: %d", mesh.objectId);
                            for (RawValue& v : mesh.values) v = m_Input.ReadValue();
                        });
}

void PyroFileReader::ReadMaterialMap(MaterialMap& map, const IdMap& bitmaps) {
    for (RawValue& v : map.values) v = m_Input.ReadValue();
    map.bitmapId = m_Input.ReadInt();
    map.bitmapIndex = Find(bitmaps, map.bitmapId);
    if (map.bitmapIndex < 0) throw CPyroException::Format("Material map names no bitmap: %d", map.bitmapId);
}

void PyroFileReader::ReadObject(GeometryObject& object, const IdMap& materials) {
    const int32_t type = m_Input.ReadInt();
    if (type != kGeometryObjectType) throw CPyroException::Format("Unknown geometry object type %d", type);
    object.id = m_Input.ReadInt();
    object.name = m_Input.ReadString();
    for (RawValue& v : object.values) v = m_Input.ReadValue();

    m_Input.ReadRecords(object.vertices, m_Input.ReadCount("vertex"), [this](std::array<float, 3>& vertex) {
        for (float& f : vertex) f = m_Input.ReadFloat();
    });
    m_Input.ReadRecords(object.faces, m_Input.ReadCount("face"), [this](std::array<int32_t, 3>& face) {
        for (int32_t& index : face) index = m_Input.ReadInt();
    });
    CheckFaces(object.faces, object.vertices.size(), "Mesh");

    const uint32_t channels = m_Input.ReadCount("map channel");
    // 128 channels pass and 129 throw, before any channel is read.
    if (channels > uint32_t(kMaxMapChannels)) throw CPyroException::Format("Too many map channels: %u", channels);
    m_Input.ReadRecords(object.channels, channels, [this](MapChannel& channel) {
        m_Input.ReadRecords(channel.textureVertices, m_Input.ReadCount("texture vertex"),
                            [this](std::array<float, 2>& uv) {
                                for (float& f : uv) f = m_Input.ReadFloat();
                            });
        m_Input.ReadRecords(channel.textureFaces, m_Input.ReadCount("texture face"),
                            [this](std::array<int32_t, 3>& face) {
                                for (int32_t& index : face) index = m_Input.ReadInt();
                            });
        // Texture faces index this channel's own texture vertices, not the object's vertices.
        CheckFaces(channel.textureFaces, channel.textureVertices.size(), "Texture");
    });

    object.materialId = m_Input.ReadInt();
    object.materialIndex = -1;
    if (object.materialId != 0) {
        object.materialIndex = Find(materials, object.materialId);
        if (object.materialIndex < 0) throw CPyroException::Format("Object names no material: %d", object.materialId);
    }
}

void PyroFileReader::ReadShape(Shape& shape) {
    // The count comes before the name and id but the frames come after them, so it is held until
    // then.
    const uint32_t frames = m_Input.ReadCount("frame");
    shape.name = m_Input.ReadString();
    shape.id = m_Input.ReadInt();
    m_Input.ReadRecords(shape.frames, frames, [this](ShapeFrame& frame) {
        m_Input.ReadBlob(frame.picture);
        for (RawValue& v : frame.values) v = m_Input.ReadValue();
    });
    for (RawValue& v : shape.values) v = m_Input.ReadValue();
    // These flags take one byte each where ReadFlag takes four; swapping the two calls would shift
    // every later read.
    shape.flags[0] = m_Input.ReadByteFlag();
    shape.flags[1] = m_Input.ReadByteFlag();
}

// Asks the file access for its position and end instead of using m_Input's counters, and seeks
// back before judging, so the position is restored even when it throws. Position 1000 with size
// 1004 throws and reports both numbers.
void PyroFileReader::CheckConsumed() {
    IPyroFileIO& io = m_Input.GetIO();
    const uint32_t position = io.Tell();
    const uint32_t size = io.Seek(0, 2);
    io.Seek(static_cast<int32_t>(position), 0);
    if (position == size) return;
    if (!m_Name.empty())
        throw CPyroException::Format("Invalid or corrupted .pyro file '%s' -- tell: %d, size: %d", m_Name.c_str(),
                                     static_cast<int>(position), static_cast<int>(size));
    throw CPyroException::Format("Invalid or corrupted .pyro file -- tell: %d, size: %d", static_cast<int>(position),
                                 static_cast<int>(size));
}

}  // namespace PyroParticles
