/*
 * Implements a textured node of the scene graph: it joins the position and child handling of
 * GameNode with the shape, colour, anchor and matrix state of GraphicsSettings. Size is read back
 * from the shape, so a new image frame, an explicit size and a script description all end in a new
 * shape, after which the anchor offsets are usually worked out again. An image supplies numbered
 * frames; choosing an image or an index leads to SetImageFrame, which may resize the node. Setup
 * builds a sprite from a Lua table in a fixed order, where later keys override earlier results.
 * The last part binds the same operations to Lua as methods and properties, converting degrees,
 * names and tables on the way.
 */
#include "engine/widgets/Sprite.h"

#include <lua5.1/lua.hpp>

#include <cmath>

#include "engine/core/LocalizedText.h"
#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/io/DataManager.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/LuaState.h"
#include "engine/script/LuaWrapper.h"
#include "engine/widgets/SpriteCommands.h"
#include "engine/widgets/SpriteLuaValues.h"

namespace KX {

namespace {

// Sizes at or below this on both sides make an empty shape.
constexpr float kEmptySize = 0.001f;

// The index of the matching name is handed to ModifierFrame's SetDirection, so the order here has
// to agree with its direction values. The nullptr ends the list.
const char* const kFrameDirectionNames[] = {"forward", "backward", nullptr};

// Texts are the application's: before there is one, nothing is looked up.
bool HasApplicationTexts() { return Application::GetMain() != nullptr; }

// The localised text of an id (the data manager's lookup).
utf8string ApplicationText(const utf8string& id) {
    // Falls back to GetFormatText when there is no application or it has no data manager, so a
    // caller gets an answer in each case.
    Application* app = Application::GetMain();
    if (app && app->GetDataManager()) return app->GetDataManager()->GetText(id);
    return GetFormatText(id);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

Sprite::Sprite(float x, float y, const std::shared_ptr<Image>& image) {
    // The base class's SetClipRect gives the sprite its own shape, here an empty one;
    // Sprite::SetClipRect is a different thing and sets the separate clip region. The image comes
    // last because SetImage can resize the sprite from its first frame, and that needs the shape
    // and position in place.
    BindLuaClass("Sprite");
    GraphicsSettings::SetClipRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    SetX(x);
    SetY(y);
    SetImage(image);
}

// Delegates with no image, so the sprite starts at 0 by 0 and the requested size is then applied
// directly. Asking for 0 by 0 finds nothing to change and skips both steps.
Sprite::Sprite(float x, float y, float width, float height) : Sprite(x, y, nullptr) {
    if (width != GetWidth() || height != GetHeight()) {
        ApplyShapeSize(width, height);
        ResolveAnchors();
    }
}

// The copy shares the image, clip shape and tooltip objects with the source instead of duplicating
// them, so changing the tooltip text or clip rectangle in place shows on both. m_FrameAnimation is
// left out on purpose of ownership: that modifier was created for the source sprite and keeps
// driving that one.
Sprite::Sprite(const Sprite& other)
    : GameNode(other),
      GraphicsSettings(other),
      m_ClipShape(other.m_ClipShape),
      m_Frame(other.m_Frame),
      m_Image(other.m_Image),
      m_Tooltip(other.m_Tooltip),
      m_AutoSize(other.m_AutoSize),
      m_ResetFrameOnSetImage(other.m_ResetFrameOnSetImage),
      m_RenderMask(other.m_RenderMask),
      m_SkipScreenshot(other.m_SkipScreenshot) {
    BindLuaClass("Sprite");
}

Sprite::~Sprite() {
    // While the sprite is whole: the modifiers that animate it end now.
    if (IsKnownToModifiers()) {
        // The global tree can be null, in which case there is nothing to remove the modifiers
        // from.
        if (std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal()) {
            tree->RemoveModifiersOf(this);
            ForgetModifiersEnded();
        }
    }
    m_FrameAnimation.reset();
    m_Tooltip.reset();
    m_Image.reset();
    m_ClipShape.reset();
}

// ---------------------------------------------------------------------------
// Geometry

float Sprite::GetWidth() const { return m_quad ? m_quad->GetBounds().width : 0.0f; }
// Width and height are not stored on their own but read from the bounds of the shape, so a sprite
// without a shape measures 0.
float Sprite::GetHeight() const { return m_quad ? m_quad->GetBounds().height : 0.0f; }
Pointf Sprite::GetSize() const { return Pointf(GetWidth(), GetHeight()); }
Pointf Sprite::GetScaledSize() const { return Pointf(GetWidth() * m_scaleX, GetHeight() * m_scaleY); }
// X and Y give the place of the anchor point, not of the corner, so the edges are found by taking
// the anchor offset away. With x 100, anchor offset 32 and width 64, left is 68, right is 132 and
// the centre is 100. Scale, rotation and skew play no part in these edges.
float Sprite::GetLeft() const { return GetX() - m_anchor.x; }
float Sprite::GetTop() const { return GetY() - m_anchor.y; }
float Sprite::GetRight() const { return GetLeft() + GetWidth(); }
float Sprite::GetBottom() const { return GetTop() + GetHeight(); }
float Sprite::GetCenterX() const { return GetLeft() + GetWidth() * 0.5f; }
float Sprite::GetCenterY() const { return GetTop() + GetHeight() * 0.5f; }
Pointf Sprite::GetTopLeft() const { return Pointf(GetLeft(), GetTop()); }
Pointf Sprite::GetBottomRight() const { return GetTopLeft() + GetSize(); }
Pointf Sprite::GetCenter() const { return GetTopLeft() + GetSize() * 0.5f; }
Pointf Sprite::GetLocalTopLeft() const { return Pointf(-m_anchor.x, -m_anchor.y); }
float Sprite::GetLocalLeft() const { return -m_anchor.x; }
float Sprite::GetLocalTop() const { return -m_anchor.y; }
float Sprite::GetLocalRight() const { return GetWidth() - m_anchor.x; }
float Sprite::GetLocalBottom() const { return GetHeight() - m_anchor.y; }

Pointf Sprite::GetLocalCenter() const {
    return Pointf(GetWidth() * 0.5f - m_anchor.x, GetHeight() * 0.5f - m_anchor.y);
}

// Scaling happens around the anchor, so the offset to the corner is scaled while the position is
// not. With x 100, anchor offset 32 and scale 2, the left edge lies at 100 - 64 = 36.
Pointf Sprite::GetScaledTopLeft() const {
    return Pointf(GetX() - m_anchor.x * m_scaleX, GetY() - m_anchor.y * m_scaleY);
}

// The same scaling around the anchor: x 100, width 64, anchor offset 0 and scale 2 put the centre
// at 100 + 32 * 2 = 164.
Pointf Sprite::GetScaledCenter() const {
    return Pointf(GetX() + (GetWidth() * 0.5f - m_anchor.x) * m_scaleX,
                  GetY() + (GetHeight() * 0.5f - m_anchor.y) * m_scaleY);
}

Pointf Sprite::GetScaledLocalCenter() const {
    const Pointf c = GetLocalCenter();
    return Pointf(c.x * m_scaleX, c.y * m_scaleY);
}

Rectf Sprite::GetRect() const {
    // Built from the shape's own bounds plus the position; the anchor offset is not subtracted, so
    // the result differs from GetTopLeft when the anchor is not at the corner.
    if (!m_quad) return Rectf(GetX(), GetY(), 0.0f, 0.0f);
    const Rectf& b = m_quad->GetBounds();
    return Rectf(b.x + GetX(), b.y + GetY(), b.width, b.height);
}

// ---------------------------------------------------------------------------
// Size, anchor and pivot

void Sprite::ApplyShapeSize(float width, float height) {
    // One side above the limit is enough to keep a real shape. This lets width and height arrive
    // in separate calls: on an empty sprite, SetWidth(100) makes a 100 by 0 shape and
    // SetHeight(50) then makes it 100 by 50. Were both sides required, the first call would lose
    // its width.
    if (width > kEmptySize || height > kEmptySize) {
        GraphicsSettings::SetClipRect(Rectf(0.0f, 0.0f, width, height));
    } else {
        SetClipShape(Quad());
    }
}

void Sprite::ResolveAnchors() {
    // Anchor and pivot offsets are derived from the size, so this has to follow a size change;
    // otherwise the edges and the transform would still use offsets of the old size.
    const float w = GetWidth();
    const float h = GetHeight();
    ResolveAnchor(w, h);
    ResolvePivot(w, h);
}

void Sprite::SetSize(float width, float height) {
    if (width == GetWidth() && height == GetHeight()) return;
    ApplyShapeSize(width, height);
    ResolveAnchors();
}

void Sprite::SetWidth(float width) { SetSize(width, GetHeight()); }
void Sprite::SetHeight(float height) { SetSize(GetWidth(), height); }

void Sprite::StretchToSize(float width, float height) {
    // Switched off before the size test, so even a call with the present size stops later frames
    // from resizing the sprite.
    m_AutoSize = false;
    if (width == GetWidth() && height == GetHeight()) return;
    ApplyShapeSize(width, height);
    ResolveAnchors();
    const int fw = GetImageFrameWidth();
    const int fh = GetImageFrameHeight();
    // The tile rectangle counts how many times the frame fits: 256 by 32 over a 64 by 64 frame
    // gives 4 by 0.5. A frame side of 0 is replaced by 1 to avoid dividing by zero. The early
    // return above leaves the tile rectangle as it was.
    SetTileRect(
        Rectf(0.0f, 0.0f, width / static_cast<float>(fw != 0 ? fw : 1), height / static_cast<float>(fh != 0 ? fh : 1)));
}

void Sprite::SizeToFrame() {
    // Works whether or not m_AutoSize is on, and does not change that flag.
    SetSize(static_cast<float>(GetImageFrameWidth()), static_cast<float>(GetImageFrameHeight()));
}

void Sprite::SetAnchorKind(int kind) {
    GraphicsSettings::SetAnchorKind(kind);
    ResolveAnchor(GetWidth(), GetHeight());
    // A linked pivot follows the anchor, so its offset has to be resolved again too; an unlinked
    // one keeps its place. The base setter runs first because resolving reads the value it stores.
    if (m_linkPivot) ResolvePivot(GetWidth(), GetHeight());
}

void Sprite::SetAnchor(const AnchorPoint& anchor) {
    GraphicsSettings::SetAnchor(anchor);
    ResolveAnchor(GetWidth(), GetHeight());
    if (m_linkPivot) ResolvePivot(GetWidth(), GetHeight());
}

void Sprite::SetPivotKind(int kind) {
    GraphicsSettings::SetPivotKind(kind);
    ResolvePivot(GetWidth(), GetHeight());
}

void Sprite::SetPivot(const AnchorPoint& pivot) {
    GraphicsSettings::SetPivot(pivot);
    ResolvePivot(GetWidth(), GetHeight());
}

// Moves the anchor inside the sprite without moving the sprite: the position shifts by the same
// amount as the offset, so GetLeft and GetTop keep their results. With x 100 and the offset going
// from 0 to 32, x becomes 132 and left stays 100.
void Sprite::RelocateAnchorKind(int kind) {
    const float ax = m_anchor.x;
    const float ay = m_anchor.y;
    SetAnchorKind(kind);
    SetX(GetX() + (m_anchor.x - ax));
    SetY(GetY() + (m_anchor.y - ay));
}

void Sprite::RelocateAnchor(const AnchorPoint& anchor) {
    const float ax = m_anchor.x;
    const float ay = m_anchor.y;
    SetAnchor(anchor);
    SetX(GetX() + (m_anchor.x - ax));
    SetY(GetY() + (m_anchor.y - ay));
}

// Children are placed relative to the anchor point, so when that point moves they are shifted the
// opposite way to stay where they were. If the offset grows by 32, x goes from 100 to 132 and a
// child at 40 goes to 8; leaving scale and rotation aside, it stays at 140.
void Sprite::RelocateAnchorWithChildren(const AnchorPoint& anchor) {
    const float ax = m_anchor.x;
    const float ay = m_anchor.y;
    RelocateAnchor(anchor);
    const float dx = m_anchor.x - ax;
    const float dy = m_anchor.y - ay;
    for (ChildIterator it(this); it; ++it) it->SetLocation(it->GetX() - dx, it->GetY() - dy);
}

void Sprite::RelocatePivotKind(int kind) {
    // Elements 2 and 5 of the local matrix hold its x and y translation. The matrix is refreshed
    // first, since it may be out of date, and again after the pivot change; the position then
    // takes up the difference so that the picture does not jump. If the x translation drops from
    // 10 to 4, x grows by 6.
    UpdateTransform();
    const float tx = m_localMatrix.m[2];
    const float ty = m_localMatrix.m[5];
    SetPivotKind(kind);
    UpdateTransform();
    SetLocation(GetX() + tx - m_localMatrix.m[2], GetY() + ty - m_localMatrix.m[5]);
}

void Sprite::RelocatePivot(const AnchorPoint& pivot) {
    // Same compensation as in RelocatePivotKind, and again both refreshes are needed: without the
    // first the old translation could be stale, without the second the new one would be.
    UpdateTransform();
    const float tx = m_localMatrix.m[2];
    const float ty = m_localMatrix.m[5];
    SetPivot(pivot);
    UpdateTransform();
    SetLocation(GetX() + tx - m_localMatrix.m[2], GetY() + ty - m_localMatrix.m[5]);
}

// ---------------------------------------------------------------------------
// Transforms

void Sprite::SetX(float x) {
    // Writing the value already held leaves the transform clean, so repeated writes cost no matrix
    // rebuild.
    if (x == GetX()) return;
    GameNode::SetX(x);
    MarkTransformDirty();
}

void Sprite::SetY(float y) {
    if (y == GetY()) return;
    GameNode::SetY(y);
    MarkTransformDirty();
}

bool Sprite::ApplyTransform(Matrix3x3& matrix) {
    // The caller's matrix is overwritten, not multiplied. When false is returned it has not been
    // touched, so the caller must look at the result before using it.
    if (!HasTransform()) return false;
    matrix = m_localMatrix;
    return true;
}

bool Sprite::ApplyInverseTransform(Matrix3x3& matrix) {
    if (!HasTransform()) return false;
    matrix = GetInverseMatrix();
    return true;
}

void Sprite::GetLocalToGlobalMatrix(Matrix3x3& matrix, GameNode* stop, bool includeSelf) {
    ComputeLocalToGlobalMatrix(matrix, stop, includeSelf);
}

void Sprite::GetGlobalToLocalMatrix(Matrix3x3& matrix, GameNode* stop, bool includeSelf) {
    ComputeGlobalToLocalMatrix(matrix, stop, includeSelf);
}

Pointf Sprite::LocalToGlobal(float x, float y, bool includeSelf) {
    // Input is measured from the top left corner of the sprite as it is seen. Flipped axes are
    // mirrored first, then the anchor offset is removed, because the node's origin lies at the
    // anchor. With width 64, offset 32 and a horizontal flip, x 10 becomes 54 and then 22.
    if (IsFlippedHorizontally()) x = GetWidth() - x;
    if (IsFlippedVertically()) y = GetHeight() - y;
    return GameNode::LocalToGlobal(x - m_anchor.x, y - m_anchor.y, includeSelf);
}

Pointf Sprite::GlobalToLocal(float x, float y) {
    // Undoes LocalToGlobal in reverse order: the anchor offset is added before mirroring.
    // Following the same example back, 22 becomes 54 and then 64 - 54 = 10.
    Pointf p = GameNode::GlobalToLocal(x, y);
    p.x += m_anchor.x;
    p.y += m_anchor.y;
    if (IsFlippedHorizontally()) p.x = GetWidth() - p.x;
    if (IsFlippedVertically()) p.y = GetHeight() - p.y;
    return p;
}

BoundingBox Sprite::GetBounds(const Matrix3x3& matrix) {
    // Written as a negated comparison so that a NaN size is refused as well. It also covers a
    // missing shape, whose size reads as 0, which is why m_quad can be dereferenced below without
    // its own test.
    if (!(GetWidth() > 0.0f) || !(GetHeight() > 0.0f)) return BoundingBox::Empty();
    Matrix3x3 transform(matrix);
    // The matrix, then the local transform, then minus the anchor offset.
    GraphicsSettings::ApplySettingsTransform(transform);
    // A copy is transformed, so the sprite's own shape stays in local coordinates.
    Quad shape(*m_quad);
    shape.Transform(transform);
    const Rectf& b = shape.GetBounds();
    return BoundingBox(b.Left(), b.Top(), b.Right(), b.Bottom());
}

bool Sprite::IsInside(float x, float y) {
    // As in GetBounds, this test also keeps m_quad from being dereferenced when null. The point is
    // brought into local space rather than the shape into global space, so rotation, skew and
    // flips are taken into account.
    if (!(GetWidth() > 0.0f) || !(GetHeight() > 0.0f)) return false;
    return m_quad->Contains(GlobalToLocal(x, y));
}

// ---------------------------------------------------------------------------
// Image and frames

const std::shared_ptr<Image>& Sprite::GetImage() const { return m_Image; }

// Without an image the count is 1, not 0, so the last index computed from it is 0.
int32_t Sprite::GetFrameCount() const { return m_Image ? m_Image->GetFrameCount() : 1; }

void Sprite::SetImage(const std::shared_ptr<Image>& image) {
    if (image == m_Image) return;
    // Kept until the new frame is shown.
    std::shared_ptr<Image> old = std::move(m_Image);
    m_Image = image;
    // Chooses the index for the new image: either back to 0, or the old index cut to the last
    // frame. Going from frame 6 to an image with 4 frames gives frame 3.
    if (m_ResetFrameOnSetImage) {
        m_Frame = 0;
    } else if (m_Image && m_Frame >= m_Image->GetFrameCount()) {
        m_Frame = m_Image->GetFrameCount() - 1;
    }
    // Calls SetImageFrame directly instead of SetFrame, because SetFrame returns early when the
    // index is unchanged, and index 0 of a new image is still a different frame to show.
    SetImageFrame(m_Image ? m_Image->GetFrame(m_Frame) : nullptr);
}

void Sprite::SetImageFrame(const std::shared_ptr<ImageFrame>& frame) {
    if (frame == m_imageFrame) return;
    GraphicsSettings::SetImageFrame(frame);
    // With auto size on, an animation whose frames differ in size resizes the sprite at each such
    // change, and SetSize then resolves anchor and pivot again. Neither m_Image nor m_Frame is
    // altered here.
    if (m_AutoSize) SetSize(static_cast<float>(GetImageFrameWidth()), static_cast<float>(GetImageFrameHeight()));
}

void Sprite::SetFrame(int32_t index) {
    if (index == m_Frame) return;
    // The index is remembered even when there is no image. A later SetImage picks it up, provided
    // m_ResetFrameOnSetImage is off.
    m_Frame = index;
    SetImageFrame(m_Image ? m_Image->GetFrame(index) : nullptr);
}

void Sprite::UploadImageData() {
    if (m_imageFrame && m_imageFrame->GetImageData()) m_imageFrame->GetImageData()->Upload();
}

void Sprite::FixSeamsWithUVOffset() {
    if (!m_quad) return;
    // Pulls the texture coordinates in by half a pixel of the sprite's size, so that filtering at
    // the edge does not sample across the texture border. For width 64 the inset is 0.0078125 and
    // u runs from there to 0.9921875. The inset comes from the size at the moment of the call and
    // is not recomputed after a resize.
    const float du = 0.5f / GetWidth();
    const float dv = 0.5f / GetHeight();
    // Vertices go round the rectangle: left top, right top, right bottom, left bottom. Both arrays
    // have to keep that same order.
    const float u[4] = {du, 1.0f - du, 1.0f - du, du};
    const float v[4] = {dv, dv, 1.0f - dv, 1.0f - dv};
    for (int i = 0; i < 4; ++i) {
        Vertex& vertex = m_quad->EditVertex(i);
        vertex.u = u[i];
        vertex.v = v[i];
    }
}

// ---------------------------------------------------------------------------
// Tooltip, clip shape, render mask

void Sprite::SetTooltip(const utf8string& text) {
    // Empty text only lets go of this sprite's reference; a copy sharing the string keeps it.
    if (text.IsEmpty()) {
        m_Tooltip.reset();
    } else if (m_Tooltip) {
        // Replaced in place: every sharer sees the new text.
        if (m_Tooltip.get() != &text) *m_Tooltip = text;
    } else {
        m_Tooltip = std::make_shared<utf8string>(text);
    }
}

utf8string Sprite::GetTooltip() const { return m_Tooltip ? *m_Tooltip : utf8string(); }

bool Sprite::HasTooltip() const { return m_Tooltip != nullptr; }

void Sprite::SetClipRect(const Rectf& rect) {
    // Sets the clip region, not the sprite's size. An existing ClipShape is changed in place, so
    // sprites that share it through copying are clipped by the new rectangle too.
    if (!m_ClipShape) m_ClipShape = std::make_shared<ClipShape>();
    m_ClipShape->SetRectangle(rect);
}

const std::shared_ptr<ClipShape>& Sprite::GetClipShape() { return m_ClipShape; }

void Sprite::ToggleRenderMaskBit() {
    // With m_SkipScreenshot on, each call flips the screenshot bit, so two calls cancel each other
    // out. With it off, the mask is set to all ones, which discards a mask set earlier.
    if (m_SkipScreenshot) {
        m_RenderMask ^= kScreenshotBit;
    } else {
        m_RenderMask = 0xFFFFFFFFu;
    }
}

// ---------------------------------------------------------------------------
// Drawing

void Sprite::Render(Graphics& graphics) {
    // Draw takes no arguments and works from the settings held by the graphics object, so this
    // sprite's settings must be copied in first.
    graphics.CopySettings(*this);
    graphics.Draw();
}

// ---------------------------------------------------------------------------
// Events

void Sprite::FireEvent(const utf8string& name) {
    const LuaVar& table = GetTable();
    if (!table.IsTable()) return;
    const LuaVar handler = table.Get(name);
    // A table is let through as well as a function, since Lua can call a table that has a __call
    // metamethod. The handler receives the sprite's table and the value of its "target" field;
    // without a handler the event passes silently.
    if (!handler.IsFunction() && !handler.IsTable()) return;
    handler.Call(table, table.Get("target"));
}

void Sprite::HandleChildCommand(GameNode* child) {
    // The name is copied before the script runs, so the native handler below gets the same name
    // even if the script renames the child.
    const utf8string name = child ? child->GetName() : utf8string();
    const LuaVar& table = GetTable();
    lua_State* L = table.GetLuaState();
    if (L && table.IsTable()) {
        const LuaVar handler = table.Get("handleCommand");
        if (handler.IsFunction()) {
            LuaStackGuard guard(L);
            // Lua expects the function below its arguments, so the push order matters. The script
            // sees handleCommand(self, name, child).
            const int base = lua_gettop(L);
            handler.PushOn(L);
            table.PushOn(L);
            // The length is given in bytes, so the text is passed whole without a search for a
            // terminating zero.
            lua_pushlstring(L, name.c_str(), name.Bytes().size());
            if (child)
                child->GetTable().PushOn(L);
            else
                lua_pushnil(L);
            // The 3 has to match the arguments pushed above; that is why nil is pushed for a
            // missing child instead of nothing.
            LuaVar::CallPrepared(handler, 3, base);
        }
    }
    // The native handler runs also when the script's failed.
    HandleCommand(name, child);
}

void Sprite::ConnectChildCommands(GameNode* root) {
    if (!root) return;
    // The bound function lives on in the node's script table, so it holds weak references: strong
    // ones would keep this sprite and the child alive for as long as the handler exists.
    WeakPtr<Sprite> self(this);
    VisitTree(root, [&self](GameNode* node) {
        if (!node->GetTable().IsTable()) return eTraverseContinue;
        LuaTableRef slot = node->GetClickHandler();
        // A click handler already present is respected. This also means that connecting the same
        // tree a second time does not replace the handlers bound the first time.
        if (!slot.Table().IsTable() || slot.Value().HasValue()) return eTraverseContinue;
        WeakPtr<GameNode> weakNode(node);
        slot.BindFunction([self, weakNode]() {
            // Both objects are locked for the length of the call, so neither can be destroyed by
            // what the handler does; if either is already gone, the click is ignored.
            SmartPtr<Sprite> owner = self.Lock();
            SmartPtr<GameNode> child = weakNode.Lock();
            if (owner && child) owner->HandleChildCommand(child.Get());
        });
        return eTraverseContinue;
    });
}

// ---------------------------------------------------------------------------
// Reset, description and setup

void Sprite::Reset() {
    GameNode::Reset();
    ResetSettings();
    GraphicsSettings::SetClipRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    m_ClipShape.reset();
    // Members are cleared directly rather than through SetImage, so no frame lookup or resizing
    // takes place. m_ResetFrameOnSetImage, m_RenderMask and m_SkipScreenshot are not among the
    // values put back here.
    m_Image.reset();
    m_Tooltip.reset();
    m_Frame = 0;
    m_AutoSize = true;
    CancelFrameAnimation();
}

void Sprite::Describe(LuaVar& description) {
    GameNode::Describe(description);
    if (!description.IsTable()) return;
    GraphicsSettings::Describe(description);
    // Uses the keys that Setup reads. Values at their default are left out to keep the table
    // small, while width and height are written regardless.
    if (m_Image) description["image"] = SpriteLua::ImageToLua(description.GetState(), m_Image);
    if (m_Frame != 0) description["currentFrame"] = m_Frame;
    if (!m_AutoSize) description["autoSize"] = false;
    if (m_Tooltip && !m_Tooltip->IsEmpty()) description["tooltip"] = *m_Tooltip;
    description["width"] = GetWidth();
    description["height"] = GetHeight();
}

void Sprite::Describe(LuaVar& description) const { const_cast<Sprite*>(this)->Describe(description); }

void Sprite::CancelFrameAnimation() {
    if (!m_FrameAnimation) return;
    AnimTree::CancelModifier(m_FrameAnimation);
    m_FrameAnimation.reset();
}

void Sprite::StartFrameAnimation(const LuaVar& description) {
    const LuaVar frameTime = description.Get("frameTime");
    // Three outcomes: a frameTime that is not a number leaves a running animation alone, 0 or less
    // stops it, and a positive number of milliseconds replaces it with a new loop.
    if (!frameTime.IsNumber()) return;
    CancelFrameAnimation();
    const int ms = ModifierScript::TruncateToInt(frameTime.ToNumber());
    if (ms <= 0) return;
    m_FrameAnimation = ModifierFrame::Create(this, ms, -1, ModifierFrame::kForward, ModifierFrame::kLoop);
    // Beside everything else on the global tree, not queued after its head.
    if (std::shared_ptr<AnimTree> tree = AnimTree::GetGlobal()) tree->AtEnd(m_FrameAnimation);
    const int direction = description.GetFieldOption("frameDirection", kFrameDirectionNames);
    if (direction >= 0) m_FrameAnimation->SetDirection(direction);
}

// The order of the steps decides the result. The image goes before currentFrame because SetImage
// may reset the index to 0. The width and height keys go after both because a new frame may resize
// the sprite: a 64 by 64 image with only width 100 given ends up 100 by 64 when auto size is on.
void Sprite::Setup(const LuaVar& description) {
    GameNode::Setup(description);
    GraphicsSettings::Setup(description);
    if (!description.IsTable()) return;

    // 2. The image: an engine object, or the name of an image resource.
    const LuaVar image = description.Get("image");
    std::shared_ptr<Image> found;
    // An engine object that is null or not an image clears the picture. Only a value that is no
    // engine object at all is tried as a resource name, and if it does not convert to a string the
    // present image stays.
    switch (SpriteLua::ImageFromLua(image, found)) {
        case SpriteLua::ObjectValue::kFound: SetImage(found); break;
        case SpriteLua::ObjectValue::kNull:
        case SpriteLua::ObjectValue::kOther: SetImage(nullptr); break;
        case SpriteLua::ObjectValue::kNone: {
            utf8string name;
            if (image.TryToString(name)) {
                utf8string section;
                // A name without a colon gets the description's section added: "hero" with section
                // "ui" becomes "hero:ui". A name that already contains a colon is used as it
                // stands.
                if (name.Find(":") < 0 && description.TryGetString("section", section)) name += ":" + section;
                SetImage(SpriteLua::FindImageResource(name));
            }
            break;
        }
    }

    // 3 to 6.
    const LuaVar frame = description.Get("currentFrame");
    if (frame.IsNumber()) SetFrame(ModifierScript::TruncateToInt(frame.ToNumber()));
    bool flag = false;
    // Read after the image and frame, which therefore still size the sprite by the earlier
    // setting; the new value counts from the next frame change on.
    if (description.TryGetBool("autoSize", flag)) m_AutoSize = flag;
    const LuaVar tooltip = description.Get("tooltip");
    // The value is a text id, not the text itself. Nil and false are skipped, leaving the present
    // tooltip.
    if (tooltip.ToBoolean() && HasApplicationTexts()) SetTooltip(ApplicationText(tooltip.AsString()));
    float number = 0.0f;
    if (description.TryGetFloat("width", number)) SetWidth(number);
    if (description.TryGetFloat("height", number)) SetHeight(number);

    // 7. The shape wins over the image's size; the anchor is not resolved again.
    const LuaVar shape = description.Get("shape");
    if (shape.IsTable()) {
        Rectf rect;
        rect.ReadFromLua(shape);
        SetClipShape(Quad(rect));
    }

    // 8 and 9.
    StartFrameAnimation(description);
    // Must be read before ToggleRenderMaskBit, which picks its branch by this flag.
    if (description.TryGetBool("SkipScreenshot", flag)) m_SkipScreenshot = flag;
    ToggleRenderMaskBit();
}

std::shared_ptr<Modifier> Sprite::CreateModifier(AnimTree& tree, const LuaVar& description, int durationMs) {
    // The base class goes first and its result is handed on to SpriteCommands, whose answer is the
    // one returned.
    std::shared_ptr<Modifier> result = GameNode::CreateModifier(tree, description, durationMs);
    return SpriteCommands::CreateModifier(*this, tree, description, durationMs, result);
}

}  // namespace KX

// ---------------------------------------------------------------------------
// Lua

namespace KX {

namespace {

// Scripts give and receive rotation in degrees while the C++ side keeps radians: 90 from Lua is
// stored as about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// x from "x" or element 1, y from "y" or element 2, each only when a number.
void ReadPair(const LuaVar& table, float& x, float& y, bool& hasX, bool& hasY) {
    // Each axis falls back separately, so named and positional forms can be mixed: {x = 2, 5, 7}
    // gives x 2 from the key and y 7 from element 2. An axis that is not found keeps the caller's
    // value and reports false.
    LuaVar vx = table.Get("x");
    if (!vx.IsNumber()) vx = table.Get(1);
    LuaVar vy = table.Get("y");
    if (!vy.IsNumber()) vy = table.Get(2);
    hasX = vx.IsNumber();
    hasY = vy.IsNumber();
    if (hasX) x = static_cast<float>(vx.ToNumber());
    if (hasY) y = static_cast<float>(vy.ToNumber());
}

LuaVar PairTable(const Sprite* self, float x, float y) {
    LuaVar table = self->GetTable().NewTable();
    table["x"] = x;
    table["y"] = y;
    return table;
}

const char* OptionName(const char* const* names, int count, int index) {
    // An index outside the list gives an empty string instead of reading past the array.
    return index >= 0 && index < count ? names[index] : "";
}

void SetScale(Sprite* self, const LuaVar& value) {
    // A number scales both axes; a table changes only the axes it names, so {y = 2} leaves the x
    // scale alone.
    if (value.IsNumber()) {
        self->SetUniformScale(static_cast<float>(value.ToNumber()));
        return;
    }
    if (!value.IsTable()) return;
    float x = 0.0f, y = 0.0f;
    bool hasX = false, hasY = false;
    ReadPair(value, x, y, hasX, hasY);
    if (hasX) self->SetScaleX(x);
    if (hasY) self->SetScaleY(y);
}

void SetSkew(Sprite* self, const LuaVar& value) {
    if (value.IsNumber()) {
        // Only 0 is understood: it straightens the sprite.
        if (value.ToNumber() == 0.0) {
            self->SetSkewX(0.0f);
            self->SetSkewY(0.0f);
        }
        return;
    }
    if (!value.IsTable()) return;
    float x = 0.0f, y = 0.0f;
    bool hasX = false, hasY = false;
    ReadPair(value, x, y, hasX, hasY);
    if (hasX) self->SetSkewX(x);
    if (hasY) self->SetSkewY(y);
}

void SetColor(Sprite* self, const LuaVar& value) {
    if (!value.HasValue()) return;
    // Starts from the sprite's present colour, so whatever FromLua does not write is kept. The
    // packed form is rebuilt before the colour is handed over, since it is derived from the
    // separate components.
    Color color = self->GetColor();
    color.FromLua(value);
    color.UpdatePacked();
    self->GraphicsSettings::SetColor(color);
}

bool ReadAnchor(const LuaVar& value, AnchorPoint& anchor) {
    // False tells the caller that no value was given, and the anchor or pivot is then left
    // unchanged instead of being overwritten by a default one.
    if (!value.HasValue()) return false;
    anchor.ReadFromLua(value);
    return true;
}

LuaVar AnchorTable(const Sprite* self, const AnchorPoint& anchor) {
    LuaVar table = self->GetTable().NewTable();
    anchor.WriteTableToLua(table);
    return table;
}

void SetImage(Sprite* self, const LuaVar& value) {
    // Engine objects reach Lua as light userdata, so they are told apart from names by type.
    // Unlike in Setup, no section is added to a name here.
    if (value.IsLightUserdata()) {
        std::shared_ptr<Image> image;
        SpriteLua::ImageFromLua(value, image);
        self->SetImage(image);  // any other object clears it
        return;
    }
    utf8string name;
    if (value.TryToString(name)) {
        self->SetImage(SpriteLua::FindImageResource(name));
        return;
    }
    if (value.IsNil()) {
        self->SetImage(nullptr);
        return;
    }
    // "Missing image.": the script's problem; the image stays.
}

void SetImageFrame(Sprite* self, const LuaVar& value) {
    if (value.IsLightUserdata()) {
        std::shared_ptr<ImageFrame> frame;
        SpriteLua::FrameFromLua(value, frame);
        self->SetImageFrame(frame);
        return;
    }
    if (value.IsNil()) self->SetImageFrame(nullptr);
    // Anything else: "Missing image frame.", nothing changes.
}

void SetClipRect(Sprite* self, const LuaVar& value) {
    if (!value.IsTable()) return;  // "Expected table."
    Rectf rect;
    rect.ReadFromLua(value);
    self->SetClipRect(rect);
}

void SetTooltipById(Sprite* self, const utf8string& id) {
    // Does nothing before an application exists; the old tooltip stays.
    if (HasApplicationTexts()) self->SetTooltip(ApplicationText(id));
}

}  // namespace

void Sprite::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<GameNode>(state, "Sprite", "GameNode");
    RegisterLuaMethods(classTable);
}

void Sprite::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    // The inherited drawing properties go into the class table first, then the sprite's own
    // bindings are added to the same table.
    GraphicsSettings::RegisterLuaProperties(classTable);

    LuaClassBinder<Sprite> bind(state, classTable);
    LuaVar classes = bind.ClassTable();
    LuaVar setters = classes.GetSettersTable();
    LuaVar getters = classes.GetGettersTable();
    // A property shares the Lua function of its method.
    auto method = [&](const char* name, auto&& function, std::initializer_list<const char*> setterNames,
                      std::initializer_list<const char*> getterNames) {
        // Binding has to come first, because the property entries below take their function from
        // the class table under this name. That is how assigning to alpha and calling setAlpha run
        // the same function.
        bind.Method(name, function);
        for (const char* property : setterNames) setters[property].AssignFromRef(classes[name]);
        for (const char* property : getterNames) getters[property].AssignFromRef(classes[name]);
    };

    // --- setters ---
    method("setAlpha", [](Sprite* s, float alpha) { s->SetAlpha(alpha); }, {"alpha"}, {});
    method("setFrame", [](Sprite* s, int frame) { s->SetFrame(frame); }, {"frame"}, {});
    method("setWidth", [](Sprite* s, float width) { s->SetWidth(width); }, {"width"}, {});
    method("setHeight", [](Sprite* s, float height) { s->SetHeight(height); }, {"height"}, {});
    method("setScale", &KX::SetScale, {"scale"}, {});
    method("setScaleX", [](Sprite* s, float scale) { s->SetScaleX(scale); }, {"scaleX"}, {});
    method("setScaleY", [](Sprite* s, float scale) { s->SetScaleY(scale); }, {"scaleY"}, {});
    method("setSkew", &KX::SetSkew, {"skew"}, {});
    method("setSkewX", [](Sprite* s, float skew) { s->SetSkewX(skew); }, {"skewX"}, {});
    method("setSkewY", [](Sprite* s, float skew) { s->SetSkewY(skew); }, {"skewY"}, {});
    method("setRotation", [](Sprite* s, float degrees) { s->SetRotation(degrees * kDegreesToRadians); }, {"rotation"},
           {});
    // Two property names lead to the one setter, so scripts may assign either anchorOffset or
    // anchor. The pivot below is bound in the same way.
    method("setAnchor",
           [](Sprite* s, const LuaVar& value) {
               AnchorPoint anchor;
               if (ReadAnchor(value, anchor)) s->SetAnchor(anchor);
           },
           {"anchorOffset", "anchor"}, {});
    method("setPivot",
           [](Sprite* s, const LuaVar& value) {
               AnchorPoint pivot;
               if (ReadAnchor(value, pivot)) s->SetPivot(pivot);
           },
           {"pivotPosition", "pivot"}, {});
    method("setColor", &KX::SetColor, {"color"}, {});
    method("setFlipHorizontal", [](Sprite* s, bool on) { s->SetFlipHorizontal(on); }, {"flipHorizontal"}, {});
    method("setFlipVertical", [](Sprite* s, bool on) { s->SetFlipVertical(on); }, {"flipVertical"}, {});
    method("setImage", &KX::SetImage, {"image"}, {});
    method("setImageFrame", &KX::SetImageFrame, {"imageFrame"}, {});
    method("setClipRect", &KX::SetClipRect, {"clipRect"}, {});
    method("setTooltip", [](Sprite* s, const utf8string& text) { s->SetTooltip(text); }, {"tooltip"}, {});
    // The name is looked up in the list of modes; an unknown one gives a negative index and leaves
    // the mode as it is. setDrawStyle treats its names alike.
    method("setBlendMode",
           [](Sprite* s, const LuaVar& value) {
               const int mode = value.ToOption(kBlendModeNames, kBlendModeCount);
               if (mode >= 0) s->SetBlendMode(mode);
           },
           {"blendMode"}, {});
    method("setDrawStyle",
           [](Sprite* s, const LuaVar& value) {
               const int style = value.ToOption(kDrawKindNames, kDrawKindCount);
               if (style >= 0) s->SetDrawKind(style);
           },
           {"drawStyle"}, {});
    // The spelling of this method name is what scripts call, so changing it would break them; the
    // property has the regular spelling.
    method("setresetFrameOnSetImage", [](Sprite* s, bool on) { s->SetResetFrameOnSetImage(on); },
           {"resetFrameOnSetImage"}, {});
    // Write-only and used as a trigger: assigning any value, even false, applies the inset once.
    bind.Setter("fixSeamsWithUVOffset", [](Sprite* s, const LuaVar&) { s->FixSeamsWithUVOffset(); });
    bind.Setter("renderMask", [](Sprite* s, uint32_t mask) { s->SetRenderMask(mask); });

    // --- getters ---
    method("getAlpha", [](Sprite* s) { return s->GetColor().alpha; }, {}, {"alpha"});
    method("getFrame", [](Sprite* s) { return s->GetFrame(); }, {}, {"frame"});
    method("getFrameCount", [](Sprite* s) { return s->GetFrameCount(); }, {}, {"frameCount"});
    method("getWidth", [](Sprite* s) { return s->GetWidth(); }, {}, {"width"});
    method("getHeight", [](Sprite* s) { return s->GetHeight(); }, {}, {"height"});
    method("getLeft", [](Sprite* s) { return s->GetLeft(); }, {}, {"left"});
    method("getTop", [](Sprite* s) { return s->GetTop(); }, {}, {"top"});
    method("getRight", [](Sprite* s) { return s->GetRight(); }, {}, {"right"});
    method("getBottom", [](Sprite* s) { return s->GetBottom(); }, {}, {"bottom"});
    method("getScale", [](Sprite* s) { return PairTable(s, s->GetScaleX(), s->GetScaleY()); }, {}, {"scale"});
    method("getScaleX", [](Sprite* s) { return s->GetScaleX(); }, {}, {"scaleX"});
    method("getScaleY", [](Sprite* s) { return s->GetScaleY(); }, {}, {"scaleY"});
    method("getSkew", [](Sprite* s) { return PairTable(s, s->GetSkewX(), s->GetSkewY()); }, {}, {"skew"});
    method("getSkewX", [](Sprite* s) { return s->GetSkewX(); }, {}, {"skewX"});
    method("getSkewY", [](Sprite* s) { return s->GetSkewY(); }, {}, {"skewY"});
    // Without a sprite the answer is 0 rather than nothing.
    method("getRotation",
           [](const LuaVar& self) -> double {
               Sprite* s = nullptr;
               // Takes the raw Lua value instead of a Sprite pointer so that the failed conversion
               // can be handled here.
               if (!self.TryToObject(s) || !s) return 0.0;
               return s->GetRotation() * kRadiansToDegrees;
           },
           {}, {"rotation"});
    method("getAnchor", [](Sprite* s) { return AnchorTable(s, s->GetAnchor()); }, {}, {"anchor"});
    method("getPivot", [](Sprite* s) { return AnchorTable(s, s->GetPivot()); }, {}, {"pivot"});
    method("getColor",
           [](Sprite* s) {
               LuaVar table = s->GetTable().NewTable();
               s->GetColor().ToLua(table);
               return table;
           },
           {}, {"color"});
    method("isFlipHorizontal", [](Sprite* s) { return s->IsFlippedHorizontally(); }, {}, {"flipHorizontal"});
    method("isFlipVertical", [](Sprite* s) { return s->IsFlippedVertically(); }, {}, {"flipVertical"});
    method("getImage", [](Sprite* s) { return SpriteLua::ImageToLua(s->GetTable().GetState(), s->GetImage()); }, {},
           {"image"});
    method("getImageFrame",
           [](Sprite* s) { return SpriteLua::FrameToLua(s->GetTable().GetState(), s->GetImageFrame()); }, {},
           {"imageFrame"});
    method("getTooltip", [](Sprite* s) { return s->GetTooltip(); }, {}, {"tooltip"});
    method("getBlendMode", [](Sprite* s) { return OptionName(kBlendModeNames, kBlendModeCount, s->GetBlendMode()); },
           {}, {"blendMode"});
    method("getDrawStyle", [](Sprite* s) { return OptionName(kDrawKindNames, kDrawKindCount, s->GetDrawKind()); }, {},
           {"drawStyle"});
    method("getresetFrameOnSetImage", [](Sprite* s) { return s->GetResetFrameOnSetImage(); }, {},
           {"resetFrameOnSetImage"});
    // Lua 5.1 numbers are doubles by default, which hold each 32-bit mask exactly, including
    // 4294967295; a signed integer would turn high masks negative.
    bind.Getter("renderMask", [](Sprite* s) { return static_cast<double>(s->GetRenderMaskBits()); });

    // --- other methods ---
    bind.Method("showFirstFrame", [](Sprite* s) { s->SetFrame(0); });
    // Frames count from 0, so an image with 8 frames shows index 7.
    bind.Method("showLastFrame", [](Sprite* s) { s->SetFrame(s->GetImage() ? s->GetFrameCount() - 1 : 0); });
    bind.Method("relocateAnchor", [](Sprite* s, const LuaVar& value) {
        AnchorPoint anchor;
        if (ReadAnchor(value, anchor)) s->RelocateAnchor(anchor);
    });
    bind.Method("relocateAnchorWithChildren", [](Sprite* s, const LuaVar& value) {
        AnchorPoint anchor;
        if (ReadAnchor(value, anchor)) s->RelocateAnchorWithChildren(anchor);
    });
    bind.Method("relocatePivot", [](Sprite* s, const LuaVar& value) {
        AnchorPoint pivot;
        if (ReadAnchor(value, pivot)) s->RelocatePivot(pivot);
    });
    bind.Method("setTooltipById", &KX::SetTooltipById);
    bind.Method("removeClipShape", [](Sprite* s) { s->RemoveClipShape(); });
}

}  // namespace KX
