// The OpenGL back end drawing for real (Mesa under Xvfb): vertex colours,
// textures, Alpha_8 tinting, "_alpha" companions and blend modes land in the
// frame buffer with the expected colours; a reset and a released texture
// change nothing that is drawn; offscreen targets are frame buffer objects.

#include <gtest/gtest.h>
#include <png.h>

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/Message.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RendererOpenGLES2.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderTexturedBatch.h"
#include "engine/graphics/ShaderVertexColored.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/iRenderTarget.h"
#include "engine/math/Rand.h"
#include "engine/platform/DebugOutput.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PositionedSettings.h"
#include "tests/support/WindowRenderer.h"

namespace {

using namespace KX;
using TestSupport::GLWindow;
using TestSupport::WindowRenderer;

constexpr int kWidth = 128;
constexpr int kHeight = 128;

struct QuadSpec {
    float x0, y0, x1, y1;
    uint32_t argb;
    std::shared_ptr<ImageData> texture;
    int blend = eBlendBlend;
};

// One pass as a drawing context makes it: vertices written and handed over
// while recording, then the buffers reopened and one draw per command.
void DrawPass(RendererOpenGLES2& r, const std::vector<QuadSpec>& quads,
              std::shared_ptr<iRenderTarget> target = nullptr) {
    ASSERT_TRUE(r.OpenVertexBuffer(true));
    ASSERT_TRUE(r.OpenIndexBuffer(true));
    VertexBuffer* vb = r.GetVertexBuffer().get();
    IndexBuffer* ib = r.GetIndexBuffer().get();
    auto* vertices = static_cast<PackedVertex*>(vb->GetData());
    auto* indices = static_cast<uint16_t*>(ib->GetData());
    ASSERT_NE(vertices, nullptr);
    ASSERT_NE(indices, nullptr);
    std::vector<DrawCommand> commands;
    for (size_t i = 0; i < quads.size(); ++i) {
        const QuadSpec& q = quads[i];
        const int base = int(i) * 4;
        vertices[base + 0] = {q.x0, q.y0, q.argb, 0.0f, 0.0f};
        vertices[base + 1] = {q.x1, q.y0, q.argb, 1.0f, 0.0f};
        vertices[base + 2] = {q.x1, q.y1, q.argb, 1.0f, 1.0f};
        vertices[base + 3] = {q.x0, q.y1, q.argb, 0.0f, 1.0f};
        const uint16_t order[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) indices[i * 6 + k] = uint16_t(base + order[k]);
        DrawCommand c;
        c.kind = ePrimitiveTriangles;
        c.texture = q.texture;
        c.blendMode = q.blend;
        c.firstVertex = base;
        c.vertexCount = 4;
        c.firstIndex = int(i) * 6;
        c.indexCount = 6;
        c.vertexBuffer = vb;
        c.indexBuffer = ib;
        r.UploadCommandVertices(c);
        commands.push_back(c);
    }
    vb->SetUsed(int(quads.size()) * 4);
    ib->SetUsed(int(quads.size()) * 6);
    ASSERT_TRUE(r.CloseVertexBuffer());
    ASSERT_TRUE(r.CloseIndexBuffer());

    if (!target) target = r.GetMainTarget();
    r.SetActiveTarget(target);
    r.SetupViewport();
    target->Bind();
    ASSERT_TRUE(r.OpenVertexBuffer(false));
    ASSERT_TRUE(r.OpenIndexBuffer(false));
    for (const DrawCommand& c : commands) r.DrawCommand(c);
    r.CloseVertexBuffer();
    r.CloseIndexBuffer();
    if (r.NeedsTargetUnbind()) target->Unbind();
    r.SetActiveTarget(r.GetMainTarget());
}

struct Rgba {
    float r, g, b, a;
};

// The fixed-function blend of OpenGL for our factor pairs, on 0..1 floats.
Rgba Blend(Rgba src, Rgba dst, GLenum sf, GLenum df) {
    auto factor = [&](GLenum f, float c, float channelDst, float alpha) {
        (void)c;
        switch (f) {
            case GL_ZERO: return 0.0f;
            case GL_ONE: return 1.0f;
            case GL_SRC_ALPHA: return alpha;
            case GL_ONE_MINUS_SRC_ALPHA: return 1.0f - alpha;
            case GL_DST_COLOR: return channelDst;
            case GL_ONE_MINUS_DST_COLOR: return 1.0f - channelDst;
            default: return 0.0f;
        }
    };
    auto mix = [&](float s, float d) {
        return std::min(1.0f, s * factor(sf, s, d, src.a) + d * factor(df, s, d, src.a));
    };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), mix(src.a, dst.a)};
}

Rgba FromBytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

struct Fixture {
    GLWindow window{kWidth, kHeight};
    std::unique_ptr<WindowRenderer> renderer;
    std::string folder;

    bool Open() {
        if (!window.IsOpen()) return false;
        renderer = std::make_unique<WindowRenderer>(window);
        EXPECT_EQ(renderer->Initialize(), 0);
        EXPECT_EQ(renderer->Reset(), 0);
        // One folder per test: ctest runs the tests side by side.
        folder = TestSupport::MakeTempFolder(std::string("renderer-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        return true;
    }

    // An image data with a CPU copy filled with one RGBA value (or one alpha byte).
    std::shared_ptr<ImageData> Solid(int w, int h, ePixelFormat format, const std::vector<uint8_t>& pixel) {
        auto data = renderer->CreateImageData("solid", ImageDataOpenGLES2::kDroppableCopy, w, h, format, 0, true);
        EXPECT_TRUE(data->Lock(Lockable::kWrite));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                std::memcpy(data->GetPixels() + y * data->GetStride() + x * pixel.size(), pixel.data(), pixel.size());
        data->Unlock();
        return data;
    }

    std::vector<uint8_t> Shot() {
        auto shot = renderer->Screenshot();
        EXPECT_TRUE(shot->Lock(Lockable::kRead));
        std::vector<uint8_t> bytes(shot->GetPixels(), shot->GetPixels() + kWidth * kHeight * 4);
        shot->Unlock();
        return bytes;
    }
};

void ExpectPixel(const std::vector<uint8_t>& shot, int x, int y, Rgba want, const char* what) {
    const uint8_t* p = &shot[(size_t(y) * kWidth + x) * 4];
    const int expected[4] = {int(std::lround(want.r * 255)), int(std::lround(want.g * 255)),
                             int(std::lround(want.b * 255)), int(std::lround(want.a * 255))};
    for (int c = 0; c < 4; ++c)
        EXPECT_LE(std::abs(int(p[c]) - expected[c]), 2) << what << " at (" << x << ", " << y << ") channel " << c
                                                        << ": got " << int(p[c]) << " want " << expected[c];
}

TEST(RendererOpenGLES2, FrameOfColoursTexturesAndBlendsMatchesAndSurvivesAReset) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    RendererOpenGLES2& r = *f.renderer;

    auto halfBlue = f.Solid(8, 8, RGBA_32_8888, {0, 0, 255, 128});
    auto halfAlpha = f.Solid(8, 8, Alpha_8, {128});

    // A picture with an "_alpha" companion whose red channel is the alpha.
    std::vector<uint8_t> yellow, quarter;
    for (int i = 0; i < 64; ++i) {
        yellow.insert(yellow.end(), {255, 255, 0});
        quarter.insert(quarter.end(), {64, 0, 0});
    }
    const std::string picture = f.folder + "/pic.png";
    ASSERT_TRUE(TestSupport::WriteFile(picture, TestSupport::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, yellow})));
    ASSERT_TRUE(TestSupport::WriteFile(f.folder + "/pic_alpha.png",
                                       TestSupport::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, quarter})));
    auto withCompanion = r.CreateImageData(picture, ImageDataOpenGLES2::kNoCopy, 8, 8, RGBA_32_8888, 0, true);
    withCompanion->SetFreeAfterUpload(true);
    withCompanion->SetNeedsReload(true);

    const std::vector<QuadSpec> frame = {
        {0, 0, 64, 64, 0xFFFF0000, nullptr, eBlendBlend},          // opaque red
        {32, 0, 96, 64, 0xFFFFFFFF, halfBlue, eBlendBlend},        // half-transparent texture
        {0, 64, 32, 96, 0xFF00FF00, halfAlpha, eBlendBlend},       // Alpha_8 tinted green
        {32, 64, 64, 96, 0xFFFFFFFF, withCompanion, eBlendBlend},  // "_alpha" companion
        {0, 32, 16, 48, 0x800000FF, nullptr, eBlendAdditive},      // additive over red
        {16, 32, 32, 48, 0xFF80FFFF, nullptr, eBlendMultiply},     // multiply over red
        {0, 48, 16, 64, 0xFF808080, nullptr, eBlendScreen},        // screen over red
        {100, 100, 120, 120, 0xFF808080, nullptr, eBlendScreen},   // screen over black
    };
    DrawPass(r, frame);
    const std::vector<uint8_t> first = f.Shot();
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());

    const Rgba black = FromBytes(0, 0, 0, 255);
    const Rgba red = FromBytes(255, 0, 0, 255);
    const Rgba blue = FromBytes(0, 0, 255, 128);
    ExpectPixel(first, 10, 10, red, "opaque red");
    ExpectPixel(first, 48, 10, Blend(blue, red, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), "blend over red");
    ExpectPixel(first, 80, 10, Blend(blue, black, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA), "blend over black");
    ExpectPixel(first, 10, 80, Blend(FromBytes(0, 255, 0, 128), black, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                "Alpha_8 tinted green");
    ExpectPixel(first, 48, 80, Blend(FromBytes(255, 255, 0, 64), black, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                "alpha from the companion");
    ExpectPixel(first, 8, 40, Blend(FromBytes(0, 0, 255, 128), red, GL_SRC_ALPHA, GL_ONE), "additive");
    ExpectPixel(first, 24, 40, Blend(FromBytes(128, 255, 255, 255), red, GL_DST_COLOR, GL_ZERO), "multiply");
    ExpectPixel(first, 8, 56, Blend(FromBytes(128, 128, 128, 255), red, GL_ONE_MINUS_DST_COLOR, GL_ONE),
                "screen over red");
    ExpectPixel(first, 110, 110, Blend(FromBytes(128, 128, 128, 255), black, GL_ONE_MINUS_DST_COLOR, GL_ONE),
                "screen over black");
    ExpectPixel(first, 120, 10, black, "untouched");
    EXPECT_NE(std::dynamic_pointer_cast<ImageDataOpenGLES2>(withCompanion)->GetAlphaCompanion(), nullptr);

    // The window's full-screen change rebuilds every piece of render state.
    r.OnMessage(Message(514));
    DrawPass(r, frame);
    EXPECT_EQ(f.Shot(), first) << "the frame after a reset differs";

    // Released textures come back with the same pixels: read back from the
    // texture, or reloaded from the file for a picture that dropped its copy.
    r.ReleasePixelCopies();  // managed copies go, so the texture itself must be read back
    EXPECT_FALSE(halfBlue->HasPixels());
    halfBlue->ReleaseTexture();
    EXPECT_TRUE(halfBlue->HasPixels());
    halfAlpha->ReleaseTexture();
    withCompanion->ReleaseTexture();
    DrawPass(r, frame);
    EXPECT_EQ(f.Shot(), first) << "released textures changed what is drawn";
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
    r.EndFrame();
}

TEST(RendererOpenGLES2, OffscreenImageTargetDrawsIntoItsTexture) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    RendererOpenGLES2& r = *f.renderer;
    std::shared_ptr<Image> image = r.CreateImage("", 20, 10, RGBA_32_8888, 1, 1, false);
    ASSERT_NE(image, nullptr);
    auto data = image->GetFirstFrame()->GetImageData();
    auto target = std::dynamic_pointer_cast<iRenderTarget>(data);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetWidth(), 20);

    // Top half green, bottom half blue, drawn into the image.
    DrawPass(r, {{0, 0, 20, 5, 0xFF00FF00, nullptr}, {0, 5, 20, 10, 0xFF0000FF, nullptr}}, target);
    ASSERT_TRUE(data->Lock(Lockable::kRead));
    const uint8_t* px = data->GetPixels();
    EXPECT_EQ(px[1], 255) << "top row is green";
    EXPECT_EQ(px[9 * data->GetStride() + 2], 255) << "bottom row is blue";
    data->Unlock();

    // The image drawn onto the window shows the same rows.
    DrawPass(r, {{0, 0, 20, 10, 0xFFFFFFFF, data}});
    const std::vector<uint8_t> shot = f.Shot();
    ExpectPixel(shot, 10, 1, FromBytes(0, 255, 0, 255), "top of the target");
    ExpectPixel(shot, 10, 8, FromBytes(0, 0, 255, 255), "bottom of the target");
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

TEST(RendererOpenGLES2, AFrameNotToBeShownLeavesTheWindowAloneAndStillDrawsIntoImages) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    RendererOpenGLES2& r = *f.renderer;
    std::shared_ptr<Image> image = r.CreateImage("", 20, 10, RGBA_32_8888, 1, 1, false);
    ASSERT_NE(image, nullptr);
    auto data = image->GetFirstFrame()->GetImageData();
    auto target = std::dynamic_pointer_cast<iRenderTarget>(data);
    ASSERT_NE(target, nullptr);

    r.SetWindowFrameUnseen(true);
    DrawPass(r, {{0, 0, 64, 64, 0xFFFF0000, nullptr}});
    DrawPass(r, {{0, 0, 20, 10, 0xFF00FF00, nullptr}}, target);
    ExpectPixel(f.Shot(), 10, 10, FromBytes(0, 0, 0, 255), "the window of a frame not shown");
    ASSERT_TRUE(data->Lock(Lockable::kRead));
    EXPECT_EQ(data->GetPixels()[1], 255) << "an image target drawn during that frame";
    data->Unlock();

    r.SetWindowFrameUnseen(false);
    DrawPass(r, {{0, 0, 64, 64, 0xFFFF0000, nullptr}, {0, 0, 20, 10, 0xFFFFFFFF, data}});
    const std::vector<uint8_t> shot = f.Shot();
    ExpectPixel(shot, 30, 30, FromBytes(255, 0, 0, 255), "the window of a frame shown");
    ExpectPixel(shot, 10, 5, FromBytes(0, 255, 0, 255), "the image drawn while the window was not");
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

TEST(RendererOpenGLES2, DrawingContextsDrawImagesOnTheWindowAndIntoImages) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    RendererOpenGLES2& r = *f.renderer;

    // 32 x 32: left half red, right half blue.
    auto data = r.CreateImageData("halves", ImageDataOpenGLES2::kDroppableCopy, 32, 32, RGBA_32_8888, 0, true);
    ASSERT_TRUE(data->Lock(Lockable::kWrite));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t px[4] = {uint8_t(x < 16 ? 255 : 0), 0, uint8_t(x < 16 ? 0 : 255), 255};
            std::memcpy(data->GetPixels() + y * data->GetStride() + x * 4, px, 4);
        }
    data->Unlock();
    test::PositionedSettings sprite;
    sprite.SetImageFrame(std::make_shared<ImageFrame>(data));
    sprite.SetClipRect(Rectf(0, 0, 32, 32));
    sprite.x = 10;
    sprite.y = 20;

    Graphics& g = *r.GetBackBufferGraphics();
    ASSERT_TRUE(g.Begin());
    g.CopySettings(sprite);
    g.Draw();
    g.End();
    const std::vector<uint8_t> shot = f.Shot();
    ExpectPixel(shot, 15, 30, FromBytes(255, 0, 0, 255), "left half");
    ExpectPixel(shot, 35, 45, FromBytes(0, 0, 255, 255), "right half");
    ExpectPixel(shot, 5, 5, FromBytes(0, 0, 0, 255), "outside");

    // The same sprite drawn into an offscreen image through the image's own context.
    std::shared_ptr<Image> target = r.CreateImage("", 64, 64, RGBA_32_8888, 1, 1, false);
    std::shared_ptr<Graphics> offscreen = target->CreateGraphics();
    ASSERT_NE(offscreen, nullptr);
    ASSERT_TRUE(offscreen->Begin());
    offscreen->CopySettings(sprite);
    offscreen->Draw();
    EXPECT_EQ(offscreen->GetCommandCount(), 1);
    offscreen->End();
    auto pixels = target->GetFirstFrame()->GetImageData();
    ASSERT_TRUE(pixels->Lock(Lockable::kRead));
    const uint8_t* p = pixels->GetPixels();
    const size_t stride = pixels->GetStride();
    EXPECT_EQ(p[30 * stride + 15 * 4 + 0], 255) << "red where the left half went";
    EXPECT_EQ(p[30 * stride + 35 * 4 + 2], 255) << "blue where the right half went";
    EXPECT_EQ(p[5 * stride + 5 * 4 + 3], 0) << "untouched around it: image targets are not cleared";
    pixels->Unlock();
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

using TestSupport::LogCapture;

TEST(RendererOpenGLES2, InitialisationWritesItsLogLines) {
    GLWindow window(32, 32);
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    LogCapture log;
    WindowRenderer renderer(window);
    EXPECT_EQ(renderer.Initialize(), 0);
    EXPECT_NE(log.Text().find(">>>> OpenGL ES 2.0 Renderer used"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find(">> Rendered loaded with Version: "), std::string::npos) << log.Text();
    EXPECT_EQ(renderer.GetWindowMetrics().framebufferWidth, 32);
}

// A program whose fragment text does not compile.
class BrokenShader : public ShaderVertexColored {
public:
    BrokenShader()
        : ShaderVertexColored("attribute vec2 position; void main() { gl_Position = vec4(position, 0.0, 1.0); }",
                              "void main() { gl_FragColor = missing; }") {}
};

TEST(RendererOpenGLES2, ShaderThatFailsToCompileIsLoggedAndNeverUsed) {
    GLWindow window(32, 32);
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    LogCapture log;
    BrokenShader shader;
    EXPECT_FALSE(shader.Link());
    EXPECT_EQ(shader.GetState(), Shader::kFailed);
    EXPECT_NE(log.Text().find(" --- FRAGMENT SHADER COMPILATION FAIL! --- "), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("VERTEX SHADER COMPILATION FAIL"), std::string::npos);
    shader.Activate();
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "a failed program is never made current";
    shader.Deactivate();
    shader.Release();
    EXPECT_EQ(shader.GetState(), Shader::kNothing);
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

TEST(RendererOpenGLES2, ProgramsLinkAndActivateOnce) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    for (const char* name : {"VertexColored", "Textured", "AlphaTextured", "TexturedAndAlpha"}) {
        auto program = f.renderer->GetProgram(name);
        ASSERT_NE(program, nullptr) << name;
        EXPECT_EQ(program->GetState(), Shader::kReady) << name;
    }
    auto program = f.renderer->GetProgram("Textured");
    program->Activate();
    program->Activate();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), program->GetProgram());
    EXPECT_EQ(program->GetState(), Shader::kInUse);
    program->Deactivate();
    EXPECT_EQ(program->GetState(), Shader::kReady);
    program->Release();
    EXPECT_EQ(program->GetState(), Shader::kNothing);
    EXPECT_EQ(program->GetAttribLocation("position"), -1);
}

TEST(RendererOpenGLES2, CompressedTexturesUploadWhenTheDriverHasThem) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    if (!GLEW_EXT_texture_compression_s3tc) FAIL() << "no S3TC on this driver";
    // 8 x 8 DXT1: four blocks, both end colours pure red (565 word 0xF800), every index 0.
    auto data = f.renderer->CreateImageData("dxt", ImageDataOpenGLES2::kDroppableCopy, 8, 8, RGB_4_DXT1, 0, true);
    ASSERT_EQ(data->GetPixelsSize(), 32u);
    ASSERT_TRUE(data->Lock(Lockable::kWrite));
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    for (int b = 0; b < 4; ++b) std::memcpy(data->GetPixels() + b * 8, block, 8);
    data->Unlock();
    DrawPass(*f.renderer, {{0, 0, 16, 16, 0xFFFFFFFF, data}});
    ExpectPixel(f.Shot(), 8, 8, FromBytes(255, 0, 0, 255), "DXT1 red");
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

TEST(RendererOpenGLES2, FormatsTheDriverCannotUploadAreUnsupported) {
    Fixture f;
    if (!f.Open()) FAIL() << "no OpenGL window: " << f.window.GetError();
    for (int format : {0, 1, 2, 4, 5, 6, 7}) EXPECT_TRUE(f.renderer->IsPixelFormatSupported(format)) << format;
    for (int format : {3, 8, 9, 10, 11, 12, 14, 16, 18})
        EXPECT_FALSE(f.renderer->IsPixelFormatSupported(format)) << format;
    const bool s3tc = GLEW_EXT_texture_compression_s3tc;
    for (int format : {13, 15, 17}) EXPECT_EQ(f.renderer->IsPixelFormatSupported(format), s3tc) << format;
}

// Draws `count` 4 x 4 nodes on a grid `columns` wide at a pitch of 5 pixels,
// each dressed by `dress` (node, index) first.
template <typename Dress>
void DrawGrid(Graphics& g, int count, int columns, Dress dress) {
    for (int i = 0; i < count; ++i) {
        test::PositionedSettings node;
        dress(node, i);
        node.SetClipRect(Rectf(0, 0, 4, 4));
        node.x = float(i % columns) * 5.0f;
        node.y = float(i / columns) * 5.0f;
        g.CopySettings(node);
        g.Draw();
    }
}

}  // namespace

// A busy frame: 20,000 squares, each of its own colour on a grid, fill the
// buffers several times over, and every square still shows at its place.
TEST(RendererOpenGLES2, EverySquareOfABusyFrameShowsAtItsPlace) {
    constexpr int kSquares = 20000;
    constexpr int kColumns = 200;
    GLWindow window{kColumns * 5, kSquares / kColumns * 5};
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    for (int vertices : {40000, 65536}) {
        SCOPED_TRACE(vertices);
        WindowRenderer r(window);
        r.SetPixelMetrics(window.GetWidth(), window.GetHeight());
        r.SetVertexCount(vertices);
        ASSERT_EQ(r.Initialize(), 0);
        ASSERT_EQ(r.Reset(), 0);
        const auto colourOf = [](int i) { return Color(1.0f, float(i % 256) / 255.0f, float(i / 256) / 255.0f, 0.5f); };
        Graphics& g = *r.GetBackBufferGraphics();
        ASSERT_TRUE(g.Begin());
        DrawGrid(g, kSquares, kColumns, [&](test::PositionedSettings& square, int i) {
            square.SetDrawKind(eDrawColor);
            square.SetColor(colourOf(i));
        });
        g.End();
        auto shot = r.Screenshot();
        ASSERT_TRUE(shot->Lock(Lockable::kRead));
        int wrong = 0;
        for (int i = 0; i < kSquares; ++i) {
            // The middle of the square, and the gap to its right.
            const int x = (i % kColumns) * 5, y = (i / kColumns) * 5;
            const uint8_t* inside = shot->GetPixels() + size_t(y + 2) * shot->GetStride() + size_t(x + 2) * 4;
            const uint8_t* gap = shot->GetPixels() + size_t(y + 2) * shot->GetStride() + size_t(x + 4) * 4;
            const Color want = colourOf(i);
            const bool right = std::abs(inside[0] - int(std::lround(want.red * 255))) <= 1 &&
                               std::abs(inside[1] - int(std::lround(want.green * 255))) <= 1 &&
                               std::abs(inside[2] - 128) <= 1 && gap[0] == 0 && gap[1] == 0 && gap[2] == 0;
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "square " << i << " at (" << x << ", " << y << "): " << int(inside[0]) << ","
                              << int(inside[1]) << "," << int(inside[2]);
        }
        shot->Unlock();
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

namespace {

// The back end with a count of the commands it draws one at a time; commands
// drawn together with others of other textures never get here.
class CountingRenderer : public WindowRenderer {
public:
    using WindowRenderer::WindowRenderer;
    void DrawCommand(const KX::DrawCommand& command) override {
        ++oneAtATime;
        WindowRenderer::DrawCommand(command);
    }
    int oneAtATime = 0;
};

// An RGBA picture of one colour, or of a colour whose alpha falls off to the right.
std::shared_ptr<ImageData> Picture(Renderer& r, int w, int h, ePixelFormat format, std::vector<uint8_t> pixel,
                                   bool fading = false) {
    auto data = r.CreateImageData("picture", ImageDataOpenGLES2::kDroppableCopy, w, h, format, 0, true);
    EXPECT_TRUE(data->Lock(Lockable::kWrite));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (fading) pixel[3] = uint8_t(255 - x * 255 / w);
            std::memcpy(data->GetPixels() + y * data->GetStride() + x * pixel.size(), pixel.data(), pixel.size());
        }
    data->Unlock();
    return data;
}

// The window's frame as the renderer reads it back, top row first.
std::vector<uint8_t> ShotOf(Renderer& r) {
    auto shot = r.Screenshot();
    EXPECT_TRUE(shot->Lock(Lockable::kRead));
    std::vector<uint8_t> bytes(shot->GetPixels(), shot->GetPixels() + shot->GetPixelsSize());
    shot->Unlock();
    return bytes;
}

constexpr int32_t kLeastUnitsForRuns = RendererOpenGLES2::kLeastBatchUnits;

struct BatchCase {
    const char* name;
    int32_t unitLimit;  // 0: as many as the driver offers
    bool chainOfTests;
};

}  // namespace

// One frame holding what drawing runs of textures together must leave as it
// was: overlapping turned sprites of ten textures, a change of blend mode, an
// alpha-only picture, an "_alpha" companion, an untextured fill, a clip, and
// an image drawn through its own context in the middle of the frame. Drawn
// one texture at a time and in runs of every size the driver allows, by both
// ways of finding a unit, the frame is the same to the byte, and runs take
// fewer calls.
TEST(RendererOpenGLES2, RunsOfDifferentTexturesDrawTheSameFrameInFewerCalls) {
    GLWindow window{kWidth, kHeight};
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    const std::string folder = TestSupport::MakeTempFolder("renderer-runs");
    std::vector<uint8_t> yellow, quarter;
    for (int i = 0; i < 64; ++i) {
        yellow.insert(yellow.end(), {255, 255, 0});
        quarter.insert(quarter.end(), {64, 0, 0});
    }
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/pic.png",
                                       TestSupport::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, yellow})));
    ASSERT_TRUE(TestSupport::WriteFile(folder + "/pic_alpha.png",
                                       TestSupport::EncodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, quarter})));

    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    if (units < kLeastUnitsForRuns) FAIL() << "the driver offers " << units << " texture units";

    const BatchCase cases[] = {
        {"one texture at a time", 1, false},          {"too few units", kLeastUnitsForRuns - 1, false},
        {"the driver's units and lookup", 0, false},  {"the driver's units by a chain of tests", 0, true},
        {"eight units by a chain of tests", 8, true},
    };
    std::vector<uint8_t> reference;
    int referenceCalls = 0;
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountingRenderer r(window);
        r.LimitTextureUnits(c.unitLimit);
        r.PreferChainOfTests(c.chainOfTests);
        ASSERT_EQ(r.Initialize(), 0);
        ASSERT_EQ(r.Reset(), 0);
        const bool runs = c.unitLimit == 0 || c.unitLimit >= kLeastUnitsForRuns;
        EXPECT_EQ(r.GetBatchTextureLimit(),
                  runs ? std::min(int32_t(units), c.unitLimit ? c.unitLimit : RendererOpenGLES2::kMostBatchUnits) : 1);

        std::vector<std::shared_ptr<ImageFrame>> frames;
        for (int t = 0; t < 10; ++t)
            frames.push_back(std::make_shared<ImageFrame>(Picture(
                r, 16, 16, RGBA_32_8888, {uint8_t(25 * t), uint8_t(255 - 20 * t), uint8_t(90 + 15 * t), 0}, true)));
        auto alphaOnly = std::make_shared<ImageFrame>(Picture(r, 16, 16, Alpha_8, {160}));
        auto companion =
            r.CreateImageData(folder + "/pic.png", ImageDataOpenGLES2::kNoCopy, 8, 8, RGBA_32_8888, 0, true);
        companion->SetNeedsReload(true);
        auto withCompanion = std::make_shared<ImageFrame>(companion);
        std::shared_ptr<Image> offscreen = r.CreateImage("", 16, 16, RGBA_32_8888, 1, 1, false);
        ASSERT_NE(offscreen, nullptr);

        Graphics& g = *r.GetBackBufferGraphics();
        ASSERT_TRUE(g.Begin());
        const auto draw = [&](const std::shared_ptr<ImageFrame>& frame, float x, float y, float turn, int blend) {
            test::PositionedSettings sprite;
            sprite.SetImageFrame(frame);
            sprite.SetClipRect(Rectf(0, 0, 16, 16));
            sprite.SetAnchorKind(AnchorPoint::Center);
            sprite.SetRotation(turn);
            sprite.SetBlendMode(blend);
            sprite.x = x;
            sprite.y = y;
            g.CopySettings(sprite);
            g.Draw();
        };
        for (int i = 0; i < 40; ++i)
            draw(frames[size_t(i % 10)], 10.0f + float(i % 8) * 13.0f, 10.0f + float(i / 8) * 9.0f, 0.3f * i,
                 i >= 20 && i < 24 ? eBlendAdditive : eBlendBlend);
        draw(alphaOnly, 20, 60, 0.2f, eBlendBlend);
        draw(frames[3], 26, 62, 0.1f, eBlendBlend);
        draw(withCompanion, 32, 64, 0.4f, eBlendBlend);
        draw(frames[4], 38, 66, 0.5f, eBlendBlend);
        g.ResetSettings();
        g.FillRectangle(Rectf(40, 60, 20, 8));
        // An image drawn through its own context between two sprites of the frame.
        draw(frames[5], 50, 70, 0.6f, eBlendBlend);
        {
            std::shared_ptr<Graphics> inner = offscreen->CreateGraphics();
            ASSERT_TRUE(inner->Begin());
            inner->FillRectangle(Rectf(0, 0, 16, 16));
            inner->End();
        }
        draw(frames[6], 56, 72, 0.7f, eBlendBlend);
        g.PushClipRect(Rectf(20, 80, 60, 20));
        for (int i = 0; i < 12; ++i)
            draw(frames[size_t(i % 10)], 15.0f + float(i) * 7.0f, 88.0f, 0.2f * i, eBlendBlend);
        g.PopClipShape();
        draw(std::make_shared<ImageFrame>(offscreen->GetFirstFrame()->GetImageData()), 100, 110, 0.0f, eBlendBlend);
        g.End();

        const std::vector<uint8_t> shot = ShotOf(r);
        EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
        if (reference.empty()) {
            reference = shot;
            referenceCalls = r.oneAtATime;
            continue;
        }
        EXPECT_TRUE(shot == reference) << "the frame differs from the one drawn one texture at a time";
        if (runs) {
            EXPECT_LT(r.oneAtATime, referenceCalls / 2);
        } else {
            EXPECT_EQ(r.oneAtATime, referenceCalls);
        }
    }
}

// A busy frame of 20,000 sprites from four textures in alternation, each
// tinted its own way on a grid: the buffers fill several times over, and
// every sprite shows at its place with its own texture.
TEST(RendererOpenGLES2, EverySpriteOfABusyFrameOfFourTexturesShowsWithItsTexture) {
    constexpr int kSprites = 20000;
    constexpr int kColumns = 200;
    GLWindow window{kColumns * 5, kSprites / kColumns * 5};
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    CountingRenderer r(window);
    r.SetPixelMetrics(window.GetWidth(), window.GetHeight());
    ASSERT_EQ(r.Initialize(), 0);
    ASSERT_EQ(r.Reset(), 0);
    // Texture t's red says which texture it is; the tint's green and blue say
    // which sprite.
    std::vector<std::shared_ptr<ImageFrame>> frames;
    for (int t = 0; t < 4; ++t)
        frames.push_back(
            std::make_shared<ImageFrame>(Picture(r, 4, 4, RGBA_32_8888, {uint8_t(40 + 60 * t), 255, 255, 255})));
    const auto tintOf = [](int i) {
        return Color(1.0f, 1.0f, float(i % kColumns + 55) / 255.0f, float(i / kColumns + 55) / 255.0f);
    };
    Graphics& g = *r.GetBackBufferGraphics();
    ASSERT_TRUE(g.Begin());
    DrawGrid(g, kSprites, kColumns, [&](test::PositionedSettings& sprite, int i) {
        sprite.SetImageFrame(frames[size_t(i % 4)]);
        sprite.SetColor(tintOf(i));
    });
    g.End();
    if (r.GetBatchTextureLimit() >= 4) {
        EXPECT_EQ(r.oneAtATime, 0) << "every run takes four textures";
    }

    const std::vector<uint8_t> shot = ShotOf(r);
    int wrong = 0;
    for (int i = 0; i < kSprites; ++i) {
        const int x = (i % kColumns) * 5 + 2, y = (i / kColumns) * 5 + 2;
        const uint8_t* p = &shot[(size_t(y) * size_t(window.GetWidth()) + size_t(x)) * 4];
        const int want[3] = {40 + 60 * (i % 4), i % kColumns + 55, i / kColumns + 55};
        bool right = true;
        for (int c = 0; c < 3; ++c) right = right && std::abs(int(p[c]) - want[c]) <= 1;
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << "sprite " << i << " at (" << x << ", " << y << "): " << int(p[0]) << "," << int(p[1])
                          << "," << int(p[2]) << " want " << want[0] << "," << want[1] << "," << want[2];
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
}

// Runs of textures of three kinds (RGBA with sides of powers of two, RGBA
// without, RGB), three of each kind in a row, in two orders. A batch keeps
// to one kind, and every unit of its program holds a texture of that kind
// afterwards, none left over from an earlier batch: a driver that builds its
// code for the mix of kinds on the units then meets one mix per kind, not a
// new one at every batch. The frames are those drawn one texture at a time.
TEST(RendererOpenGLES2, EachBatchFillsEveryUnitOfItsProgramWithOneKindOfTexture) {
    GLWindow window{kWidth, kHeight};
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    if (units < kLeastUnitsForRuns) FAIL() << "the driver offers " << units << " texture units";

    std::vector<std::vector<uint8_t>> shots[2];
    for (const int32_t unitLimit : {1, 0}) {
        SCOPED_TRACE(unitLimit ? "one texture at a time" : "in runs");
        WindowRenderer r(window);
        r.LimitTextureUnits(unitLimit);
        ASSERT_EQ(r.Initialize(), 0);
        ASSERT_EQ(r.Reset(), 0);
        std::vector<std::shared_ptr<ImageFrame>> kinds[3];
        for (uint8_t i = 0; i < 3; ++i) {
            kinds[0].push_back(
                std::make_shared<ImageFrame>(Picture(r, 16, 16, RGBA_32_8888, {uint8_t(60 * i), 200, 90, 255})));
            kinds[1].push_back(
                std::make_shared<ImageFrame>(Picture(r, 12, 10, RGBA_32_8888, {200, uint8_t(60 * i), 40, 180})));
            kinds[2].push_back(std::make_shared<ImageFrame>(Picture(r, 16, 16, RGB_24_888, {30, 90, uint8_t(60 * i)})));
        }
        const auto nameOf = [](const std::shared_ptr<ImageFrame>& frame) {
            return GLint(static_cast<ImageDataOpenGLES2*>(frame->GetImageData().get())->GetTextureName());
        };
        for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, std::vector<int>{2, 0, 1}}) {
            Graphics& g = *r.GetBackBufferGraphics();
            ASSERT_TRUE(g.Begin());
            int placed = 0;
            for (int kind : order)
                for (const std::shared_ptr<ImageFrame>& frame : kinds[kind]) {
                    test::PositionedSettings sprite;
                    sprite.SetImageFrame(frame);
                    sprite.SetClipRect(Rectf(0, 0, 12, 10));
                    sprite.x = 6.0f + float(placed % 5) * 9.0f;
                    sprite.y = 6.0f + float(placed++ / 5) * 7.0f;
                    g.CopySettings(sprite);
                    g.Draw();
                }
            g.End();
            shots[unitLimit ? 0 : 1].push_back(ShotOf(r));
            if (unitLimit) continue;

            const auto program = std::dynamic_pointer_cast<ShaderTexturedBatch>(r.GetCurrentProgram());
            ASSERT_NE(program, nullptr) << "the last run was not drawn as a batch";
            std::vector<GLint> last;
            for (const auto& frame : kinds[order.back()]) last.push_back(nameOf(frame));
            for (int32_t unit = 0; unit < program->GetTextureCount(); ++unit) {
                glActiveTexture(GLenum(GL_TEXTURE0 + unit));
                GLint bound = 0;
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
                EXPECT_NE(std::find(last.begin(), last.end(), bound), last.end())
                    << "unit " << unit << " holds texture " << bound << ", not one of the last run's kind";
            }
            glActiveTexture(GL_TEXTURE0);
        }
        EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
    }
    ASSERT_EQ(shots[0].size(), shots[1].size());
    for (size_t i = 0; i < shots[0].size(); ++i) EXPECT_TRUE(shots[0][i] == shots[1][i]) << "frame " << i << " differs";
}

namespace {

// The back end with a count of its triangle calls drawn one texture at a time
// (every call of a frame whose runs each keep to one texture).
class TriangleCallCounter : public WindowRenderer {
public:
    using WindowRenderer::WindowRenderer;
    void DrawCommand(const KX::DrawCommand& command) override {
        if (command.kind == ePrimitiveTriangles) ++calls;
        WindowRenderer::DrawCommand(command);
    }
    int calls = 0;
};

struct Walker {
    float x, y;
    Color tint;
};

// A crowd as a level draws it on its ground: each walker's multiplied shadow, then its
// half-transparent body, in the order of their floors, bodies and shadows
// overlapping here and lying apart there. With `keepOrder`, an invisible
// line between any two commands keeps each where it was recorded.
void DrawCrowd(Graphics& g, const std::vector<Walker>& walkers, const std::shared_ptr<ImageFrame>& body,
               const std::shared_ptr<ImageFrame>& shadow, bool keepOrder) {
    struct Part {
        float floor;
        const Walker* walker;
        bool isShadow;
    };
    std::vector<Part> parts;
    for (const Walker& w : walkers) {
        parts.push_back({w.y - 4.0f, &w, true});
        parts.push_back({w.y, &w, false});
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.floor < b.floor; });
    // The ground, which the shadows darken.
    g.ResetSettings();
    g.SetColor(Color(1.0f, 0.55f, 0.75f, 0.45f));
    g.FillRectangle(Rectf(0, 0, float(kWidth), float(kHeight)));
    for (const Part& part : parts) {
        test::PositionedSettings sprite;
        sprite.SetImageFrame(part.isShadow ? shadow : body);
        sprite.SetClipRect(part.isShadow ? Rectf(0, 0, 12, 4) : Rectf(0, 0, 8, 16));
        sprite.SetAnchorKind(AnchorPoint::Bottom);
        if (part.isShadow)
            sprite.SetBlendMode(eBlendMultiply);
        else
            sprite.SetColor(part.walker->tint);
        sprite.x = part.walker->x;
        sprite.y = part.walker->y;
        g.CopySettings(sprite);
        g.Draw();
        if (keepOrder) {
            g.ResetSettings();
            g.DrawLine(-20, -20, -10, -20);
        }
    }
}

}  // namespace

// Shadows drawn in runs of their own among the bodies: the frame is the one
// drawn command by command in the order recorded, in a few calls.
TEST(RendererOpenGLES2, ACrowdWithShadowsDrawsTheSameFrameInAFewCalls) {
    GLWindow window{kWidth, kHeight};
    if (!window.IsOpen()) FAIL() << "no OpenGL window: " << window.GetError();
    TriangleCallCounter r(window);
    ASSERT_EQ(r.Initialize(), 0);
    ASSERT_EQ(r.Reset(), 0);
    auto body = std::make_shared<ImageFrame>(Picture(r, 8, 16, RGBA_32_8888, {230, 200, 160, 190}));
    auto shadow = std::make_shared<ImageFrame>(Picture(r, 12, 4, RGBA_32_8888, {120, 130, 140, 255}));
    std::vector<Walker> walkers;
    Rand rand(5);
    for (int i = 0; i < 60; ++i)
        walkers.push_back({8.0f + rand.NextFloat() * 112.0f, 18.0f + rand.NextFloat() * 106.0f,
                           Color(1.0f, 0.4f + rand.NextFloat() * 0.6f, rand.NextFloat(), 0.5f)});

    std::vector<uint8_t> frames[2];
    int calls[2] = {0, 0};
    for (const bool keepOrder : {true, false}) {
        r.calls = 0;
        Graphics& g = *r.GetBackBufferGraphics();
        ASSERT_TRUE(g.Begin());
        DrawCrowd(g, walkers, body, shadow, keepOrder);
        g.End();
        frames[keepOrder ? 0 : 1] = ShotOf(r);
        calls[keepOrder ? 0 : 1] = r.calls;
    }
    EXPECT_TRUE(GLWindow::DrainGLErrors().empty());
    EXPECT_EQ(calls[0], 121);
    EXPECT_LT(calls[1], calls[0] / 4);
    EXPECT_TRUE(frames[0] == frames[1]) << "the frame drawn in runs differs from the one drawn in order";
}
