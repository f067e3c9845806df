/*
 * Creates the kit library for one exact version code, and loads effect files through it. Init must
 * succeed before the shared vertex buffer exists, and Done gives it up again, so a library can be
 * initialised more than once. Both loaders run the same path: a PyroFileReader turns the input
 * into FileData, a CPyroFile takes that over, and its meshes are built before the caller receives
 * the bare pointer. Failures while loading leave as exceptions, not as null results.
 */
#include "engine/particles/kit/PyroLibrary.h"

#include <cstdio>
#include <memory>

#include "engine/particles/kit/PyroFile.h"
#include "engine/particles/kit/PyroFileReader.h"

namespace PyroParticles {

namespace {

// The kit's own plain-file access for loads by path.
class PlainFileIO : public IPyroFileIO {
public:
    explicit PlainFileIO(FILE* file) : m_File(file) {}
    ~PlainFileIO() override { std::fclose(m_File); }
    uint32_t Read(void* buffer, uint32_t bytes) override {
        return static_cast<uint32_t>(std::fread(buffer, 1, bytes, m_File));
    }
    uint32_t Seek(int32_t offset, int origin) override {
        std::fseek(m_File, offset, origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET);
        return Tell();
    }
    uint32_t Tell() override {
        const long position = std::ftell(m_File);
        return position < 0 ? 0 : static_cast<uint32_t>(position);
    }

private:
    FILE* m_File;
};

}  // namespace

IPyroParticleLibrary* CreateParticleLibrary(uint32_t versionCode) {
    if (versionCode != kPyroVersionCode)
        throw CPyroException::Format("Particle library version 0x%X requested, 0x%X available", versionCode,
                                     kPyroVersionCode);
    return new CPyroLibrary();
}

void DestroyParticleLibrary(IPyroParticleLibrary* library) { delete library; }

CPyroLibrary::~CPyroLibrary() {
    Done();
    // Files live on in the program's hands; they must not reach a dead library.
    for (CPyroFile* file : m_Files) file->DetachLibrary();
}

int CPyroLibrary::Init(PyroGraphics::IDevice* device) {
    // Releases the buffer of an earlier Init first, so calling Init again does not leak it.
    Done();
    m_Device = device;
    if (!device) return -1;
    m_Scratch.assign(PyroGraphics::kParticleBufferVertices, PyroGraphics::Vertex{});
    if (device->CreateVertexBuffer(&m_VertexBuffer, PyroGraphics::kParticleBufferVertices, sizeof(PyroGraphics::Vertex),
                                   PyroGraphics::kParticleVertexBufferFlags, 0) <= 0 ||
        !m_VertexBuffer) {
        // Whatever the failed call left in the pointer is dropped, so Done will not delete it.
        m_VertexBuffer = nullptr;
        return -1;
    }
    return 0;
}

void CPyroLibrary::Done() {
    delete m_VertexBuffer;
    m_VertexBuffer = nullptr;
    m_Device = nullptr;
}

IPyroFile* CPyroLibrary::LoadPyroFile(IPyroFileIO* io) {
    if (!io) throw CPyroException("No file");
    FileData data = PyroFileReader(*io).Read();
    // The unique_ptr frees the file if BuildMeshes throws; release hands it over only once it is
    // complete.
    auto file = std::make_unique<CPyroFile>(this, std::move(data));
    file->BuildMeshes();
    return file.release();
}

IPyroFile* CPyroLibrary::LoadPyroFile(const char* path) {
    FILE* handle = path ? std::fopen(path, "rb") : nullptr;
    if (!handle) throw CPyroException::Format("Unable to open .pyro file '%s'", path ? path : "");
    // From here io owns the handle and closes it on return as well as when the reader throws.
    PlainFileIO io(handle);
    PyroFileReader reader(io);
    reader.SetName(path);
    FileData data = reader.Read();
    auto file = std::make_unique<CPyroFile>(this, std::move(data));
    file->BuildMeshes();
    return file.release();
}

}  // namespace PyroParticles
