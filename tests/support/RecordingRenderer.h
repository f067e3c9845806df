/*
 * Tests set the public answer fields, let a Graphics draw, and then read the records. A drawn
 * command arrives in DrawCommand, which notes and counts it and copies its geometry into a
 * RecordedDraw. Images and targets keep counters of their own, apart from the renderer's.
 * ClearRecords separates one measured stretch from the next.
 */
#pragma once
// A stand-in renderer for tests and benchmarks of the drawing context: it
// answers every question the context asks without OpenGL, and records each
// call it gets (with a copy of the geometry of each drawn command), so tests
// can check the exact command, vertex and index streams.
// Header-only so that any test or benchmark program can use it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/iRenderTarget.h"

namespace KX {
namespace test {

// Image data with no pixels and no texture: only its identity, size and
// alpha matter to the drawing context.
class RecordingImageData : public ImageData {
public:
    // The one size is passed for both size pairs of the base, so they agree.
    RecordingImageData(Renderer* renderer, const char* name, uint32_t width, uint32_t height,
                       ePixelFormat format = RGBA_32_8888)
        : ImageData(renderer, utf8string(name), width, height, width, height, format, true) {}
    bool CanLock(int) override { return true; }
    void Upload() override {}
    void ReloadFromFile() override {}
    void FreePixels() override { ++freed; }
    void ReleaseTexture() override { ++released; }
    void OnUnused() override { ++unused; }
    // Null with a size of 0 although CanLock answers true, so there is no memory here to write
    // pixels to.
    uint8_t* GetPixels() override { return nullptr; }
    uint32_t GetPixelsSize() const override { return 0; }
    bool AllocatePixels(bool) override { return false; }
    void SetNeedsReload(bool) override {}

    // Counts of calls only, with nothing freed behind them. ClearRecords on the renderer does not
    // reset them.
    int freed = 0;
    int released = 0;
    int unused = 0;
};

// A target that counts its binds and makes contexts over itself.
class RecordingTarget : public iRenderTarget, public std::enable_shared_from_this<RecordingTarget> {
public:
    RecordingTarget(Renderer* renderer, int32_t width, int32_t height)
        : iRenderTarget(width, height), m_renderer(renderer) {}
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    void Release() override {}
    bool CanDraw() override { return canDraw; }
    // The target must be owned by a shared_ptr: on one that is not, such as a local variable,
    // shared_from_this throws std::bad_weak_ptr.
    std::shared_ptr<Graphics> CreateGraphics() override {
        return std::make_shared<Graphics>(m_renderer, shared_from_this());
    }

    int binds = 0;
    int unbinds = 0;
    bool canDraw = true;

private:
    // Not owned; it has to be valid whenever CreateGraphics is called.
    Renderer* m_renderer;
};

// One drawn command with the geometry as it stood at the call. A vector is empty when the command
// had no such data; read the streams from here, not through the command's pointers.
struct RecordedDraw {
    DrawCommand command;
    std::vector<PackedVertex> vertices;
    std::vector<uint16_t> indices;
};

class RecordingRenderer : public Renderer {
public:
    // The vertex count is set before the buffers are made; Reset and ResetRenderState make them
    // again without changing it.
    explicit RecordingRenderer(int32_t vertices = kDefaultVertexCount) : Renderer(nullptr) {
        SetVertexCount(vertices);
        CreateBuffers();
    }

    int32_t Initialize() override { return 0; }
    int32_t Reset() override {
        CreateBuffers();
        return 0;
    }
    // Only the name goes into the record, so a test can check that and when a clip was set, but
    // not its rectangle.
    void SetClipRect(float, float) override { Note("SetClipRect"); }
    void ClearClipRect() override { Note("ClearClipRect"); }
    void SetupViewport() override { Note("SetupViewport"); }
    bool NeedsTargetUnbind() override { return needsTargetUnbind; }
    bool DeclinesGeometry() override { return declinesGeometry; }
    void OnBufferFailure() override { ++bufferFailures; }
    void ResetRenderState() override { CreateBuffers(); }
    void SetBlendMode(int32_t) override {}
    void SetBlendEnabled(bool) override {}
    // Passed on to the base as well, so that its own handling of the active target still takes
    // place.
    void SetActiveTarget(const std::shared_ptr<iRenderTarget>& target) override {
        Note("SetActiveTarget");
        Renderer::SetActiveTarget(target);
    }
    void Clear(const Color&, uint32_t) override {}
    // The parameter type needs its KX:: because inside this class the plain name means this
    // method. Noting and counting come before the recordGeometry check, so a benchmark can turn
    // the copying off and still count draws.
    void DrawCommand(const KX::DrawCommand& command) override {
        Note("DrawCommand");
        ++drawCalls;
        if (!recordGeometry) return;
        RecordedDraw draw;
        draw.command = command;
        // A command with 4 vertices and 6 indices gives vectors of 4 and 6; index values are
        // copied unchanged.
        if (const PackedVertex* v = command.GetVertexData()) draw.vertices.assign(v, v + command.vertexCount);
        if (const uint16_t* i = command.GetIndexData()) draw.indices.assign(i, i + command.indexCount);
        draws.push_back(std::move(draw));
    }
    std::shared_ptr<ImageData> CreateImageData(const utf8string& name, int32_t, int32_t width, int32_t height,
                                               ePixelFormat format, int32_t, bool registerImage) override {
        auto image = std::make_shared<RecordingImageData>(this, name.c_str(), width, height, format);
        if (registerImage) RegisterImageData(image);
        return image;
    }
    std::shared_ptr<ImageData> CreateImageDataUnmanaged(const utf8string& name, int32_t width, int32_t height,
                                                        ePixelFormat format, bool, bool registerImage) override {
        // Both ways of making an image give the same kind of object; the zeros stand in for
        // parameters that CreateImageData ignores.
        return CreateImageData(name, 0, width, height, format, 0, registerImage);
    }
    std::shared_ptr<ImageData> Screenshot() override { return nullptr; }
    std::shared_ptr<ImageData> RenderScreenshot(uint32_t) override { return nullptr; }
    ShaderRef CreateVertexShader(const utf8string&) override { return nullptr; }
    ShaderRef CreatePixelShader(const utf8string&) override { return nullptr; }
    bool IsPixelFormatSupported(int32_t) override { return true; }
    void UploadCommandVertices(const KX::DrawCommand&) override { ++uploads; }
    WindowMetrics GetWindowMetrics() const override { return window; }

    // Calls are kept in the order they arrive; with recordCalls off the list does not grow during
    // long runs.
    void Note(const char* what) {
        if (recordCalls) calls.emplace_back(what);
    }
    // Leaves bufferFailures, the answers and the recording switches as they are.
    void ClearRecords() {
        draws.clear();
        calls.clear();
        drawCalls = 0;
        uploads = 0;
    }

    // Answers.
    bool needsTargetUnbind = true;
    // The answers are read at each call, so a test may change them between draws.
    bool declinesGeometry = false;
    WindowMetrics window;
    // What to record.
    bool recordGeometry = true;
    bool recordCalls = true;
    // Records.
    std::vector<RecordedDraw> draws;
    // Holds the names passed to Note; uploads, buffer failures and blend changes do not appear in
    // it.
    std::vector<std::string> calls;
    // Can exceed draws.size(), since it also counts while recordGeometry is off.
    int drawCalls = 0;
    int uploads = 0;
    int bufferFailures = 0;
};

}  // namespace test
}  // namespace KX
