/*
 * Packs glyph pictures into square alpha pages, row by row from the top left, and records where
 * each one lies. The cursor and row height describe the last page, the only one written to.
 * LockLastPage must have put that page in the caller's list before PlaceGlyph is called. When the
 * page is full, PlaceGlyph unlocks it, adds another and locks that into the same list, so the
 * caller finally unlocks just what the list holds.
 */
#include "engine/graphics/FontLayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/PixelFormat.h"
#include "engine/graphics/Renderer.h"

namespace KX {

namespace {

// The file path of every atlas page: no file stands behind it, so nothing ever
// tries to reload one from disk.
const char* const kPageFilePath = "not_file_font_source";

bool IsLockedHere(const FontLayer::LockedPages& locked, const ImageData* data) {
    for (const std::shared_ptr<ImageData>& page : locked)
        if (page.get() == data) return true;
    return false;
}

// Unlocking and leaving the list go together, so that the caller does not unlock the page a second
// time.
void Release(FontLayer::LockedPages& locked, const ImageData* data) {
    for (int i = 0; i < locked.Count(); ++i) {
        if (locked[i].get() != data) continue;
        locked[i]->Unlock();
        locked.Erase(locked.begin() + i, locked.begin() + i + 1);
        return;
    }
}

}  // namespace

FontLayer::FontLayer(int radius, float size) : m_Radius(radius), m_Size(size) {}

FontLayer::~FontLayer() = default;

// Finds the shared owner of a page known by plain pointer, as a PlacedGlyph holds it.
std::shared_ptr<ImageFrame> FontLayer::GetPageHolder(const ImageFrame* page) const {
    for (const std::shared_ptr<ImageFrame>& held : m_Pages)
        if (held.get() == page) return held;
    return nullptr;
}

// Size 32 gives pages of 66 x 66 pixels.
int FontLayer::GetPageSide() const { return int(2.0f * m_Size + 2.0f); }

std::shared_ptr<ImageFrame> FontLayer::AddPage() {
    Renderer* renderer = Renderer::GetApplicationRenderer();
    if (!renderer) {
        KX_LOG_ERROR("Font: no renderer to make a glyph page");
        return nullptr;
    }
    const int side = GetPageSide();
    // A copy that stays and is uploaded again after every write: glyphs are
    // added to a page for as long as it has room.
    std::shared_ptr<ImageData> data =
        renderer->CreateImageData("Font", ImageDataOpenGLES2::kKeptCopyReuploaded, side, side, Alpha_8, 0, true);
    if (!data) {
        KX_LOG_ERROR("Font: the renderer made no %dx%d glyph page", side, side);
        return nullptr;
    }
    auto page = std::make_shared<ImageFrame>(data);
    page->SetFilePath(kPageFilePath);
    m_Pages.PushBack(page);
    // Starting at 1 leaves room for the empty pixel to the left of and above the first picture.
    m_CursorX = 1;
    m_CursorY = 1;
    m_RowHeight = 0;
    return page;
}

bool FontLayer::LockLastPage(LockedPages& locked) {
    if (m_Pages.IsEmpty()) return false;
    const std::shared_ptr<ImageData>& data = m_Pages[m_Pages.Count() - 1]->GetImageData();
    if (!data) return false;
    // The list stands for one Unlock per entry, so a page already in it is not locked again.
    if (IsLockedHere(locked, data.get())) return true;
    if (!data->Lock(Lockable::kWrite) || !data->GetPixels()) {
        if (data->IsLocked()) data->Unlock();
        return false;
    }
    locked.PushBack(data);
    return true;
}

bool FontLayer::PlaceGlyph(uint32_t code, const GlyphBitmap& bitmap, LockedPages& locked) {
    if (m_Pages.IsEmpty()) return false;
    ImageData* data = m_Pages[m_Pages.Count() - 1]->GetImageData().get();
    if (!data || !IsLockedHere(locked, data)) return false;

    const int w = bitmap.width;
    const int r = bitmap.rows;
    int pageWidth = int(data->GetWidth());
    int pageHeight = int(data->GetHeight());
    // The extra 1 is the border on the right: on a page 66 wide, a picture 10 wide fits with the
    // cursor at 55 and starts a new row at 56.
    if (m_CursorX + w + 1 > pageWidth) {
        m_CursorX = 1;
        m_CursorY += m_RowHeight + 2;
        m_RowHeight = 0;
    }
    if (m_CursorY + r + 1 > pageHeight) {
        Release(locked, data);
        if (!AddPage() || !LockLastPage(locked)) return false;
        data = m_Pages[m_Pages.Count() - 1]->GetImageData().get();
        pageWidth = int(data->GetWidth());
        pageHeight = int(data->GetHeight());
    }
    // Even a fresh page can be too small for a picture. Copying it would then run over the right
    // edge into the next row.
    if (m_CursorX + w < pageWidth && m_CursorY + r < pageHeight) CopyPicture(*data, bitmap);
    m_RowHeight = std::max(m_RowHeight, r);

    // Keyed by the code alone: placing a code again replaces its recorded box, while the earlier
    // pixels stay on their page.
    PlacedGlyph& placed = m_Placed[code];
    placed.page = m_Pages[m_Pages.Count() - 1].get();
    // The box takes in the border. A 10 x 12 picture at cursor (1, 1) is recorded as 12 x 14 at
    // (0, 0), and the cursor moves to 13, so that the next box starts at 12.
    placed.x = float(m_CursorX - 1);
    placed.y = float(m_CursorY - 1);
    placed.width = float(w + 2);
    placed.height = float(r + 2);
    placed.offsetX = float(bitmap.left - 1);
    // The line's top lies `size` pixels above the baseline.
    placed.offsetY = float(int(m_Size) - bitmap.top - 1);
    m_CursorX += w + 2;
    return true;
}

void FontLayer::CopyPicture(ImageData& page, const GlyphBitmap& bitmap) const {
    uint8_t* pixels = page.GetPixels();
    if (!pixels || !bitmap.buffer || bitmap.width <= 0 || bitmap.rows <= 0) return;
    const size_t stride = page.GetStride();
    // One past the last byte to be written: with the cursor at (1, 1), a stride of 66 and a 10 x
    // 12 picture, 12 * 66 + 11 = 803.
    const size_t end = size_t(m_CursorY + bitmap.rows - 1) * stride + size_t(m_CursorX + bitmap.width);
    if (end > page.GetPixelsSize()) return;
    // A negative pitch means the rows are stored bottom-up; adding the pitch
    // always goes one row down.
    const uint8_t* row = bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + ptrdiff_t(bitmap.rows - 1) * -bitmap.pitch;
    for (int y = 0; y < bitmap.rows; ++y, row += bitmap.pitch) {
        uint8_t* out = pixels + size_t(m_CursorY + y) * stride + size_t(m_CursorX);
        if (bitmap.mono) {
            // Mono rows hold eight pixels a byte, leftmost in the top bit: x = 10 reads byte 1
            // with mask 0x20.
            for (int x = 0; x < bitmap.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFF : 0x00;
        } else {
            std::memcpy(out, row, size_t(bitmap.width));
        }
    }
}

const FontLayer::PlacedGlyph* FontLayer::FindGlyph(uint32_t code) const {
    auto found = m_Placed.find(code);
    return found == m_Placed.end() ? nullptr : &found->second;
}

}  // namespace KX
