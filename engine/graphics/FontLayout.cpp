// KX::Font: turning positioned lines into glyph quads, and drawing them.

#include <cmath>
#include <vector>

#include "engine/core/CharClasses.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontLayer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/RenderState.h"

namespace KX {

namespace {

// The texture coordinates of a cell of the page frame, relative to the frame
// (the drawing context maps them into the frame's part of the texture).
void MapCell(Quad& quad, const ImageFrame& page, const FontLayer::PlacedGlyph& glyph) {
    // A page drawn at no size leaves the quad's texture coordinates as they were, which also keeps
    // the divisions below away from zero. With a drawn width of 100, no offset and a cell at x 10
    // that is 20 wide, u runs from 0.1 to 0.3.
    const float sw = float(page.GetDrawnWidth());
    const float sh = float(page.GetDrawnHeight());
    if (sw <= 0.0f || sh <= 0.0f) return;
    const float px = std::ceil(float(page.GetWidth()) / sw * float(page.GetRawOffsetX()));
    const float py = std::ceil(float(page.GetHeight()) / sh * float(page.GetRawOffsetY()));
    quad.SetTexCoords((glyph.x - px) / sw, (glyph.y - py) / sh, (glyph.x + glyph.width - px) / sw,
                      (glyph.y + glyph.height - py) / sh);
}

// The first box replaces the bounds instead of joining them, otherwise the zero rectangle set at
// the start would pull the origin into every result.
void GrowBounds(TextGlyphs& glyphs, bool& empty, const Rectf& box) {
    if (empty) {
        glyphs.x = box.x;
        glyphs.y = box.y;
        glyphs.width = box.width;
        glyphs.height = box.height;
        empty = false;
        return;
    }
    // The far edges are worked out before x and y change, since they depend on the old position.
    // Bounds at x 0 with width 10 joined by a box at x 8 with width 7 give a right edge of 15 and
    // so a width of 15.
    const float right = std::max(glyphs.x + glyphs.width, box.x + box.width);
    const float bottom = std::max(glyphs.y + glyphs.height, box.y + box.height);
    glyphs.x = std::min(glyphs.x, box.x);
    glyphs.y = std::min(glyphs.y, box.y);
    glyphs.width = right - glyphs.x;
    glyphs.height = bottom - glyphs.y;
}

}  // namespace

// Slot n stands for the same visible character in each layer, so the layers stay in step even when
// one of them lacks the picture. Without layers the glyphs are left untouched.
void Font::LayoutText(TextGlyphs& glyphs, const KXVector<TextLine>& lines, bool vertical) const {
    if (m_Layers.IsEmpty()) return;
    const int layerCount = m_Layers.Count();
    glyphs.layers.Resize(layerCount);
    glyphs.x = glyphs.y = glyphs.width = glyphs.height = 0.0f;
    bool empty = true;
    int n = 0;
    vertical = vertical && HasVerticalMetrics();

    std::vector<uint32_t> codes;
    for (const TextLine& line : lines) {
        Utf8ToCodePoints(codes, line.text.c_str());
        // One slot per code point is the upper limit, because whitespace and unknown characters
        // take none; the surplus is cut off after the last line.
        for (int i = 0; i < layerCount; ++i)
            if (glyphs.layers[i].Count() < n + int(codes.size())) glyphs.layers[i].Resize(n + int(codes.size()));
        float penX = line.x;
        float penY = line.y;
        const CachedGlyph* predecessor = nullptr;
        for (uint32_t code : codes) {
            const uint32_t u = MapCharacter(code);
            const CachedGlyph* entry = FindGlyph(u, vertical);
            if (!entry) entry = FindGlyph(u, false);
            // A character with no entry in either direction moves neither the pen nor the
            // predecessor, so kerning then pairs its two neighbours.
            if (!entry) continue;
            if (!vertical && predecessor) {
                auto kern = predecessor->kerning.find(Key(u, false));
                if (kern != predecessor->kerning.end()) penX += kern->second;
            }
            if (!IsWhitespaceChar(u)) {
                for (int i = 0; i < layerCount; ++i) {
                    TextGlyph& slot = glyphs.layers[i][n];
                    const FontLayer::PlacedGlyph* placed = m_Layers[i]->FindGlyph(u);
                    if (!placed || !placed->page) {
                        // Slots may still hold a page from an earlier layout. Clearing it makes
                        // DrawText pass over the slot, as no page of the layer equals an empty
                        // pointer.
                        slot.page = nullptr;  // this layer has no picture of the character
                        continue;
                    }
                    if (!slot.quad) slot.quad = std::make_shared<Quad>();
                    slot.quad->SetRectangle(
                        Rectf(penX + placed->offsetX, penY + placed->offsetY, placed->width, placed->height));
                    MapCell(*slot.quad, *placed->page, *placed);
                    slot.page = m_Layers[i]->GetPageHolder(placed->page);
                    // Only placed cells count towards the bounds; whitespace moves the pen but
                    // does not widen them.
                    GrowBounds(glyphs, empty, slot.quad->GetBounds());
                }
                ++n;
            }
            if (vertical) {
                penY += entry->advance;
            } else {
                penX += entry->advance;
                predecessor = entry;
            }
        }
    }
    for (int i = 0; i < layerCount; ++i) glyphs.layers[i].Resize(n);
}

void Font::DrawText(Graphics& graphics, const TextGlyphs& glyphs, const KXVector<Color>* colours) const {
    const Color own = graphics.GetColor();
    float alpha = own.alpha;
    const KXVector<Color>& stack = graphics.GetColorStack();
    if (!stack.IsEmpty() && !graphics.HasFlag(ignoreParentsAlpha)) alpha *= stack[stack.Count() - 1].alpha;
    // Nothing is pushed before this exit, so it needs no matching pop.
    if (alpha == 0.0f || graphics.GetScaleX() == 0.0f || graphics.GetScaleY() == 0.0f) return;

    // The text's own colour goes on the stack so that each layer colour set below is multiplied by
    // it and by the parents' colours.
    graphics.PushColor(own);
    // Outermost layer first, so each layer lies under the ones inside it.
    for (int i = m_Layers.Count() - 1; i >= 0; --i) {
        // The font may have more layers than these glyphs were laid out with; the extra ones have
        // no slots to draw.
        if (i >= glyphs.layers.Count()) continue;
        if (colours && i < colours->Count()) {
            const Color& colour = (*colours)[i];
            if (colour.alpha == 0.0f) continue;
            graphics.SetColor(colour);
        } else {
            graphics.SetRGB(Color::White);
        }
        const KXVector<TextGlyph>& slots = glyphs.layers[i];
        // Page by page, so every glyph on one texture is drawn with one frame set.
        for (const std::shared_ptr<ImageFrame>& page : m_Layers[i]->GetPages()) {
            graphics.SetImageFrame(page);
            for (const TextGlyph& slot : slots) {
                if (slot.page != page || !slot.quad) continue;
                graphics.ShareClipQuad(slot.quad);
                graphics.Draw();
            }
        }
    }
    graphics.PopColor();
    graphics.SetDrawn(true);
}

}  // namespace KX
