/*
 * Turns the characters of a FreeType face into cached metrics and atlas pictures, and measures
 * text from that cache. The face must be loaded and the layers added before CacheGlyphs runs,
 * since only the layers present at that time receive a character's picture. CacheGlyphs loads one
 * glyph at a time into the face's slot, takes its advance, pairs it with the cached glyphs for
 * kerning and has the layers pack it. Measuring reads cached entries and loads nothing. The fonts
 * share one FreeType library, and the set of live fonts decides when it is released.
 */
#include "engine/graphics/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/core/CharClasses.h"
#include "engine/core/Log.h"
#include "engine/graphics/FontLayer.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/ArchiveFile.h"

namespace KX {

namespace {

// One FreeType library for the whole process: made by the first face load
// that finds none, released when the last font goes.
FT_Library g_Library = nullptr;
// Every font alive, so that an address a script hands back can be checked
// before it is used.
std::unordered_set<const Font*> g_LiveFonts;

// Look-alike characters, each group in the order a substitute is searched.
const uint32_t kDoubleQuotes[] = {0x0022, 0x00A8, 0x00BB, 0x201C, 0x201D, 0x201E,
                                  0x2033, 0x275D, 0x275E, 0x301D, 0x301E};
const uint32_t kSingleQuotes[] = {0x0027, 0x0060, 0x00B4, 0x02BB, 0x02BC, 0x2018, 0x2019, 0x275B, 0x275C, 0x07F4};
const uint32_t kDegreeSigns[] = {0x00BA, 0x00B0, 730, 0x030A, 0x2070, 0x2218};
const uint32_t kDashes[] = {0x002D, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0xFE58, 0xFE63, 0xFF0D};

// Gives a table the UTF-8 form in which m_FallbackGroups keeps it. The order of the codes is kept,
// and MapCharacter relies on it.
template <size_t N>
utf8string GroupText(const uint32_t (&codes)[N]) {
    utf8string text;
    for (uint32_t code : codes) text.AppendCodePoint(code);
    return text;
}

// The no-break space has no glyph of its own in many faces: it is drawn as a space.
uint32_t FaceCode(uint32_t code) { return code == 160 ? 32 : code; }

// Converts 16.16 fixed point, whole part and fraction apart: 0x000A8000 gives 10 + 32768 / 65536 =
// 10.5.
float FromFixed16(FT_Fixed value) { return float(value >> 16) + float(value & 0xFFFF) / 65536.0f; }

// The result borrows the glyph's pixels, so it is valid only until FT_Done_Glyph. The pitch keeps
// its sign, which CopyPicture needs to find the top row.
FontLayer::GlyphBitmap BitmapOf(const FT_BitmapGlyph glyph) {
    FontLayer::GlyphBitmap bitmap;
    const FT_Bitmap& b = glyph->bitmap;
    bitmap.width = int(b.width);
    bitmap.rows = int(b.rows);
    bitmap.left = glyph->left;
    bitmap.top = glyph->top;
    bitmap.pitch = b.pitch;
    bitmap.buffer = b.buffer;
    bitmap.mono = b.pixel_mode == FT_PIXEL_MODE_MONO;
    return bitmap;
}

}  // namespace

Font::Font(float size) : m_Size(size) {
    m_FallbackGroups.PushBack(GroupText(kDoubleQuotes));
    m_FallbackGroups.PushBack(GroupText(kSingleQuotes));
    m_FallbackGroups.PushBack(GroupText(kDegreeSigns));
    m_FallbackGroups.PushBack(GroupText(kDashes));
    g_LiveFonts.insert(this);
}

Font::~Font() {
    // The face goes before the library, because FT_Done_FreeType destroys the faces still open in
    // it. m_File is a member and so outlives the face that reads its memory.
    if (m_Face) FT_Done_Face(m_Face);
    m_Face = nullptr;
    g_LiveFonts.erase(this);
    if (g_LiveFonts.empty() && g_Library) {
        FT_Done_FreeType(g_Library);
        g_Library = nullptr;
    }
}

int Font::GetLiveFontCount() { return static_cast<int>(g_LiveFonts.size()); }

std::shared_ptr<Font> Font::FindLive(const void* address) {
    const auto found = g_LiveFonts.find(static_cast<const Font*>(address));
    if (found == g_LiveFonts.end()) return nullptr;
    Font* font = const_cast<Font*>(*found);
    // While a font is being destroyed its address is still in the set, but no shared owner is
    // left, so lock() gives null.
    return std::dynamic_pointer_cast<Font>(font->MultiInheritSharedFromThis::weak_from_this().lock());
}

// A null file leaves the present face as it is. Past the first checks the old face is dropped, so
// a load that then fails ends with no face.
void Font::LoadFace(const std::shared_ptr<ArchiveFile>& file) {
    if (!file) return;
    if (!g_Library && FT_Init_FreeType(&g_Library) != 0) {
        g_Library = nullptr;
        return;
    }
    // The old face must go before m_File is replaced, as that may free the memory the face reads.
    if (m_Face) {
        FT_Done_Face(m_Face);
        m_Face = nullptr;
    }
    m_File = file;
    // The face reads the file's memory for as long as it lives; the font keeps the file.
    const uint8_t* memory = file->LoadIntoMemory();
    if (!memory) return;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(g_Library, memory, FT_Long(file->GetMemoryLength()), 0, &face) != 0) {
        if (face) FT_Done_Face(face);
        return;
    }
    m_Face = face;
    // The height stays 0 if the size cannot be set. FreeType counts in 64ths here: size 20 is
    // passed as 1280, and a metrics height of 1504 gives 23.5.
    m_LineHeight = 0.0f;
    // 72 dots per inch make one point one pixel.
    if (FT_Set_Char_Size(m_Face, 0, FT_F26Dot6(m_Size * 64.0f), 72, 72) == 0)
        m_LineHeight = std::max(0.0f, float(m_Face->size->metrics.height) / 64.0f);
}

// Outlines scale with the font size. At size 32 an outline of 5 gives 2.5, cut to radius 2, while
// an outline of 1 gives 0.5, cut to 0, and adds no layer.
void Font::SetupLayers(int outline, int secondOutline) {
    AddLayer(0);
    const int radius1 = int(float(outline) * m_Size / 64.0f);
    if (radius1 > 0) AddLayer(radius1);
    const int radius2 = int(float(secondOutline) * m_Size / 64.0f);
    if (radius2 > 0) AddLayer(radius2);
}

// The layer is kept even when its page could not be made. The result is then null, and CacheGlyphs
// fails when it tries to lock that layer's last page.
std::shared_ptr<ImageFrame> Font::AddLayer(int radius) {
    auto layer = std::make_shared<FontLayer>(radius, m_Size);
    m_Layers.PushBack(layer);
    return layer->AddPage();
}

bool Font::HasVerticalMetrics() const { return m_Face && FT_HAS_VERTICAL(m_Face); }

// Index 0 is FreeType's answer for a missing glyph and also the answer without a face, so callers
// need a single test.
uint32_t Font::GlyphIndexOf(uint32_t code) const {
    return m_Face ? uint32_t(FT_Get_Char_Index(m_Face, FT_ULong(FaceCode(code)))) : 0;
}

bool Font::FaceHasGlyph(uint32_t code) const { return GlyphIndexOf(code) != 0; }

// The pointer stays valid while further glyphs are cached, since an unordered_map does not move
// its elements when it grows.
const Font::CachedGlyph* Font::FindGlyph(uint32_t code, bool vertical) const {
    auto found = m_Glyphs.find(Key(code, vertical));
    return found == m_Glyphs.end() ? nullptr : &found->second;
}

float Font::GetKerning(uint32_t first, uint32_t second) const {
    const CachedGlyph* glyph = FindGlyph(first, false);
    if (!glyph) return 0.0f;
    auto found = glyph->kerning.find(Key(second, false));
    return found == glyph->kerning.end() ? 0.0f : found->second;
}

float Font::GetOutlineWidth() const {
    int widest = 0;
    for (const std::shared_ptr<FontLayer>& layer : m_Layers) widest = std::max(widest, layer->GetRadius());
    return float(widest);
}

// A character that the face lacks or cannot load gets no entry: the call returns false, the other
// characters are still cached, and a later call tries the failed one again.
bool Font::CacheGlyphs(const utf8string& text, bool vertical, bool unique) {
    // Without vertical metrics the glyphs go under the horizontal key. GetTextWidth makes the same
    // switch, so both use the same entries.
    vertical = vertical && HasVerticalMetrics();
    std::vector<uint32_t> codes;
    Utf8ToCodePoints(codes, text.c_str());
    std::vector<uint32_t> pending;
    std::unordered_set<uint32_t> seen;
    for (uint32_t code : codes) {
        if (IsLineBreakChar(code) || m_Glyphs.count(Key(code, vertical))) continue;
        // The cache is filled only further down, so a character repeated in the text would
        // otherwise be rendered and packed twice.
        if (!unique && !seen.insert(code).second) continue;
        pending.push_back(code);
    }
    if (pending.empty()) return true;
    if (!m_Face) return false;

    FontLayer::LockedPages locked;
    auto releaseAll = [&locked] {
        for (const std::shared_ptr<ImageData>& page : locked) page->Unlock();
        locked.Clear();
    };
    // Each layer's last page is locked once for the whole batch. If one cannot be locked, those
    // already held are released, and no entry has been made yet.
    for (const std::shared_ptr<FontLayer>& layer : m_Layers) {
        if (!layer->LockLastPage(locked)) {
            releaseAll();
            return false;
        }
    }

    bool result = true;
    const FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (vertical ? FT_LOAD_VERTICAL_LAYOUT : 0);
    // The face has a single glyph slot, which each load overwrites. The advance must be read and
    // the layers filled before the next character is loaded.
    for (uint32_t code : pending) {
        const uint32_t glyphIndex = GlyphIndexOf(code);
        if (glyphIndex == 0 || FT_Load_Glyph(m_Face, glyphIndex, flags) != 0) {
            result = false;
            continue;
        }
        CachedGlyph& entry = m_Glyphs[Key(code, vertical)];
        entry.kerning.clear();
        entry.glyphIndex = glyphIndex;
        entry.advance = FromFixed16(vertical ? m_Face->glyph->linearVertAdvance : m_Face->glyph->linearHoriAdvance);
        // The new entry already has its glyph index, so the walk meets it too and covers the
        // character followed by itself.
        AddKerning(code, vertical, glyphIndex);
        RenderIntoLayers(code, locked);
    }
    // Written pages are uploaded the next time the renderer binds them.
    releaseAll();
    return result;
}

void Font::AddKerning(uint32_t code, bool vertical, uint32_t glyphIndex) {
    // Without a kerning table every pair would answer 0; the walk over all
    // cached glyphs is skipped then, which matters for large character sets.
    if (!FT_HAS_KERNING(m_Face)) return;
    const uint64_t key = Key(code, vertical);
    // The entry exists by now, so this adds nothing to the map that the loop walks.
    CachedGlyph& added = m_Glyphs[key];
    for (auto& [otherKey, other] : m_Glyphs) {
        const uint32_t h = other.glyphIndex;
        if (h == 0) continue;
        // Kerning comes in 64ths of a pixel: -96 is stored as -1.5. Zero pairs are left out, as
        // readers take a missing pair for 0.
        FT_Vector k{};
        if (FT_Get_Kerning(m_Face, glyphIndex, h, FT_KERNING_DEFAULT, &k) == 0 && k.x != 0)
            added.kerning[otherKey] = float(k.x) / 64.0f;
        if (h != glyphIndex && FT_Get_Kerning(m_Face, h, glyphIndex, FT_KERNING_DEFAULT, &k) == 0 && k.x != 0)
            other.kerning[key] = float(k.x) / 64.0f;
    }
}

void Font::RenderIntoLayers(uint32_t code, FontLayer::LockedPages& locked) {
    for (const std::shared_ptr<FontLayer>& layer : m_Layers) {
        FT_Glyph glyph = nullptr;
        // Each layer works on its own copy, because stroking and rendering replace the glyph and
        // the next layer needs the slot untouched.
        if (FT_Get_Glyph(m_Face->glyph, &glyph) != 0) continue;
        bool rendered = glyph->format == FT_GLYPH_FORMAT_BITMAP;
        if (!rendered) {
            if (layer->GetRadius() > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Stroker stroker = nullptr;
                if (FT_Stroker_New(g_Library, &stroker) == 0) {
                    // The stroker takes its radius in 64ths of a pixel: radius 2 is passed as 128.
                    FT_Stroker_Set(stroker, FT_Fixed(layer->GetRadius()) * 64, FT_STROKER_LINECAP_ROUND,
                                   FT_STROKER_LINEJOIN_ROUND, 0);
                    // The outside border alone: the body grown by the radius.
                    FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1);
                    FT_Stroker_Done(stroker);
                }
            }
            rendered = FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_LIGHT, nullptr, 1) == 0;
        }
        bool placed = true;
        if (rendered) {
            const FontLayer::GlyphBitmap bitmap = BitmapOf(reinterpret_cast<FT_BitmapGlyph>(glyph));
            const bool usable =
                bitmap.mono || reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
            // A picture without pixels (a space) takes no room.
            if (usable && bitmap.width > 0 && bitmap.rows > 0) placed = layer->PlaceGlyph(code, bitmap, locked);
        }
        // Only now may the glyph go, since PlaceGlyph reads its pixels through the borrowed
        // buffer.
        FT_Done_Glyph(glyph);
        if (!placed) break;
    }
}

// An uncached code is replaced in group order, even by a character other than itself that the face
// also has: 0x2014 becomes 0x002D if the face has a hyphen. Once cached, 0x2014 stays itself.
uint32_t Font::MapCharacter(uint32_t code) const {
    if (m_Glyphs.count(Key(code, false)) || m_Glyphs.count(Key(code, true))) return code;
    std::vector<uint32_t> group;
    for (const utf8string& text : m_FallbackGroups) {
        Utf8ToCodePoints(group, text.c_str());
        if (std::find(group.begin(), group.end(), code) == group.end()) continue;
        for (uint32_t candidate : group)
            if (FaceHasGlyph(candidate)) return candidate;
        return 0;
    }
    return 0;
}

// MapCharacter gives 0 for an uncached character outside the groups even when the face has it,
// hence the second test.
bool Font::HasCharacter(uint32_t code) const { return MapCharacter(code) != 0 || FaceHasGlyph(code); }

float Font::GetTextWidth(const utf8string& text, bool vertical, int first, int count, int kerningStart,
                         KXVector<float>* widths) const {
    std::vector<uint32_t> codes;
    Utf8ToCodePoints(codes, text.c_str());
    const int n = int(codes.size());
    const int start = std::max(0, first);
    if (start >= n) return 0.0f;
    // The range is cut to the text: with 5 characters, a start at 3 and a count of 10, count
    // becomes 2.
    if (count < 0 || start + count > n) count = n - start;
    if (count <= 0) return 0.0f;
    vertical = vertical && HasVerticalMetrics();

    const CachedGlyph* predecessor = nullptr;
    // The character just before the range kerns the first one measured, provided the range starts
    // at kerningStart or later. If it is not cached, the space stands in.
    if (first > 0 && start >= kerningStart) {
        predecessor = FindGlyph(codes[size_t(start - 1)], vertical);
        if (!predecessor) predecessor = FindGlyph(32, vertical);
    }
    float total = 0.0f;
    for (int i = start; i < start + count; ++i) {
        const uint32_t code = codes[size_t(i)];
        float width = 0.0f;
        // Measured as written: no substitution, so a character not cached counts 0.
        if (const CachedGlyph* entry = FindGlyph(code, vertical)) {
            width = entry->advance;
            if (!vertical) {
                if (predecessor) {
                    auto kern = predecessor->kerning.find(Key(code, vertical));
                    if (kern != predecessor->kerning.end()) width += kern->second;
                }
                // An uncached character leaves the predecessor as it was, so the next cached one
                // is kerned against the last cached one.
                predecessor = entry;
            }
        }
        if (widths) widths->PushBack(width);
        total += width;
    }
    return total;
}

}  // namespace KX
