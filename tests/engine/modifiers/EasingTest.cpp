/*
 * Compares the engine's easing styles with an independent calculation in double precision. Each
 * table row pairs a style number with two curves, which Eased blends into the expected value, and
 * with three listed results that check the blend itself. Further tests cover unknown style
 * numbers, the names scripts may use, and how far the back styles leave the range 0 to 1.
 */
#include "engine/modifiers/Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using EasingCurve = std::function<double(double)>;

// Reference curves in double precision, written out from their definitions
// rather than shared with the engine code.
const EasingCurve kLinear = [](double t) { return t; };
const EasingCurve kSquare = [](double t) { return t * t; };
const EasingCurve kFlat = [](double) { return 0.0; };
// Negative between 0 and 1, which is what pulls the back styles below the start or beyond the end.
const EasingCurve kBack = [](double t) { return -t * t * t * t + 3 * t * t * t - 2 * t * t - t; };

struct StyleCase {
    int style;
    const char* name;
    EasingCurve in;
    EasingCurve out;
    double at25, at50, at75;  // the eased values the style table lists
};

const StyleCase kStyleCases[] = {
    {0, "linear", kLinear, kLinear, 0.25, 0.5, 0.75},
    {1, "easeInOut", kSquare, kSquare, 0.15625, 0.5, 0.84375},
    {2, "easeIn", kFlat, kLinear, 0.0625, 0.25, 0.5625},
    {3, "easeOut", kLinear, kFlat, 0.4375, 0.75, 0.9375},
    {4, "bounceBack", kBack, kLinear, -0.186523, -0.09375, 0.331055},
    {5, "overshoot", kLinear, kBack, 0.668945, 1.09375, 1.186523},
    {6, "bounceBackOvershoot", kBack, kBack, 0.232422, 0.5, 0.767578},
    {7, "bounceBackEaseOut", kBack, kSquare, -0.139648, 0.03125, 0.47168},
    {8, "easeInOvershoot", kSquare, kBack, 0.52832, 0.96875, 1.139648},
};

// The in curve fades out as t grows while the out curve, turned round, fades in. For easeInOut at
// 0.25 that is 0.0625 * 0.75 + 0.25 * (1 - 0.5625) = 0.15625. Since the curves are 0 at 0, the
// result starts at 0 and ends at 1.
double Eased(const StyleCase& c, double t) { return c.in(t) * (1 - t) + t * (1 - c.out(1 - t)); }

TEST(Easing, EveryStyleFollowsItsCurvesAtElevenPoints) {
    ASSERT_EQ(KX::Easing::StyleCount(), 9);
    for (const StyleCase& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        KX::Easing easing(c.style);
        EXPECT_EQ(easing.GetStyle(), c.style);
        // The style number doubles as the index into the style table, so the order of that table
        // must not change.
        EXPECT_STREQ(KX::Easing::Styles()[c.style].name, c.name);
        for (int i = 0; i <= 10; ++i) {
            double t = i / 10.0;
            EXPECT_NEAR(easing.Apply(static_cast<float>(t)), Eased(c, t), 1e-6) << "t=" << t;
        }
        EXPECT_NEAR(easing.Apply(0.25f), c.at25, 1e-6);
        EXPECT_NEAR(easing.Apply(0.5f), c.at50, 1e-6);
        EXPECT_NEAR(easing.Apply(0.75f), c.at75, 1e-6);
        EXPECT_FLOAT_EQ(easing.Apply(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(easing.Apply(1.0f), 1.0f);
    }
}

// Valid numbers run from 0 to 8, so 9 and -1 are the nearest ones outside.
TEST(Easing, UnknownStyleNumbersAreLinear) {
    EXPECT_EQ(KX::Easing(9), KX::Easing(0));
    EXPECT_EQ(KX::Easing(-1), KX::Easing());
    EXPECT_EQ(KX::Easing().GetStyle(), 0);
}

TEST(Easing, ScriptNamesMapToStyles) {
    struct NameCase {
        const char* name;
        int style;
    };
    // Script names are a separate set from the style names: "back" gives style 4, but "bounceBack"
    // is unknown and falls back to linear. The all-lowercase spelling works for four of the names
    // and not for backOut or backOver.
    const NameCase names[] = {
        {"easeInOut", 1}, {"easeinout", 1}, {"easeIn", 2},   {"easein", 2},  {"easeOut", 3},    {"easeout", 3},
        {"back", 4},      {"over", 5},      {"backOver", 6}, {"backOut", 7}, {"inOver", 8},     {"inover", 8},
        {"BACK", 0},      {"backout", 0},   {"backover", 0}, {"linear", 0},  {"bounceBack", 0}, {"", 0},
    };
    for (const NameCase& n : names) {
        EXPECT_EQ(KX::Easing::FromScriptName(n.name).GetStyle(), n.style) << n.name;
    }
    EXPECT_EQ(KX::Easing::FromScriptName(nullptr).GetStyle(), 0);
}

TEST(Easing, BackCurveSwingsPastTheEnds) {
    float low = 1, high = 0;
    // Style 5 is style 4 turned round, 1 - f(1 - t), so the two extremes lie equally far outside
    // the range.
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        low = std::min(low, KX::Easing(4).Apply(t));
        high = std::max(high, KX::Easing(5).Apply(t));
    }
    EXPECT_NEAR(low, -0.195, 0.001);
    EXPECT_NEAR(high, 1.195, 0.001);
}

}  // namespace
