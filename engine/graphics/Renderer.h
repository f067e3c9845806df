#pragma once
// The abstract renderer: turns the drawing contexts' commands into drawing,
// creates image data, owns the shared vertex and index buffers, keeps a
// registry of every image data (guarded by the "Renderer" lock) and frames
// each rendered frame. The application makes exactly one, of the OpenGL class.
//
// Where the bodies live:
//   Renderer.cpp        - construction, buffers, targets, the drawing-context side;
//   RendererImages.cpp  - texture binding, the image registry and its purges,
//                         releasing resources;
//   CreateImage lives with the image class, the OpenGL bodies with
//   RendererOpenGLES2.
// The renderer is a Lua object of class "Renderer" (the "Renderer" entry of
// the application script sets "alwaysPad", "vertices" and "zBuffer" through
// its setters) and a listener of the window's messages.
//
// Frame protocol: the render task draws the tree into the back-buffer context
// (its Begin opens both buffers with discard, its End draws) and calls
// EndFrame when End returns true. A context's End, when it has commands:
// SetActiveTarget(its target), SetupViewport, target Bind, buffers reopened
// without discard, the merged commands to DrawCommands, buffers closed, target
// Unbind when NeedsTargetUnbind says so. While recording, the context calls
// UploadCommandVertices for every triangle command whose vertices it wrote.

#include <cstdint>
#include <memory>

#include "engine/core/KXVector.h"
#include "engine/core/utf8string.h"
#include "engine/framework/iMessageListener.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/RenderState.h"
#include "engine/script/LuaObject.h"

namespace KX {

class Application;
class Graphics;
class Image;
class ImageData;
class IndexBuffer;
class LuaState;
class Mutex;
class VertexBuffer;
class iRenderTarget;
struct DrawCommand;
enum ePixelFormat : int32_t;

// What the drawing context needs to know of the window it ends up on.
struct WindowMetrics {
    int32_t framebufferWidth = 0;
    int32_t framebufferHeight = 0;
    int32_t unitWidth = 0;
    int32_t unitHeight = 0;
    float scaleFactor = 1.0f;
};

class Renderer : public LuaObject, public iMessageListener {
public:
    // Default capacity of the vertex buffer; the index buffer gets 3/2 of it.
    static constexpr int32_t kDefaultVertexCount = 40000;
    // Indices are 16-bit: vertex numbers above 65535 cannot be reached.
    static constexpr int32_t kMaxVertexCount = 65536;

    // Clear flags.
    static constexpr uint32_t kClearColor = 1;
    static constexpr uint32_t kClearDepth = 2;

    explicit Renderer(Application* application);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    // The Lua class "Renderer" (base "LuaObject") with the setters
    // "alwaysPad", "vertices" and "zBuffer"; run before the renderer is made.
    static void RegisterLuaClass(LuaState* state);

    // 514 (full-screen changed) resets; 517 (minimised changed) resets in
    // full-screen mode; 524 (cursor set) goes to OnCursorChanged.
    void OnMessage(const Message& message) override;

    // --- virtual operations, in slot order ---

    // 0 = success; anything else makes the application give up.
    virtual int32_t Initialize() = 0;
    // Rebuilds all render state; 0 on success.
    virtual int32_t Reset() = 0;
    // Clip rectangle (0, 0, width, height) for an offscreen target, and its removal.
    virtual void SetClipRect(float width, float height) = 0;
    virtual void ClearClipRect() = 0;
    // Prepares the active target for a pass.
    virtual void SetupViewport() = 0;
    // Asked after a pass; true makes the drawing context unbind the target.
    virtual bool NeedsTargetUnbind() = 0;
    virtual void BeginFrame() {}
    // Shows the frame.
    virtual void EndFrame() {}
    virtual void ReleaseResources();
    // True: a fan set's vertices and indices and a quad's indices are not written.
    virtual bool DeclinesGeometry() = 0;
    // Opening or closing a buffer failed.
    virtual void OnBufferFailure() = 0;
    virtual void ResetRenderState() = 0;
    // The main target and its back-buffer context (both emptied without a target).
    virtual void SetRenderTarget(const std::shared_ptr<iRenderTarget>& target);
    virtual void SetBlendMode(int32_t blendMode) = 0;
    virtual void SetBlendEnabled(bool enabled) = 0;
    virtual void SetActiveTarget(const std::shared_ptr<iRenderTarget>& target);
    virtual void SetTexture(const std::shared_ptr<ImageData>& texture);
    virtual void SetVertexBuffer(const std::shared_ptr<VertexBuffer>& buffer);
    virtual void SetIndexBuffer(const std::shared_ptr<IndexBuffer>& buffer);
    // flags: kClearColor, kClearDepth.
    virtual void Clear(const Color& color, uint32_t flags) = 0;
    // Draws one merged command.
    virtual void DrawCommand(const KX::DrawCommand& command) = 0;
    // Draws a pass's merged commands in order: one DrawCommand each here; a
    // renderer may draw runs of them with one call when the picture stays the same.
    virtual void DrawCommands(KX::DrawCommand* commands, int32_t count);
    // pixelState: 0 no CPU copy, 1 a copy that may go after upload, 2 a copy
    // that stays, 3 a copy that stays and is uploaded after every write.
    virtual std::shared_ptr<ImageData> CreateImageData(const utf8string& name, int32_t pixelState, int32_t width,
                                                       int32_t height, ePixelFormat format, int32_t unused,
                                                       bool registerImage) = 0;
    // Offscreen image targets.
    virtual std::shared_ptr<ImageData> CreateImageDataUnmanaged(const utf8string& name, int32_t width, int32_t height,
                                                                ePixelFormat format, bool unused,
                                                                bool registerImage) = 0;
    virtual std::shared_ptr<ImageData> Screenshot() = 0;
    virtual std::shared_ptr<ImageData> RenderScreenshot(uint32_t renderMask) = 0;
    virtual ShaderRef CreateVertexShader(const utf8string& fileName) = 0;
    virtual ShaderRef CreatePixelShader(const utf8string& fileName) = 0;
    virtual void PurgeAllImages();
    virtual bool IsPixelFormatSupported(int32_t format) = 0;
    // Called after the drawing context wrote the vertices of a triangle command.
    virtual void UploadCommandVertices(const KX::DrawCommand& /*command*/) {}
    virtual void ReleaseDeviceObjects();
    virtual void OnCursorChanged() {}
    // The window the frames end up on (zero sizes and scale 1 without one).
    virtual WindowMetrics GetWindowMetrics() const;

    // --- buffers (drawing-context side) ---

    // Lock the buffer for writing, with discard when asked (the used count
    // restarts). The vertex form fails without a vertex buffer; the index form
    // succeeds without an index buffer. Failures call OnBufferFailure.
    bool OpenVertexBuffer(bool discard);
    bool OpenIndexBuffer(bool discard);
    bool CloseVertexBuffer();
    bool CloseIndexBuffer();

    // Makes the shared vertex buffer (GetVertexCount() clamped to what 16-bit
    // indices address, with a log entry when clamped) and the index buffer
    // (3/2 of the vertices). Render-state resets call it.
    void CreateBuffers();
    static int32_t ClampVertexCount(int32_t requested);
    // Every size is accepted.
    bool CanCreateTexture(int32_t width, int32_t height, int32_t count) const;

    // --- image registry (RendererImages.cpp; CreateImage with the image class) ---

    void RegisterImageData(const std::shared_ptr<ImageData>& image);
    void UnregisterImageData(const ImageData* image);
    std::shared_ptr<ImageData> FindImageData(const utf8string& name);
    // Also hands the heap's free pages back to the system a few purges after
    // textures of a screen or more were destroyed (the driver frees their
    // memory once it is done drawing with them).
    void PurgeUnusedImages(uint64_t now);
    void ReleasePixelCopies();
    void InvalidateImageNames();
    std::shared_ptr<Image> CreateImage(const utf8string& name, int32_t pixelState, int32_t width, int32_t height,
                                       ePixelFormat format, int32_t frameCount, int32_t columns, bool registerImage);

    // --- state ---

    // The renderer the application made (the most recently constructed one
    // still alive); null before there is one.
    static Renderer* GetApplicationRenderer();
    // What image data keep of their renderer: it expires when the renderer is
    // destroyed, so an image that outlives it never calls it.
    std::weak_ptr<Renderer*> GetImageLink() const { return m_imageLink; }

    Application* GetApplication() const { return m_application; }
    const std::shared_ptr<VertexBuffer>& GetVertexBuffer() const { return m_vertexBuffer; }
    const std::shared_ptr<IndexBuffer>& GetIndexBuffer() const { return m_indexBuffer; }
    const std::shared_ptr<iRenderTarget>& GetMainTarget() const { return m_mainTarget; }
    const std::shared_ptr<iRenderTarget>& GetActiveTarget() const { return m_activeTarget; }
    // Set while a pass that has already drawn part of its commands sets up
    // its target again: what it drew stays, the window's frame is not cleared.
    void SetContinuingPass(bool continuing) { m_continuingPass = continuing; }
    bool IsContinuingPass() const { return m_continuingPass; }
    const std::shared_ptr<ImageData>& GetCurrentTexture() const { return m_currentTexture; }
    const std::shared_ptr<Graphics>& GetBackBufferGraphics() const { return m_backBufferGraphics; }
    uint64_t GetPurgeClock() const { return m_purgeClock; }
    float GetAspectFactorX() const { return m_aspectX; }
    float GetAspectFactorY() const { return m_aspectY; }
    // The "vertices" setting; takes effect at the next render-state reset.
    int32_t GetVertexCount() const { return m_vertices; }
    void SetVertexCount(int32_t vertices) { m_vertices = vertices; }
    bool GetAlwaysPad() const { return m_alwaysPad; }
    void SetAlwaysPad(bool on) { m_alwaysPad = on; }
    bool GetZBuffer() const { return m_zBuffer; }
    void SetZBuffer(bool on) { m_zBuffer = on; }

protected:
    // Whether the window is in full-screen mode (the application's renderer
    // asks its window; none here).
    virtual bool IsWindowFullscreen() const { return false; }

    // First, so that it outlives every member whose release may unregister
    // an image.
    std::unique_ptr<Mutex> m_registryMutex;  // "Renderer"
    std::shared_ptr<Renderer*> m_imageLink;
    bool m_powerOfTwoTextures = false;
    bool m_squareTextures = false;
    // Lower bound of offscreen texture sizes; 0 leaves requested sizes unchanged.
    int32_t m_minOffscreenTextureSize = 0;
    bool m_alwaysPad = false;
    bool m_zBuffer = false;
    std::shared_ptr<iRenderTarget> m_mainTarget;
    std::shared_ptr<VertexBuffer> m_vertexBuffer;
    std::shared_ptr<IndexBuffer> m_indexBuffer;
    KXVector<std::weak_ptr<ImageData>> m_images;
    int32_t m_vertices = kDefaultVertexCount;
    std::shared_ptr<VertexBuffer> m_currentVertexBuffer;
    std::shared_ptr<IndexBuffer> m_currentIndexBuffer;
    std::shared_ptr<iRenderTarget> m_activeTarget;
    bool m_continuingPass = false;
    std::shared_ptr<ImageData> m_currentTexture;
    std::shared_ptr<Graphics> m_backBufferGraphics;
    uint64_t m_purgeClock = 0;
    // The bytes of the textures destroyed since the heap last gave its free
    // pages back, and the purges left before it does.
    uint64_t m_releasedTextureBytes = 0;
    int m_purgesBeforeReturn = 0;
    float m_aspectX = 1.0f;
    float m_aspectY = 1.0f;
    Application* m_application;
};

}  // namespace KX
