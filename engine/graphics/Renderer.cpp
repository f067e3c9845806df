/*
 * Implements the renderer's bookkeeping that needs no direct graphics calls: the shared buffers,
 * the targets, window messages and the Lua setters. The setters only store values, and
 * CreateBuffers reads the vertex count later. Drawing code opens the buffers, writes and closes
 * them, and a failed lock or unlock is passed to OnBufferFailure. SetActiveTarget compares its
 * target with the one from SetRenderTarget, so the main target has to be set first.
 */
#include "engine/graphics/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Mutex.h"
#include "engine/framework/Message.h"
#include "engine/framework/MessageTypes.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/IndexBufferOpenGL.h"
#include "engine/graphics/VertexBufferOpenGL.h"
#include "engine/graphics/iRenderTarget.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {
Renderer* g_applicationRenderer = nullptr;
}  // namespace

// m_imageLink owns a small cell holding this pointer, not the renderer itself. Weak references to
// the cell let images notice the renderer's end without sharing its ownership.
Renderer::Renderer(Application* application)
    : m_registryMutex(Mutex::Create(utf8string("Renderer"))),
      m_imageLink(std::make_shared<Renderer*>(this)),
      m_application(application) {
    BindLuaClass(utf8string("Renderer"));
    g_applicationRenderer = this;
}

Renderer::~Renderer() {
    // Image data still held elsewhere (and those released by the members
    // below) find no renderer from here on.
    m_imageLink.reset();
    // A newer renderer may have taken the slot; after making A, then B, destroying A must leave B
    // in place.
    if (g_applicationRenderer == this) g_applicationRenderer = nullptr;
}

Renderer* Renderer::GetApplicationRenderer() { return g_applicationRenderer; }

bool Renderer::OpenVertexBuffer(bool discard) {
    if (m_vertexBuffer && m_vertexBuffer->Lock(discard ? Lockable::kWrite | Lockable::kDiscard : Lockable::kWrite))
        return true;
    OnBufferFailure();
    return false;
}

bool Renderer::OpenIndexBuffer(bool discard) {
    // With no index buffer there is nothing to lock, and this counts as success, unlike a missing
    // vertex buffer.
    if (!m_indexBuffer) return true;
    if (m_indexBuffer->Lock(discard ? Lockable::kWrite | Lockable::kDiscard : Lockable::kWrite)) return true;
    OnBufferFailure();
    return false;
}

bool Renderer::CloseVertexBuffer() {
    if (m_vertexBuffer && m_vertexBuffer->Unlock()) return true;
    OnBufferFailure();
    return false;
}

bool Renderer::CloseIndexBuffer() {
    if (m_indexBuffer && m_indexBuffer->Unlock()) return true;
    OnBufferFailure();
    return false;
}

int32_t Renderer::ClampVertexCount(int32_t requested) {
    // Exactly 65536 is allowed, because its highest vertex number is 65535, the largest 16-bit
    // index.
    if (requested > kMaxVertexCount) {
        KX_LOG_WARNING("\"vertices\" is %d, but 16-bit indices reach only %d vertices; using %d", requested,
                       kMaxVertexCount, kMaxVertexCount);
        return kMaxVertexCount;
    }
    return requested < 0 ? 0 : requested;
}

void Renderer::CreateBuffers() {
    const int32_t vertices = ClampVertexCount(m_vertices);
    m_vertexBuffer = std::make_shared<VertexBufferOpenGL>(static_cast<int32_t>(sizeof(PackedVertex)), vertices);
    // A quad has 4 vertices and 6 indices, hence 3/2: 40000 vertices get 60000 indices. Clamping
    // first also keeps the multiplication by 3 within 32 bits.
    m_indexBuffer = std::make_shared<IndexBufferOpenGL>(static_cast<int32_t>(sizeof(uint16_t)), vertices * 3 / 2);
}

bool Renderer::CanCreateTexture(int32_t /*width*/, int32_t /*height*/, int32_t /*count*/) const { return true; }

void Renderer::SetRenderTarget(const std::shared_ptr<iRenderTarget>& target) {
    if (target) {
        m_mainTarget = target;
        // The context belongs to this target, so both are replaced together; the active target is
        // left alone.
        m_backBufferGraphics = target->CreateGraphics();
    } else {
        m_mainTarget.reset();
        m_backBufferGraphics.reset();
    }
}

void Renderer::SetActiveTarget(const std::shared_ptr<iRenderTarget>& target) {
    m_activeTarget = target;
    // Also true when both are null. A null target while a main one exists gets a 0 x 0 clip
    // rectangle instead.
    if (target == m_mainTarget)
        ClearClipRect();
    else
        SetClipRect(static_cast<float>(target ? target->GetWidth() : 0),
                    static_cast<float>(target ? target->GetHeight() : 0));
}

void Renderer::SetVertexBuffer(const std::shared_ptr<VertexBuffer>& buffer) { m_currentVertexBuffer = buffer; }

void Renderer::SetIndexBuffer(const std::shared_ptr<IndexBuffer>& buffer) { m_currentIndexBuffer = buffer; }

// The KX:: prefix is needed because the member function DrawCommand hides the struct of that name.
// A count of 0 or less draws nothing.
void Renderer::DrawCommands(KX::DrawCommand* commands, int32_t count) {
    for (int32_t i = 0; i < count; ++i) DrawCommand(commands[i]);
}

WindowMetrics Renderer::GetWindowMetrics() const {
    // The window is reached through the application once it has one; until
    // then the drawing area falls back to the render target's size.
    return WindowMetrics();
}

void Renderer::OnMessage(const Message& message) {
    switch (message.type) {
        case eMsgFullscreenChanged: Reset(); break;
        case eMsgMinimizedChanged:
            // Decided by the virtual IsWindowFullscreen, which is false in this class, so a
            // derived renderer has to override it for this reset to happen.
            if (IsWindowFullscreen()) Reset();
            break;
        case eMsgCursorChanged: OnCursorChanged(); break;
        default: break;
    }
}

// --- Lua ---

void Renderer::RegisterLuaClass(LuaState* state) {
    LuaClassBinder<Renderer> bind(state, DefineLuaClass<LuaObject>(state, "Renderer", "LuaObject"));
    // Write-only: the application script's "Renderer" entry sets them before
    // the first render-state reset, which is when "vertices" takes effect.
    bind.Setter("alwaysPad", [](Renderer* self, bool on) { self->SetAlwaysPad(on); });
    // Stored unclamped, so GetVertexCount can return more than CreateBuffers will use.
    bind.Setter("vertices", [](Renderer* self, int32_t vertices) { self->SetVertexCount(vertices); });
    bind.Setter("zBuffer", [](Renderer* self, bool on) { self->SetZBuffer(on); });
}

}  // namespace KX
