#pragma once
// One layer of a font: the body, or an outline whose glyphs are the body's
// grown by a stroke. Its glyph pictures are packed row by row into square
// Alpha_8 atlas pages of 2 x size + 2 pixels; a new page is started whenever
// the last one is full. Glyphs stand two pixels apart and one pixel from the
// page's top and left edges, so a glyph's cell with its one-pixel margin never
// samples a neighbour.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/KXVector.h"

namespace KX {

class ImageData;
class ImageFrame;

class FontLayer {
public:
    // Where one glyph's picture lies: its cell in page pixels (the picture
    // with a one-pixel margin on every side) and where the cell's top-left
    // corner lies relative to the pen (y downwards from the line's top).
    struct PlacedGlyph {
        ImageFrame* page = nullptr;  // owned by the layer
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    // One rendered glyph picture as the rasteriser hands it over: rows of
    // bytes (8-bit coverage) or of bits (mono), `pitch` bytes apart going down.
    struct GlyphBitmap {
        int width = 0;
        int rows = 0;
        int left = 0;  // left bearing
        int top = 0;   // top bearing, upwards from the baseline
        int pitch = 0;
        const uint8_t* buffer = nullptr;
        bool mono = false;
    };

    // The pages that one caching pass holds locked for writing.
    using LockedPages = KXVector<std::shared_ptr<ImageData>>;

    FontLayer(int radius, float size);
    ~FontLayer();
    FontLayer(const FontLayer&) = delete;
    FontLayer& operator=(const FontLayer&) = delete;

    // A new empty page made by the application's renderer, appended to the
    // pages, with the packing cursor back at (1, 1). Empty (and no page added)
    // without a renderer.
    std::shared_ptr<ImageFrame> AddPage();
    // Locks the last page for writing and adds it to the set; false when the
    // layer has no page or the lock is refused.
    bool LockLastPage(LockedPages& locked);
    // Packs one picture of the character into the last page (a new page when
    // it is full) and records where it went. False when a new page was needed
    // but could not be locked: then nothing is recorded. A picture larger than
    // a page is not copied but still gets its entry.
    bool PlaceGlyph(uint32_t code, const GlyphBitmap& bitmap, LockedPages& locked);

    const PlacedGlyph* FindGlyph(uint32_t code) const;
    const KXVector<std::shared_ptr<ImageFrame>>& GetPages() const { return m_Pages; }
    // The layer's own hold on one of its pages; empty for any other frame.
    std::shared_ptr<ImageFrame> GetPageHolder(const ImageFrame* page) const;
    int GetRadius() const { return m_Radius; }
    float GetSize() const { return m_Size; }
    int GetCursorX() const { return m_CursorX; }
    int GetCursorY() const { return m_CursorY; }
    int GetRowHeight() const { return m_RowHeight; }
    // 2 x size + 2, truncated.
    int GetPageSide() const;

private:
    void CopyPicture(ImageData& page, const GlyphBitmap& bitmap) const;

    KXVector<std::shared_ptr<ImageFrame>> m_Pages;
    std::unordered_map<uint32_t, PlacedGlyph> m_Placed;
    int m_CursorX = 1;
    int m_CursorY = 1;
    int m_RowHeight = 0;
    int m_Radius;
    float m_Size;
};

}  // namespace KX
