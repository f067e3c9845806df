/*
 * Draws an image frame as a 3 x 3 set of pieces cut by four border sizes. Render tests visibility,
 * has BuildGrid compute 16 shared corner points, then submits nine quads from them, clipped where
 * needed. For each axis LayOutAxis gives the positions of the grid lines and SplitTexture their
 * texture fractions; the stretching comes from the two being split differently. Borders, layout
 * mode and centre offset can come from C++ setters, a Lua description or Lua methods, and they
 * take effect at the next draw because the grid is rebuilt each time.
 */
#include "engine/widgets/BorderSprite.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageFrame.h"
#include "engine/graphics/RenderState.h"
#include "engine/math/Clipping.h"
#include "engine/math/Fans_t.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Quad.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"
#include "engine/script/LuaWrapper.h"

namespace KX {

BorderSprite::BorderSprite(float x, float y, const std::shared_ptr<Image>& image) : Sprite(x, y, image) {
    // The sprite's constructor set the image through its own slot.
    UpdateNaturalSize(image);
    BindLuaClass("BorderSprite");
}

BorderSprite::BorderSprite(const BorderSprite& other)
    : Sprite(other),
      m_BorderLeft(other.m_BorderLeft),
      m_BorderRight(other.m_BorderRight),
      m_BorderTop(other.m_BorderTop),
      m_BorderBottom(other.m_BorderBottom),
      m_Outside(other.m_Outside),
      m_NaturalWidth(other.m_NaturalWidth),
      m_NaturalHeight(other.m_NaturalHeight),
      m_CenterOffset(other.m_CenterOffset) {
    // Lets GetGridVertex on the copy answer the source's last drawn points until the copy is drawn
    // itself.
    std::copy(std::begin(other.m_Grid), std::end(other.m_Grid), std::begin(m_Grid));
    BindLuaClass("BorderSprite");
}

BorderSprite::~BorderSprite() = default;

void BorderSprite::SetBorders(float left, float right, float top, float bottom) {
    m_BorderLeft = left;
    m_BorderRight = right;
    m_BorderTop = top;
    m_BorderBottom = bottom;
}

bool BorderSprite::HasBorders() const {
    // One border is enough for the nine-piece path.
    return m_BorderLeft != 0.0f || m_BorderRight != 0.0f || m_BorderTop != 0.0f || m_BorderBottom != 0.0f;
}

void BorderSprite::UpdateNaturalSize(const std::shared_ptr<Image>& image) {
    // Cleared first, so a missing image or one without frames leaves 0, which LayOutAxis answers
    // with the normal layout.
    m_NaturalWidth = 0.0f;
    m_NaturalHeight = 0.0f;
    if (!image) return;
    if (std::shared_ptr<ImageFrame> first = image->GetFirstFrame()) {
        m_NaturalWidth = static_cast<float>(first->GetDrawnWidth());
        m_NaturalHeight = static_cast<float>(first->GetDrawnHeight());
    }
}

// This overwrites a size given through SetNaturalSize, so a caller who wants its own size must set
// it after the image.
void BorderSprite::SetImage(const std::shared_ptr<Image>& image) {
    UpdateNaturalSize(image);
    Sprite::SetImage(image);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The three sizes of one axis: first border, middle, last border.
struct Axis {
    float first = 0.0f;
    float middle = 0.0f;
    float last = 0.0f;
    // The offset of grid line k (0 to 3) from the start.
    float Line(int k) const {
        // With sizes 10, 70 and 20 the lines lie at 0, 10, 80 and 100.
        float sum = 0.0f;
        if (k > 0) sum += first;
        if (k > 1) sum += middle;
        if (k > 2) sum += last;
        return sum;
    }
};

// The normal layout stretches the middle; the outside layout keeps the middle
// at its natural size and relative place and lets the borders stretch. A
// natural size of 0 has no relative place, so it takes the normal layout.
Axis LayOutAxis(bool outside, float extent, float first, float last, float natural, float centerOffset) {
    Axis axis;
    if (!outside || natural <= 0.0f) {
        axis.first = first;
        axis.last = last;
        // An extent of 100 with borders 10 and 20 leaves 70. When the borders need more than the
        // extent, the middle is 0 and not negative, so it does not turn inside out.
        axis.middle = std::max(extent - first - last, 0.0f);
        return axis;
    }
    axis.middle = std::max(natural - first - last, 0.0f);
    // The middle's centre keeps its relative place. With natural size 100, borders 20 and 30 and
    // extent 200, the middle is 50 and its centre (20 + 25) / 100 * 200 = 90. The borders become
    // 65 and 85, and 65 + 50 + 85 is 200 again.
    const float centre = (first + axis.middle / 2.0f) / natural * extent + centerOffset;
    // The given border sizes only locate the middle here; the drawn borders are whatever remains
    // on each side, so a centre offset widens one by as much as it narrows the other.
    axis.first = centre - axis.middle / 2.0f;
    axis.last = extent - (centre + axis.middle / 2.0f);
    return axis;
}

// The texture split of one axis as fractions of the frame's drawn size.
Axis SplitTexture(float first, float last, float drawn) {
    Axis axis;
    // A drawn size of 64 with borders of 16 gives 0.25, 0.5 and 0.25. With no size the middle
    // takes the whole texture, and nothing is divided by 0.
    if (drawn > 0.0f) {
        axis.first = first / drawn;
        axis.last = last / drawn;
    }
    axis.middle = 1.0f - axis.first - axis.last;
    return axis;
}

}  // namespace

// Works in the sprite's own units first: it fits the quad to the frame, lays out rows and columns,
// and only then transforms each point. Border sizes therefore follow the sprite's scale and
// rotation.
void BorderSprite::BuildGrid(Graphics& graphics, const ImageFrame& frame) {
    // The node quad fitted to the drawn area of a trimmed frame.
    Quad fitted = GetClipQuad() ? *GetClipQuad() : Quad();
    const float ow = static_cast<float>(frame.GetFullWidth());
    const float oh = static_cast<float>(frame.GetFullHeight());
    // The full size is a divisor below, so a frame reporting 0 is left unfitted.
    if (!frame.IsUntrimmed() && ow != 0.0f && oh != 0.0f) {
        const float sx = static_cast<float>(frame.GetDrawnWidth()) / ow;
        const float sy = static_cast<float>(frame.GetDrawnHeight()) / oh;
        const float ox = static_cast<float>(frame.GetOffsetX(IsFlippedHorizontally()));
        const float oy = static_cast<float>(frame.GetOffsetY(IsFlippedVertically()));
        // A copy, so the corner edits below all work from the bounds as they were before fitting.
        const Rectf b = fitted.GetBounds();
        if (fitted.IsAxisAligned()) {
            const float x0 = b.x + ox;
            const float y0 = b.y + oy;
            // For a frame 100 wide of which 80 are drawn at offset 10, a quad from 0 to 100
            // becomes 10 to 90.
            fitted.SetRectangle(Rectf(x0, y0, b.width * sx, b.height * sy));
        } else {
            for (int k = 0; k < 4; ++k) {
                Vertex& v = fitted.EditVertex(k);
                // Scales each corner about the top-left of the bounds and then shifts it, which
                // keeps the shape of a quad that is not a plain rectangle.
                v.x = (v.x - b.x) * sx + b.x + ox;
                v.y = (v.y - b.y) * sy + b.y + oy;
            }
        }
    }

    Matrix3x3 transform;
    graphics.ApplySettingsTransform(transform);
    const Color color = graphics.GetCurrentColor();

    const float fw = static_cast<float>(frame.GetDrawnWidth());
    const float fh = static_cast<float>(frame.GetDrawnHeight());
    // The same border numbers are measured here against the frame's drawn size, and below against
    // the quad on the sprite.
    const Axis u = SplitTexture(m_BorderLeft, m_BorderRight, fw);
    const Axis v = SplitTexture(m_BorderTop, m_BorderBottom, fh);

    const Rectf b = fitted.GetBounds();
    const Axis columns = LayOutAxis(m_Outside, b.width, m_BorderLeft, m_BorderRight, m_NaturalWidth, m_CenterOffset.x);
    const Axis rows = LayOutAxis(m_Outside, b.height, m_BorderTop, m_BorderBottom, m_NaturalHeight, m_CenterOffset.y);

    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i and column j share an index between position and texture, so each picture
            // border lands on its own grid line.
            Vertex& vertex = m_Grid[i * 4 + j];
            Pointf point(b.x + columns.Line(j), b.y + rows.Line(i));
            Matrix3x3::TransformPoint(point, transform);
            vertex.x = point.x;
            vertex.y = point.y;
            vertex.color = color;
            // A frame starting at U 0.5 with a width of 0.2 and a left fraction of 0.25 puts
            // column 1 at 0.55.
            vertex.u = frame.GetU() + frame.GetDU() * u.Line(j);
            vertex.v = frame.GetV() + frame.GetDV() * v.Line(i);
        }
    }
}

void BorderSprite::Render(Graphics& graphics) {
    // The plain path does not touch m_Grid, so the grid then still holds the points of an earlier
    // draw.
    if (!HasBorders()) {
        Sprite::Render(graphics);
        return;
    }
    // Must come before the transform is asked for here and before BuildGrid, which takes transform
    // and colour from the context.
    graphics.CopySettings(*this);

    // The drawn area on the screen, for the visibility and clip tests.
    Quad area(GetClipQuad() ? GetClipQuad()->GetBounds() : Rectf());
    Matrix3x3 transform;
    if (graphics.ApplySettingsTransform(transform)) area.Transform(transform);
    const Rectf& bounds = area.GetBounds();
    // An area without width or height ends the draw before any clip test or grid work.
    if (bounds.width <= 0.0f || bounds.height <= 0.0f) return;

    const KXVector<ClipShapePtr>& clips = graphics.GetClipStack();
    int classification = eClipInside;
    // Only the top of the clip stack is consulted. With skipClipTest set, the classification stays
    // inside and the pieces go out uncut.
    if (!clips.IsEmpty() && !HasFlag(skipClipTest)) {
        classification = ClassifyQuad(area, *clips[clips.Count() - 1]);
        if (classification == eClipHidden) return;
    }

    const std::shared_ptr<ImageFrame>& frame = GetImageFrame();
    if (!frame) return;
    BuildGrid(graphics, *frame);

    VertexFans piece;
    VertexFans clipped;
    // One fan is reused for all nine pieces; `fan` refers into `piece`, so writing its corners
    // changes what is submitted.
    VertexFans::Fan& fan = piece.AddFan();
    fan.Resize(4);
    // r and c name the piece's bottom-right grid point. For r = 1 and c = 3, the top-right corner
    // piece, the indices are 2, 3, 7 and 6.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            // Top-left, top-right, bottom-right, bottom-left.
            fan[0] = m_Grid[(r - 1) * 4 + (c - 1)];
            fan[1] = m_Grid[(r - 1) * 4 + c];
            fan[2] = m_Grid[r * 4 + c];
            fan[3] = m_Grid[r * 4 + (c - 1)];
            if (classification == eClipPartial && !clips.IsEmpty()) {
                // Colour and texture coordinates are clipped along with the positions, so the
                // picture does not shift or squeeze at the cut edge.
                ClipQuadFan(piece, *clips[clips.Count() - 1], clipped, kClipColor | kClipTexCoords);
                if (clipped.whole)
                    graphics.SubmitQuad(*clipped.whole, frame.get(), true);
                else
                    graphics.SubmitFans(clipped, frame.get(), true);
            } else {
                graphics.SubmitFans(piece, frame.get(), true);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Description

void BorderSprite::Setup(const LuaVar& description) {
    // The sprite's own keys go first, so an image set there has its natural size recorded before
    // the layout keys are read.
    Sprite::Setup(description);

    // The order must match the parameters of SetBorders, since the values are passed by index.
    const char* const borderKeys[4] = {"borderLeft", "borderRight", "borderTop", "borderBottom"};
    LuaVar borders[4];
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        borders[k] = description.Get(borderKeys[k]);
        any = any || borders[k].IsNumber();
    }
    // One number sets all four: the others become 0.
    if (any) {
        float values[4];
        for (int k = 0; k < 4; ++k)
            values[k] = borders[k].IsNumber() ? static_cast<float>(borders[k].ToNumber()) : 0.0f;
        // A description with only borderLeft = 8 gives 8, 0, 0, 0. Without any numeric border key
        // the present borders stay.
        SetBorders(values[0], values[1], values[2], values[3]);
    }

    const LuaVar stretch = description.Get("stretch");
    // Any string other than "outside" selects the normal layout; a value that is not a string
    // changes nothing.
    if (stretch.IsString()) m_Outside = stretch.EqualsString("outside");

    const LuaVar offset = description.Get("centerOffset");
    if (offset.HasValue()) {
        // Starts at zero, so a coordinate that ToPoint does not write counts as no offset.
        Pointf point(0.0f, 0.0f);
        offset.ToPoint(point);
        m_CenterOffset = point;
    }
}

// ---------------------------------------------------------------------------
// Lua

void BorderSprite::RegisterLuaClass(LuaState* state) {
    if (!state) return;
    LuaVar classTable = DefineLuaClass<Sprite>(state, "BorderSprite", "Sprite");
    RegisterLuaMethods(classTable);
}

void BorderSprite::RegisterLuaMethods(LuaVar& classTable) {
    LuaState* state = classTable.GetState();
    if (!state) return;
    LuaClassBinder<BorderSprite> bind(state, classTable);
    LuaVar classes = bind.ClassTable();
    LuaVar setters = classes.GetSettersTable();
    // Each setter is a method and, under the same name, a property setter.
    auto setter = [&](const char* name, auto&& function) {
        // The method must be bound first, because the next line copies it from the class table
        // into the setters table.
        bind.Method(name, function);
        setters[name].AssignFromRef(classes[name]);
    };
    // Unlike the description, a script setter changes one border and leaves the other three alone.
    setter("borderLeft", [](BorderSprite* s, float value) { s->m_BorderLeft = value; });
    setter("borderRight", [](BorderSprite* s, float value) { s->m_BorderRight = value; });
    setter("borderTop", [](BorderSprite* s, float value) { s->m_BorderTop = value; });
    setter("borderBottom", [](BorderSprite* s, float value) { s->m_BorderBottom = value; });
    // Follows the same rule as the description key: any mode but "outside" means normal.
    setter("stretch", [](BorderSprite* s, const utf8string& mode) { s->m_Outside = mode == "outside"; });
    setter("centerOffset", [](BorderSprite* s, const Pointf& offset) { s->m_CenterOffset = offset; });
}

}  // namespace KX
