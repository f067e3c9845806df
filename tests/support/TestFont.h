#pragma once
// The font the tests lay text out with: DejaVu Sans from Debian's
// fonts-dejavu-core, read from disk as the archives would hand it over.
// Header-only, as the support library itself does not link the graphics
// and I/O libraries.

#include <cstdio>
#include <memory>

#include "engine/graphics/Font.h"
#include "engine/io/ArchiveFile.h"

namespace KX::TestSupport {

inline constexpr char kDejaVuSansPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file on disk as an archive file; null when it cannot be opened.
inline std::shared_ptr<ArchiveFile> OpenDiskFile(const char* path) {
    FILE* handle = std::fopen(path, "rb");
    if (!handle) return nullptr;
    return std::make_shared<ArchiveFile>(nullptr, path, ArchiveFile::kDisk, handle, nullptr);
}

inline bool HasDejaVuSans() { return OpenDiskFile(kDejaVuSansPath) != nullptr; }

// DejaVu Sans at a pixel size, with its outline layers set up.
inline std::shared_ptr<Font> MakeDejaVuSans(float size, int outline = 0, int secondOutline = 0) {
    auto font = std::make_shared<Font>(size);
    font->LoadFace(OpenDiskFile(kDejaVuSansPath));
    font->SetupLayers(outline, secondOutline);
    return font;
}

}  // namespace KX::TestSupport
