#pragma once
// A drawing context. Between Begin and End the render walk pushes each node's
// transform, colour, shaders and clip shape, copies the node's render state in
// and lets it draw. Drawing builds the node's quad, transforms it, maps its
// texture coordinates, tints it, culls and cuts it against the current clip
// shape on the processor, and appends its vertices and indices straight into
// the renderer's shared buffers as one draw command. End hands the commands to
// the renderer, drawing each run of compatible neighbours with one call, after
// bringing commands of one blend mode together wherever that changes no pixel.
// Contexts may nest (drawing into an image while another pass is open); the
// innermost ends first. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/core/KXVector.h"
#include "engine/graphics/CommandGrouping.h"
#include "engine/graphics/DrawCommand.h"
#include "engine/graphics/GraphicsSettings.h"
#include "engine/math/Fans_t.h"
#include "engine/math/Quad.h"

namespace KX {

class ImageFrame;
class Renderer;
class iRenderTarget;

class Graphics : public GraphicsSettings, public BaseObject {
public:
    // Records made up front; the array grows by kCommandGrowth when full.
    static constexpr int kInitialCommands = 20;
    static constexpr int kCommandGrowth = 100;
    // How far beyond the drawing area the bottom clip rectangle reaches.
    static constexpr float kClipMargin = 1024.0f;
    // The narrowest drawing area used for culling.
    static constexpr float kMinAreaWidth = 2427.0f;

    // Without a render target the context logs an error and never draws.
    Graphics(Renderer* renderer, std::shared_ptr<iRenderTarget> target);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics() override;

    // The base copy, then the source's origin; drawn is cleared.
    void CopySettings(const GraphicsSettings& settings) override;
    void ResetSettings() override;
    float GetOriginX() const override { return m_originX; }
    float GetOriginY() const override { return m_originY; }
    // M becomes the top of the transform stack (unless ignoreParentsTransform),
    // then the node's own transform; roundPos rounds the translation to whole
    // pixels (halves down). True when M changed.
    bool ApplySettingsTransform(Matrix3x3& matrix) override;

    // --- stacks ---
    void PushTransform(const Matrix3x3& matrix);  // top·M
    void PushTranslation(float x, float y);
    void AppendTransform(const Matrix3x3& matrix);  // M as it is
    void PopTransform();
    void PushColor(const Color& color);  // top·c
    void PushRGB(float r, float g, float b);
    void PushAlpha(float a);
    void PopColor();
    void PushShader(const ShaderRef& shader);
    void PushSecondShader(const ShaderRef& shader);
    void PopShader();
    void PopSecondShader();
    // Copies the shape, transforms it by the top transform, and intersects it
    // with the top clip shape unless only the bottom entry is there.
    void PushClipShape(const ClipShape& shape);
    void PushClipRect(const Rectf& rect);
    void PopClipShape();

    // The shaders in force: the own one, or the stack's top.
    ShaderRef GetShader() const;
    ShaderRef GetSecondShader() const;
    // The own colour under the colour stack's top, as the ignoreParents* flags allow.
    Color GetCurrentColor() const;

    const KXVector<Matrix3x3>& GetTransformStack() const { return m_transforms; }
    const KXVector<Color>& GetColorStack() const { return m_colors; }
    const KXVector<ClipShapePtr>& GetClipStack() const { return m_clips; }
    const KXVector<ShaderRef>& GetShaderStack() const { return m_shaders; }
    const KXVector<ShaderRef>& GetSecondShaderStack() const { return m_secondShaders; }

    // --- passes ---
    // False when the renderer cannot open its buffers.
    bool Begin();
    // True when nothing was drawn, else the renderer's answer after drawing.
    bool End();

    // Draws the current render state by its draw kind ("image", "color", "lines").
    void Draw();
    // The same with the origin moved by (dx, dy) for this one draw.
    void DrawAt(float dx, float dy);
    void DrawLine(float x1, float y1, float x2, float y2);
    // The node quad's outline, pulled in on its right and bottom edges when inset.
    void DrawOutline(bool inset);
    void FillRectangle(const Rectf& rect);

    // One triangle command for a quad or for a fan set (which holds no quad);
    // the frame's image data is the command's texture.
    void SubmitQuad(const Quad& quad, const ImageFrame* frame, bool blended);
    void SubmitFans(const VertexFans& fans, const ImageFrame* frame, bool blended);
    // The record to fill for v vertices and i indices. When the buffers are
    // too full, every open pass first draws what they hold and they start
    // again. When even empty buffers cannot take them, the record has no
    // buffers, nothing is counted and the caller writes nothing. Valid until
    // the next reservation.
    DrawCommand& ReserveCommand(int vertexCount, int indexCount);
    // The working quad from the node quad, narrowed to a trimmed frame when
    // textured, and transformed.
    void BuildQuad(bool textured);

    // --- state ---
    Renderer* GetRenderer() const { return m_renderer; }
    const std::shared_ptr<iRenderTarget>& GetRenderTarget() const { return m_target; }
    bool IsDrawing() const { return m_drawing; }
    bool WasDrawn() const { return m_drawn; }
    void SetDrawn(bool drawn) { m_drawn = drawn; }
    const Rectf& GetArea() const { return m_area; }
    const Rectf& GetScaledArea() const { return m_scaledArea; }
    const Quad& GetWorkingQuad() const { return m_workQuad; }
    int GetCommandCount() const { return m_commandCount; }
    const DrawCommand& GetCommand(int index) const { return m_commands[index]; }
    int GetCommandCapacity() const { return m_commands.Count(); }
    // The contexts between Begin and End, outermost first.
    static const KXVector<Graphics*>& GetActiveContexts();

private:
    void DrawImage();
    void DrawColor();
    void DrawLines();
    void RecordOutline(const Quad& quad);
    // Submits the working quad as its classification says: whole, clipped
    // against the top clip shape, or not at all.
    void ClipAndSubmit(int classification, const ImageFrame* frame, bool blended, int mask);
    // 0 inside (or no test), 1 hidden, 2 to be clipped.
    int ClassifyWorkingQuad() const;
    void FillCommand(DrawCommand& command, const ImageFrame* frame, bool blended) const;
    // Draws the recorded commands into the target and forgets them; whether
    // the target was unbound afterwards (true when nothing was drawn).
    bool DrawRecorded();
    // Every open pass draws what it recorded; the buffers are then opened
    // from their start. False when they cannot be opened again.
    bool DrawAndStartBuffersAgain();

    std::shared_ptr<iRenderTarget> m_target;
    Renderer* m_renderer;
    KXVector<ClipShapePtr> m_clips;
    KXVector<Matrix3x3> m_transforms;
    KXVector<Color> m_colors;
    KXVector<ShaderRef> m_shaders;
    KXVector<ShaderRef> m_secondShaders;
    Rectf m_area;
    Rectf m_scaledArea;
    Quad m_workQuad;
    VertexFans m_clipOutput;
    KXVector<DrawCommand> m_commands;
    int m_commandCount = 0;
    CommandGrouping m_grouping;
    bool m_drawing = false;
    bool m_drawnThisPass = false;  // part of this pass is already in the target
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    bool m_drawn = false;
};

}  // namespace KX
