#pragma once
// One typeface at one pixel size, read through FreeType from a font file held
// in memory. Glyphs are rendered on demand into atlas pages, one set of pages
// per layer: the body and up to two outlines (the body grown by a stroke).
// Each glyph's advance and its kerning against every other cached glyph are
// kept; look-alike characters stand in for ones the typeface lacks. The font
// measures text, turns positioned lines into textured quads per layer and
// draws them outermost layer first, each layer in its own colour.
//
// A font whose face could not be read is inert: it caches nothing, measures 0
// and draws nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/TextGlyphs.h"
#include "engine/graphics/TextLine.h"

struct FT_FaceRec_;

namespace KX {

class ArchiveFile;
class FontLayer;
class Graphics;
class ImageData;
class ImageFrame;

class Font : public BaseObject {
public:
    // A cached glyph: its advance and the kerning to add when it is followed
    // by another cached character (keyed like the glyph cache).
    struct CachedGlyph {
        float advance = 0.0f;
        uint32_t glyphIndex = 0;
        std::unordered_map<uint64_t, float> kerning;
    };

    // The four groups of look-alike characters, in the order they are searched.
    static constexpr int kFallbackGroupCount = 4;

    explicit Font(float size);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Keeps the file, loads its whole content into memory and reads the face
    // from it at the font's size. On failure the font has no face.
    void LoadFace(const std::shared_ptr<ArchiveFile>& file);
    // The body layer, then an outline of radius outline x size / 64 and one
    // of secondOutline x size / 64 (truncated), each only when above 0.
    void SetupLayers(int outline, int secondOutline);
    // A new layer with its first page; returns that page.
    std::shared_ptr<ImageFrame> AddLayer(int radius);

    // Renders every character of the text that is not cached yet into every
    // layer. True when every character that needed caching was cached. With
    // `unique` the text is known to hold each character once.
    bool CacheGlyphs(const utf8string& text, bool vertical, bool unique);
    // The character to draw for a code: itself when cached, else the first
    // character of its fallback group that the face has, else 0.
    uint32_t MapCharacter(uint32_t code) const;
    bool HasCharacter(uint32_t code) const;
    // The advance width of `count` characters from index `first` (count < 0:
    // to the end), with kerning; each character's width is appended to
    // `widths` when given.
    float GetTextWidth(const utf8string& text, bool vertical, int first = 0, int count = -1, int kerningStart = 0,
                       KXVector<float>* widths = nullptr) const;
    // Fills `glyphs` (reused between calls) from positioned lines.
    void LayoutText(TextGlyphs& glyphs, const KXVector<TextLine>& lines, bool vertical) const;
    // Draws laid-out glyphs layer by layer, outermost first; colours, when
    // given, hold one colour per layer (alpha 0 hides that layer).
    void DrawText(Graphics& graphics, const TextGlyphs& glyphs, const KXVector<Color>* colours = nullptr) const;

    // The largest stroke radius of the layers (0 with the body alone).
    float GetOutlineWidth() const;
    float GetSize() const { return m_Size; }
    float GetLineHeight() const { return m_LineHeight; }

    bool HasFace() const { return m_Face != nullptr; }
    // Whether the face has a glyph for the code (160 is looked up as 32).
    bool FaceHasGlyph(uint32_t code) const;
    bool HasVerticalMetrics() const;
    const CachedGlyph* FindGlyph(uint32_t code, bool vertical) const;
    // The kerning cached for `first` followed by `second` (horizontal); 0 when none.
    float GetKerning(uint32_t first, uint32_t second) const;
    const KXVector<std::shared_ptr<FontLayer>>& GetLayers() const { return m_Layers; }
    const KXVector<utf8string>& GetFallbackGroups() const { return m_FallbackGroups; }

    // Fonts alive in the process; the shared FreeType library lives while it is above 0.
    static int GetLiveFontCount();
    // The live font at that address, shared; null for any other address (a
    // font gone, another object) or a font no shared pointer owns. The
    // address is only compared until it is found among the live fonts.
    static std::shared_ptr<Font> FindLive(const void* address);

private:
    static uint64_t Key(uint32_t code, bool vertical) { return (uint64_t(code) << 1) | (vertical ? 1u : 0u); }
    uint32_t GlyphIndexOf(uint32_t code) const;
    // The kerning of a new entry against every cached one, both ways.
    void AddKerning(uint32_t code, bool vertical, uint32_t glyphIndex);
    // The glyph loaded in the face's slot, copied, stroked for outline
    // layers, rendered and packed into every layer.
    void RenderIntoLayers(uint32_t code, KXVector<std::shared_ptr<ImageData>>& locked);

    KXVector<utf8string> m_FallbackGroups;
    FT_FaceRec_* m_Face = nullptr;
    std::shared_ptr<ArchiveFile> m_File;
    KXVector<std::shared_ptr<FontLayer>> m_Layers;
    std::unordered_map<uint64_t, CachedGlyph> m_Glyphs;
    float m_Size;
    float m_LineHeight = 0.0f;
};

}  // namespace KX
