/*
 * Records quads, lines and filled shapes as draw commands whose geometry goes into vertex and
 * index buffers shared through the renderer, and draws them in batches when a pass ends. Between
 * Begin and End, each draw combines the context's own settings with the tops of the transform,
 * colour, shader and clip stacks, builds a working quad, tests it against the current clip and
 * reserves buffer space for what remains. Passes can nest: the open contexts stand in one common
 * list, and an inner pass appends to the same buffers as the outer ones. When the buffers run
 * full, every open pass draws what it has recorded so far and recording starts again from empty
 * buffers. Pushes and pops must be balanced by the caller.
 */
#include "engine/graphics/Graphics.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/graphics/iRenderTarget.h"
#include "engine/math/Clipping.h"

namespace KX {

namespace {

// The contexts between Begin and End; the innermost is last.
KXVector<Graphics*>& ActiveContexts() {
    // One list serves all contexts. It holds plain pointers, so End and the destructor both have
    // to take the context out.
    static KXVector<Graphics*> contexts;
    return contexts;
}

bool HasPositiveSize(const Rectf& r) { return r.width > 0.0f && r.height > 0.0f; }

const ImageFrame* FramePointer(const std::shared_ptr<ImageFrame>& frame) { return frame.get(); }

// Copies the packed colour, not the four components, so whoever edits components directly must
// refresh the packed value first.
void WriteVertex(PackedVertex& out, const Vertex& v) {
    out.x = v.x;
    out.y = v.y;
    out.color = v.color.packed;
    out.u = v.u;
    out.v = v.v;
}

}  // namespace

Graphics::Graphics(Renderer* renderer, std::shared_ptr<iRenderTarget> target)
    : m_target(std::move(target)), m_renderer(renderer) {
    // The parameter has already been moved from, so the member is tested. A missing target is only
    // logged; DrawRecorded then draws nothing.
    if (!m_target) KX_LOG_ERROR("No rendertarget given.");
    // This bottom clip shape is the one Begin resizes to the drawing area on each pass, and
    // PopClipShape never removes it.
    m_clips.PushBack(std::make_shared<ClipShape>());
    m_commands.Resize(kInitialCommands);
}

Graphics::~Graphics() {
    // A context destroyed mid-pass must not stay on the active list.
    KXVector<Graphics*>& active = ActiveContexts();
    for (int i = active.Count() - 1; i >= 0; --i) {
        if (active[i] == this) {
            active.Erase(active.begin() + i);
            break;
        }
    }
}

const KXVector<Graphics*>& Graphics::GetActiveContexts() { return ActiveContexts(); }

void Graphics::CopySettings(const GraphicsSettings& settings) {
    GraphicsSettings::CopySettings(settings);
    m_originX = settings.GetOriginX();
    m_originY = settings.GetOriginY();
    m_drawn = false;
    // The context now has the node's origin and parameters, so a node whose
    // cached transform is up to date hands over exactly the matrices the
    // context would build: most nodes do not move from frame to frame.
    if (!settings.IsTransformDirty()) m_transformDirty = false;
}

void Graphics::ResetSettings() {
    GraphicsSettings::ResetSettings();
    m_originX = 0.0f;
    m_originY = 0.0f;
    m_drawn = false;
}

// Builds the matrix from the accumulated parent transform followed by the context's own settings.
// False tells the caller that neither contributed, so the vertices can stay as they are.
bool Graphics::ApplySettingsTransform(Matrix3x3& matrix) {
    bool changed = false;
    if (!m_transforms.IsEmpty() && !HasFlag(ignoreParentsTransform)) {
        matrix = m_transforms[m_transforms.Count() - 1];
        changed = true;
    }
    if (GraphicsSettings::ApplySettingsTransform(matrix)) changed = true;
    if (HasFlag(roundPos)) {
        // Rounds the translation to whole units with halves going down: 2.5 becomes 2 and 2.6
        // becomes 3. This comes last so that the parents' share is rounded too.
        matrix.m[2] = std::ceil(matrix.m[2] - 0.5f);
        matrix.m[5] = std::ceil(matrix.m[5] - 0.5f);
    }
    return changed;
}

// --- stacks ---

void Graphics::PushTransform(const Matrix3x3& matrix) {
    // Each entry is already the product of all those below it, so readers need only the top one.
    if (m_transforms.IsEmpty())
        m_transforms.PushBack(matrix);
    else
        m_transforms.PushBack(m_transforms[m_transforms.Count() - 1] * matrix);
}

void Graphics::PushTranslation(float x, float y) {
    Matrix3x3 t;
    t.SetTranslation(x, y);
    PushTransform(t);
}

// Pushes the matrix without combining it with the entry below, for a matrix that already includes
// its parents. PopTransform undoes it like any other push.
void Graphics::AppendTransform(const Matrix3x3& matrix) { m_transforms.PushBack(matrix); }

void Graphics::PopTransform() {
    if (!m_transforms.IsEmpty()) m_transforms.Resize(m_transforms.Count() - 1);
}

void Graphics::PushColor(const Color& color) {
    if (m_colors.IsEmpty())
        m_colors.PushBack(color);
    else
        m_colors.PushBack(m_colors[m_colors.Count() - 1] * color);
}

void Graphics::PushRGB(float r, float g, float b) {
    if (m_colors.IsEmpty()) {
        m_colors.PushBack(Color(1.0f, r, g, b));
    } else {
        const Color& top = m_colors[m_colors.Count() - 1];
        m_colors.PushBack(Color(top.alpha, r * top.red, g * top.green, b * top.blue));
    }
}

void Graphics::PushAlpha(float a) {
    if (m_colors.IsEmpty())
        m_colors.PushBack(Color(a));
    else
        m_colors.PushBack(m_colors[m_colors.Count() - 1].ScaleAlpha(a));
}

void Graphics::PopColor() {
    if (!m_colors.IsEmpty()) m_colors.Resize(m_colors.Count() - 1);
}

// Shaders replace each other instead of combining, so pushing an empty one hides those below it
// until it is popped.
void Graphics::PushShader(const ShaderRef& shader) { m_shaders.PushBack(shader); }

void Graphics::PushSecondShader(const ShaderRef& shader) { m_secondShaders.PushBack(shader); }

void Graphics::PopShader() {
    if (!m_shaders.IsEmpty()) m_shaders.Resize(m_shaders.Count() - 1);
}

void Graphics::PopSecondShader() {
    if (!m_secondShaders.IsEmpty()) m_secondShaders.Resize(m_secondShaders.Count() - 1);
}

// The shape is given in the coordinates of the current transform and converted here, so transforms
// pushed or popped later do not move it. Working on a copy leaves the caller's shape unchanged.
void Graphics::PushClipShape(const ClipShape& shape) {
    auto copy = std::make_shared<ClipShape>(shape);
    if (!m_transforms.IsEmpty()) copy->Transform(m_transforms[m_transforms.Count() - 1]);
    // Pushed shapes are intersected with each other, so the top entry alone describes the whole
    // clip. The first one pushed takes the place of the context's area shape and is not
    // intersected with it.
    if (m_clips.Count() > 1)
        m_clips.PushBack(IntersectShapes(*copy, *m_clips[m_clips.Count() - 1]));
    else
        m_clips.PushBack(copy);
}

void Graphics::PushClipRect(const Rectf& rect) {
    ClipShape shape;
    shape.SetRectangle(rect);
    PushClipShape(shape);
}

void Graphics::PopClipShape() {
    // The bottom entry belongs to the context.
    if (m_clips.Count() > 1) m_clips.Resize(m_clips.Count() - 1);
}

ShaderRef Graphics::GetShader() const {
    // The context's own shader wins over the stack. With ignoreParentsShader the own one is
    // returned even when it is empty.
    if (m_shader || m_shaders.IsEmpty() || HasFlag(ignoreParentsShader)) return m_shader;
    return m_shaders[m_shaders.Count() - 1];
}

ShaderRef Graphics::GetSecondShader() const {
    if (m_secondShader || m_secondShaders.IsEmpty() || HasFlag(ignoreParentsShader)) return m_secondShader;
    return m_secondShaders[m_secondShaders.Count() - 1];
}

Color Graphics::GetCurrentColor() const {
    if (m_colors.IsEmpty()) return m_color;
    Color c = m_colors[m_colors.Count() - 1] * m_color;
    // The flags put the context's own components back after the multiplication, alpha and colour
    // independently of each other.
    if (HasFlag(ignoreParentsAlpha)) c.alpha = m_color.alpha;
    if (HasFlag(ignoreParentsColor)) {
        c.red = m_color.red;
        c.green = m_color.green;
        c.blue = m_color.blue;
    }
    // Components were assigned directly above, and vertices are written from the packed value, so
    // it must be brought up to date.
    c.UpdatePacked();
    return c;
}

// --- passes ---

bool Graphics::Begin() {
    m_drawing = true;
    if (!m_renderer) return false;
    KXVector<Graphics*>& active = ActiveContexts();
    // Only the outermost pass opens the buffers, starting them afresh. A nested pass finds them
    // open and appends behind the outer geometry.
    if (active.IsEmpty()) {
        if (!m_renderer->OpenVertexBuffer(true)) return false;
        if (!m_renderer->OpenIndexBuffer(true)) {
            // Closed again so that a failed start does not leave the vertex buffer locked.
            m_renderer->CloseVertexBuffer();
            return false;
        }
    }
    m_commandCount = 0;
    m_drawnThisPass = false;
    active.PushBack(this);

    const WindowMetrics window = m_renderer->GetWindowMetrics();
    const float targetWidth = m_target ? static_cast<float>(m_target->GetWidth()) : 0.0f;
    const float targetHeight = m_target ? static_cast<float>(m_target->GetHeight()) : 0.0f;
    // The area takes the largest of the framebuffer, the window in units and the target. A
    // framebuffer of 1920 x 1080, a window of 1280 x 720 and a target of 512 x 512 give 1920 x
    // 1080.
    float w = kMinAreaWidth;
    w = std::fmax(w, static_cast<float>(window.framebufferWidth));
    w = std::fmax(w, static_cast<float>(window.unitWidth));
    w = std::fmax(w, targetWidth);
    float h = static_cast<float>(window.framebufferHeight);
    h = std::fmax(h, static_cast<float>(window.unitHeight));
    h = std::fmax(h, targetHeight);
    m_area = Rectf(0.0f, 0.0f, w, h);
    const float s = window.scaleFactor;
    // DrawImage checks against this scaled area to drop images that lie wholly outside before any
    // clipping is done.
    m_scaledArea = Rectf(m_area.x * s, m_area.y * s, m_area.width * s, m_area.height * s);

    const float mx = m_area.width < 0.0f ? -kClipMargin : kClipMargin;
    const float my = m_area.height < 0.0f ? -kClipMargin : kClipMargin;
    // The margin is added on both sides, hence twice in the size: the shape runs from -margin to
    // width + margin.
    m_clips[0]->SetRectangle(Rectf(m_area.x - mx, m_area.y - my, m_area.width + 2.0f * mx, m_area.height + 2.0f * my));
    return true;
}

bool Graphics::End() {
    m_drawing = false;
    if (!m_renderer) return true;
    // The buffers have to be closed first because DrawRecorded opens and closes them itself.
    m_renderer->CloseVertexBuffer();
    m_renderer->CloseIndexBuffer();
    const bool result = DrawRecorded();
    const bool discard = !result;

    KXVector<Graphics*>& active = ActiveContexts();
    for (int i = active.Count() - 1; i >= 0; --i) {
        if (active[i] == this) {
            active.Erase(active.begin() + i);
            break;
        }
    }
    // An outer pass is still recording and needs the buffers open again, since ReserveCommand
    // refuses space in buffers that are not locked.
    if (!active.IsEmpty()) {
        m_renderer->OpenVertexBuffer(discard);
        m_renderer->OpenIndexBuffer(discard);
    } else {
        m_renderer->SetActiveTarget(m_renderer->GetMainTarget());
    }
    m_drawnThisPass = false;
    return result;
}

// Draws the commands recorded so far and empties the record, so a second call without new commands
// draws nothing. The result is true when nothing was drawn, otherwise it tells whether the
// renderer needed the target unbound.
bool Graphics::DrawRecorded() {
    bool unbound = true;
    if (m_commandCount > 0 && m_target && m_target->CanDraw()) {
        m_renderer->SetActiveTarget(m_target);
        // A pass that already drew part of its commands goes on over what it drew.
        m_renderer->SetContinuingPass(m_drawnThisPass);
        m_renderer->SetupViewport();
        // The continuing mark is meant for the viewport setup alone and is taken back at once, so
        // it cannot reach another context's pass.
        m_renderer->SetContinuingPass(false);
        m_target->Bind();
        m_renderer->OpenIndexBuffer(false);
        m_renderer->OpenVertexBuffer(false);
        // Merging below looks only at direct neighbours, so the commands must be in their final
        // order before it starts.
        m_grouping.Regroup(&m_commands[0], m_commandCount, *m_renderer);
        // Each group of merged commands moves to the front, in order, and
        // the renderer gets them all at once.
        int groups = 0;
        int i = 0;
        while (i < m_commandCount) {
            // Records between the last group and i have already been merged into a group, so they
            // can be swapped back out of the way. With A, A, B the first two become group 0, and B
            // is then swapped from slot 2 into slot 1.
            if (groups != i) std::swap(m_commands[groups], m_commands[i]);
            DrawCommand& group = m_commands[groups];
            int next = i + 1;
            // A neighbour joins the group only when its geometry follows on
            // directly in both buffers: a nested pass may have reserved the
            // ranges in between, and those belong to another target.
            while (next < m_commandCount && group.CanMergeWith(m_commands[next]) &&
                   m_commands[next].firstVertex == group.firstVertex + group.vertexCount &&
                   (group.indexCount == 0 || m_commands[next].indexCount == 0 ||
                    m_commands[next].firstIndex == group.firstIndex + group.indexCount)) {
                // Two quads at vertices 0 and 4 and indices 0 and 6 become one command of 8
                // vertices and 12 indices. The sums also move the point at which the next
                // neighbour has to begin.
                group.vertexCount += m_commands[next].vertexCount;
                group.indexCount += m_commands[next].indexCount;
                ++next;
            }
            ++groups;
            i = next;
        }
        m_renderer->DrawCommands(&m_commands[0], groups);
        m_renderer->CloseVertexBuffer();
        m_renderer->CloseIndexBuffer();
        unbound = m_renderer->NeedsTargetUnbind();
        if (unbound) m_target->Unbind();
        // Later batches of the same pass see this and continue over the picture; Begin and End
        // reset it.
        m_drawnThisPass = true;
    }
    // The records stay for the next pass, but not the textures and shaders
    // they point to: those must not be kept alive by a pass that has ended.
    for (int i = 0; i < m_commandCount; ++i) {
        m_commands[i].texture.reset();
        m_commands[i].shader.reset();
        m_commands[i].secondShader.reset();
    }
    m_commandCount = 0;
    return unbound;
}

bool Graphics::DrawAndStartBuffersAgain() {
    const KXVector<Graphics*>& active = ActiveContexts();
    if (active.IsEmpty()) return false;
    // Drawing the open passes switches the active target from one to the next, so the current one
    // is remembered and put back afterwards.
    const std::shared_ptr<iRenderTarget> activeTarget = m_renderer->GetActiveTarget();
    m_renderer->CloseVertexBuffer();
    m_renderer->CloseIndexBuffer();
    // Every open pass has geometry in the buffers: each draws what it holds
    // into its own target, outermost first, before the buffers start over.
    for (Graphics* context : active) context->DrawRecorded();
    m_renderer->SetActiveTarget(activeTarget);
    // Opened as new: all geometry recorded until now has been drawn, and every open context's
    // command count is back at zero.
    if (!m_renderer->OpenVertexBuffer(true)) return false;
    if (!m_renderer->OpenIndexBuffer(true)) {
        m_renderer->CloseVertexBuffer();
        return false;
    }
    return true;
}

// --- reservation and submission ---

DrawCommand& Graphics::ReserveCommand(int vertexCount, int indexCount) {
    // Claims a command and its ranges in the shared buffers. On failure the returned record has
    // null buffers, which callers must check before writing. The reference holds only until the
    // next reservation, because growing the list can move the records.
    if (m_commandCount >= m_commands.Count()) m_commands.Resize(m_commandCount + kCommandGrowth);

    VertexBuffer* vb = m_renderer ? m_renderer->GetVertexBuffer().get() : nullptr;
    IndexBuffer* ib = m_renderer ? m_renderer->GetIndexBuffer().get() : nullptr;
    // A buffer has to be open only if something is wanted from it, so lines without indices do not
    // need the index buffer.
    const bool locked =
        (vertexCount <= 0 || (vb && vb->GetLockCount() > 0)) && (indexCount <= 0 || (ib && ib->GetLockCount() > 0));
    // With a capacity of 1000 vertices and 998 used, four more do not fit. The index test is
    // strict, so a request that would fill the index buffer exactly is turned down.
    const auto fits = [&](int usedVertices, int usedIndices) {
        return (!vb || usedVertices + vertexCount <= vb->GetCapacity()) &&
               (!ib || indexCount <= 0 || usedIndices + indexCount < ib->GetCapacity());
    };
    bool ok = locked && fits(vb ? vb->GetUsed() : 0, ib ? ib->GetUsed() : 0);
    // Full buffers are drawn and started again, so a busy pass loses nothing;
    // only what would not fit even into empty buffers is left out.
    if (locked && !ok && vb && vb->GetUsed() > 0 && fits(0, 0) && DrawAndStartBuffersAgain())
        ok = fits(vb->GetUsed(), ib ? ib->GetUsed() : 0);
    // Fetched only now, since restarting the buffers sets m_commandCount back to zero and the slot
    // would otherwise be the wrong one.
    DrawCommand& record = m_commands[m_commandCount];
    if (!ok) {
        // The count is not raised on this path, so the slot is used again by the next reservation
        // and the empty record is never drawn.
        record.vertexCount = 0;
        record.firstVertex = 0;
        record.firstIndex = 0;
        record.indexCount = 0;
        record.vertexBuffer = nullptr;
        record.indexBuffer = nullptr;
        return record;
    }
    record.vertexCount = vertexCount;
    record.firstVertex = vb ? vb->GetUsed() : 0;
    record.vertexBuffer = vb;
    // The range is marked as used before any vertex is written, so whatever reserves next, in this
    // pass or a nested one, starts behind it.
    if (vb) vb->SetUsed(vb->GetUsed() + vertexCount);
    if (indexCount > 0) {
        record.indexCount = indexCount;
        record.firstIndex = ib ? ib->GetUsed() : 0;
        record.indexBuffer = ib;
        if (ib) ib->SetUsed(ib->GetUsed() + indexCount);
    } else {
        record.indexCount = 0;
        record.firstIndex = 0;
        record.indexBuffer = nullptr;
    }
    ++m_commandCount;
    return record;
}

void Graphics::FillCommand(DrawCommand& command, const ImageFrame* frame, bool blended) const {
    // The command shares ownership of the texture, which keeps it alive until DrawRecorded has
    // drawn and released it.
    if (frame)
        command.texture = frame->GetImageData();
    else
        command.texture.reset();
    command.shader = GetShader();
    command.secondShader = GetSecondShader();
    command.blendMode = m_blendMode;
    command.blended = blended;
    // Triangle lists are the default; line drawing overrides kind and strip, and must do so after
    // this call.
    command.kind = ePrimitiveTriangles;
    command.strip = ePrimitiveList;
}

void Graphics::SubmitQuad(const Quad& quad, const ImageFrame* frame, bool blended) {
    if (!HasPositiveSize(quad.GetBounds())) return;
    DrawCommand& command = ReserveCommand(4, 6);
    // No space could be reserved, so the quad is left out.
    if (!command.vertexBuffer || !command.indexBuffer) return;
    FillCommand(command, frame, blended);
    PackedVertex* vertices = command.GetVertexData();
    if (!vertices) return;
    for (int k = 0; k < 4; ++k) WriteVertex(vertices[k], quad.GetVertex(k));
    m_renderer->UploadCommandVertices(command);
    if (m_renderer->DeclinesGeometry()) return;
    if (uint16_t* indices = command.GetIndexData()) {
        // Indices count from the start of the shared buffer, not from this quad. A quad whose
        // first vertex is 8 gets 8, 9, 10 and 8, 10, 11.
        const uint16_t f = static_cast<uint16_t>(command.firstVertex);
        const uint16_t pattern[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) indices[k] = static_cast<uint16_t>(f + pattern[k]);
    }
}

void Graphics::SubmitFans(const VertexFans& fans, const ImageFrame* frame, bool blended) {
    const int triangles = fans.GetTriangleCount();
    if (triangles == 0) return;
    // A fan of n points makes n - 2 triangles, so the points number two per fan more than the
    // triangles. Fans of 5 and 3 points give 4 triangles, 8 vertices and 12 indices.
    DrawCommand& command = ReserveCommand(triangles + 2 * fans.fans.Count(), 3 * triangles);
    if (!command.vertexBuffer || !command.indexBuffer) return;
    FillCommand(command, frame, blended);
    if (m_renderer->DeclinesGeometry()) return;
    PackedVertex* vertices = command.GetVertexData();
    uint16_t* indices = command.GetIndexData();
    if (!vertices || !indices) return;
    int written = 0;
    for (const VertexFans::Fan& fan : fans.fans) {
        const int n = fan.Count();
        // Fewer than three points enclose no area; skipping them leaves written unchanged, so the
        // next fan follows on without a gap.
        if (n < 3) continue;
        const int f = command.firstVertex + written;
        for (int k = 0; k < n; ++k) WriteVertex(vertices[written + k], fan[k]);
        // Every triangle starts at the fan's first point: four points from f give f, f+1, f+2 and
        // f, f+2, f+3.
        for (int k = 0; k + 2 < n; ++k) {
            *indices++ = static_cast<uint16_t>(f);
            *indices++ = static_cast<uint16_t>(f + k + 1);
            *indices++ = static_cast<uint16_t>(f + k + 2);
        }
        written += n;
    }
    m_renderer->UploadCommandVertices(command);
}

// --- drawing ---

void Graphics::BuildQuad(bool textured) {
    if (!m_quad) {
        m_workQuad.Reset();
        return;
    }
    // Trimming, transforming and colouring all happen on this copy, so the quad set on the context
    // can be drawn again unchanged.
    m_workQuad = *m_quad;
    const ImageFrame* frame = FramePointer(m_imageFrame);
    // A trimmed image keeps its place within the full picture: the quad shrinks to the drawn part
    // and moves by the trim offset. With a full width of 100, a drawn width of 50 and an offset of
    // 10, a quad from x 20 to 120 becomes 30 to 80.
    if (textured && frame && !frame->IsUntrimmed() && frame->GetFullWidth() != 0 && frame->GetFullHeight() != 0) {
        // Copied before the corners move, so that all four are scaled about the same origin.
        const Rectf b = m_workQuad.GetBounds();
        const float sx = static_cast<float>(frame->GetDrawnWidth()) / static_cast<float>(frame->GetFullWidth());
        const float sy = static_cast<float>(frame->GetDrawnHeight()) / static_cast<float>(frame->GetFullHeight());
        const float ox = static_cast<float>(frame->GetOffsetX(IsFlippedHorizontally()));
        const float oy = static_cast<float>(frame->GetOffsetY(IsFlippedVertically()));
        for (int k = 0; k < 4; ++k) {
            Vertex& v = m_workQuad.EditVertex(k);
            v.x = (v.x - b.x) * sx + b.x + ox;
            v.y = (v.y - b.y) * sy + b.y + oy;
        }
    }
    Matrix3x3 m;
    if (ApplySettingsTransform(m)) {
        // A matrix that only moves needs no full transformation of the corners.
        if (m.IsLinearIdentity())
            m_workQuad.Translate(Pointf(m.m[2], m.m[5]));
        else
            m_workQuad.Transform(m);
    }
}

int Graphics::ClassifyWorkingQuad() const {
    // With the test skipped, the quad counts as inside and is submitted unclipped.
    if (HasFlag(skipClipTest) || m_clips.IsEmpty()) return eClipInside;
    // The top shape is enough, as it already contains the intersection with the pushed shapes
    // below it.
    return ClassifyQuad(m_workQuad, *m_clips[m_clips.Count() - 1]);
}

void Graphics::ClipAndSubmit(int classification, const ImageFrame* frame, bool blended, int mask) {
    if (classification == eClipPartial) {
        // The mask names the vertex values to carry over to the cut edges; untextured callers
        // leave out the texture coordinates.
        ClipQuad(m_workQuad, *m_clips[m_clips.Count() - 1], m_clipOutput, mask);
        // If the clipped result is still a single quad it takes the simpler quad path; otherwise
        // it is submitted as triangle fans.
        if (m_clipOutput.whole)
            SubmitQuad(*m_clipOutput.whole, frame, blended);
        else
            SubmitFans(m_clipOutput, frame, blended);
    } else if (classification == eClipInside) {
        SubmitQuad(m_workQuad, frame, blended);
    }
}

void Graphics::Draw() {
    switch (m_drawKind) {
        case eDrawColor: DrawColor(); break;
        case eDrawLines: DrawLines(); break;
        default: DrawImage(); break;
    }
}

void Graphics::DrawAt(float dx, float dy) {
    m_originX += dx;
    m_originY += dy;
    // The transform depends on the origin, so it is marked stale both after the shift and after
    // the shift is undone; otherwise the next draw could use the wrong position.
    MarkTransformDirty();
    Draw();
    m_originX -= dx;
    m_originY -= dy;
    MarkTransformDirty();
}

void Graphics::DrawImage() {
    const Color color = GetCurrentColor();
    const ImageFrame* frame = FramePointer(m_imageFrame);
    // The cheap reasons for drawing nothing are tested before the working quad is built.
    if (color.alpha == 0.0f || !frame || !m_quad || !HasPositiveSize(m_quad->GetBounds())) return;
    BuildQuad(true);
    const Rectf& b = m_workQuad.GetBounds();
    const Rectf& s = m_scaledArea;
    if (!HasPositiveSize(b) || s.width < 0.0f || s.height < 0.0f) return;
    // Images that merely touch the area's edge count as outside. Writing the test as a negated
    // overlap also drops bounds that are not numbers.
    if (!(b.x < s.x + s.width && b.x + b.width > s.x && b.y < s.y + s.height && b.y + b.height > s.y)) return;
    // Classified before any texture work: a hidden quad costs nothing more.
    const int cls = ClassifyWorkingQuad();
    if (cls == eClipHidden) return;

    const bool flipH = IsFlippedHorizontally();
    const bool flipV = IsFlippedVertically();
    const bool covers = frame->CoversTextureWidth() && frame->CoversTextureHeight();
    const Rectf t(frame->GetU(), frame->GetV(), frame->GetDU(), frame->GetDV());
    // The tile rectangle is relative to the frame, so on a larger texture it is mapped into the
    // frame's part. A tile at x 0.5 of width 0.5 in a frame at u 0.25 spanning 0.5 starts at u 0.5
    // and spans 0.25.
    if (m_tileRect != Rectf(0.0f, 0.0f, 1.0f, 1.0f)) {
        if (covers)
            m_workQuad.MapTexCoords(m_tileRect, flipH, flipV);
        else
            m_workQuad.MapTexCoords(Rectf(m_tileRect.x * t.width + t.x, m_tileRect.y * t.height + t.y,
                                          m_tileRect.width * t.width, m_tileRect.height * t.height),
                                    flipH, flipV);
    } else if (!covers || flipH || flipV) {
        // Not reached for an unflipped frame that covers its texture: the quad's own coordinates
        // already fit and are kept.
        m_workQuad.MapTexCoords(t, flipH, flipV);
    }
    m_workQuad.MultiplyColor(color);

    // A translucent colour always blends. For an opaque one the blend mode decides, from the
    // image's alpha channel, a fixed no, or the useAlpha flag.
    bool blended = color.alpha < 1.0f;
    if (!blended) {
        const std::shared_ptr<ImageData>& data = frame->GetImageData();
        switch (m_blendMode) {
            case eBlendBlend:
            case eBlendCopy: blended = data && data->HasAlpha(); break;
            case eBlendCopyColor: blended = false; break;
            default: blended = HasFlag(useAlpha); break;
        }
    }
    ClipAndSubmit(cls, frame, blended, kClipColor | kClipTexCoords);
}

void Graphics::DrawColor() {
    if (!m_quad || !HasPositiveSize(m_quad->GetBounds())) return;
    BuildQuad(false);
    const int cls = ClassifyWorkingQuad();
    if (cls == eClipHidden) return;
    m_workQuad.MultiplyColor(GetCurrentColor());
    // Submitted as blended whatever the colour's alpha is, and with no texture coordinates to
    // clip.
    ClipAndSubmit(cls, nullptr, true, kClipColor);
}

void Graphics::DrawLines() {
    if (!m_quad || !HasPositiveSize(m_quad->GetBounds())) return;
    BuildQuad(false);
    InsetTrailingEdges(m_workQuad);
    // Outlines go straight to recording, without the clip classification that filled quads pass
    // through.
    RecordOutline(m_workQuad);
}

void Graphics::DrawOutline(bool inset) {
    if (!m_quad || !HasPositiveSize(m_quad->GetBounds())) return;
    BuildQuad(false);
    if (inset) InsetTrailingEdges(m_workQuad);
    RecordOutline(m_workQuad);
}

void Graphics::RecordOutline(const Quad& quad) {
    DrawCommand& command = ReserveCommand(5, 0);
    if (!command.vertexBuffer) return;
    FillCommand(command, nullptr, true);
    command.kind = ePrimitiveLines;
    command.strip = ePrimitiveStrip;
    PackedVertex* vertices = command.GetVertexData();
    if (!vertices) return;
    const uint32_t packed = GetCurrentColor().packed;
    // The first corner is repeated to close the strip: five vertices make the four edges, so no
    // indices are needed.
    const int corners[5] = {0, 1, 2, 3, 0};
    for (int k = 0; k < 5; ++k) {
        const Vertex& v = quad.GetVertex(corners[k]);
        // The context's current colour is used for every corner; colours stored in the quad's
        // vertices do not show in an outline.
        vertices[k] = PackedVertex{v.x, v.y, packed, 0.0f, 0.0f};
    }
}

void Graphics::DrawLine(float x1, float y1, float x2, float y2) {
    Pointf a(x1, y1), b(x2, y2);
    Matrix3x3 m;
    // The end points are transformed here, because the buffers hold final positions.
    if (ApplySettingsTransform(m)) {
        Matrix3x3::TransformPoint(a, m);
        Matrix3x3::TransformPoint(b, m);
    }
    DrawCommand& command = ReserveCommand(2, 0);
    if (!command.vertexBuffer) return;
    FillCommand(command, nullptr, true);
    // Set after FillCommand, which would otherwise put the triangle defaults back.
    command.kind = ePrimitiveLines;
    command.strip = ePrimitiveList;
    PackedVertex* vertices = command.GetVertexData();
    if (!vertices) return;
    const uint32_t packed = GetCurrentColor().packed;
    vertices[0] = PackedVertex{a.x, a.y, packed, 0.0f, 0.0f};
    vertices[1] = PackedVertex{b.x, b.y, packed, 0.0f, 0.0f};
}

void Graphics::FillRectangle(const Rectf& rect) {
    // Uses the working quad directly, so it needs no quad on the context and leaves one that is
    // set unchanged.
    m_workQuad.SetRectangle(rect);
    Matrix3x3 m;
    if (ApplySettingsTransform(m)) m_workQuad.Transform(m);
    if (!HasPositiveSize(m_workQuad.GetBounds())) return;
    const int cls = ClassifyWorkingQuad();
    if (cls == eClipHidden) return;
    // The colour is set, not multiplied in, because the working quad's vertices may still carry
    // the colours of the previous draw.
    m_workQuad.SetColor(GetCurrentColor());
    ClipAndSubmit(cls, nullptr, true, kClipColor);
}

}  // namespace KX
