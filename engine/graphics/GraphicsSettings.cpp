/*
 * Keeps the render settings of a node and turns them into a local matrix on demand. Transform
 * setters only mark the cached matrix stale; UpdateTransform rebuilds it on the next HasTransform
 * or ApplySettingsTransform, and the inverse waits until GetInverseMatrix is called. Copying and
 * resetting therefore end by marking the transform stale. Setup feeds a Lua table through the same
 * setters, in an order that lets specific keys override general ones, and Describe writes such a
 * table back. The node quad is either owned, and then written in place, or shared with a caller,
 * and then replaced rather than modified.
 */
#include "engine/graphics/GraphicsSettings.h"

#include <cmath>

#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/Renderer.h"
#include "engine/math/MathUtil.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

namespace {
// One tolerance serves pixels, radians and scale alike. A scale of 1.0005 counts as 1, for
// instance, while 1.002 makes a transform.
constexpr float kTransformTolerance = 0.001f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

GraphicsSettings::GraphicsSettings() = default;

// A virtual call in a constructor stays at this class, so a derived class has to copy its own
// members. The quad starts out empty and not owned, so a quad in the source gets a fresh copy
// here.
GraphicsSettings::GraphicsSettings(const GraphicsSettings& other) : Interface(other) { CopySettings(other); }

// The virtual call reaches a derived override, so assigning to a drawing context through this base
// also takes over the source's origin.
GraphicsSettings& GraphicsSettings::operator=(const GraphicsSettings& other) {
    if (this != &other) CopySettings(other);
    return *this;
}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::CopySettings(const GraphicsSettings& other) {
    if (this == &other) return;
    m_skewX = other.m_skewX;
    m_skewY = other.m_skewY;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_rotation = other.m_rotation;
    m_anchor = other.m_anchor;
    m_pivot = other.m_pivot;
    m_linkPivot = other.m_linkPivot;
    m_localMatrix = other.m_localMatrix;
    m_inverseMatrix = other.m_inverseMatrix;
    m_transformArgs = other.m_transformArgs;
    m_inverseDirty = other.m_inverseDirty;
    m_hasTransform = other.m_hasTransform;
    m_color = other.m_color;
    m_tileRect = other.m_tileRect;
    m_flip = other.m_flip;
    m_blendMode = other.m_blendMode;
    // Siblings usually share their frame and shaders: skip the reference
    // counting when nothing changes.
    if (m_imageFrame != other.m_imageFrame) m_imageFrame = other.m_imageFrame;
    if (m_shader != other.m_shader) m_shader = other.m_shader;
    if (m_secondShader != other.m_secondShader) m_secondShader = other.m_secondShader;
    m_flags = other.m_flags;
    m_drawKind = other.m_drawKind;
    m_aspectRatioCorrected = other.m_aspectRatioCorrected;
    // The quad is copied by value, so later edits to one object's quad don't show in the other,
    // even if the source was sharing its quad.
    if (other.m_quad) {
        // Reusing the owned quad saves an allocation per copy. A shared quad must not be written
        // through, since its other holders would change too.
        if (m_quadOwned && m_quad)
            *m_quad = *other.m_quad;
        else
            m_quad = std::make_shared<Quad>(*other.m_quad);
        m_quadOwned = true;
    } else {
        m_quad.reset();
        m_quadOwned = false;
    }
    // The copied matrix was built with the source's origin, and this object's GetOriginX and
    // GetOriginY may answer differently, so it has to be rebuilt.
    m_transformDirty = true;
}

void GraphicsSettings::ResetSettings() {
    m_skewX = m_skewY = 0.0f;
    m_scaleX = m_scaleY = 1.0f;
    m_rotation = 0.0f;
    m_anchor = AnchorPoint();
    m_pivot = AnchorPoint();
    m_linkPivot = true;
    m_localMatrix.SetIdentity();
    m_inverseMatrix.SetIdentity();
    // With this cleared, the old m_transformArgs are not read again before the next rebuild
    // replaces them, so they need no reset.
    m_inverseDirty = false;
    m_hasTransform = false;
    m_color = Color::White;
    m_tileRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_flip = eFlipNone;
    m_blendMode = eBlendBlend;
    m_imageFrame.reset();
    m_shader.reset();
    m_secondShader.reset();
    m_flags = kDefaultGraphicsSettingsFlags;
    m_drawKind = eDrawImage;
    m_aspectRatioCorrected = false;
    m_quad.reset();
    m_quadOwned = false;
    // The identity set above is only a placeholder: a derived class can still have a position,
    // which the next UpdateTransform brings in.
    m_transformDirty = true;
}

void GraphicsSettings::SetRGB(const Color& color) { m_color.SetRGB(color); }

void GraphicsSettings::SetColor32(uint32_t packed) { m_color.SetPacked(packed); }

void GraphicsSettings::SetColor(const Color& color) { m_color = color; }

void GraphicsSettings::SetAlpha(float alpha) {
    m_color.alpha = alpha;
    // The alpha field is written directly, so the packed form of the colour must be refreshed or
    // it would keep the old alpha.
    m_color.UpdatePacked();
}

void GraphicsSettings::SetTileRect(const Rectf& rect) { m_tileRect = rect; }

void GraphicsSettings::SetFlipHorizontal(bool on) {
    m_flip = on ? (m_flip | eFlipHorizontal) : (m_flip & ~static_cast<uint32_t>(eFlipHorizontal));
}

void GraphicsSettings::SetFlipVertical(bool on) {
    m_flip = on ? (m_flip | eFlipVertical) : (m_flip & ~static_cast<uint32_t>(eFlipVertical));
}

void GraphicsSettings::SetBlendMode(int32_t blendMode) { m_blendMode = blendMode; }

// Only the reference changes. An anchor or pivot already resolved against the old frame's size
// keeps its position until it is resolved again.
void GraphicsSettings::SetImageFrame(const std::shared_ptr<ImageFrame>& frame) { m_imageFrame = frame; }

int GraphicsSettings::GetImageFrameWidth() const {
    return m_imageFrame ? static_cast<int>(m_imageFrame->GetFullWidth()) : 0;
}

int GraphicsSettings::GetImageFrameHeight() const {
    return m_imageFrame ? static_cast<int>(m_imageFrame->GetFullHeight()) : 0;
}

// Rebuilds the local matrix from the settings when they are stale, else returns at once. The
// origin comes from virtual getters that this class can't watch, so a derived class must call
// MarkTransformDirty when its position changes.
void GraphicsSettings::UpdateTransform() {
    if (!m_transformDirty) return;
    // Origin and scale are worked on as local copies. Writing the aspect factors back into the
    // members would multiply them in again at every rebuild.
    float ox = GetOriginX();
    float oy = GetOriginY();
    Pointf scale = GetScale();
    if (m_aspectRatioCorrected) {
        if (const Renderer* renderer = Renderer::GetApplicationRenderer()) {
            const float fx = renderer->GetAspectFactorX();
            const float fy = renderer->GetAspectFactorY();
            scale.x *= fx;
            scale.y *= fy;
            if (m_quad) {
                const Rectf& b = m_quad->GetBounds();
                // Keeps the quad's centre in place while the aspect factor stretches it about the
                // anchor. With width 100, factor 1.5 and anchor 0, the shift is 50 * -0.5 = -25,
                // so a quad from 0 to 100 covers -25 to 125, still centred on 50. With the anchor
                // at 50 the shift is 0. The test avoids dividing by a zero width.
                if (b.width != 0.0f) ox += (b.width * fx - b.width) * (m_anchor.x / b.width - 0.5f);
                if (b.height != 0.0f) oy += (b.height * fy - b.height) * (m_anchor.y / b.height - 0.5f);
            }
        }
    }
    // The rotation is taken modulo a full turn, so whole turns need no matrix. The anchor is not
    // tested here because ApplySettingsTransform applies it separately.
    m_hasTransform = std::fabs(ox) > kTransformTolerance || std::fabs(oy) > kTransformTolerance ||
                     std::fabs(m_skewX) > kTransformTolerance || std::fabs(m_skewY) > kTransformTolerance ||
                     std::fabs(scale.x - 1.0f) > kTransformTolerance ||
                     std::fabs(scale.y - 1.0f) > kTransformTolerance ||
                     std::fabs(FloatModulo(m_rotation, kTwoPi)) > kTransformTolerance;
    if (m_hasTransform) {
        // The anchor shift reaches points before this matrix does, so the pivot must be given
        // relative to the anchor. A linked pivot gives (0, 0); anchor (50, 50) with pivot (0, 0)
        // gives (-50, -50).
        const Pointf pivot(m_pivot.x - m_anchor.x, m_pivot.y - m_anchor.y);
        m_localMatrix.SetLocalTransform(ox, oy, pivot, m_rotation, scale.x, scale.y, m_skewX, m_skewY);
        // Saves the exact values used, aspect correction included, so that the inverse can be
        // built later to match this matrix even if setters have run in between.
        m_transformArgs = TransformArgs{ox, oy, pivot, m_rotation, scale.x, scale.y, m_skewX, m_skewY};
        m_inverseDirty = true;
    } else {
        m_localMatrix.SetIdentity();
        m_inverseMatrix.SetIdentity();
        m_inverseDirty = false;
    }
    m_transformDirty = false;
}

// Gives the inverse of the last built local matrix and doesn't call UpdateTransform. After a
// setter, call HasTransform or UpdateTransform first to get the inverse of the current settings.
// The anchor shift is not part of it.
const Matrix3x3& GraphicsSettings::GetInverseMatrix() const {
    if (m_inverseDirty) {
        const TransformArgs& a = m_transformArgs;
        m_inverseMatrix.SetInverseLocalTransform(a.x, a.y, a.pivot, a.rotation, a.scaleX, a.scaleY, a.skewX, a.skewY);
        m_inverseDirty = false;
    }
    return m_inverseMatrix;
}

bool GraphicsSettings::HasTransform() {
    UpdateTransform();
    return m_hasTransform;
}

// Multiplies the local matrix in first and the anchor shift second, so a point is shifted by the
// anchor before it is scaled and rotated. With a linked pivot the anchor point thus lands on the
// node's origin. A node at the origin with only an anchor skips the matrix product but still
// returns true.
bool GraphicsSettings::ApplySettingsTransform(Matrix3x3& matrix) {
    bool changed = false;
    if (HasTransform()) {
        matrix *= m_localMatrix;
        changed = true;
    }
    if (std::fabs(m_anchor.x) > kTransformTolerance || std::fabs(m_anchor.y) > kTransformTolerance) {
        matrix.Translate(-m_anchor.x, -m_anchor.y);
        changed = true;
    }
    return changed;
}

float GraphicsSettings::GetOriginX() const { return 0.0f; }

float GraphicsSettings::GetOriginY() const { return 0.0f; }

// Like the other skew, scale and rotation setters, marks the transform stale only on a real
// change, so setting the same value every frame costs no rebuild.
void GraphicsSettings::SetSkewX(float skew) {
    if (skew != m_skewX) {
        m_skewX = skew;
        m_transformDirty = true;
    }
}

void GraphicsSettings::SetSkewY(float skew) {
    if (skew != m_skewY) {
        m_skewY = skew;
        m_transformDirty = true;
    }
}

void GraphicsSettings::SetScaleX(float scale) {
    if (scale != m_scaleX) {
        m_scaleX = scale;
        m_transformDirty = true;
    }
}

void GraphicsSettings::SetScaleY(float scale) {
    if (scale != m_scaleY) {
        m_scaleY = scale;
        m_transformDirty = true;
    }
}

Pointf GraphicsSettings::GetScale() const { return Pointf(m_scaleX, m_scaleY); }

void GraphicsSettings::SetScale(const Pointf& scale) {
    SetScaleX(scale.x);
    SetScaleY(scale.y);
}

void GraphicsSettings::SetUniformScale(float scale) {
    SetScaleX(scale);
    SetScaleY(scale);
}

void GraphicsSettings::SetRotation(float rotation) {
    if (rotation != m_rotation) {
        m_rotation = rotation;
        m_transformDirty = true;
    }
}

// Marks the transform stale even for the same kind, because the frame's size may have changed
// since the last call. Without a frame, the kind is resolved against a size of 0 by 0.
void GraphicsSettings::SetAnchorKind(int kind) {
    m_transformDirty = true;
    const float w = static_cast<float>(GetImageFrameWidth());
    const float h = static_cast<float>(GetImageFrameHeight());
    m_anchor.kind = kind;
    m_anchor.Resolve(w, h);
    if (m_linkPivot) {
        m_pivot.kind = kind;
        m_pivot.Resolve(w, h);
    }
}

void GraphicsSettings::SetAnchor(const AnchorPoint& anchor) {
    if (anchor != m_anchor) {
        m_transformDirty = true;
        m_anchor = anchor;
    }
    // Tested apart from the anchor, since the pivot can differ even when the anchor stays the
    // same, for example after SetPivot followed by SetLinkPivot(true).
    if (m_linkPivot && m_pivot != m_anchor) {
        m_transformDirty = true;
        m_pivot = m_anchor;
    }
}

void GraphicsSettings::SetAnchorPosition(float x, float y) { SetAnchor(AnchorPoint(x, y)); }

void GraphicsSettings::SetPivotKind(int kind) {
    m_transformDirty = true;
    m_pivot.kind = kind;
    m_pivot.Resolve(static_cast<float>(GetImageFrameWidth()), static_cast<float>(GetImageFrameHeight()));
    // Choosing a pivot ends the link; otherwise the next anchor change would overwrite it.
    m_linkPivot = false;
}

void GraphicsSettings::SetPivot(const AnchorPoint& pivot) {
    // A linked pivot goes through even when the value is equal, because the call must still break
    // the link.
    if (m_linkPivot || pivot != m_pivot) {
        m_transformDirty = true;
        m_linkPivot = false;
        m_pivot = pivot;
    }
}

void GraphicsSettings::SetPivotPosition(float x, float y) { SetPivot(AnchorPoint(x, y)); }

bool GraphicsSettings::GetLinkPivot() const { return m_linkPivot; }

// Switching the link on doesn't move the pivot; it catches up at the next SetAnchor or
// SetAnchorKind.
void GraphicsSettings::SetLinkPivot(bool link) { m_linkPivot = link; }

// Resolves the anchor alone, even while the pivot is linked; ResolvePivot does the same for the
// pivot.
void GraphicsSettings::ResolveAnchor(float width, float height) {
    m_transformDirty = true;
    m_anchor.Resolve(width, height);
}

void GraphicsSettings::ResolvePivot(float width, float height) {
    m_transformDirty = true;
    m_pivot.Resolve(width, height);
}

// The argument may combine several bits: all are set or cleared together, and the result is true
// if at least one was set before.
bool GraphicsSettings::SetFlag(uint32_t flag, bool on) {
    const bool was = (m_flags & flag) != 0;
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
    return was;
}

void GraphicsSettings::SetClipRect(const Rectf& rect) {
    if (m_quadOwned && m_quad) {
        m_quad->SetRectangle(rect);
    } else {
        m_quad = std::make_shared<Quad>(rect);
        m_quadOwned = true;
    }
}

void GraphicsSettings::SetClipShape(const Quad& quad) {
    if (m_quadOwned && m_quad) {
        *m_quad = quad;
    } else {
        m_quad = std::make_shared<Quad>(quad);
        m_quadOwned = true;
    }
}

// Changes the caller makes to the quad are seen here too. A later SetClipRect or SetClipShape lets
// go of it and makes an owned quad instead.
void GraphicsSettings::ShareClipQuad(const std::shared_ptr<Quad>& quad) {
    m_quad = quad;
    m_quadOwned = false;
}

void GraphicsSettings::SetAspectRatioCorrected(bool on) {
    m_aspectRatioCorrected = on;
    m_transformDirty = true;
}

// --- descriptions ---

namespace {

// Tells a usable colour from a missing key, so that an absent entry leaves the current colour
// alone.
bool HoldsColor(const LuaVar& v) { return v.IsNumber() || v.IsTable() || v.IsString(); }

void WriteAnchor(LuaVar& table, const char* key, const AnchorPoint& anchor) {
    LuaVar value = table.Get(key);
    anchor.WriteToLua(value);
    table[key] = value;
}

}  // namespace

// Works as a partial update: a missing key keeps its setting, and anything but a table changes
// nothing. The order of the reads matters, as later keys refine what earlier ones set.
void GraphicsSettings::Setup(const LuaVar& d) {
    if (!d.IsTable()) return;
    const LuaVar color32 = d.Get("color32");
    if (HoldsColor(color32)) SetColor(Color(color32));
    float number = 0.0f;
    // Read after color32, which replaces the whole colour, so an explicit alpha wins over the one
    // given there.
    if (d.TryGetFloat("alpha", number)) SetAlpha(number);
    const LuaVar color = d.Get("color");
    if (HoldsColor(color)) SetRGB(Color(color));
    const LuaVar anchor = d.Get("anchor");
    if (anchor.HasValue()) {
        AnchorPoint a;
        a.ReadFromLua(anchor);
        SetAnchor(a);
    }
    // Added to the anchor just read, so it must follow it. Both {x = 5, y = 3} and {5, 3} move an
    // anchor at (10, 10) to (15, 13). With only one coordinate present, the position doesn't move.
    const LuaVar offset = d.Get("anchorOffset");
    if (offset.HasValue()) {
        float dx = 0.0f, dy = 0.0f;
        const bool hasX = offset.TryGetFloat("x", dx) || offset.TryGetFloatAt(1, dx);
        const bool hasY = offset.TryGetFloat("y", dy) || offset.TryGetFloatAt(2, dy);
        if (hasX && hasY)
            SetAnchor(AnchorPoint(m_anchor.x + dx, m_anchor.y + dy));
        else
            SetAnchor(AnchorPoint(m_anchor.x, m_anchor.y));
    }
    // While linked, the anchor above has already moved the pivot, so an explicit pivot has to come
    // later to replace it.
    const LuaVar pivot = d.Get("pivotPoint|pivot");
    if (pivot.HasValue()) {
        AnchorPoint p;
        p.ReadFromLua(pivot);
        SetPivot(p);
    }
    bool flag = false;
    // SetPivot has just cleared the link, so this must come last for a table with both keys to
    // keep the link it asks for.
    if (d.TryGetBool("linkPivot", flag)) SetLinkPivot(flag);
    if (d.TryGetFloat("skewX", number)) SetSkewX(number);
    if (d.TryGetFloat("skewY", number)) SetSkewY(number);
    if (d.TryGetFloat("rotation", number)) SetRotation(number * kDegreesToRadians);
    const LuaVar scale = d.Get("scale");
    if (scale.IsNumber()) {
        SetUniformScale(static_cast<float>(scale.ToNumber()));
    } else if (scale.ToBoolean()) {
        Pointf p(0.0f, 0.0f);
        scale.ToPoint(p);
        SetScale(p);
    }
    // The single axes override the common scale: scale = 2 with scaleX = 3 gives (3, 2).
    if (d.TryGetFloat("scaleX", number)) SetScaleX(number);
    if (d.TryGetFloat("scaleY", number)) SetScaleY(number);
    const LuaVar tile = d.Get("tileRect");
    if (tile.IsTable()) m_tileRect.ReadFromLua(tile);
    // A single direction adds to the flips already set, so "horizontal" on a vertically flipped
    // node gives both; only the none option clears them.
    switch (d.GetFieldOption("flip", kFlipNames)) {
        case eFlipNone:
            SetFlipHorizontal(false);
            SetFlipVertical(false);
            break;
        case eFlipHorizontal: SetFlipHorizontal(true); break;
        case eFlipVertical: SetFlipVertical(true); break;
        case eFlipBoth:
            SetFlipHorizontal(true);
            SetFlipVertical(true);
            break;
        default: break;
    }
    const int blend = d.GetFieldOption("blendMode", kBlendModeNames);
    if (blend >= 0) SetBlendMode(blend);
    const int draw = d.GetFieldOption("draw", kDrawKindNames);
    if (draw >= 0) m_drawKind = draw;
    for (const GraphicsFlagName& entry : kGraphicsFlagNames) {
        // A key given as false clears its flag, while an absent key leaves it as it was.
        if (d.TryGetBool(entry.key, flag)) SetFlag(entry.flag, flag);
    }
    m_transformDirty = true;
}

// Adds to the table it is given and writes no entry for a default, so keys already there remain;
// pass an empty table for an exact description.
void GraphicsSettings::Describe(LuaVar& table) const {
    table.EnsureTable();
    if (m_anchor.kind != AnchorPoint::TopLeft) WriteAnchor(table, "anchor", m_anchor);
    if (m_pivot.kind != AnchorPoint::TopLeft) WriteAnchor(table, "pivot", m_pivot);
    if (!m_linkPivot) table["linkPivot"] = false;
    if (m_skewX != 0.0f) table["skewX"] = m_skewX;
    if (m_skewY != 0.0f) table["skewY"] = m_skewY;
    // Written in degrees, the unit Setup reads, so a description survives a
    // round trip.
    if (m_rotation != 0.0f) table["rotation"] = m_rotation / kDegreesToRadians;
    // SetBlendMode and SetDrawKind accept any number, so the range is checked here before it
    // indexes the name table.
    if (m_blendMode != eBlendBlend && m_blendMode >= 0 && m_blendMode < kBlendModeCount)
        table["blendMode"] = kBlendModeNames[m_blendMode];
    if (m_drawKind != eDrawImage && m_drawKind >= 0 && m_drawKind < kDrawKindCount)
        table["draw"] = kDrawKindNames[m_drawKind];
    // The comparison relies on the numeric order of the flag bits. A flag placed above
    // colorChildren is not written by this loop and needs its own line below.
    for (const GraphicsFlagName& entry : kGraphicsFlagNames) {
        // The ignoreParents* flags and colorChildren are off by default.
        if (entry.flag <= colorChildren && HasFlag(entry.flag)) table[entry.key] = true;
    }
    // These flags are on by default, so it is their absence that is written.
    if (!HasFlag(alphaChildren)) table["alphaChildren"] = false;
    if (!HasFlag(transformChildren)) table["transformChildren"] = false;
    if (!HasFlag(shaderChildren)) table["shaderChildren"] = false;
    if (HasFlag(roundPos)) table["roundPos"] = true;
    if (!HasFlag(useAlpha)) table["useAlpha"] = false;
    if (m_color.red != 1.0f || m_color.green != 1.0f || m_color.blue != 1.0f) {
        LuaVar color = table.NewTable();
        m_color.ToLua(color);
        table["color"] = color;
    } else if (m_color.alpha != 1.0f) {
        table["alpha"] = m_color.alpha;
    }
    // Equal axes share one key, unequal ones are written singly, leaving out an axis at 1. (2, 2)
    // becomes scale = 2, and (2, 1) becomes scaleX = 2 alone.
    if (m_scaleX != m_scaleY) {
        if (m_scaleX != 1.0f) table["scaleX"] = m_scaleX;
        if (m_scaleY != 1.0f) table["scaleY"] = m_scaleY;
    } else if (m_scaleX != 1.0f) {
        table["scale"] = m_scaleX;
    }
    if (m_flip != eFlipNone && m_flip <= eFlipBoth) table["flip"] = kFlipNames[m_flip];
}

// The bound functions accept a null object: the setters then do nothing and the getter answers
// false.
void GraphicsSettings::RegisterLuaProperties(LuaVar& classTable) {
    LuaVar setters = classTable.GetSettersTable();
    LuaVar getters = classTable.GetGettersTable();
    setters["roundPos"].BindFunction([](GraphicsSettings* self, bool on) {
        if (self) self->SetRoundPos(on);
    });
    setters["aspectRatioCorrected"].BindFunction([](GraphicsSettings* self, bool on) {
        if (self) self->SetAspectRatioCorrected(on);
    });
    getters["aspectRatioCorrected"].BindFunction(
        [](GraphicsSettings* self) -> bool { return self && self->IsAspectRatioCorrected(); });
}

}  // namespace KX
