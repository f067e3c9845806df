#pragma once
// The particle kit's file access over a file opened through the engine's
// archives and folders: lives while one effect file loads.

#include <memory>

#include "engine/particles/kit/PyroParticles.h"

namespace KX {

class ArchiveFile;

class PyroFileFile : public PyroParticles::IPyroFileIO {
public:
    explicit PyroFileFile(std::shared_ptr<ArchiveFile> file) : m_File(std::move(file)) {}

    uint32_t Read(void* buffer, uint32_t bytes) override;
    // Clamped to the file.
    uint32_t Seek(int32_t offset, int origin) override;
    uint32_t Tell() override;

private:
    std::shared_ptr<ArchiveFile> m_File;
};

}  // namespace KX
