/*
 * Serialises a FileData into m_Out by walking the records depth first, in the order PyroFileReader
 * consumes them. Lists are preceded by their count, while fixed arrays go out through Values and
 * Curves without one, so changing an array's length in PyroFileData.h changes the file format.
 * WriteLayer and WriteEmitter call each other to follow sub-emitters. Resolved positions such as
 * shapeIndex are not written: only ids reach the file, so a changed reference must be made in the
 * id.
 */
#include "engine/particles/kit/PyroFileWriter.h"

namespace PyroParticles {

// Uses a fresh writer for each call, so no bytes of an earlier file can precede the magic.
// WriteFile on an existing writer does not clear m_Out itself.
std::vector<uint8_t> PyroFileWriter::Write(const FileData& data) {
    PyroFileWriter writer;
    writer.WriteFile(data);
    return writer.m_Out.TakeBytes();
}

void PyroFileWriter::WriteFile(const FileData& data) {
    m_Out.Value(kPyroMagic);
    m_Out.Value(kPyroFileVersion);
    WriteGeometry(data.geometry);
    m_Out.Value(static_cast<uint32_t>(data.shapes.size()));
    for (const Shape& shape : data.shapes) WriteShape(shape);
    m_Out.Value(static_cast<uint32_t>(data.emitters.size()));
    for (const EmitterRecord& emitter : data.emitters) WriteEmitter(emitter);
    Values(data.trailer);
}

void PyroFileWriter::WriteGeometry(const Geometry& geometry) {
    m_Out.Value(static_cast<uint32_t>(geometry.bitmaps.size()));
    for (const GeometryBitmap& bitmap : geometry.bitmaps) {
        m_Out.Int(bitmap.id);
        m_Out.String(bitmap.name);
        m_Out.Blob(bitmap.picture);
    }
    m_Out.Value(static_cast<uint32_t>(geometry.materials.size()));
    for (const GeometryMaterial& material : geometry.materials) {
        m_Out.Int(material.id);
        Values(material.values);
        m_Out.Flag(material.hasFirstMap);
        // The flag alone decides: a filled firstMap is left out when hasFirstMap is false, and the
        // reader skips it by the same flag.
        if (material.hasFirstMap) WriteMap(material.firstMap);
        m_Out.Flag(material.hasSecondMap);
        if (material.hasSecondMap) WriteMap(material.secondMap);
    }
    m_Out.Value(static_cast<uint32_t>(geometry.objects.size()));
    for (const GeometryObject& object : geometry.objects) WriteObject(object);
    m_Out.Value(static_cast<uint32_t>(geometry.meshReferences.size()));
    for (const MeshReference& mesh : geometry.meshReferences) {
        m_Out.Int(mesh.id);
        m_Out.Int(mesh.objectId);
        Values(mesh.values);
    }
}

void PyroFileWriter::WriteMap(const MaterialMap& map) {
    Values(map.values);
    m_Out.Int(map.bitmapId);
}

void PyroFileWriter::WriteObject(const GeometryObject& object) {
    m_Out.Int(1);  // a geometry object
    m_Out.Int(object.id);
    m_Out.String(object.name);
    Values(object.values);
    m_Out.Value(static_cast<uint32_t>(object.vertices.size()));
    for (const auto& vertex : object.vertices)
        for (float f : vertex) m_Out.Float(f);
    m_Out.Value(static_cast<uint32_t>(object.faces.size()));
    for (const auto& face : object.faces)
        for (int32_t index : face) m_Out.Int(index);
    m_Out.Value(static_cast<uint32_t>(object.channels.size()));
    for (const MapChannel& channel : object.channels) {
        m_Out.Value(static_cast<uint32_t>(channel.textureVertices.size()));
        for (const auto& uv : channel.textureVertices)
            for (float f : uv) m_Out.Float(f);
        m_Out.Value(static_cast<uint32_t>(channel.textureFaces.size()));
        for (const auto& face : channel.textureFaces)
            for (int32_t index : face) m_Out.Int(index);
    }
    // Written even when it is 0, which the reader takes as no material.
    m_Out.Int(object.materialId);
}

void PyroFileWriter::WriteShape(const Shape& shape) {
    // The count goes ahead of the name and id, apart from the frames it counts, because ReadShape
    // expects it there.
    m_Out.Value(static_cast<uint32_t>(shape.frames.size()));
    m_Out.String(shape.name);
    m_Out.Int(shape.id);
    for (const ShapeFrame& frame : shape.frames) {
        m_Out.Blob(frame.picture);
        Values(frame.values);
    }
    Values(shape.values);
    m_Out.ByteFlag(shape.flags[0]);
    m_Out.ByteFlag(shape.flags[1]);
}

// Keys have no count of their own extra values, and the smooth flag follows the last key, so an
// empty curve is just a zero count and the flag.
void PyroFileWriter::WriteCurve(const Curve& curve) {
    m_Out.Value(static_cast<uint32_t>(curve.keys.size()));
    for (const CurveKey& key : curve.keys) {
        m_Out.Float(key.time);
        m_Out.Float(key.value);
        Values(key.extra);
    }
    m_Out.Flag(curve.smooth);
}

void PyroFileWriter::WriteLayer(const LayerRecord& layer) {
    m_Out.Flag(layer.hasShape);
    // Without a shape the id is absent rather than zero, so a shapeId left in the record is
    // dropped.
    if (layer.hasShape) m_Out.Int(layer.shapeId);
    m_Out.String(layer.name);
    m_Out.Flag(layer.flag4);
    Values(layer.values5);
    m_Out.Flag(layer.flags6[0]);
    m_Out.Flag(layer.flags6[1]);
    // Packs the three options into one word, option 0 in the lowest bit: true, false, true gives 1
    // + 4 = 5. Other bits are written as zero.
    uint32_t options = 0;
    for (int bit = 0; bit < 3; ++bit)
        if (layer.options[size_t(bit)]) options |= 1u << bit;
    m_Out.Value(options);
    m_Out.Value(static_cast<uint32_t>(layer.keyList.keys.size()));
    for (const auto& key : layer.keyList.keys) Values(key);
    m_Out.Value(layer.keyList.value);
    m_Out.Flag(layer.keyList.flag);
    Curves(layer.curves9);
    m_Out.Value(layer.value10);
    m_Out.Flag(layer.flag11);
    Curves(layer.curves12);
    m_Out.Value(static_cast<uint32_t>(layer.subEmitters.size()));
    // Recursion ends at layers without sub-emitters. No depth is checked here, though the reader
    // refuses nesting deeper than 16.
    for (const EmitterRecord& sub : layer.subEmitters) WriteEmitter(sub);
    Values(layer.values15);
    Curves(layer.curves16);
    // Only the entries are written; weightSum is not part of the file.
    m_Out.Value(static_cast<uint32_t>(layer.meshes.entries.size()));
    for (const MeshChoice& choice : layer.meshes.entries) {
        m_Out.Int(choice.meshReferenceId);
        m_Out.Int(choice.weight);
        m_Out.Float(choice.value);
        m_Out.Flag(choice.flag);
    }
    m_Out.Flag(layer.flag18);
    m_Out.Value(layer.value19);
    Curves(layer.curves20);
    Values(layer.values21);
}

// The layers, with all their nested sub-emitters, come before the emitter's own name and remaining
// fields.
void PyroFileWriter::WriteEmitter(const EmitterRecord& emitter) {
    Curves(emitter.curves1);
    Values(emitter.values2);
    WriteCurve(emitter.curve3);
    m_Out.Value(static_cast<uint32_t>(emitter.layers.size()));
    for (const LayerRecord& layer : emitter.layers) WriteLayer(layer);
    m_Out.String(emitter.name);
    Values(emitter.values7);
    m_Out.Flag(emitter.flag8);
    m_Out.Value(emitter.value9);
    m_Out.Flag(emitter.flag10);
    m_Out.Flag(emitter.flag11);
    m_Out.Value(emitter.value12);
    m_Out.Flag(emitter.flag13);
    Curves(emitter.curves14);
    m_Out.Value(emitter.value15);
    m_Out.Value(emitter.value16);
}

}  // namespace PyroParticles
