#pragma once
// The engine's OpenGL renderer, used in the OpenGL ES 2.0 manner: four shader
// programs, one draw call per merged command, and blend state cached so that
// unchanged state is not set again. Where the driver offers enough texture
// units, a run of textured quads whose textures differ (but are of one kind:
// format and power-of-two sides) is drawn with one call over several units
// at once. Triangles are drawn from two streamed
// buffer objects that receive the recorded vertices and indices once per
// flush: drawing from arrays in main memory makes the driver copy the vertex
// data again at every draw call. It sizes and creates textures, reads the frame back for screenshots
// and rebuilds its OpenGL state on a reset.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/math/Matrix4x4.h"

namespace KX {

class IndexBuffer;
class Shader;
class ShaderTexturedBatch;

class RendererOpenGLES2 : public Renderer {
public:
    // One vertex as the attribute arrays read it: colour bytes red, green, blue, alpha.
    struct StagingVertex {
        float x;
        float y;
        uint8_t rgba[4];
        float u;
        float v;
    };
    static_assert(sizeof(StagingVertex) == 20, "staging vertices are 20 bytes");

    // Runs of textures are drawn together only where the driver offers at
    // least this many units; with fewer, one texture at a time.
    static constexpr int32_t kLeastBatchUnits = 8;
    // The most units one call takes, whatever the driver offers: the chain of
    // tests grows with them, and runs of more textures than this are rare.
    static constexpr int32_t kMostBatchUnits = 32;

    explicit RendererOpenGLES2(Application* application);
    ~RendererOpenGLES2() override;

    int32_t Initialize() override;
    int32_t Reset() override;
    void SetClipRect(float width, float height) override;
    void ClearClipRect() override;
    void SetupViewport() override;
    bool NeedsTargetUnbind() override { return true; }
    void EndFrame() override;
    bool DeclinesGeometry() override { return false; }
    void OnBufferFailure() override {}
    void ResetRenderState() override;
    void SetBlendMode(int32_t blendMode) override;
    void SetBlendEnabled(bool enabled) override { m_BlendEnabled = enabled; }
    void SetActiveTarget(const std::shared_ptr<iRenderTarget>& target) override;
    void SetTexture(const std::shared_ptr<ImageData>& texture) override;
    void Clear(const Color& color, uint32_t flags) override;
    void DrawCommand(const KX::DrawCommand& command) override;
    void DrawCommands(KX::DrawCommand* commands, int32_t count) override;
    std::shared_ptr<ImageData> CreateImageData(const utf8string& name, int32_t pixelState, int32_t width,
                                               int32_t height, ePixelFormat format, int32_t unused,
                                               bool registerImage) override;
    std::shared_ptr<ImageData> CreateImageDataUnmanaged(const utf8string& name, int32_t width, int32_t height,
                                                        ePixelFormat format, bool unused, bool registerImage) override;
    std::shared_ptr<ImageData> Screenshot() override;
    std::shared_ptr<ImageData> RenderScreenshot(uint32_t renderMask) override;
    ShaderRef CreateVertexShader(const utf8string&) override { return nullptr; }
    ShaderRef CreatePixelShader(const utf8string&) override { return nullptr; }
    bool IsPixelFormatSupported(int32_t format) override;
    void UploadCommandVertices(const KX::DrawCommand& command) override;
    void ReleaseDeviceObjects() override;
    WindowMetrics GetWindowMetrics() const override;

    void SelectShader(const KX::DrawCommand& command);
    using Renderer::CreateImage;
    // An image over offscreen image data (a render target).
    std::shared_ptr<Image> CreateImage(const utf8string& name, int32_t width, int32_t height, ePixelFormat format,
                                       int32_t frameCount, int32_t columns, bool registerImage);
    // Widens rows of formats below 32 bits so they end on 4-byte boundaries
    // (Alpha_8: 7 -> 12, 101 -> 104); square and power-of-two rules when set.
    void AdjustTextureSize(int32_t format, int32_t& width, int32_t& height) const;

    // The window the frames go to. Until the game window drives these, the
    // size is the OpenGL viewport found at initialisation.
    void SetWindowMetrics(const WindowMetrics& metrics) { m_Window = metrics; }
    void SetMinOffscreenTextureSize(int32_t size) { m_minOffscreenTextureSize = size; }
    // Uses at most this many texture units, as a driver that offers no more
    // would; from the next render-state reset. (Tests reach today's
    // one-texture path with it.)
    void LimitTextureUnits(int32_t units) { m_UnitLimit = units; }
    // Batches find their unit by the chain of tests that graphics hardware
    // runs, whatever the driver; from the next render-state reset. (Tests
    // check that form on the software rasterizer with it.)
    void PreferChainOfTests(bool on) { m_ChainOfTests = on; }
    // A window frame that is not going to be shown: its draw calls into the
    // window are dropped, while image targets are drawn as ever, so a later
    // frame that is shown looks the same.
    void SetWindowFrameUnseen(bool unseen) { m_WindowFrameUnseen = unseen; }
    // How many textures one draw call takes: 1 when runs are not batched.
    int32_t GetBatchTextureLimit() const;

    std::shared_ptr<Shader> GetProgram(const std::string& name) const;
    const std::shared_ptr<Shader>& GetCurrentProgram() const { return m_CurrentProgram; }
    const Matrix4x4& GetModelviewProjection() const { return m_ModelviewProjection; }
    bool IsClipEnabled() const { return m_ClipEnabled; }

protected:
    // Shows the drawn frame (swaps the window's buffers).
    virtual void PresentFrame() {}

private:
    bool DrawsIntoUnseenWindow() const;
    void DrawLines(const KX::DrawCommand& command);
    void PointArraysAtVertexObject();
    void CreateGeometryObjects();
    void DeleteGeometryObjects();
    // Sends the staged vertices and the command's index buffer to the buffer
    // objects unless what they hold already covers the command.
    void UploadGeometry(const KX::DrawCommand& command);
    void CreateBatchPrograms();
    void ReleaseBatchPrograms();
    // Whether the command may share a draw call with others of other textures.
    bool IsBatchable(const KX::DrawCommand& command) const;
    struct Batch {
        int32_t first, end;                 // commands [first, end) of the pass
        size_t texturesBegin, texturesEnd;  // their textures in m_BatchTextures, unit by unit
        size_t vertexEnd;                   // past the last vertex they use
        int32_t indexCount;                 // from the first command's first index on
    };
    // The run of commands from `first` that one draw call can take (one
    // blend mode, one kind of texture): its textures are appended to m_BatchTextures and each vertex's unit is
    // written to m_Slots.
    Batch PlanBatch(const KX::DrawCommand* commands, int32_t first, int32_t count);
    // Draws a planned batch; the slots must have gone to their buffer object.
    void DrawBatch(const KX::DrawCommand* commands, const Batch& batch);

    bool m_ClipEnabled = false;
    int32_t m_ClipRect[4] = {0, 0, 0, 0};
    bool m_BlendEnabled = false;
    uint32_t m_BlendSource = 0;
    uint32_t m_BlendDestination = 0;
    uint32_t m_BlendEquation = 0;
    bool m_BlendingOn = true;
    Color m_LastClearColor = Color(1.0f, 0.0f, 0.0f, 0.0f);
    // OpenGL starts with a transparent clear colour, so the first clear always sets it.
    bool m_ClearColorSet = false;
    std::vector<StagingVertex> m_Staging;
    uint32_t m_VertexObject = 0;
    uint32_t m_IndexObject = 0;
    // Vertices staged since the last upload make the buffer objects stale.
    bool m_GeometryStale = true;
    size_t m_UploadedVertices = 0;
    size_t m_UploadedIndices = 0;
    const IndexBuffer* m_UploadedIndexSource = nullptr;
    Matrix4x4 m_Projection;
    Matrix4x4 m_Modelview;
    Matrix4x4 m_ModelviewProjection;
    std::map<std::string, std::shared_ptr<Shader>> m_Programs;
    std::shared_ptr<Shader> m_CurrentProgram;
    WindowMetrics m_Window;
    bool m_WindowFrameUnseen = false;

    // Batching: programs over 2, 4, 8 ... units (ascending), the cap on units
    // and the lookup that tests may ask for, and per staged vertex the unit of
    // its texture, in a buffer object of its own.
    std::vector<std::shared_ptr<ShaderTexturedBatch>> m_BatchPrograms;
    int32_t m_UnitLimit = 0;
    bool m_ChainOfTests = false;
    std::vector<float> m_Slots;
    uint32_t m_SlotObject = 0;
    // The batches of the pass being drawn and their textures.
    std::vector<Batch> m_Batches;
    std::vector<std::shared_ptr<ImageData>> m_BatchTextures;
};

}  // namespace KX
