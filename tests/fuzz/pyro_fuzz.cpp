// libFuzzer target: the effect-file reader and the kit behind it. Any input
// must load or be refused with the kit's error; a file that loads must make
// its textures, run every emitter for a few steps and draw them, all inside
// their buffers.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/particles/ParticleDevice.h"
#include "engine/particles/kit/PyroMemoryIO.h"
#include "engine/particles/kit/PyroParticles.h"

namespace {

struct Kit {
    // A device without renderer: pictures are decoded, quads copied, nothing drawn.
    KX::ParticleDevice device{nullptr, nullptr};
    std::unique_ptr<PyroParticles::IPyroParticleLibrary> library{
        PyroParticles::CreateParticleLibrary(PyroParticles::kPyroVersionCode)};
    Kit() { library->Init(&device); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Kit kit;
    PyroParticles::PyroMemoryIO io(data, size);
    std::unique_ptr<PyroParticles::IPyroFile> file;
    try {
        file.reset(kit.library->LoadPyroFile(&io));
    } catch (const PyroParticles::CPyroException&) {
        return 0;
    }
    file->CreateTextures("fuzz");
    for (int e = 0; e < file->GetNumEmitters() && e < 8; ++e) {
        std::unique_ptr<PyroParticles::IPyroParticleEmitter> emitter(
            file->CreateEmitter(file->GetEmitter(e)->GetName()));
        float time = 0.0f;
        for (int step = 0; step < 6; ++step) {
            time += 0.05f;
            emitter->Move(time, 0.05f, float(step * 3), 0.0f, 0.0f, step < 4);
            emitter->Update(time, 0.05f);
        }
        emitter->Render();
        emitter->Reset();
    }
    file->DestroyTextures();
    return 0;
}
