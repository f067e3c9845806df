// PathFinder::SmoothPath: the three smoothing stages and their settings.

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/script/LuaState.h"
#include "source/cm/paths/Path.h"
#include "source/cm/paths/PathFinder.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// An arc never has more steps than this, whatever the settings say.
constexpr int kMaxArcSteps = 64;

struct SmoothSettings {
    bool doSlanting = true;
    float maxAxisDelta = 10.0f;
    float maxPointDelta = 12.0f;
    float maxSlope = 1.0f / 12.0f;
    bool doRounding = true;
    float roundingRadius = 25.0f;
    float anglePerArcPoint = kPi / 8.0f;
};

// Looks up each key on its own, first in the walker and then in the global pathSettings, so a
// walker may override one setting alone; a value of the wrong type counts as absent. It keeps a
// reference to the walker, which must outlive it.
class SettingsReader {
public:
    explicit SettingsReader(const KX::LuaVar& walker) : m_Walker(walker) {
        KX::LuaState* state = walker.GetState() ? walker.GetState() : KX::LuaState::GetMain();
        if (state) m_Global = state->GetGlobals().Get("pathSettings");
    }

    void Read(const char* key, bool& out) const {
        for (const KX::LuaVar* source : Sources()) {
            const KX::LuaVar value = source->IsTable() ? source->Get(key) : KX::LuaVar();
            if (value.IsBoolean()) {
                out = value.ToBoolean();
                return;
            }
        }
    }

    // accept: whether a number found may be used; one that may not counts as absent.
    void Read(const char* key, float& out, bool (*accept)(float) = nullptr) const {
        for (const KX::LuaVar* source : Sources()) {
            const KX::LuaVar value = source->IsTable() ? source->Get(key) : KX::LuaVar();
            if (!value.IsNumber()) continue;
            const float number = static_cast<float>(value.ToNumber());
            if (accept && !accept(number)) continue;
            out = number;
            return;
        }
    }

private:
    std::array<const KX::LuaVar*, 2> Sources() const {
        // A walker of nil or false is no source.
        static const KX::LuaVar kNone;
        const bool walkerCounts = m_Walker.HasValue() && !(m_Walker.IsBoolean() && !m_Walker.ToBoolean());
        return {walkerCounts ? &m_Walker : &kNone, &m_Global};
    }

    const KX::LuaVar& m_Walker;
    KX::LuaVar m_Global;
};

// A zero, negative or endless angle would never end an arc.
bool IsUsableArcAngle(float angle) { return angle > 0.0f && std::isfinite(angle); }

SmoothSettings ReadSettings(const KX::LuaVar& walker) {
    SettingsReader reader(walker);
    SmoothSettings s;
    reader.Read("doSlanting", s.doSlanting);
    reader.Read("maxAxisDelta", s.maxAxisDelta);
    reader.Read("maxPointDelta", s.maxPointDelta);
    reader.Read("maxSlope", s.maxSlope);
    reader.Read("doRounding", s.doRounding);
    reader.Read("roundingRadius", s.roundingRadius);
    reader.Read("anglePerArcPoint", s.anglePerArcPoint, &IsUsableArcAngle);
    return s;
}

// Removes the middle of three neighbouring points that share exactly the same x or y. After a
// removal i stays put, because a new triple ends there: (0,0), (5,0), (10,0), (10,5) loses (5,0),
// and then (10,0) is tested and kept as a corner.
void DropStraightRunPoints(Path& p) {
    int i = 2;
    while (i < p.Count()) {
        const KX::Pointf& a = p[i - 2];
        const KX::Pointf& b = p[i - 1];
        const KX::Pointf& c = p[i];
        if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y))
            p.Erase(p.begin() + i - 1);
        else
            ++i;
    }
}

bool CanSlant(const Path& p, int j, int i, const SmoothSettings& s) {
    const float dx = std::fabs(p[i].x - p[j].x);
    const float dy = std::fabs(p[i].y - p[j].y);
    if (!(dx <= s.maxAxisDelta || dy <= s.maxAxisDelta)) return false;
    // Coinciding end points give 0/0, a NaN, which the negated comparison below rejects. With the
    // defaults, 8 over 120 is 0.067 and passes, while 8 over 60 is 0.133 and fails.
    const float slope = dx <= dy ? dx / dy : dy / dx;
    if (!(slope <= s.maxSlope)) return false;
    const float limit = s.maxPointDelta * s.maxPointDelta;
    for (int k = j + 1; k < i; ++k) {
        KX::Pointf nearest;
        KX::ClosestPointOnSegment(p[k], p[j], p[i], &nearest);
        const float ex = p[k].x - nearest.x;
        const float ey = p[k].y - nearest.y;
        if (ex * ex + ey * ey > limit) return false;
    }
    return true;
}

void SlantStairSteps(Path& p, const SmoothSettings& s) {
    for (int j = 0; j + 2 < p.Count(); ++j) {
        // The farthest end is tried first, so the longest slant from j wins. Points j and i stay,
        // and the next round starts from the slant's end.
        for (int i = p.Count() - 1; i >= j + 2; --i) {
            if (CanSlant(p, j, i, s)) {
                p.Erase(p.begin() + j + 1, p.begin() + i);
                break;
            }
        }
    }
}

// Where the line through p1 across uA meets the line through p2 across uB;
// false when the two do not meet in one point.
bool FindArcCentre(const KX::Pointf& p1, const KX::Pointf& uA, const KX::Pointf& p2, const KX::Pointf& uB,
                   KX::Pointf& m) {
    constexpr float kTolerance = 0.001f;
    // For a right angle along the axes the centre is read off directly: p1 (25,0) and p2 (0,25)
    // around a corner at (0,0) give (25,25).
    if (std::fabs(uA.y) <= kTolerance && std::fabs(uB.x) <= kTolerance) {
        m = {p1.x, p2.y};
        return true;
    }
    if (std::fabs(uA.x) <= kTolerance && std::fabs(uB.y) <= kTolerance) {
        m = {p2.x, p1.y};
        return true;
    }
    if (std::fabs(uA.y) > kTolerance && std::fabs(uB.y) > kTolerance) {
        const float mA = uA.x / -uA.y;
        const float mB = uB.x / -uB.y;
        if (mA != mB) {
            m.x = (p2.y - p2.x * mB - p1.y + p1.x * mA) / (mA - mB);
            m.y = (m.x - p1.x) * mA + p1.y;
            return true;
        }
    }
    // The same crossing with x and y swapped, for an arm that is nearly horizontal and so has no
    // finite slope across it.
    if (std::fabs(uA.x) > kTolerance && std::fabs(uB.x) > kTolerance) {
        const float kA = -uA.y / uA.x;
        const float kB = -uB.y / uB.x;
        if (kA != kB) {
            m.y = (p2.x - p2.y * kB - p1.x + p1.y * kA) / (kA - kB);
            m.x = (m.y - p1.y) * kA + p1.x;
            return true;
        }
    }
    return false;
}

// Rounds up, so a sweep of 1.0 at pi/8 gives 2.55 and hence 3 steps. The cap is applied before the
// cast, since an int cannot hold a huge or infinite quotient.
int ArcSteps(float sweep, float anglePerArcPoint) {
    const float steps = std::ceil(std::fabs(sweep) / anglePerArcPoint);
    if (!(steps > 0.0f)) return 0;
    return steps >= kMaxArcSteps ? kMaxArcSteps : static_cast<int>(steps);
}

void RoundCorner(Path& out, const KX::Pointf& prev, const KX::Pointf& corner, const KX::Pointf& next,
                 const SmoothSettings& s) {
    const KX::Pointf a{prev.x - corner.x, prev.y - corner.y};
    const KX::Pointf b{next.x - corner.x, next.y - corner.y};
    const float la = std::sqrt(a.x * a.x + a.y * a.y);
    const float lb = std::sqrt(b.x * b.x + b.y * b.y);
    // Half the shorter arm at most, so that the arcs of two neighbouring corners cannot overlap on
    // the segment they share: arms of 30 and 100 give 15, not 25.
    const float r = std::min(s.roundingRadius, std::min(la, lb) * 0.5f);
    const KX::Pointf uA{a.x / (la / r), a.y / (la / r)};
    const KX::Pointf uB{b.x / (lb / r), b.y / (lb / r)};
    const KX::Pointf p1{corner.x + uA.x, corner.y + uA.y};
    const KX::Pointf p2{corner.x + uB.x, corner.y + uB.y};
    KX::Pointf m;
    // Arms in one line have no single centre, and a zero-length arm yields NaN, which fails every
    // test there; the corner then stays as it is.
    if (!FindArcCentre(p1, uA, p2, uB, m)) {
        out.PushBack(corner);
        return;
    }
    const float rA = std::hypot(m.x - p1.x, m.y - p1.y);
    const float rB = std::hypot(m.x - p2.x, m.y - p2.y);
    // x goes first, so the angle is measured from the y axis, and sin and cos below are paired to
    // match. For centre (25,25), p1 (25,0) gives 0 and p2 (0,25) gives pi/2.
    float angA = std::atan2(m.x - p1.x, m.y - p1.y);
    float angB = std::atan2(m.x - p2.x, m.y - p2.y);
    // Takes the shorter way round: -3 and 3 become 3.28 and 3, a sweep of -0.28 instead of 6.
    if (std::fabs(angA - angB) > kPi) {
        if (angA < angB)
            angA += 2.0f * kPi;
        else
            angB += 2.0f * kPi;
    }
    const float sweep = angB - angA;
    const int steps = ArcSteps(sweep, s.anglePerArcPoint);
    for (int t = 0; t <= steps; ++t) {
        const float f = steps == 0 ? 0.0f : static_cast<float>(t) / static_cast<float>(steps);
        const float angle = angA + sweep * f;
        const float radius = rA + (rB - rA) * f;
        out.PushBack({m.x - std::sin(angle) * radius, m.y - std::cos(angle) * radius});
    }
}

void RoundCorners(Path& p, const SmoothSettings& s) {
    // Rounding reads from a copy, so each corner sees its original neighbours and not arc points
    // already written. The first and last points are kept exactly; the path must not be empty.
    const KX::KXVector<KX::Pointf> q(p);
    p.Clear();
    p.PushBack(q[0]);
    for (int k = 1; k + 1 < q.Count(); ++k) RoundCorner(p, q[k - 1], q[k], q[k + 1], s);
    p.PushBack(q[q.Count() - 1]);
}

}  // namespace

// The order matters: points on a straight run would shorten the arms and with them the arcs, and
// slanting must see the stair steps before rounding adds points. The count is tested again since
// the stages before may leave only two points.
void PathFinder::SmoothPath(Path& path, const KX::LuaVar& walker) {
    const SmoothSettings settings = ReadSettings(walker);
    if (path.Count() >= 3) DropStraightRunPoints(path);
    if (settings.doSlanting && path.Count() >= 3) SlantStairSteps(path, settings);
    if (settings.doRounding && path.Count() >= 3) RoundCorners(path, settings);
}
