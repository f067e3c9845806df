#pragma once
// The kit library: made by CreateParticleLibrary, it holds the program's
// device and the one particle vertex buffer every emitter draws through, and
// loads effect files. Files it loaded may outlive it (the program's resources
// hold them); they are told when it goes and stop drawing.

#include <set>
#include <vector>

#include "engine/particles/kit/PyroParticles.h"

namespace PyroParticles {

class CPyroFile;

class CPyroLibrary : public IPyroParticleLibrary {
public:
    CPyroLibrary() = default;
    ~CPyroLibrary() override;
    CPyroLibrary(const CPyroLibrary&) = delete;
    CPyroLibrary& operator=(const CPyroLibrary&) = delete;

    // Makes the particle vertex buffer (2048 vertices of 28 bytes, flags
    // 0x1000D); 0 on success, -1 without a device or buffer.
    int Init(PyroGraphics::IDevice* device) override;
    void Done() override;
    IPyroFile* LoadPyroFile(IPyroFileIO* file) override;
    IPyroFile* LoadPyroFile(const char* path) override;

    PyroGraphics::IDevice* GetDevice() const { return m_Device; }
    PyroGraphics::IVertexBuffer2* GetVertexBuffer() const { return m_VertexBuffer; }
    // Scratch room for one buffer of kit vertices, filled before each draw.
    PyroGraphics::Vertex* GetScratch() { return m_Scratch.data(); }

    void AddFile(CPyroFile* file) { m_Files.insert(file); }
    void RemoveFile(CPyroFile* file) { m_Files.erase(file); }

private:
    PyroGraphics::IDevice* m_Device = nullptr;
    PyroGraphics::IVertexBuffer2* m_VertexBuffer = nullptr;
    std::vector<PyroGraphics::Vertex> m_Scratch;
    std::set<CPyroFile*> m_Files;
};

}  // namespace PyroParticles
