#include "engine/graphics/RendererOpenGLES2.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/framework/Application.h"
#include "engine/framework/TaskRender.h"
#include "engine/graphics/BufferOpenGL.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageDataBufferOpenGLES2.h"
#include "engine/graphics/ImageDataOpenGLES2.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Projection.h"
#include "engine/graphics/ShaderAlphaTextured.h"
#include "engine/graphics/ShaderTextured.h"
#include "engine/graphics/ShaderTexturedAndAlpha.h"
#include "engine/graphics/ShaderTexturedBatch.h"
#include "engine/graphics/ShaderVertexColored.h"
#include "engine/graphics/VertexBuffer.h"

namespace KX {

namespace {

// Programs in the order they are made, linked and released.
const char* const kProgramNames[] = {"VertexColored", "Textured", "TexturedAndAlpha", "AlphaTextured"};

struct BlendFactors {
    GLenum source;
    GLenum destination;
};

// By blend mode 0..8: blend, additive, additive_ignorealpha, multiply, copy,
// copy_color, maxalpha, copyalpha, screen.
constexpr BlendFactors kBlendFactors[] = {
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_ONE, GL_ONE},
    {GL_DST_COLOR, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_ONE, GL_ZERO},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_ZERO, GL_ZERO},
    {GL_ONE_MINUS_DST_COLOR, GL_ONE},
};

// The packed 0xAARRGGBB word as the bytes red, green, blue, alpha.
void UnpackColor(uint32_t argb, uint8_t out[4]) {
    out[0] = uint8_t(argb >> 16);
    out[1] = uint8_t(argb >> 8);
    out[2] = uint8_t(argb);
    out[3] = uint8_t(argb >> 24);
}

// A byte offset into the bound buffer object, in the pointer OpenGL takes it as.
const void* BufferOffset(size_t bytes) { return reinterpret_cast<const void*>(uintptr_t(bytes)); }

int32_t NextPowerOfTwo(int32_t v) {
    int32_t p = 1;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Whether the driver samples the two textures the same way. A driver may
// build a program's code for the kind of texture bound to each of its units
// (Mesa's software rasterizer compiles it anew, in the frame, for every new
// mix of formats and of power-of-two sides), so a batch keeps to one kind.
bool SampledAlike(const ImageData& a, const ImageData& b) {
    return a.GetFormat() == b.GetFormat() && IsPowerOfTwo(a.GetTextureWidth()) == IsPowerOfTwo(b.GetTextureWidth()) &&
           IsPowerOfTwo(a.GetTextureHeight()) == IsPowerOfTwo(b.GetTextureHeight());
}

}  // namespace

RendererOpenGLES2::RendererOpenGLES2(Application* application) : Renderer(application) {
    for (const char* name : kProgramNames) m_Programs[name] = nullptr;
}

// The buffer objects go with their renderer: the driver would otherwise keep
// them to the end of the process, past the leak check of a sanitised build.
RendererOpenGLES2::~RendererOpenGLES2() { DeleteGeometryObjects(); }

int32_t RendererOpenGLES2::Initialize() {
    KX_LOG_INFO(">>>> OpenGL ES 2.0 Renderer used");
    glewExperimental = GL_TRUE;
    const GLenum error = glewInit();
    if (error != GLEW_OK) KX_LOG_ERROR("GLEW Init Error: %s", reinterpret_cast<const char*>(glewGetErrorString(error)));
    // glewInit may leave an error flag behind on some contexts; it is not ours.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLubyte* version = glGetString(GL_VERSION);
    KX_LOG_INFO(">> Rendered loaded with Version: %s", version ? reinterpret_cast<const char*>(version) : "");
    if (m_Window.framebufferWidth == 0) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_Window.framebufferWidth = m_Window.unitWidth = viewport[2];
        m_Window.framebufferHeight = m_Window.unitHeight = viewport[3];
    }
    return 0;
}

int32_t RendererOpenGLES2::Reset() {
    ResetRenderState();
    return 0;
}

WindowMetrics RendererOpenGLES2::GetWindowMetrics() const { return m_Window; }

void RendererOpenGLES2::SetClipRect(float width, float height) {
    m_ClipEnabled = true;
    m_ClipRect[0] = 0;
    m_ClipRect[1] = 0;
    m_ClipRect[2] = int32_t(width);
    m_ClipRect[3] = int32_t(height);
}

void RendererOpenGLES2::ClearClipRect() { m_ClipEnabled = false; }

void RendererOpenGLES2::ResetRenderState() {
    ClearClipRect();
    m_BlendSource = m_BlendDestination = m_BlendEquation = 0;
    glEnable(GL_BLEND);
    m_BlendingOn = true;

    GLint frameBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    SetRenderTarget(std::make_shared<BufferOpenGL>(this, uint32_t(frameBuffer), m_Window.framebufferWidth,
                                                   m_Window.framebufferHeight));
    m_activeTarget.reset();

    CreateBuffers();
    // The old programs and their arrays go first: no enabled array may keep
    // pointing into the buffer objects that are replaced below.
    if (m_CurrentProgram) m_CurrentProgram->Deactivate();
    m_CurrentProgram.reset();
    glUseProgram(0);
    for (const char* name : kProgramNames)
        if (m_Programs[name]) m_Programs[name]->Release();
    ReleaseBatchPrograms();

    m_Staging.assign(size_t(std::max(0, ClampVertexCount(m_vertices))), StagingVertex{});
    CreateGeometryObjects();
    m_Modelview = Matrix4x4();

    m_Programs["VertexColored"] = std::make_shared<ShaderVertexColored>();
    m_Programs["Textured"] = std::make_shared<ShaderTextured>();
    m_Programs["TexturedAndAlpha"] = std::make_shared<ShaderTexturedAndAlpha>();
    m_Programs["AlphaTextured"] = std::make_shared<ShaderAlphaTextured>();
    for (const char* name : kProgramNames) m_Programs[name]->Link();
    m_Slots.assign(m_Staging.size(), 0.0f);
    CreateBatchPrograms();
    m_currentTexture.reset();
}

void RendererOpenGLES2::CreateBatchPrograms() {
    ReleaseBatchPrograms();
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    int32_t most = std::min(int32_t(units), kMostBatchUnits);
    if (m_UnitLimit > 0) most = std::min(most, m_UnitLimit);
    if (most < kLeastBatchUnits) {
        KX_LOG_INFO(">> %d texture units: one texture per draw call", int(units));
        return;
    }
    // Programs over 2, 4, 8 ... units: a run is drawn by the smallest that
    // takes its textures, as each unit costs the fragment one more test.
    // Mesa's software rasterizer takes both sides of every branch but shades
    // one triangle per invocation: one program that indexes by slot serves it.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool indexed = !m_ChainOfTests && name && std::strncmp(name, "llvmpipe", 8) == 0;
    for (int32_t n = indexed ? most : 2;; n *= 2) {
        auto program = std::make_shared<ShaderTexturedBatch>(
            std::min(n, most), indexed ? ShaderTexturedBatch::kIndexedBySlot : ShaderTexturedBatch::kChainOfTests);
        if (!program->Link()) {
            KX_LOG_ERROR("The program over %d texture units did not link; runs take at most %d textures",
                         int(program->GetTextureCount()), int(GetBatchTextureLimit()));
            program->Release();
            break;
        }
        m_BatchPrograms.push_back(program);
        if (n >= most) break;
    }
}

void RendererOpenGLES2::ReleaseBatchPrograms() {
    for (const auto& program : m_BatchPrograms) program->Release();
    m_BatchPrograms.clear();
}

int32_t RendererOpenGLES2::GetBatchTextureLimit() const {
    return m_BatchPrograms.empty() ? 1 : m_BatchPrograms.back()->GetTextureCount();
}

void RendererOpenGLES2::SetActiveTarget(const std::shared_ptr<iRenderTarget>& target) {
    if (target == m_activeTarget) return;
    Renderer::SetActiveTarget(target);
}

void RendererOpenGLES2::SetupViewport() {
    const auto* offscreen = dynamic_cast<const ImageDataOpenGLES2*>(m_activeTarget.get());
    if (offscreen && m_activeTarget != m_mainTarget) {
        // Offscreen: texel rows as the CPU copy holds them, top row first at texture row 0.
        const int32_t w = int32_t(offscreen->GetTextureWidth());
        const int32_t h = int32_t(offscreen->GetTextureHeight());
        glViewport(0, 0, w, h);
        MakeOrtho(m_Projection, 0.0f, float(w), 0.0f, float(h), -1.0f, 100.0f);
    } else {
        const int32_t w = m_Window.framebufferWidth;
        const int32_t h = m_Window.framebufferHeight;
        glViewport(0, 0, w, h);
        MakeOrtho(m_Projection, 0.0f, float(w), float(h), 0.0f, -1.0f, 100.0f);
    }
    m_ModelviewProjection = m_Projection * m_Modelview;
    // The program in use keeps its matrix until it is chosen again, so a new
    // projection is handed to it here.
    if (m_CurrentProgram) m_CurrentProgram->SetModelviewProjection(m_ModelviewProjection);
    // An image target keeps what was drawn into it before; only the window's
    // frame starts from black. (The pass's frame buffer is bound after this
    // call, so a clear here would reach the window's frame mid-frame.)
    if ((!offscreen || m_activeTarget == m_mainTarget) && !IsContinuingPass()) Clear(Color::Black, kClearColor);
}

void RendererOpenGLES2::EndFrame() { PresentFrame(); }

void RendererOpenGLES2::SetBlendMode(int32_t blendMode) {
    if (!m_BlendEnabled) {
        if (m_BlendingOn) {
            glDisable(GL_BLEND);
            m_BlendingOn = false;
        }
        return;
    }
    if (!m_BlendingOn) {
        glEnable(GL_BLEND);
        m_BlendingOn = true;
    }
    if (blendMode < 0 || blendMode > eBlendScreen) return;
    const BlendFactors& f = kBlendFactors[blendMode];
    if (f.source != m_BlendSource || f.destination != m_BlendDestination) {
        glBlendFunc(f.source, f.destination);
        m_BlendSource = f.source;
        m_BlendDestination = f.destination;
    }
    if (blendMode == eBlendCopyAlpha) return;
    if (m_BlendEquation != GL_FUNC_ADD) {
        glBlendEquation(GL_FUNC_ADD);
        m_BlendEquation = GL_FUNC_ADD;
    }
}

void RendererOpenGLES2::Clear(const Color& color, uint32_t flags) {
    GLbitfield mask = 0;
    if (flags & kClearColor) mask |= GL_COLOR_BUFFER_BIT;
    if ((flags & kClearDepth) && m_zBuffer) mask |= GL_DEPTH_BUFFER_BIT;
    if (!mask) return;
    if (!m_ClearColorSet || color != m_LastClearColor) {
        glClearColor(color.red, color.green, color.blue, color.alpha);
        m_LastClearColor = color;
        m_ClearColorSet = true;
    }
    glClear(mask);
}

void RendererOpenGLES2::UploadCommandVertices(const KX::DrawCommand& command) {
    const PackedVertex* source = command.GetVertexData();
    if (!source || command.firstVertex < 0) return;
    const size_t first = size_t(command.firstVertex);
    const size_t count =
        std::min(size_t(std::max(0, command.vertexCount)), m_Staging.size() > first ? m_Staging.size() - first : 0);
    for (size_t i = 0; i < count; ++i) {
        StagingVertex& out = m_Staging[first + i];
        out.x = source[i].x;
        out.y = source[i].y;
        UnpackColor(source[i].color, out.rgba);
        if (command.texture) {
            out.u = source[i].u;
            out.v = source[i].v;
        }
    }
    m_GeometryStale = true;
}

void RendererOpenGLES2::CreateGeometryObjects() {
    DeleteGeometryObjects();
    GLuint names[3] = {0, 0, 0};
    glGenBuffers(3, names);
    m_VertexObject = names[0];
    m_IndexObject = names[1];
    m_SlotObject = names[2];
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexObject);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexObject);
    m_GeometryStale = true;
    m_UploadedVertices = m_UploadedIndices = 0;
    m_UploadedIndexSource = nullptr;
}

void RendererOpenGLES2::DeleteGeometryObjects() {
    // Nothing to do (and maybe no OpenGL to call) before the first reset.
    if (!m_VertexObject && !m_IndexObject && !m_SlotObject) return;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const GLuint names[3] = {m_VertexObject, m_IndexObject, m_SlotObject};
    glDeleteBuffers(3, names);
    m_VertexObject = m_IndexObject = m_SlotObject = 0;
}

void RendererOpenGLES2::UploadGeometry(const KX::DrawCommand& command) {
    const size_t vertexEnd = size_t(std::max(0, command.firstVertex + command.vertexCount));
    const size_t indexEnd = size_t(std::max(0, command.firstIndex + command.indexCount));
    if (!m_GeometryStale && vertexEnd <= m_UploadedVertices &&
        (command.indexCount <= 0 || (command.indexBuffer == m_UploadedIndexSource && indexEnd <= m_UploadedIndices)))
        return;
    // Everything recorded since the buffers started goes over, not only this
    // command: the flush's other commands then draw without another upload.
    // A fresh store each time (orphaning) spares waiting for draws still
    // reading the old one.
    const VertexBuffer* vertexBuffer = GetVertexBuffer().get();
    size_t vertices = std::max(vertexEnd, size_t(std::max(0, vertexBuffer ? vertexBuffer->GetUsed() : 0)));
    vertices = std::min(vertices, m_Staging.size());
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexObject);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices * sizeof(StagingVertex)), m_Staging.data(), GL_STREAM_DRAW);
    m_UploadedVertices = vertices;

    const void* indexData = command.indexBuffer ? command.indexBuffer->GetData() : nullptr;
    size_t indices = 0;
    if (indexData) {
        indices = std::max(indexEnd, size_t(std::max(0, command.indexBuffer->GetUsed())));
        indices = std::min(indices, size_t(std::max(0, command.indexBuffer->GetCapacity())));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexObject);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices * sizeof(uint16_t)), indexData, GL_STREAM_DRAW);
    }
    m_UploadedIndices = indices;
    m_UploadedIndexSource = indexData ? command.indexBuffer : nullptr;
    m_GeometryStale = false;
}

void RendererOpenGLES2::PointArraysAtVertexObject() {
    if (!m_CurrentProgram) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexObject);
    m_CurrentProgram->SetPositionPointer(BufferOffset(0));
    m_CurrentProgram->SetTexCoordPointer(BufferOffset(12));
    m_CurrentProgram->SetColorPointer(BufferOffset(8));
}

bool RendererOpenGLES2::DrawsIntoUnseenWindow() const {
    if (!m_WindowFrameUnseen) return false;
    const auto* offscreen = dynamic_cast<const ImageDataOpenGLES2*>(m_activeTarget.get());
    return !offscreen || m_activeTarget == m_mainTarget;
}

void RendererOpenGLES2::DrawCommand(const KX::DrawCommand& command) {
    if (DrawsIntoUnseenWindow()) return;
    if (command.kind == ePrimitiveClear) {
        Clear(command.color, kClearColor);
        return;
    }
    SetBlendEnabled(true);
    SetBlendMode(command.blendMode);
    SetTexture(command.texture);
    SelectShader(command);
    if (command.kind == ePrimitiveTriangles) {
        const bool inStaging =
            command.firstVertex >= 0 &&
            size_t(command.firstVertex) + size_t(std::max(0, command.vertexCount)) <= m_Staging.size();
        if (command.strip == ePrimitiveList) {
            if (command.GetIndexData() && command.indexCount > 0 &&
                size_t(command.firstIndex) + size_t(command.indexCount) <=
                    size_t(std::max(0, command.indexBuffer->GetCapacity()))) {
                UploadGeometry(command);
                glDrawElements(GL_TRIANGLES, command.indexCount, GL_UNSIGNED_SHORT,
                               BufferOffset(size_t(command.firstIndex) * sizeof(uint16_t)));
            }
        } else if (inStaging && command.strip == ePrimitiveStrip) {
            UploadGeometry(command);
            glDrawArrays(GL_TRIANGLE_STRIP, command.firstVertex, command.vertexCount);
        } else if (inStaging && command.strip == ePrimitiveFan) {
            UploadGeometry(command);
            glDrawArrays(GL_TRIANGLE_FAN, command.firstVertex, command.vertexCount);
        }
    } else if (command.kind == ePrimitiveLines) {
        DrawLines(command);
    }
}

void RendererOpenGLES2::DrawCommands(KX::DrawCommand* commands, int32_t count) {
    if (DrawsIntoUnseenWindow()) return;
    if (GetBatchTextureLimit() < 2 || count < 2) {
        Renderer::DrawCommands(commands, count);
        return;
    }
    // Every batch is planned before anything is drawn, so that the units of
    // all their vertices go to the driver in one upload.
    m_Batches.clear();
    m_BatchTextures.clear();
    size_t slotsEnd = 0;
    for (int32_t i = 0; i < count;) {
        const size_t texturesBefore = m_BatchTextures.size();
        const Batch batch = PlanBatch(commands, i, count);
        // A run of one texture is drawn as it always was, command by command
        // (a later start within it would end where it ends).
        if (batch.texturesEnd - batch.texturesBegin < 2) {
            m_BatchTextures.resize(texturesBefore);
            i = std::max(batch.end, i + 1);
            continue;
        }
        m_Batches.push_back(batch);
        slotsEnd = std::max(slotsEnd, batch.vertexEnd);
        i = batch.end;
    }
    if (!m_Batches.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, m_SlotObject);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(slotsEnd * sizeof(float)), m_Slots.data(), GL_STREAM_DRAW);
    }
    size_t next = 0;
    for (int32_t i = 0; i < count;) {
        if (next < m_Batches.size() && m_Batches[next].first == i) {
            DrawBatch(commands, m_Batches[next]);
            i = m_Batches[next++].end;
        } else {
            DrawCommand(commands[i++]);
        }
    }
    // The pass is over: its textures are not kept alive here.
    m_BatchTextures.clear();
}

bool RendererOpenGLES2::IsBatchable(const KX::DrawCommand& command) const {
    if (command.kind != ePrimitiveTriangles || command.strip != ePrimitiveList || !command.texture ||
        command.indexCount <= 0 || command.firstIndex < 0 || command.firstVertex < 0 || !command.GetIndexData() ||
        size_t(command.firstIndex) + size_t(command.indexCount) >
            size_t(std::max(0, command.indexBuffer->GetCapacity())) ||
        size_t(command.firstVertex) + size_t(std::max(0, command.vertexCount)) > m_Staging.size())
        return false;
    // Only what "Textured" draws: alpha-only pictures and those with an
    // "_alpha" companion have programs of their own.
    const auto* texture = dynamic_cast<const ImageDataOpenGLES2*>(command.texture.get());
    return texture && !texture->GetAlphaCompanion() && texture->GetFormat() != Alpha_8;
}

RendererOpenGLES2::Batch RendererOpenGLES2::PlanBatch(const KX::DrawCommand* commands, int32_t first, int32_t count) {
    Batch batch{first, first, m_BatchTextures.size(), m_BatchTextures.size(), 0, 0};
    const size_t most = size_t(GetBatchTextureLimit());
    const KX::DrawCommand& lead = commands[first];
    for (int32_t i = first; i < count; ++i) {
        const KX::DrawCommand& c = commands[i];
        if (!IsBatchable(c)) break;
        // One blend mode for the whole call, and indices that follow on, so
        // that the call draws exactly these triangles in this order.
        if (i > first && (c.blendMode != lead.blendMode || c.vertexBuffer != lead.vertexBuffer ||
                          c.indexBuffer != lead.indexBuffer || c.firstIndex != lead.firstIndex + batch.indexCount ||
                          !SampledAlike(*c.texture, *lead.texture)))
            break;
        const auto begin = m_BatchTextures.begin() + std::ptrdiff_t(batch.texturesBegin);
        const size_t unit = size_t(std::find(begin, m_BatchTextures.end(), c.texture) - begin);
        if (batch.texturesBegin + unit == m_BatchTextures.size()) {
            if (unit >= most) break;
            m_BatchTextures.push_back(c.texture);
        }
        // A command's indices reach only its own vertices (as every drawing
        // operation writes them), so its unit goes on those.
        const float slot = float(unit);
        const size_t v0 = size_t(c.firstVertex);
        const size_t v1 = v0 + size_t(std::max(0, c.vertexCount));
        std::fill(m_Slots.begin() + std::ptrdiff_t(v0), m_Slots.begin() + std::ptrdiff_t(v1), slot);
        batch.vertexEnd = std::max(batch.vertexEnd, v1);
        batch.indexCount += c.indexCount;
        batch.end = i + 1;
    }
    batch.texturesEnd = m_BatchTextures.size();
    return batch;
}

void RendererOpenGLES2::DrawBatch(const KX::DrawCommand* commands, const Batch& batch) {
    const KX::DrawCommand& lead = commands[batch.first];
    SetBlendEnabled(true);
    SetBlendMode(lead.blendMode);
    const int32_t textures = int32_t(batch.texturesEnd - batch.texturesBegin);
    std::shared_ptr<ShaderTexturedBatch> program = m_BatchPrograms.back();
    for (const auto& candidate : m_BatchPrograms) {
        if (candidate->GetTextureCount() >= textures) {
            program = candidate;
            break;
        }
    }
    // Every unit of the program gets a texture of the batch's kind: the units
    // past the batch's own textures take its first one again (no vertex
    // points at them), so that what stayed bound from an earlier batch of
    // another kind does not make a new mix. From the top unit down, so that
    // unit 0 is the active one afterwards and holds the texture the renderer
    // counts as bound.
    for (int32_t unit = program->GetTextureCount() - 1; unit >= 0; --unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        const size_t own = size_t(unit < textures ? unit : 0);
        const std::shared_ptr<ImageData>& texture = m_BatchTextures[batch.texturesBegin + own];
        texture->Upload();  // binds it, and uploads what changed
        Renderer::SetTexture(texture);
    }
    if (program != m_CurrentProgram) {
        if (m_CurrentProgram) m_CurrentProgram->Deactivate();
        m_CurrentProgram = program;
        program->Activate();
        program->SetModelviewProjection(m_ModelviewProjection);
        PointArraysAtVertexObject();
        glBindBuffer(GL_ARRAY_BUFFER, m_SlotObject);
        program->SetSlotPointer(BufferOffset(0));
    }
    KX::DrawCommand whole;
    whole.firstVertex = 0;
    whole.vertexCount = int32_t(batch.vertexEnd);
    whole.firstIndex = lead.firstIndex;
    whole.indexCount = batch.indexCount;
    whole.indexBuffer = lead.indexBuffer;
    UploadGeometry(whole);
    glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT,
                   BufferOffset(size_t(lead.firstIndex) * sizeof(uint16_t)));
}

void RendererOpenGLES2::DrawLines(const KX::DrawCommand& command) {
    const PackedVertex* source = command.GetVertexData();
    if (!source || command.vertexCount <= 0 || !m_CurrentProgram) return;
    std::vector<StagingVertex> lines(size_t(command.vertexCount));
    for (size_t i = 0; i < lines.size(); ++i) {
        lines[i].x = source[i].x;
        lines[i].y = source[i].y;
        UnpackColor(source[i].color, lines[i].rgba);
        lines[i].u = source[i].u;
        lines[i].v = source[i].v;
    }
    // Lines are rare (outlines, debug drawing): they keep arrays in main
    // memory, with no buffer object bound while they are pointed at.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const uint8_t*>(lines.data());
    m_CurrentProgram->SetPositionPointer(base);
    m_CurrentProgram->SetTexCoordPointer(base + 12);
    m_CurrentProgram->SetColorPointer(base + 8);
    if (command.strip == ePrimitiveList)
        glDrawArrays(GL_LINES, 0, command.vertexCount);
    else if (command.strip == ePrimitiveStrip)
        glDrawArrays(GL_LINE_STRIP, 0, command.vertexCount);
    PointArraysAtVertexObject();
}

void RendererOpenGLES2::SelectShader(const KX::DrawCommand& command) {
    const char* name = "Textured";
    const auto* texture = dynamic_cast<const ImageDataOpenGLES2*>(command.texture.get());
    if (!command.texture)
        name = "VertexColored";
    else if (texture && texture->GetAlphaCompanion())
        name = "TexturedAndAlpha";
    else if (command.texture->GetFormat() == Alpha_8)
        name = "AlphaTextured";

    auto found = m_Programs.find(name);
    if (found == m_Programs.end() || !found->second || found->second == m_CurrentProgram) return;
    if (m_CurrentProgram) m_CurrentProgram->Deactivate();
    m_CurrentProgram = found->second;
    m_CurrentProgram->Activate();
    m_CurrentProgram->SetModelviewProjection(m_ModelviewProjection);
    PointArraysAtVertexObject();
    if (command.texture) m_CurrentProgram->BindTextures(*command.texture);
}

void RendererOpenGLES2::SetTexture(const std::shared_ptr<ImageData>& texture) {
    if (texture) {
        auto* gl = dynamic_cast<ImageDataOpenGLES2*>(texture.get());
        const bool dirty = gl &&
                           (gl->GetPixelState() == ImageDataOpenGLES2::kDroppableCopy ||
                            gl->GetPixelState() == ImageDataOpenGLES2::kKeptCopyReuploaded) &&
                           gl->NeedsUpload();
        if (texture != m_currentTexture || dirty || (gl && !gl->HasTexture())) texture->Upload();
        if (gl && gl->GetAlphaCompanion()) {
            glActiveTexture(GL_TEXTURE1);
            gl->GetAlphaCompanion()->Upload();
            glActiveTexture(GL_TEXTURE0);
        }
    }
    Renderer::SetTexture(texture);
}

bool RendererOpenGLES2::IsPixelFormatSupported(int32_t format) {
    if (!IsPixelFormatUploadable(format)) return false;
    return !IsCompressedPixelFormat(format) || GLEW_EXT_texture_compression_s3tc;
}

void RendererOpenGLES2::AdjustTextureSize(int32_t format, int32_t& width, int32_t& height) const {
    const uint32_t bits = GetPixelBits(format);
    if (bits != 32 && bits >= 8) {
        const int32_t unit = int32_t(GetBytesPerPixel(format));
        if (unit > 0) {
            const int32_t r = (width * unit) % 4;
            if (r != 0) width = (width * unit + r) / unit;
            width = width + width % 4;
        }
    }
    if (m_squareTextures) {
        int32_t side = std::max(width, height);
        if (m_powerOfTwoTextures) side = side <= 1 ? 1 : NextPowerOfTwo(side);
        width = height = side;
    } else if (m_powerOfTwoTextures) {
        width = width <= 1 ? 1 : NextPowerOfTwo(width);
        height = height <= 1 ? 1 : NextPowerOfTwo(height);
    }
}

std::shared_ptr<ImageData> RendererOpenGLES2::CreateImageData(const utf8string& name, int32_t pixelState, int32_t width,
                                                              int32_t height, ePixelFormat format, int32_t unused,
                                                              bool registerImage) {
    if (width < 0 || height < 0 || !CanCreateTexture(width, height, 1)) return nullptr;
    int32_t textureWidth = width, textureHeight = height;
    AdjustTextureSize(format, textureWidth, textureHeight);
    auto image =
        std::make_shared<ImageDataOpenGLES2>(this, name, uint32_t(width), uint32_t(height), uint32_t(textureWidth),
                                             uint32_t(textureHeight), format, true, pixelState, unused);
    if (registerImage) RegisterImageData(image);
    return image;
}

std::shared_ptr<ImageData> RendererOpenGLES2::CreateImageDataUnmanaged(const utf8string& name, int32_t width,
                                                                       int32_t height, ePixelFormat format, bool unused,
                                                                       bool registerImage) {
    if (width < 0 || height < 0 || !CanCreateTexture(width, height, 1)) return nullptr;
    int32_t textureWidth = std::max(m_minOffscreenTextureSize, width);
    int32_t textureHeight = std::max(m_minOffscreenTextureSize, height);
    AdjustTextureSize(format, textureWidth, textureHeight);
    std::shared_ptr<ImageDataBufferOpenGLES2> image;
    try {
        image =
            std::make_shared<ImageDataBufferOpenGLES2>(this, name, uint32_t(width), uint32_t(height),
                                                       uint32_t(textureWidth), uint32_t(textureHeight), format, unused);
    } catch (...) {
        KX_LOG_ERROR(" ------------- reset Exception Catched. Break here");
        return nullptr;
    }
    if (registerImage) RegisterImageData(image);
    return image;
}

std::shared_ptr<Image> RendererOpenGLES2::CreateImage(const utf8string& name, int32_t width, int32_t height,
                                                      ePixelFormat format, int32_t frameCount, int32_t columns,
                                                      bool registerImage) {
    std::shared_ptr<ImageData> data = CreateImageDataUnmanaged(name, width, height, format, false, registerImage);
    if (!data) return nullptr;
    return std::make_shared<Image>(data, frameCount, columns);
}

std::shared_ptr<ImageData> RendererOpenGLES2::Screenshot() {
    const int32_t w = std::max(0, m_Window.framebufferWidth);
    const int32_t h = std::max(0, m_Window.framebufferHeight);
    auto shot =
        std::make_shared<ImageDataOpenGLES2>(this, "screenshot", uint32_t(w), uint32_t(h), uint32_t(w), uint32_t(h),
                                             RGBA_32_8888, false, ImageDataOpenGLES2::kKeptCopy, 0);
    if (!shot->HasPixels()) shot->AllocatePixels(true);
    if (!shot->Lock(Lockable::kWrite)) return shot;
    uint8_t* pixels = shot->GetPixels();
    if (pixels && w > 0 && h > 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // OpenGL delivers the bottom row first.
        const size_t row = size_t(w) * 4;
        std::vector<uint8_t> swap(row);
        for (int32_t top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
            std::copy_n(pixels + size_t(top) * row, row, swap.data());
            std::copy_n(pixels + size_t(bottom) * row, row, pixels + size_t(top) * row);
            std::copy_n(swap.data(), row, pixels + size_t(bottom) * row);
        }
    }
    shot->Unlock();
    return shot;
}

std::shared_ptr<ImageData> RendererOpenGLES2::RenderScreenshot(uint32_t renderMask) {
    // The application's render task draws the tree once more into the back
    // buffer with the mask set, so nodes without its bits stay out; the frame
    // is read back and never shown.
    Application* application = GetApplication() ? GetApplication() : Application::GetMain();
    TaskRender* task = application ? application->GetRenderTask().get() : nullptr;
    if (!task) {
        KX_LOG_WARNING("Screenshot without a render task: the frame as last drawn is taken unmasked");
        return Screenshot();
    }
    const uint32_t previousMask = TaskRender::GetGlobalRenderMask();
    TaskRender::SetGlobalRenderMask(renderMask);
    // The picture is read back, so this frame is drawn whatever the last was.
    SetWindowFrameUnseen(false);
    task->RenderOneFrame(GetBackBufferGraphics());
    std::shared_ptr<ImageData> shot = Screenshot();
    TaskRender::SetGlobalRenderMask(previousMask);
    return shot;
}

void RendererOpenGLES2::ReleaseDeviceObjects() {
    if (m_CurrentProgram) m_CurrentProgram->Deactivate();
    m_CurrentProgram.reset();
    glUseProgram(0);
    for (const char* name : kProgramNames)
        if (m_Programs[name]) m_Programs[name]->Release();
    ReleaseBatchPrograms();
    DeleteGeometryObjects();
    m_currentTexture.reset();
    Renderer::ReleaseDeviceObjects();
}

std::shared_ptr<Shader> RendererOpenGLES2::GetProgram(const std::string& name) const {
    auto found = m_Programs.find(name);
    return found == m_Programs.end() ? nullptr : found->second;
}

}  // namespace KX
