#include "source/game/shift/level/MazLevelLayoutFit.h"

namespace {

constexpr float kDesignWidth = 2427.0f;
constexpr float kNarrowVisibleWidth = 2048.0f;
constexpr float kNarrowOffsetX = (kNarrowVisibleWidth - kDesignWidth) * 0.5f;
// The aspect ratios shown without scaling. The ratio is compared in float,
// so a window of exactly 2048 x 1536 lands on the lower bound.
constexpr float kMinUnscaledAspect = 4.0f / 3.0f;
constexpr float kMaxUnscaledAspect = 1.580078125f;
// Window units: how much may be cut from the width before the bottom band
// goes, the band itself, and what of the band a wide window always shows.
constexpr float kWideCutUnits = 236.0f;
constexpr float kBottomBandUnits = 169.0f;
constexpr float kBandShownUnits = 67.0f;

}  // namespace

std::optional<LevelLayoutFit> FitLevelToWindow(float unitWidth, float unitHeight) {
    if (!(unitWidth > 0.0f) || !(unitHeight > 0.0f)) return std::nullopt;
    const float width = unitWidth;
    const float height = unitHeight;
    const float aspect = width / height;
    float s = 1.0f;
    float k = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    float visibleWidth = 0.0f;
    if (aspect < kMinUnscaledAspect) {
        visibleWidth = kNarrowVisibleWidth;
        ox = kNarrowOffsetX;
    } else if (aspect <= kMaxUnscaledAspect) {
        visibleWidth = width;
        ox = (width - kDesignWidth) * 0.5f;
    } else {
        const float a = kWideCutUnits / height;
        const float b = kBottomBandUnits / height;
        const float c = kBandShownUnits / height;
        const float d = (width - kDesignWidth) / width;
        if (a > d) {
            k = 1.0f - d;
            s = 1.0f / k;
            visibleWidth = kDesignWidth * s;
            ox = (width - visibleWidth) * 0.5f;
            oy = d >= c ? -(1.0f - (a - d) / b) * kBottomBandUnits * s : 0.0f;
        } else {
            k = 1.0f - a;
            s = 1.0f / k;
            visibleWidth = kDesignWidth * s;
            oy = -kBottomBandUnits * s;
            ox = (width - visibleWidth) * 0.5f;
        }
    }
    LevelLayoutFit fit;
    fit.scale = s;
    fit.inverseScale = k;
    fit.offset = KX::Point_t<float>(ox, oy);
    fit.visibleSize = KX::Point_t<float>(visibleWidth * k, (height - oy) * k);
    return fit;
}
