#pragma once
// The particle kit's public face: the entry points that make and destroy the
// kit library, the library that loads effect files (".pyro"), the effect file
// that hands out emitters, the emitters, and the file access the program
// supplies. The program reaches the kit only through these.
//
// Times are seconds on the effect's clock. Positions are in the coordinates
// the program draws the emitter in (the effect node's own space).

#include <cstdint>

#include "engine/particles/kit/PyroException.h"
#include "engine/particles/kit/PyroGraphics.h"

namespace PyroParticles {

// The kit version code the program asks for (1.1.10).
constexpr uint32_t kPyroVersionCode = 0x1010A;

// File access: the kit reads an effect file through it.
class IPyroFileIO {
public:
    virtual ~IPyroFileIO() = default;
    // Bytes actually read.
    virtual uint32_t Read(void* buffer, uint32_t bytes) = 0;
    // origin 0 from the start, 1 from the current position, 2 from the end;
    // returns the new position.
    virtual uint32_t Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Tell() = 0;
};

class IPyroParticleEmitter {
public:
    virtual ~IPyroParticleEmitter() = default;
    virtual const char* GetName() const = 0;
    // Removes every particle; the emitter starts over.
    virtual void Reset() = 0;
    // Draws every particle through the library's device.
    virtual void Render() = 0;
    // Moves the emitter point to (x, y, z) over a step of dt ending at time,
    // emitting along the way when emit is set.
    virtual void Move(float time, float dt, float x, float y, float z, bool emit) = 0;
    // Ages and moves the particles by dt, ending at time.
    virtual void Update(float time, float dt) = 0;
    virtual bool HasParticles() const = 0;
    virtual int GetNumParticles() const = 0;
};

class IPyroFile {
public:
    virtual ~IPyroFile() = default;
    // Makes one texture per frame of every shape, named after the prefix.
    virtual void CreateTextures(const char* prefix) = 0;
    virtual void DestroyTextures() = 0;
    // A new running instance of the named template; throws CPyroException
    // when the file has no emitter of that name.
    virtual IPyroParticleEmitter* CreateEmitter(const char* name) = 0;
    virtual int GetNumEmitters() const = 0;
    // The first template of exactly that name (byte-wise), or null.
    virtual IPyroParticleEmitter* FindEmitter(const char* name) const = 0;
    // The template at that position in file order, or null.
    virtual IPyroParticleEmitter* GetEmitter(int index) const = 0;
};

class IPyroParticleLibrary {
public:
    virtual ~IPyroParticleLibrary() = default;
    // Makes the kit's drawing buffers through the device; 0 on success.
    virtual int Init(PyroGraphics::IDevice* device) = 0;
    virtual void Done() = 0;
    // Reads a whole effect file; throws CPyroException when it is damaged or
    // not consumed to its end.
    virtual IPyroFile* LoadPyroFile(IPyroFileIO* file) = 0;
    virtual IPyroFile* LoadPyroFile(const char* path) = 0;
};

// Throws CPyroException for any version code other than kPyroVersionCode.
IPyroParticleLibrary* CreateParticleLibrary(uint32_t versionCode);
void DestroyParticleLibrary(IPyroParticleLibrary* library);

}  // namespace PyroParticles
