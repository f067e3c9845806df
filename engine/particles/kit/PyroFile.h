#pragma once
// One loaded effect file: its records, the emitter templates made from them,
// the textures of its shapes' frames (made through the library's device by
// CreateTextures) and the meshes of its geometry section.

#include <memory>
#include <string>
#include <vector>

#include "engine/particles/kit/PyroFileData.h"
#include "engine/particles/kit/PyroParticles.h"

namespace PyroParticles {

class CPyroEmitter;
class CPyroLibrary;

// A mesh as the simulation draws it: triangles in the mesh's own units with
// the first map channel's texture coordinates.
struct PyroMesh {
    struct Corner {
        float x, y, u, v;
    };
    std::vector<std::array<Corner, 3>> triangles;
    PyroGraphics::IVertexBuffer2* buffer = nullptr;  // the device's copy
};

class CPyroFile : public IPyroFile {
public:
    CPyroFile(CPyroLibrary* library, FileData data);
    ~CPyroFile() override;
    CPyroFile(const CPyroFile&) = delete;
    CPyroFile& operator=(const CPyroFile&) = delete;

    void CreateTextures(const char* prefix) override;
    void DestroyTextures() override;
    IPyroParticleEmitter* CreateEmitter(const char* name) override;
    int GetNumEmitters() const override { return static_cast<int>(m_Templates.size()); }
    IPyroParticleEmitter* FindEmitter(const char* name) const override;
    IPyroParticleEmitter* GetEmitter(int index) const override;

    // Builds each mesh reference's triangles, and a vertex buffer of three
    // 24-byte vertices per face (flags 0x10009) through the device.
    void BuildMeshes();
    // The library's going: nothing is drawn any more.
    void DetachLibrary() { m_Library = nullptr; }

    CPyroLibrary* GetLibrary() const { return m_Library; }
    const FileData& GetData() const { return m_Data; }
    // The texture of a shape's frame; null when none was made.
    PyroGraphics::ITexture* GetTexture(int shape, int frame) const;
    int GetFrameCount(int shape) const;
    const PyroMesh* GetMesh(int meshReference) const;

    // "<prefix>, shape=<i>, frame=<j>" and "<prefix>, bitmap=<i>", numbers in
    // lower-case hexadecimal.
    static std::string FrameTextureName(const char* prefix, int shape, int frame);
    static std::string BitmapName(const char* prefix, int bitmap);

private:
    CPyroLibrary* m_Library;
    FileData m_Data;
    std::vector<std::unique_ptr<CPyroEmitter>> m_Templates;
    std::vector<std::vector<PyroGraphics::ITexture*>> m_Textures;
    std::vector<PyroMesh> m_Meshes;
};

}  // namespace PyroParticles
