// Fonts read through FreeType from DejaVu Sans (Debian's fonts-dejavu-core):
// glyph pages and their packing, kerning, outline layers, fallbacks for
// missing characters, measuring, layout, and drawing for real under Xvfb.

#include "engine/graphics/Font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lockable.h"
#include "engine/graphics/FontLayer.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/ArchiveFile.h"
#include "tests/support/GLWindow.h"
#include "tests/support/TestFont.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using TestSupport::GLWindow;
using TestSupport::MakeDejaVuSans;
using TestSupport::WindowRenderer;

// A window and the renderer whose image data the glyph pages become.
class FontTest : public ::testing::Test {
protected:
    // A missing window or font counts as a failure, not a skip. A fatal failure in SetUp also
    // keeps the test body from running, so the tests can use m_Renderer without checking it.
    void SetUp() override {
        if (!m_Window.IsOpen()) FAIL() << "no OpenGL window: " << m_Window.GetError();
        if (!TestSupport::HasDejaVuSans()) FAIL() << "DejaVu Sans is not installed";
        m_Renderer = std::make_unique<WindowRenderer>(m_Window);
        ASSERT_EQ(m_Renderer->Initialize(), 0);
        ASSERT_EQ(m_Renderer->Reset(), 0);
    }

    // The alpha byte of a page at (x, y).
    static int PageAlpha(const ImageFrame& page, int x, int y) {
        // Pages hold one byte per pixel, so the offset is y * stride + x; the stride may be larger
        // than the width. The page is locked and unlocked for each pixel, which is slow but leaves
        // no lock behind.
        ImageData& data = *page.GetImageData();
        EXPECT_TRUE(data.Lock(Lockable::kRead));
        const int value = data.GetPixels()[size_t(y) * data.GetStride() + size_t(x)];
        data.Unlock();
        return value;
    }

    // Declared before the renderer so that it is destroyed after it: the renderer was built on
    // this window and must not outlive it.
    GLWindow m_Window{160, 64};
    std::unique_ptr<WindowRenderer> m_Renderer;
};

TEST_F(FontTest, CachingFillsTheFirstPageFromItsTopLeftCornerTwoPixelsApart) {
    auto font = MakeDejaVuSans(32);
    ASSERT_TRUE(font->HasFace());
    EXPECT_GT(font->GetLineHeight(), 32.0f);
    ASSERT_EQ(font->GetLayers().Count(), 1);
    const FontLayer& body = *font->GetLayers()[0];
    // The first page is there before any character has been cached.
    ASSERT_EQ(body.GetPages().Count(), 1);
    const ImageFrame& page = *body.GetPages()[0];
    EXPECT_EQ(page.GetImageData()->GetWidth(), 66u);
    EXPECT_EQ(page.GetImageData()->GetHeight(), 66u);
    EXPECT_EQ(page.GetImageData()->GetFormat(), Alpha_8);
    EXPECT_EQ(page.GetFilePath(), "not_file_font_source");

    ASSERT_TRUE(font->CacheGlyphs("AV Hello", false, false));
    // The repeated 'l' is rendered once; the space is cached but takes no room.
    for (uint32_t c : {'A', 'V', ' ', 'H', 'e', 'l', 'o'}) EXPECT_NE(font->FindGlyph(c, false), nullptr) << char(c);
    // The font knows the space, as it needs its advance, but no layer holds a picture for it.
    EXPECT_EQ(body.FindGlyph(' '), nullptr);

    const FontLayer::PlacedGlyph* a = body.FindGlyph('A');
    const FontLayer::PlacedGlyph* v = body.FindGlyph('V');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(a->page, &page);
    // A placed cell includes a margin of one pixel on each side, so the cell starts at 0 while its
    // ink starts at 1.
    EXPECT_EQ(a->x, 0.0f);
    EXPECT_EQ(a->y, 0.0f);
    EXPECT_GT(a->width, 2.0f);
    EXPECT_GT(a->height, 2.0f);
    EXPECT_EQ(v->x, a->width) << "two pixels between pictures: one margin each";
    EXPECT_EQ(v->y, 0.0f);
    // The capital A stands on the baseline, which lies `size` pixels below the line's top.
    EXPECT_EQ(a->offsetY + a->height - 1.0f, 32.0f);

    // The margin around the picture is empty; the picture has ink.
    int ink = 0;
    for (int x = 0; x < int(a->width); ++x) EXPECT_EQ(PageAlpha(page, x, 0), 0) << "top margin at " << x;
    for (int y = 0; y < int(a->height); ++y) EXPECT_EQ(PageAlpha(page, 0, y), 0) << "left margin at " << y;
    // Starts at 1 and stops one short to leave out the margins tested above.
    for (int y = 1; y < int(a->height) - 1; ++y)
        for (int x = 1; x < int(a->width) - 1; ++x) ink += PageAlpha(page, x, y) > 0;
    EXPECT_GT(ink, 50);

    // Thirty more characters do not fit one 66-pixel page: a second one is started.
    EXPECT_TRUE(font->CacheGlyphs("BCDFGIJKLMNOPQRSTUWXYZbcdfghijk", false, true));
    EXPECT_GE(body.GetPages().Count(), 2);
    // The character k ends the text, so it has to lie on the page that was started last.
    EXPECT_EQ(body.FindGlyph('k')->page, body.GetPages()[body.GetPages().Count() - 1].get());
}

TEST_F(FontTest, KerningComesFromTheFaceWhicheverGlyphWasCachedFirst) {
    auto together = MakeDejaVuSans(32);
    ASSERT_TRUE(together->CacheGlyphs("AV", false, false));
    // Negative kerning draws the pair together. The order of the pair matters, so AV and VA are
    // looked up separately.
    EXPECT_LT(together->GetKerning('A', 'V'), 0.0f);
    EXPECT_LT(together->GetKerning('V', 'A'), 0.0f);

    auto apart = MakeDejaVuSans(32);
    // When A arrives, V is already cached, so pairs have to be formed in both directions, new with
    // old and old with new. Forming them only within one call would leave both at 0 here.
    ASSERT_TRUE(apart->CacheGlyphs("V", false, false));
    ASSERT_TRUE(apart->CacheGlyphs("A", false, false));
    EXPECT_EQ(apart->GetKerning('A', 'V'), together->GetKerning('A', 'V'));
    EXPECT_EQ(apart->GetKerning('V', 'A'), together->GetKerning('V', 'A'));
    EXPECT_EQ(apart->GetKerning('A', 'A'), together->GetKerning('A', 'A')) << "a glyph kerns with itself too";
}

TEST_F(FontTest, OutlineWidthsScaleWithTheSizeAndAddOneLayerEach) {
    struct Case {
        float size;
        int outline, secondOutline;
        std::vector<int> radii;
    };
    // Widths are pixels for a 64-pixel font; a width that truncates to 0 adds no layer.
    const Case cases[] = {{32, 4, 6, {0, 2, 3}}, {16, 4, 6, {0, 1, 1}}, {16, 3, 0, {0}}, {32, 0, 0, {0}}};
    // A radius is width * size / 64, truncated. At size 32, widths 4 and 6 give 2 and 3; at size
    // 16 they give 1 and 1.5, so two layers of radius 1. Width 3 at size 16 gives 0.75 and adds no
    // layer. The leading 0 in each list is the body.
    for (const Case& c : cases) {
        auto font = MakeDejaVuSans(c.size, c.outline, c.secondOutline);
        std::vector<int> radii;
        for (const auto& layer : font->GetLayers()) radii.push_back(layer->GetRadius());
        EXPECT_EQ(radii, c.radii) << "size " << c.size << " widths " << c.outline << ", " << c.secondOutline;
        // The font's outline width is the radius of its last layer, which is 0 when the body is
        // the only one.
        EXPECT_EQ(font->GetOutlineWidth(), float(c.radii.back()));
    }

    // Every layer has the glyph; an outline's picture is the body's grown by its radius.
    auto font = MakeDejaVuSans(32, 4, 6);
    ASSERT_TRUE(font->CacheGlyphs("H", false, true));
    const FontLayer::PlacedGlyph* body = font->GetLayers()[0]->FindGlyph('H');
    ASSERT_NE(body, nullptr);
    // Both outlines are measured from the body, not from each other: radii 2 and 3 widen the
    // picture by 4 and 6 pixels. The tolerance of 1 allows for rounding to whole pixels.
    for (int i = 1; i < 3; ++i) {
        const FontLayer::PlacedGlyph* outline = font->GetLayers()[i]->FindGlyph('H');
        ASSERT_NE(outline, nullptr) << "layer " << i;
        const float radius = float(font->GetLayers()[i]->GetRadius());
        EXPECT_NEAR(outline->width, body->width + 2 * radius, 1.0f) << "layer " << i;
        EXPECT_NEAR(outline->offsetX, body->offsetX - radius, 1.0f) << "layer " << i;
        // Layers do not share pages.
        EXPECT_NE(outline->page, body->page);
    }
}

TEST_F(FontTest, MissingCharacterIsDrawnAsTheFirstLookAlikeTheFaceHas) {
    auto font = MakeDejaVuSans(32);
    // The rest of the test makes sense only if the face lacks this character, so stop here if the
    // installed font has it.
    ASSERT_FALSE(font->FaceHasGlyph(0x301D)) << "DejaVu Sans was expected to lack U+301D";
    EXPECT_EQ(font->MapCharacter(0x301D), uint32_t('"'));
    EXPECT_EQ(font->MapCharacter(0xFF0D), uint32_t('-'));
    EXPECT_TRUE(font->HasCharacter(0x301D));
    // Not in any group and not in the face.
    EXPECT_EQ(font->MapCharacter(0x10FFFD), 0u);
    EXPECT_FALSE(font->HasCharacter(0x10FFFD));

    utf8string text;
    text.AppendCodePoint(0x301D);
    // Caching does not follow the substitution: it reports false and leaves the quotation mark
    // uncached, which is why the layout below comes out empty.
    EXPECT_FALSE(font->CacheGlyphs(text, false, false)) << "no glyph of its own";
    // Measuring does not substitute either, so the width is 0 even though layout can later draw
    // the look-alike.
    EXPECT_EQ(font->GetTextWidth(text, false), 0.0f) << "measured as written";

    KXVector<TextLine> lines;
    lines.PushBack(TextLine{text, 0.0f, 0.0f, 0.0f});
    TextGlyphs glyphs;
    font->LayoutText(glyphs, lines, false);
    EXPECT_EQ(glyphs.layers[0].Count(), 0) << "nothing to draw until the substitute is cached";

    ASSERT_TRUE(font->CacheGlyphs("\"", false, false));
    // The same TextGlyphs is filled again. Layout does map the character, and now it finds the
    // substitute's glyph.
    font->LayoutText(glyphs, lines, false);
    ASSERT_EQ(glyphs.layers[0].Count(), 1);
    EXPECT_EQ(glyphs.layers[0][0].page.get(), font->GetLayers()[0]->FindGlyph('"')->page);
}

TEST_F(FontTest, LaidOutGlyphsKeepTheirPagesWhenTheFontGoesFirst) {
    // Declared outside the inner block so that it outlives the font.
    TextGlyphs glyphs;
    std::weak_ptr<Font> gone;
    float cellX = 0.0f, cellY = 0.0f, cellWidth = 0.0f, cellHeight = 0.0f;
    {
        auto font = MakeDejaVuSans(32);
        gone = font;
        ASSERT_TRUE(font->CacheGlyphs("H", false, false));
        KXVector<TextLine> lines;
        lines.PushBack(TextLine{utf8string("H"), 0.0f, 0.0f, 0.0f});
        font->LayoutText(glyphs, lines, false);
        const FontLayer::PlacedGlyph* placed = font->GetLayers()[0]->FindGlyph('H');
        ASSERT_TRUE(placed);
        // The placement is copied out because the pointer refers to the font's layer and is of no
        // use after this block.
        cellX = placed->x, cellY = placed->y, cellWidth = placed->width, cellHeight = placed->height;
    }
    // Proves that the font is really gone; otherwise the checks below would say nothing about who
    // keeps the page.
    EXPECT_TRUE(gone.expired());
    ASSERT_EQ(glyphs.layers.Count(), 1);
    ASSERT_EQ(glyphs.layers[0].Count(), 1);
    // The laid-out glyph holds its page by an owning pointer, which is what lets text be drawn
    // after its font has been released.
    ASSERT_TRUE(glyphs.layers[0][0].page);
    // The page's pixels are still there: the letter's stems are solid.
    const ImageFrame& page = *glyphs.layers[0][0].page;
    int solid = 0;
    for (int y = int(cellY); y < int(cellY + cellHeight); ++y)
        for (int x = int(cellX); x < int(cellX + cellWidth); ++x) solid += PageAlpha(page, x, y) == 255;
    EXPECT_GT(solid, 20);
}

TEST_F(FontTest, NoBreakSpaceAdvancesLikeASpaceAndDrawsNothing) {
    auto font = MakeDejaVuSans(32);
    utf8string text("a");
    text.AppendCodePoint(0xA0);
    text += "b";
    // An ordinary space is added to the cached text so that its advance can be compared.
    ASSERT_TRUE(font->CacheGlyphs(text + " ", false, false));
    ASSERT_NE(font->FindGlyph(0xA0, false), nullptr);
    EXPECT_EQ(font->FindGlyph(0xA0, false)->advance, font->FindGlyph(' ', false)->advance);

    KXVector<TextLine> lines;
    lines.PushBack(TextLine{text, 0.0f, 0.0f, 0.0f});
    TextGlyphs glyphs;
    font->LayoutText(glyphs, lines, false);
    EXPECT_EQ(glyphs.layers[0].Count(), 2) << "only a and b get quads";
    // Taking the glyph's offset from the quad's left edge gives the pen position of b. The line
    // starts at 0, so this equals the width of the first two characters, the letter a and the
    // no-break space.
    const float bLeft = glyphs.layers[0][1].quad->GetBounds().x - font->GetLayers()[0]->FindGlyph('b')->offsetX;
    EXPECT_FLOAT_EQ(bLeft, font->GetTextWidth(text, false, 0, 2));
}

TEST_F(FontTest, MeasuringAddsTheKerningOfEachPairWithinTheRun) {
    auto font = MakeDejaVuSans(32);
    ASSERT_TRUE(font->CacheGlyphs("AV", false, false));
    const float a = font->FindGlyph('A', false)->advance;
    const float v = font->FindGlyph('V', false)->advance;
    const float kern = font->GetKerning('A', 'V');
    ASSERT_LT(kern, 0.0f);

    EXPECT_FLOAT_EQ(font->GetTextWidth("AVA", false, 0, 1), a) << "no kerning before the first character";
    // The arguments after the flag are start and count. A run that starts at V still includes its
    // kerning with the A before it, so adjacent runs add up to the width of the whole text.
    EXPECT_FLOAT_EQ(font->GetTextWidth("AVA", false, 1, 1), v + kern) << "kerning with the character before";
    KXVector<float> widths;
    // A count of -1 measures to the end. The vector receives one width per character, each with
    // the kerning towards its predecessor: a, then v + kern, then A with the kerning of VA.
    EXPECT_FLOAT_EQ(font->GetTextWidth("AVA", false, 0, -1, 0, &widths), a + v + kern + a + font->GetKerning('V', 'A'));
    ASSERT_EQ(widths.Count(), 3);
    EXPECT_FLOAT_EQ(widths[1], v + kern);
    // A start at the end of the text and a count of 0 both give 0 instead of reading past the
    // text.
    EXPECT_EQ(font->GetTextWidth("AVA", false, 3, 1), 0.0f);
    EXPECT_EQ(font->GetTextWidth("AVA", false, 1, 0), 0.0f);
}

TEST_F(FontTest, TextsThatNeedNoCachingSucceedAndCacheNothing) {
    auto font = MakeDejaVuSans(20);
    EXPECT_TRUE(font->CacheGlyphs("", false, false));
    // Line breaks need no glyph, so a text made of nothing else counts as fully cached.
    EXPECT_TRUE(font->CacheGlyphs("\n\r\n", false, false));
    EXPECT_EQ(font->FindGlyph('\n', false), nullptr);
    // The cursor is still at 1, one margin in from the left edge: no picture has been placed.
    EXPECT_EQ(font->GetLayers()[0]->GetCursorX(), 1);
}

TEST_F(FontTest, FontWithoutAFaceCachesMeasuresAndDrawsNothing) {
    auto font = std::make_shared<Font>(20.0f);
    // Three loads that cannot yield a face: a path that does not exist, a null file and, through
    // tmpfile, a file that is empty. Each has to leave the font usable but without a face.
    font->LoadFace(TestSupport::OpenDiskFile("/nonexistent/font.ttf"));
    font->LoadFace(nullptr);
    auto garbage = std::make_shared<ArchiveFile>(nullptr, "garbage", ArchiveFile::kDisk, std::tmpfile(), nullptr);
    font->LoadFace(garbage);
    // Layers are set up even without a face, so the calls below run through the usual paths and
    // not past an empty layer list.
    font->SetupLayers(4, 0);
    EXPECT_FALSE(font->HasFace());
    EXPECT_EQ(font->GetLineHeight(), 0.0f);
    EXPECT_FALSE(font->CacheGlyphs("abc", false, false));
    // An empty text succeeds even here, as nothing in it is missing, whereas abc fails.
    EXPECT_TRUE(font->CacheGlyphs("", false, false));
    EXPECT_EQ(font->GetTextWidth("abc", false), 0.0f);
    EXPECT_EQ(font->MapCharacter('"'), 0u);
    EXPECT_FALSE(font->HasCharacter('a'));

    KXVector<TextLine> lines;
    lines.PushBack(TextLine{"abc", 0.0f, 0.0f, 0.0f});
    TextGlyphs glyphs;
    font->LayoutText(glyphs, lines, false);
    Graphics& g = *m_Renderer->GetBackBufferGraphics();
    ASSERT_TRUE(g.Begin());
    font->DrawText(g, glyphs);
    // Laying out and drawing have to run without a face and queue no command.
    EXPECT_EQ(g.GetCommandCount(), 0);
    g.End();
}

// Every pixel of a screenshot that is not background, as (x, y).
std::vector<std::pair<int, int>> InkedPixels(const std::vector<uint8_t>& shot, int width, int height) {
    // Assumes four bytes per pixel and rows without padding, with a black background. A channel
    // has to exceed 4 to count, which tolerates faint rounding noise; the fourth byte is ignored.
    std::vector<std::pair<int, int>> inked;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &shot[(size_t(y) * width + x) * 4];
            if (p[0] > 4 || p[1] > 4 || p[2] > 4) inked.emplace_back(x, y);
        }
    return inked;
}

TEST_F(FontTest, HelloOnScreenHasInkOnlyInsideItsBoundsWithTheOutlineUnderTheBody) {
    auto font = MakeDejaVuSans(32, 8, 0);  // one outline of radius 4
    ASSERT_EQ(font->GetLayers().Count(), 2);
    ASSERT_TRUE(font->CacheGlyphs("Hello", false, false));
    KXVector<TextLine> lines;
    lines.PushBack(TextLine{"Hello", 10.0f, 8.0f, 0.0f});
    TextGlyphs glyphs;
    font->LayoutText(glyphs, lines, false);
    ASSERT_EQ(glyphs.layers.Count(), 2);
    ASSERT_EQ(glyphs.layers[0].Count(), 5);

    // Clears to black, draws the prepared glyphs and returns the screen's bytes. They are copied
    // while the screenshot is locked, so the result stays valid after Unlock and after the
    // screenshot is gone.
    auto draw = [&](const KXVector<Color>& colours) {
        m_Renderer->Clear(Color::Black, Renderer::kClearColor);
        Graphics& g = *m_Renderer->GetBackBufferGraphics();
        EXPECT_TRUE(g.Begin());
        font->DrawText(g, glyphs, &colours);
        g.End();
        auto shot = m_Renderer->Screenshot();
        EXPECT_TRUE(shot->Lock(Lockable::kRead));
        std::vector<uint8_t> bytes(shot->GetPixels(),
                                   shot->GetPixels() + m_Window.GetWidth() * m_Window.GetHeight() * 4);
        shot->Unlock();
        return bytes;
    };
    // Colours are matched to layers by index: 0 is the body, 1 the outline.
    KXVector<Color> colours;
    colours.PushBack(Color::White);  // body
    colours.PushBack(Color::Red);    // outline
    const std::vector<uint8_t> shot = draw(colours);
    const int w = m_Window.GetWidth(), h = m_Window.GetHeight();

    const auto inked = InkedPixels(shot, w, h);
    ASSERT_FALSE(inked.empty());
    // The extra pixel on the right and bottom allows for bounds that end inside a pixel.
    for (const auto& [x, y] : inked) {
        EXPECT_GE(x, int(glyphs.x));
        EXPECT_LT(x, int(glyphs.x + glyphs.width + 1.0f));
        EXPECT_GE(y, int(glyphs.y));
        EXPECT_LT(y, int(glyphs.y + glyphs.height + 1.0f));
    }

    // 'H' is the first character, so its cells map one to one onto the screen.
    const FontLayer::PlacedGlyph& body = *font->GetLayers()[0]->FindGlyph('H');
    const FontLayer::PlacedGlyph& outline = *font->GetLayers()[1]->FindGlyph('H');
    auto screenPixel = [&](int x, int y) { return GLWindow::PixelAt(shot, w, x, y); };
    int bodyChecked = 0, outlineChecked = 0;
    for (int cy = 1; cy < int(body.height) - 1; ++cy)
        for (int cx = 1; cx < int(body.width) - 1; ++cx) {
            // Only fully covered pixels are compared. At a soft edge the colour mixes with what
            // lies below and would not be pure white.
            if (PageAlpha(*body.page, int(body.x) + cx, int(body.y) + cy) != 255) continue;
            // The line was laid out at (10, 8); a glyph's offset is added to that, and then the
            // position within its cell.
            const int sx = 10 + int(body.offsetX) + cx, sy = 8 + int(body.offsetY) + cy;
            // PixelAt puts red in the top byte, then green and blue; the mask drops the lowest
            // byte.
            EXPECT_EQ(screenPixel(sx, sy) & 0xFFFFFF00u, 0xFFFFFF00u)
                << "the body lies over its outline at " << sx << ", " << sy;
            ++bodyChecked;
        }
    for (int cy = 1; cy < int(outline.height) - 1; ++cy)
        for (int cx = 1; cx < int(outline.width) - 1; ++cx) {
            if (PageAlpha(*outline.page, int(outline.x) + cx, int(outline.y) + cy) != 255) continue;
            const int sx = 10 + int(outline.offsetX) + cx, sy = 8 + int(outline.offsetY) + cy;
            // Converts the screen position back into the body's cell. Where the body has any ink,
            // even faint, the pixel is skipped, since white would mix into the outline's red.
            const int bx = sx - 10 - int(body.offsetX), by = sy - 8 - int(body.offsetY);
            if (bx >= 0 && by >= 0 && bx < int(body.width) && by < int(body.height) &&
                PageAlpha(*body.page, int(body.x) + bx, int(body.y) + by) != 0)
                continue;
            EXPECT_EQ(screenPixel(sx, sy) & 0xFFFFFF00u, 0xFF000000u) << "outline alone at " << sx << ", " << sy;
            ++outlineChecked;
        }
    // Both loops skip pixels, so these counts make sure that enough were really compared;
    // otherwise the test could pass without checking anything.
    EXPECT_GT(bodyChecked, 20);
    EXPECT_GT(outlineChecked, 20);

    // An outline colour of alpha 0 hides the outline alone.
    KXVector<Color> hidden;
    hidden.PushBack(Color::White);
    hidden.PushBack(Color(0.0f, 1.0f, 0.0f, 0.0f));
    const std::vector<uint8_t> plain = draw(hidden);
    for (const auto& [x, y] : InkedPixels(plain, w, h)) {
        const uint32_t p = GLWindow::PixelAt(plain, w, x, y);
        // White text over black gives equal red and green, even at soft edges. The hidden
        // outline's colour is red, so any trace of it would push red above green.
        EXPECT_EQ(p >> 24, (p >> 16) & 0xFF) << "grey body only at " << x << ", " << y;
    }
    // The ring that the outline added around the letters has to be gone, so fewer pixels carry
    // ink.
    EXPECT_LT(InkedPixels(plain, w, h).size(), inked.size());
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

}  // namespace
