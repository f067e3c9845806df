/*
 * Owns a loaded file's records and what is built from them: emitter templates at construction,
 * textures in CreateTextures and meshes in BuildMeshes. Templates and emitters handed out refer
 * back to this file and its records, so the file has to outlive them. Textures and meshes are
 * looked up by index, and an index with nothing behind it gives null, so callers can ask before
 * anything is built. The device is fetched through the library each time, and without one only the
 * device's copies are left out.
 */
#include "engine/particles/kit/PyroFile.h"

#include <cstdio>

#include "engine/particles/kit/PyroEmitter.h"
#include "engine/particles/kit/PyroLibrary.h"
#include "engine/particles/kit/PyroPng.h"

namespace PyroParticles {

CPyroFile::CPyroFile(CPyroLibrary* library, FileData data) : m_Library(library), m_Data(std::move(data)) {
    if (m_Library) m_Library->AddFile(this);
    // Templates take their records from m_Data, since the argument has been moved from. They keep
    // the records' order, so an index given to GetEmitter is also the record's index.
    m_Templates.reserve(m_Data.emitters.size());
    for (const EmitterRecord& record : m_Data.emitters)
        m_Templates.push_back(std::make_unique<CPyroEmitter>(this, record, nullptr));
}

CPyroFile::~CPyroFile() {
    // Templates refer to this file and its records, so they go while both are still whole. The
    // library is told last, and not at all once DetachLibrary has cleared the pointer.
    m_Templates.clear();
    DestroyTextures();
    for (PyroMesh& mesh : m_Meshes) delete mesh.buffer;
    if (m_Library) m_Library->RemoveFile(this);
}

std::string CPyroFile::FrameTextureName(const char* prefix, int shape, int frame) {
    char suffix[64];
    // Shape 10, frame 31 with prefix "fx" gives "fx, shape=a, frame=1f". Two eight-digit numbers
    // still fit the buffer.
    std::snprintf(suffix, sizeof(suffix), ", shape=%x, frame=%x", unsigned(shape), unsigned(frame));
    return std::string(prefix ? prefix : "") + suffix;
}

std::string CPyroFile::BitmapName(const char* prefix, int bitmap) {
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), ", bitmap=%x", unsigned(bitmap));
    return std::string(prefix ? prefix : "") + suffix;
}

void CPyroFile::CreateTextures(const char* prefix) {
    // The old textures go even when there is no device, so a failed rebuild leaves none behind and
    // GetTexture returns null.
    DestroyTextures();
    PyroGraphics::IDevice* device = m_Library ? m_Library->GetDevice() : nullptr;
    if (!device) return;
    m_Textures.resize(m_Data.shapes.size());
    for (size_t s = 0; s < m_Data.shapes.size(); ++s) {
        const Shape& shape = m_Data.shapes[s];
        m_Textures[s].assign(shape.frames.size(), nullptr);
        for (size_t f = 0; f < shape.frames.size(); ++f) {
            const std::string name = FrameTextureName(prefix, int(s), int(f));
            // A live texture of the same name is reused by the device: the
            // picture is decoded only when the device asks for its pixels.
            std::vector<uint8_t> pixels;
            // When the device needs no data these stay zero and the vector stays empty, so
            // CreateBitmap gets a null pointer instead of pixels.
            uint32_t width = 0, height = 0;
            if (device->NeedsTextureData(name.c_str()) > 0)
                DecodePicture(shape.frames[f].picture, pixels, width, height);
            PyroGraphics::CBitmap* bitmap = nullptr;
            device->CreateBitmap(name.c_str(), &bitmap, pixels.empty() ? nullptr : pixels.data(), width, height, 0);
            PyroGraphics::ITexture* texture = nullptr;
            device->CreateTexture(name.c_str(), &texture, bitmap, 0);
            // The bitmap is only a step towards the texture. Both pointers start null, so if the
            // device makes nothing the delete does no harm and the frame's slot stays null.
            delete bitmap;
            m_Textures[s][f] = texture;
        }
    }
    // Geometry bitmaps are passed to the device by name alone, without pixels or size, and the
    // file keeps no handle to them.
    for (size_t b = 0; b < m_Data.geometry.bitmaps.size(); ++b) {
        PyroGraphics::CBitmap* bitmap = nullptr;
        device->CreateBitmap(BitmapName(prefix, int(b)).c_str(), &bitmap, nullptr, 0, 0, 0);
        delete bitmap;
    }
}

void CPyroFile::DestroyTextures() {
    for (auto& frames : m_Textures)
        for (PyroGraphics::ITexture* texture : frames) delete texture;
    // Clearing the table drops the deleted pointers, so a second call finds nothing to delete.
    m_Textures.clear();
}

// The first record with the name wins. The null budget makes the new emitter a root with its own
// particle totals; it is not kept among the templates, so the caller has to delete it. A null name
// matches nothing, not even an unnamed record, and throws.
IPyroParticleEmitter* CPyroFile::CreateEmitter(const char* name) {
    for (const EmitterRecord& record : m_Data.emitters)
        if (name && record.name == name) return new CPyroEmitter(this, record, nullptr);
    throw CPyroException::Format("Emitter '%s' not found", name ? name : "");
}

// Returns the template itself, which the file still owns and the caller must not delete. Unlike
// CreateEmitter, a missing name gives null instead of an exception.
IPyroParticleEmitter* CPyroFile::FindEmitter(const char* name) const {
    if (!name) return nullptr;
    for (const auto& emitter : m_Templates)
        if (emitter->GetRecord().name == name) return emitter.get();
    return nullptr;
}

IPyroParticleEmitter* CPyroFile::GetEmitter(int index) const {
    if (index < 0 || size_t(index) >= m_Templates.size()) return nullptr;
    return m_Templates[size_t(index)].get();
}

// Bounds come from the textures made, not from the records, so before CreateTextures and after
// DestroyTextures every index is out of range.
PyroGraphics::ITexture* CPyroFile::GetTexture(int shape, int frame) const {
    if (shape < 0 || size_t(shape) >= m_Textures.size()) return nullptr;
    const auto& frames = m_Textures[size_t(shape)];
    if (frame < 0 || size_t(frame) >= frames.size()) return nullptr;
    return frames[size_t(frame)];
}

// Counts frames in the records, so it answers even when no textures exist.
int CPyroFile::GetFrameCount(int shape) const {
    if (shape < 0 || size_t(shape) >= m_Data.shapes.size()) return 0;
    return static_cast<int>(m_Data.shapes[size_t(shape)].frames.size());
}

// Null until BuildMeshes has run. A reference whose object was missing still has its entry, with
// no triangles and no buffer.
const PyroMesh* CPyroFile::GetMesh(int meshReference) const {
    if (meshReference < 0 || size_t(meshReference) >= m_Meshes.size()) return nullptr;
    return &m_Meshes[size_t(meshReference)];
}

void CPyroFile::BuildMeshes() {
    const Geometry& geometry = m_Data.geometry;
    m_Meshes.resize(geometry.meshReferences.size());
    PyroGraphics::IDevice* device = m_Library ? m_Library->GetDevice() : nullptr;
    for (size_t m = 0; m < geometry.meshReferences.size(); ++m) {
        const int objectIndex = geometry.meshReferences[m].objectIndex;
        // Skipping leaves an empty mesh in place, so the later meshes keep the index of their
        // reference.
        if (objectIndex < 0 || size_t(objectIndex) >= geometry.objects.size()) continue;
        const GeometryObject& object = geometry.objects[size_t(objectIndex)];
        // Texture coordinates come from the first map channel when it has a
        // texture face for every face (the reader checked its indices).
        const MapChannel* channel =
            !object.channels.empty() && object.channels[0].textureFaces.size() == object.faces.size()
                ? &object.channels[0]
                : nullptr;
        PyroMesh& mesh = m_Meshes[m];
        mesh.triangles.resize(object.faces.size());
        std::vector<PyroGraphics::MeshVertex> vertices(object.faces.size() * 3);
        for (size_t f = 0; f < object.faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                const auto& p = object.vertices[size_t(object.faces[f][size_t(k)])];
                // The triangles drop the third coordinate, which only the device's vertices keep.
                // Without a channel the texture coordinates stay zero.
                PyroMesh::Corner c{p[0], p[1], 0.0f, 0.0f};
                if (channel) {
                    const auto& uv = channel->textureVertices[size_t(channel->textureFaces[f][size_t(k)])];
                    c.u = uv[0];
                    c.v = uv[1];
                }
                mesh.triangles[f][size_t(k)] = c;
                // Corners are not shared between faces, so neighbours can differ in texture
                // coordinates. Corner 1 of face 2 lands at 2 * 3 + 1 = 7.
                vertices[f * 3 + size_t(k)] = PyroGraphics::MeshVertex{p[0], p[1], p[2], 0xFFFFFFFFu, c.u, c.v};
            }
        }
        // The triangles are complete by now, so a mesh without a device only lacks its buffer.
        if (!device || vertices.empty()) continue;
        if (device->CreateVertexBuffer(&mesh.buffer, static_cast<uint32_t>(vertices.size()),
                                       sizeof(PyroGraphics::MeshVertex), PyroGraphics::kMeshVertexBufferFlags, 0) > 0 &&
            mesh.buffer) {
            mesh.buffer->CopyData(vertices.data(), 0,
                                  static_cast<uint32_t>(vertices.size() * sizeof(PyroGraphics::MeshVertex)), 0);
        } else {
            // Buffer creation counts only if it reports success and also delivers a pointer;
            // otherwise null marks the mesh as having no device copy.
            mesh.buffer = nullptr;
        }
    }
}

}  // namespace PyroParticles
