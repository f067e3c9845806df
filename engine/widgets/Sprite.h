#pragma once

// KX::Sprite: the drawable node. It is a game node and, at the same time, a
// render state (KX::GraphicsSettings), so every sprite carries its own
// position, scale, rotation, skew, anchor and pivot, colour, blend mode, draw
// style, flips and shape, and draws one frame of one image with them.
//
// Geometry: the drawn picture's top-left corner is at the position minus the
// anchor offset; rotation, scale and skew turn around the pivot (measured,
// like the anchor, from the picture's top-left corner); children are placed
// relative to the position itself. The shape (the render state's quad) gives
// the sprite its width and height; an empty quad is a 0 x 0 sprite.
//
// Layers, labels, buttons, dialogs, scenes, particle effects and the game's
// level sprites all derive from it. The keyword commands it turns into
// modifiers live in SpriteCommands.cpp; its Lua class at the end of Sprite.cpp.

#include <cstdint>
#include <memory>

#include "engine/framework/GameNode.h"
#include "engine/graphics/GraphicsSettings.h"

namespace KX {

class Image;
class ImageFrame;
class ModifierFrame;

class Sprite : public GameNode, public GraphicsSettings {
public:
    // Render-mask bit that the screenshot pass tests.
    static constexpr uint32_t kScreenshotBit = 1;

    explicit Sprite(float x = 0.0f, float y = 0.0f, const std::shared_ptr<Image>& image = nullptr);
    Sprite(float x, float y, float width, float height);
    // Copies the node part and the render state; shares the clip shape, image,
    // image frame and tooltip; starts without a frame animation.
    Sprite(const Sprite& other);
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite() override;

    // --- GameNode ---
    void Reset() override;
    void Describe(LuaVar& description) override;
    const std::shared_ptr<ClipShape>& GetClipShape() override;
    void Render(Graphics& graphics) override;
    void SetX(float x) override;
    void SetY(float y) override;
    Pointf GetTopLeft() const override;
    Pointf GetBottomRight() const override;
    Pointf GetCenter() const override;
    Pointf GetLocalTopLeft() const override;
    float GetWidth() const override;
    float GetHeight() const override;
    // A screen point as a point of the picture, measured from its top-left corner.
    Pointf GlobalToLocal(float x, float y) override;
    bool ApplyInverseTransform(Matrix3x3& matrix) override;
    // A point of the picture (from its top-left corner) on the screen.
    Pointf LocalToGlobal(float x, float y, bool includeSelf) override;
    bool ApplyTransform(Matrix3x3& matrix) override;
    BoundingBox GetBounds(const Matrix3x3& matrix) override;
    bool IsInside(float x, float y) override;
    bool HasTooltip() const override;
    std::shared_ptr<Modifier> CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) override;
    uint32_t GetRenderMask() const override { return m_RenderMask; }

    // --- LuaObject and GraphicsSettings: both setups are the sprite's ---
    void Setup(const LuaVar& description) override;
    void Describe(LuaVar& description) const override;

    // --- GraphicsSettings ---
    void SetImageFrame(const std::shared_ptr<ImageFrame>& frame) override;
    float GetOriginX() const override { return GameNode::GetX(); }
    float GetOriginY() const override { return GameNode::GetY(); }
    void SetAnchorKind(int kind) override;
    void SetAnchor(const AnchorPoint& anchor) override;
    void SetPivotKind(int kind) override;
    void SetPivot(const AnchorPoint& pivot) override;

    // --- the sprite's own operations ---
    virtual void UploadImageData();
    virtual float GetLeft() const;
    virtual float GetTop() const;
    virtual float GetRight() const;
    virtual float GetBottom() const;
    virtual float GetLocalTop() const;
    virtual float GetLocalLeft() const;
    virtual float GetLocalRight() const;
    virtual float GetLocalBottom() const;
    virtual float GetCenterX() const;
    virtual float GetCenterY() const;
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    virtual Pointf GetLocalCenter() const;
    virtual Pointf GetScaledTopLeft() const;
    virtual Pointf GetScaledCenter() const;
    virtual Pointf GetScaledLocalCenter() const;
    virtual Pointf GetSize() const;
    virtual Pointf GetScaledSize() const;
    // Cuts the picture to (or continues it beyond) a new size at its pixel scale.
    virtual void StretchToSize(float width, float height);
    virtual void SetSize(float width, float height);
    // Change the anchor while the picture stays where it is on the screen.
    virtual void RelocateAnchorKind(int kind);
    virtual void RelocateAnchor(const AnchorPoint& anchor);
    virtual void RelocateAnchorWithChildren(const AnchorPoint& anchor);
    // Change the pivot while the transformed picture stays in place.
    virtual void RelocatePivotKind(int kind);
    virtual void RelocatePivot(const AnchorPoint& pivot);
    virtual void SetTooltip(const utf8string& text);
    virtual void SetFrame(int32_t index);
    virtual const std::shared_ptr<Image>& GetImage() const;
    virtual void SetImage(const std::shared_ptr<Image>& image);
    // The shape's bounding rectangle moved by the position (anchor not subtracted).
    virtual Rectf GetRect() const;
    virtual void GetGlobalToLocalMatrix(Matrix3x3& matrix, GameNode* stop, bool includeSelf);
    virtual void GetLocalToGlobalMatrix(Matrix3x3& matrix, GameNode* stop, bool includeSelf);
    // Calls the Lua field `name` (a function or callable table) with the
    // sprite's table and the table's "target".
    virtual void FireEvent(const utf8string& name);

    void SizeToFrame();
    void FixSeamsWithUVOffset();
    // The sprite's clip shape (not the shape): created when missing.
    void SetClipRect(const Rectf& rect);
    void RemoveClipShape() { m_ClipShape.reset(); }
    utf8string GetTooltip() const;
    void ToggleRenderMaskBit();
    void HandleChildCommand(GameNode* child);
    void ConnectChildCommands(GameNode* root);

    // --- state ---
    int32_t GetFrame() const { return m_Frame; }
    // The image's frame count; 1 without an image.
    int32_t GetFrameCount() const;
    bool IsAutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool on) { m_AutoSize = on; }
    bool GetResetFrameOnSetImage() const { return m_ResetFrameOnSetImage; }
    void SetResetFrameOnSetImage(bool on) { m_ResetFrameOnSetImage = on; }
    uint32_t GetRenderMaskBits() const { return m_RenderMask; }
    void SetRenderMask(uint32_t mask) { m_RenderMask = mask; }
    bool GetSkipScreenshot() const { return m_SkipScreenshot; }
    // Takes effect at the next ToggleRenderMaskBit.
    void SetSkipScreenshot(bool skip) { m_SkipScreenshot = skip; }
    const std::shared_ptr<ModifierFrame>& GetFrameAnimation() const { return m_FrameAnimation; }
    const std::shared_ptr<utf8string>& GetTooltipText() const { return m_Tooltip; }

    // --- Lua ---
    class SpriteFactory;
    static void RegisterLuaClass(LuaState* state);
    static void RegisterLuaMethods(LuaVar& classTable);

protected:
    // The anchor and pivot offsets for the current size.
    void ResolveAnchors();

private:
    // The shape for a new size: the rectangle, or an empty quad when both
    // sides are 0.001 or less.
    void ApplyShapeSize(float width, float height);
    void StartFrameAnimation(const LuaVar& description);
    void CancelFrameAnimation();

    std::shared_ptr<ClipShape> m_ClipShape;
    int32_t m_Frame = 0;
    std::shared_ptr<Image> m_Image;
    std::shared_ptr<utf8string> m_Tooltip;
    bool m_AutoSize = true;
    bool m_ResetFrameOnSetImage = true;
    std::shared_ptr<ModifierFrame> m_FrameAnimation;
    uint32_t m_RenderMask = 0xFFFFFFFFu;
    bool m_SkipScreenshot = false;
};

// Registered under "Sprite".
class Sprite::SpriteFactory : public FactoryFor<Sprite> {};

}  // namespace KX
