#pragma once
// Base of the file loaders: open and read a header, decode, release.

namespace KX {

class Loader {
public:
    virtual ~Loader() = default;
    // Opens the file and reads its header.
    virtual bool Preload() = 0;
    // Decodes the whole file.
    virtual bool Load() = 0;
    // Releases the decoder and the file; always true.
    virtual bool Close() = 0;
    virtual bool IsSameFile(const Loader& other) const = 0;
    virtual bool IsAvailable() const { return true; }
};

}  // namespace KX
