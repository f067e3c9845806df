#pragma once
// A set of triangle fans with an optional exact "whole" form.
//  - Clip shape, Fans_t<Pointf, Rectf>: the area a node may draw in. The
//    rectangle is present only while the shape is exactly that axis-aligned
//    rectangle (it enables the fast paths); any rotation or skew drops it.
//  - Vertex fan set, Fans_t<Vertex, Quad>: what clipping a quad produces; the
//    quad is present when the result is one whole quad.
// A fan of n points stands for the triangles (p0, p1, p2), (p0, p2, p3), ...;
// fans of fewer than 3 points stand for nothing. Points run clockwise on
// screen. The empty shape (no whole form, no fans) clips everything away.
// Copies are deep.

#include <memory>
#include <utility>

#include "engine/core/KXVector.h"
#include "engine/math/Matrix3x3.h"
#include "engine/math/Point_t.h"
#include "engine/math/Quad.h"
#include "engine/math/Rectangle_t.h"
#include "engine/math/Vertex.h"

namespace KX {

template <class P, class W>
class Fans_t {
public:
    using Fan = KXVector<P>;

    std::unique_ptr<W> whole;
    KXVector<Fan> fans;

    Fans_t() = default;
    Fans_t(const Fans_t& o) : whole(o.whole ? std::make_unique<W>(*o.whole) : nullptr), fans(o.fans) {}
    Fans_t& operator=(const Fans_t& o) {
        if (this != &o) {
            whole = o.whole ? std::make_unique<W>(*o.whole) : nullptr;
            fans = o.fans;
        }
        return *this;
    }
    Fans_t(Fans_t&&) noexcept = default;
    Fans_t& operator=(Fans_t&&) noexcept = default;

    bool IsEmpty() const { return !whole && fans.IsEmpty(); }
    bool HasFans() const { return !fans.IsEmpty(); }

    void Clear() {
        whole.reset();
        fans.Clear();
    }
    // Grows with empty fans or shrinks, freeing the removed ones.
    void SetFanCount(int n) { fans.Resize(n); }
    // Appends an empty fan and returns it (valid until the next fan is added).
    Fan& AddFan() { return fans.AppendDefault(); }
    // The last fan when it is still empty, else a new one.
    Fan& NextFan() {
        if (!fans.IsEmpty() && fans[fans.Count() - 1].IsEmpty()) return fans[fans.Count() - 1];
        return AddFan();
    }
    void DropEmptyLast() {
        if (!fans.IsEmpty() && fans[fans.Count() - 1].IsEmpty()) fans.Resize(fans.Count() - 1);
    }
    // Clip shape only: the shape becomes exactly the rectangle: one fan of its
    // four corners clockwise from the top-left, and the rectangle itself kept
    // with a non-negative size (the same area).
    void SetRectangle(const W& rect);
    // Clip shape only: transforms every point. The rectangle form survives a
    // matrix without rotation or skew; a mirroring matrix reverses each fan
    // so that the points stay clockwise.
    void Transform(const Matrix3x3& matrix);
    // Clip shape only: whether the point lies in one of the triangles (edges count).
    bool Contains(const P& point) const;
    // Clip shape only: the box around every fan point (zero for an empty shape).
    W GetBounds() const;

    int GetTriangleCount() const {
        int t = 0;
        for (const Fan& f : fans) t += f.Count() >= 3 ? f.Count() - 2 : 0;
        return t;
    }
};

using ClipShape = Fans_t<Pointf, Rectf>;
using VertexFans = Fans_t<Vertex, Quad>;
using ClipShapePtr = std::shared_ptr<ClipShape>;

// Operations of the clip shape.
template <>
void Fans_t<Pointf, Rectf>::SetRectangle(const Rectf& rect);
template <>
void Fans_t<Pointf, Rectf>::Transform(const Matrix3x3& matrix);
template <>
bool Fans_t<Pointf, Rectf>::Contains(const Pointf& point) const;
template <>
Rectf Fans_t<Pointf, Rectf>::GetBounds() const;

}  // namespace KX
