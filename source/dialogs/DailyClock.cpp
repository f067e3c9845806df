/*
 * Shows the time left in a window as digits, a ring and two pointers; a null widget is skipped and
 * a negative remainder counts as zero.
 */
#include "source/dialogs/DailyClock.h"

#include <algorithm>
#include <cstdio>

#include "engine/widgets/Label.h"
#include "source/cm/objects/ThresholdSprite.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr long long kMsPerHour = 3600000;
constexpr long long kMsPerMinute = 60000;

// Two digits at least: "05", "10", "123".
KX::utf8string TwoDigits(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld", value);
    return KX::utf8string(text);
}

}  // namespace

void DailyClock::Show(long long windowMs, long long leftMs) const {
    const long long left = std::max<long long>(leftMs, 0);
    const long long wholeHours = left / kMsPerHour;
    const long long restSeconds = left / 1000 - wholeHours * 3600;
    if (hours) hours->SetText(TwoDigits(wholeHours));
    if (minutes) minutes->SetText(TwoDigits(restSeconds / 60));
    if (seconds) seconds->SetText(TwoDigits(restSeconds % 60));
    // With 6 of 24 hours left, 0.75 has passed and the pointer turns 270 degrees. An empty window
    // counts as nothing passed, which avoids dividing by zero.
    const float passed =
        windowMs > 0 ? std::clamp(static_cast<float>(windowMs - left) / static_cast<float>(windowMs), 0.0f, 1.0f)
                     : 0.0f;
    if (pointer) pointer->SetRotation(passed * 360.0f * kRadiansPerDegree);
    if (passedRing) passedRing->SetProgress(passed);
    // Turns once a minute; the minus sign makes the angle grow as time runs down, like the large
    // pointer's.
    if (pointerLittle)
        pointerLittle->SetRotation(-(static_cast<float>(left % kMsPerMinute) * 360.0f / kMsPerMinute) *
                                   kRadiansPerDegree);
}
