/*
 * Fills records in place from one shared input, where each read takes the next value, so the order
 * of the statements is the file layout: moving, adding or dropping a read shifts everything after
 * it. ReadEmitter and ReadLayer call each other for nested sub-emitters, with depth counting the
 * levels, while curves, key lists and mesh choices are leaves of that recursion. A failure leaves
 * by exception with the record partly filled.
 */
#include "engine/particles/kit/PyroEmitterReader.h"

namespace PyroParticles {

void PyroEmitterReader::ReadCurve(Curve& curve) {
    // The count is an argument, so it is read before the first key; the smooth flag follows the
    // last key.
    m_Input.ReadRecords(curve.keys, m_Input.ReadCount("curve key"), [this](CurveKey& key) {
        key.time = m_Input.ReadFloat();
        key.value = m_Input.ReadFloat();
        ReadValues(key.extra);
    });
    curve.smooth = m_Input.ReadFlag();
}

void PyroEmitterReader::ReadKeyList(KeyList5& list) {
    m_Input.ReadRecords(list.keys, m_Input.ReadCount("key"), [this](std::array<RawValue, 5>& key) { ReadValues(key); });
    list.value = m_Input.ReadValue();
    list.flag = m_Input.ReadFlag();
}

void PyroEmitterReader::ReadMeshChoices(MeshChoiceList& list) {
    // The sum starts afresh for each list and grows with the entries: weights 3 and 5 leave 8.
    list.weightSum = 0;
    m_Input.ReadRecords(list.entries, m_Input.ReadCount("mesh choice"), [this, &list](MeshChoice& choice) {
        choice.meshReferenceId = m_Input.ReadInt();
        const auto found = m_MeshReferences.find(choice.meshReferenceId);
        if (found == m_MeshReferences.end())
            throw CPyroException::Format("Mesh choice names no mesh reference: %d", choice.meshReferenceId);
        choice.meshIndex = found->second;
        choice.weight = m_Input.ReadInt();
        list.weightSum += choice.weight;
        choice.value = m_Input.ReadFloat();
        choice.flag = m_Input.ReadFlag();
    });
}

void PyroEmitterReader::ReadLayer(LayerRecord& layer, int depth) {
    layer.hasShape = m_Input.ReadFlag();
    // Stays -1 without a shape or with an unknown id; CPyroFile's lookups answer a negative shape
    // with no frames and no texture.
    layer.shapeIndex = -1;
    if (layer.hasShape) {
        layer.shapeId = m_Input.ReadInt();
        const auto found = m_Shapes.find(layer.shapeId);
        if (found != m_Shapes.end()) layer.shapeIndex = found->second;
    }
    layer.name = m_Input.ReadString();
    layer.flag4 = m_Input.ReadFlag();
    ReadValues(layer.values5);
    layer.flags6[0] = m_Input.ReadFlag();
    layer.flags6[1] = m_Input.ReadFlag();
    const uint32_t options = m_Input.ReadValue();
    // The lowest bit goes to options[0]: a value of 5 gives true, false, true. Bits above the
    // third are dropped.
    for (int bit = 0; bit < 3; ++bit) layer.options[size_t(bit)] = (options >> bit) & 1u;
    ReadKeyList(layer.keyList);
    ReadCurves(layer.curves9);
    layer.value10 = m_Input.ReadValue();
    layer.flag11 = m_Input.ReadFlag();
    ReadCurves(layer.curves12);
    const uint32_t subCount = m_Input.ReadCount("sub-emitter");
    // Checked before any sub-emitter is read, which bounds the recursion. A layer at depth 16 is
    // still accepted if its count is zero.
    if (subCount > 0 && depth >= kMaxSubEmitterDepth)
        throw CPyroException::Format("Sub-emitters nested deeper than %d", kMaxSubEmitterDepth);
    m_Input.ReadRecords(layer.subEmitters, subCount,
                        [this, depth](EmitterRecord& sub) { ReadEmitter(sub, depth + 1); });
    ReadValues(layer.values15);
    ReadCurves(layer.curves16);
    ReadMeshChoices(layer.meshes);
    layer.flag18 = m_Input.ReadFlag();
    layer.value19 = m_Input.ReadValue();
    ReadCurves(layer.curves20);
    ReadValues(layer.values21);
}

void PyroEmitterReader::ReadEmitter(EmitterRecord& emitter, int depth) {
    ReadCurves(emitter.curves1);
    ReadValues(emitter.values2);
    ReadCurve(emitter.curve3);
    // Layers precede the emitter's own name, so the whole tree below them is read before it.
    m_Input.ReadRecords(emitter.layers, m_Input.ReadCount("layer"),
                        [this, depth](LayerRecord& layer) { ReadLayer(layer, depth); });
    emitter.name = m_Input.ReadString();
    ReadValues(emitter.values7);
    emitter.flag8 = m_Input.ReadFlag();
    emitter.value9 = m_Input.ReadValue();
    emitter.flag10 = m_Input.ReadFlag();
    emitter.flag11 = m_Input.ReadFlag();
    emitter.value12 = m_Input.ReadValue();
    emitter.flag13 = m_Input.ReadFlag();
    ReadCurves(emitter.curves14);
    emitter.value15 = m_Input.ReadValue();
    emitter.value16 = m_Input.ReadValue();
}

}  // namespace PyroParticles
