#pragma once
// The render state of everything that draws: transform parameters (scale,
// skew, rotation, anchor, pivot), colour, texture sub-rectangle and flips,
// blend mode, draw kind, image frame, two shader objects, the node quad (the
// area the node draws in, in its own coordinates) and the flag word saying
// what a node takes from its parents and passes to its children. It caches
// the local transform and its inverse and rebuilds them only when a setting
// changed. The second base of every sprite and the base of the drawing context.

#include <cstdint>
#include <memory>

#include "engine/core/BaseObject.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/AnchorPoint.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Point_t.h"
#include "engine/math/Quad.h"
#include "engine/math/Rectangle_t.h"

namespace KX {

class ImageFrame;
class LuaVar;

class GraphicsSettings : public Interface {
public:
    GraphicsSettings();
    // Shares the frame and shaders, copies the node quad into an owned one.
    GraphicsSettings(const GraphicsSettings& other);
    GraphicsSettings& operator=(const GraphicsSettings& other);
    ~GraphicsSettings() override;

    virtual void CopySettings(const GraphicsSettings& other);
    virtual void ResetSettings();
    // Reads a description table; Describe writes back what differs from the defaults.
    virtual void Setup(const LuaVar& description);
    virtual void Describe(LuaVar& table) const;
    virtual void SetRGB(const Color& color);
    virtual void SetColor32(uint32_t packed);
    virtual void SetColor(const Color& color);
    virtual void SetAlpha(float alpha);
    virtual void SetTileRect(const Rectf& rect);
    virtual void SetFlipHorizontal(bool on);
    virtual void SetFlipVertical(bool on);
    virtual void SetBlendMode(int32_t blendMode);
    virtual void SetImageFrame(const std::shared_ptr<ImageFrame>& frame);
    // The frame's full (untrimmed) size in whole pixels; 0 without a frame.
    virtual int GetImageFrameWidth() const;
    virtual int GetImageFrameHeight() const;
    virtual void UpdateTransform();
    virtual bool HasTransform();
    // M = M·local·T(-anchor); true when M changed.
    virtual bool ApplySettingsTransform(Matrix3x3& matrix);
    // The node's position (a sprite's x and y); 0 in the base.
    virtual float GetOriginX() const;
    virtual float GetOriginY() const;
    virtual void SetSkewX(float skew);
    virtual void SetSkewY(float skew);
    virtual void SetScaleX(float scale);
    virtual void SetScaleY(float scale);
    virtual Pointf GetScale() const;
    virtual void SetScale(const Pointf& scale);
    virtual void SetUniformScale(float scale);
    // Radians.
    virtual void SetRotation(float rotation);
    virtual void SetAnchorKind(int kind);
    virtual void SetAnchor(const AnchorPoint& anchor);
    virtual void SetAnchorPosition(float x, float y);
    virtual void SetPivotKind(int kind);
    virtual void SetPivot(const AnchorPoint& pivot);
    virtual void SetPivotPosition(float x, float y);
    virtual bool GetLinkPivot() const;
    virtual void SetLinkPivot(bool link);

    // Mark the transform dirty and resolve against a new frame size.
    void ResolveAnchor(float width, float height);
    void ResolvePivot(float width, float height);

    // Sets or clears a flag bit; returns whether it was set before.
    bool SetFlag(uint32_t flag, bool on);
    bool HasFlag(uint32_t flag) const { return (m_flags & flag) != 0; }
    uint32_t GetFlags() const { return m_flags; }

    // The node quad: made (or reset) from a rectangle, copied from a quad, or
    // shared with the caller (then not owned).
    void SetClipRect(const Rectf& rect);
    void SetClipShape(const Quad& quad);
    void ShareClipQuad(const std::shared_ptr<Quad>& quad);
    const std::shared_ptr<Quad>& GetClipQuad() const { return m_quad; }
    bool IsClipQuadOwned() const { return m_quadOwned; }

    float GetSkewX() const { return m_skewX; }
    float GetSkewY() const { return m_skewY; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    float GetRotation() const { return m_rotation; }
    const AnchorPoint& GetAnchor() const { return m_anchor; }
    const AnchorPoint& GetPivot() const { return m_pivot; }
    const Matrix3x3& GetLocalMatrix() const { return m_localMatrix; }
    // Built on first use after each rebuild of the local transform.
    const Matrix3x3& GetInverseMatrix() const;
    bool IsTransformDirty() const { return m_transformDirty; }
    void MarkTransformDirty() { m_transformDirty = true; }
    const Color& GetColor() const { return m_color; }
    const Rectf& GetTileRect() const { return m_tileRect; }
    uint32_t GetFlip() const { return m_flip; }
    bool IsFlippedHorizontally() const { return (m_flip & eFlipHorizontal) != 0; }
    bool IsFlippedVertically() const { return (m_flip & eFlipVertical) != 0; }
    int32_t GetBlendMode() const { return m_blendMode; }
    const std::shared_ptr<ImageFrame>& GetImageFrame() const { return m_imageFrame; }
    const ShaderRef& GetOwnShader() const { return m_shader; }
    const ShaderRef& GetOwnSecondShader() const { return m_secondShader; }
    void SetShader(const ShaderRef& shader) { m_shader = shader; }
    void SetSecondShader(const ShaderRef& shader) { m_secondShader = shader; }
    int32_t GetDrawKind() const { return m_drawKind; }
    void SetDrawKind(int32_t kind) { m_drawKind = kind; }
    bool IsAspectRatioCorrected() const { return m_aspectRatioCorrected; }
    void SetAspectRatioCorrected(bool on);
    void SetRoundPos(bool on) { SetFlag(roundPos, on); }

    // Adds the "roundPos" (write only) and "aspectRatioCorrected" properties
    // to a class table's setters and getters.
    static void RegisterLuaProperties(LuaVar& classTable);

protected:
    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    AnchorPoint m_anchor;
    AnchorPoint m_pivot;
    bool m_linkPivot = true;
    Matrix3x3 m_localMatrix;
    mutable Matrix3x3 m_inverseMatrix;
    // The inverse is only needed for hit tests, so it is built when asked for
    // from the arguments the local transform was built with.
    struct TransformArgs {
        float x, y;
        Pointf pivot;
        float rotation, scaleX, scaleY, skewX, skewY;
    };
    TransformArgs m_transformArgs{};
    mutable bool m_inverseDirty = false;
    bool m_hasTransform = false;
    bool m_transformDirty = true;
    Color m_color;
    Rectf m_tileRect{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t m_flip = eFlipNone;
    int32_t m_blendMode = eBlendBlend;
    std::shared_ptr<ImageFrame> m_imageFrame;
    ShaderRef m_shader;
    ShaderRef m_secondShader;
    uint32_t m_flags = kDefaultGraphicsSettingsFlags;
    int32_t m_drawKind = eDrawImage;
    bool m_aspectRatioCorrected = false;
    std::shared_ptr<Quad> m_quad;
    bool m_quadOwned = false;
};

}  // namespace KX
