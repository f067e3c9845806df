#pragma once
// A one-byte-per-pixel picture read from a PNG file, optionally turned into a
// bit mask by a threshold. The picture may hold several frames stacked from
// top to bottom. Hit tests read its bits.

#include <cstdint>
#include <vector>

#include "engine/core/BaseObject.h"
#include "engine/core/utf8string.h"

namespace KX {

class Mask : public BaseObject {
public:
    enum Kind : int { kAlphaMask = 0, kBitMask = 1 };

    Mask(const utf8string& filePath, int kind, int frameCount = 1);
    ~Mask() override;

    // Reads the picture: 4 for an empty file path, 0 when it cannot be read,
    // -1 when loaded (a bit mask is converted with the threshold).
    int Load(float threshold);
    // Pixels whose value reaches threshold x 255 (rounded, clamped) become set bits.
    void ConvertToBits(float threshold);

    // The pixel of the whole picture: the byte of an alpha mask, 255 or 0 for a
    // bit mask; 0 outside the picture.
    uint8_t GetValue(int x, int y) const;
    // Pixel (x, y) of one frame of a bit mask.
    bool IsSolid(int x, int y, int frame = 0) const;

    const utf8string& GetFilePath() const { return m_FilePath; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    int GetKind() const { return m_Kind; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetFrameCount() const { return m_FrameCount; }
    bool IsBits() const { return m_Bits; }

private:
    utf8string m_FilePath;
    std::vector<uint8_t> m_Data;
    int m_Kind;
    int m_Width = 0;
    int m_Height = 0;
    int m_FrameCount;
    bool m_Bits = false;
};

}  // namespace KX
