/*
 * Tests the clock that turns elapsed milliseconds into an eased fraction. A table feeds ticks to a
 * probe and compares, after each one, the returned time and the fraction, and at the end the
 * finished bit and the repetition ends reported. Other tests cover finishing early, cancelling,
 * and runs without end. The last group drives real alpha, path and wave modifiers on a sprite to
 * show that the clock's fraction reaches the client.
 */
#include "engine/modifiers/ModifierFraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierLocationPolygonicPath.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "tests/engine/modifiers/SpriteModifierSupport.h"

namespace {

// Counts the repetition ends a clock reports.
class Probe : public KX::ModifierFraction {
public:
    using KX::ModifierFraction::ModifierFraction;
    // The final end is counted apart from the others, so a run that reports it twice or not at all
    // is noticed.
    void OnRepeatEnd(bool last) override { (last ? lastEnds : ends)++; }
    int ends = 0;
    int lastEnds = 0;
};

// The result is -1 while the clock is running and otherwise the milliseconds left over. 0
// therefore means finished with nothing to spare.
struct Step {
    int ms;
    int result;
    float fraction;
};

struct FractionCase {
    const char* name;
    int duration;
    int repeatCount;
    int style;
    bool alternate;
    std::vector<Step> steps;
    bool finished;
    int ends;
    int lastEnds;
};

// Three ticks of 400 ms against a duration of 1000 leave 200. A tick of 2500 ends two repetitions
// and stands halfway through the third. When alternating, every second repetition runs backwards,
// so 1250 ms gives 0.75 and an even count ends at 0.
const FractionCase kFractionCases[] = {
    {"linear run in 400 ms ticks", 1000, 1, 0, false, {{400, -1, 0.4f}, {400, -1, 0.8f}, {400, 200, 1.0f}}, true, 0, 1},
    {"zero duration finishes at once with the whole tick", 0, 1, 0, false, {{40, 40, 1.0f}}, true, 0, 1},
    {"negative duration finishes at once", -20, 1, 0, false, {{16, 16, 1.0f}}, true, 0, 1},
    {"a long tick runs several repetitions", 1000, 5, 0, false, {{2500, -1, 0.5f}}, false, 2, 0},
    {"alternating twice rises and falls back to 0",
     1000,
     2,
     0,
     true,
     {{250, -1, 0.25f}, {750, -1, 1.0f}, {250, -1, 0.75f}, {750, 0, 0.0f}},
     true,
     1,
     1},
    {"alternating three times ends at 1",
     1000,
     3,
     0,
     true,
     {{1000, -1, 1.0f}, {1000, -1, 0.0f}, {500, -1, 0.5f}, {600, 100, 1.0f}},
     true,
     2,
     1},
    {"repeat count 0 never ends", 100, 0, 0, false, {{250, -1, 0.5f}, {1000, -1, 0.5f}}, false, 12, 0},
    {"repeat count -1 never ends", 100, -1, 0, false, {{350, -1, 0.5f}}, false, 3, 0},
    {"easeInOut at a quarter", 1000, 1, 1, false, {{250, -1, 0.15625f}}, false, 0, 0},
    {"bounceBack at a quarter", 1000, 1, 4, false, {{250, -1, -0.186523f}}, false, 0, 0},
    {"overshoot at a half", 1000, 1, 5, false, {{500, -1, 1.09375f}}, false, 0, 0},
};

TEST(ModifierFraction, ClockCases) {
    for (const FractionCase& c : kFractionCases) {
        SCOPED_TRACE(c.name);
        auto m = std::make_shared<Probe>(c.duration, c.repeatCount, KX::Easing(c.style));
        // Set before the first tick, so the whole run alternates.
        m->SetAlternate(c.alternate);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(m->Tick(c.steps[i].ms), c.steps[i].result);
            EXPECT_NEAR(m->GetFraction(), c.steps[i].fraction, 1e-6);
        }
        EXPECT_EQ(m->IsFinishedBit(), c.finished);
        EXPECT_EQ(m->ends, c.ends);
        EXPECT_EQ(m->lastEnds, c.lastEnds);
    }
}

TEST(ModifierFraction, LongTickKeepsItsPlaceInTheRun) {
    auto m = std::make_shared<Probe>(1000, 5, KX::Easing());
    EXPECT_EQ(m->Tick(2500), -1);
    // Repetitions counts the finished ones, and the elapsed time starts again with each: 2500 = 2
    // * 1000 + 500.
    EXPECT_EQ(m->GetRepetitions(), 2);
    EXPECT_EQ(m->GetElapsed(), 500);
}

TEST(ModifierFraction, FinishingEarlyJumpsToTheEnd) {
    struct EarlyCase {
        int repeatCount;
        bool alternate;
        float fraction;
        bool complete;
    };
    // The final fraction is where the full run would have ended: 0 for an even alternating count,
    // otherwise 1.
    const EarlyCase cases[] = {
        {1, false, 1.0f, true},
        {3, false, 1.0f, false},
        {2, true, 0.0f, false},
        {3, true, 1.0f, false},
    };
    for (const EarlyCase& c : cases) {
        auto m = std::make_shared<Probe>(1000, c.repeatCount, KX::Easing(1));
        m->SetAlternate(c.alternate);
        m->Tick(300);
        // Finish fills up the elapsed time but doesn't count the skipped repetitions, so only the
        // single run calls itself complete afterwards.
        m->Finish();
        EXPECT_TRUE(m->IsFinishedBit());
        EXPECT_EQ(m->GetElapsed(), 1000);
        EXPECT_EQ(m->GetRepetitions(), 0);
        EXPECT_FLOAT_EQ(m->GetFraction(), c.fraction) << c.repeatCount;
        EXPECT_EQ(m->IsComplete(), c.complete) << c.repeatCount;
    }
}

TEST(ModifierFraction, CompletionTest) {
    auto endless = std::make_shared<Probe>(100, -1, KX::Easing());
    EXPECT_FALSE(endless->IsComplete());
    auto twice = std::make_shared<Probe>(100, 2, KX::Easing());
    EXPECT_FALSE(twice->IsComplete());
    // 150 ms is halfway through the second of two repetitions; 60 more pass the total of 200.
    twice->Tick(150);
    EXPECT_FALSE(twice->IsComplete());
    twice->Tick(60);  // the last repetition has run out; the tick finished it
    EXPECT_TRUE(twice->IsFinishedBit());
}

// 0 repeats runs without end just as -1 does: the clients keep changing.
TEST(ModifierFraction, ZeroOrLessRepeatsKeepTheClientChanging) {
    for (int repeats : {0, -1}) {
        SCOPED_TRACE(repeats);
        KXTest::SpriteBench a;
        auto alpha = std::make_shared<KX::ModifierAlpha>(1.0f, 0.0f, 100);
        alpha->SetRepeatCount(repeats);
        a.Run(alpha);
        // 120 ms is 20 ms into the second repetition, so alpha has started again from 1 and
        // dropped to 0.8.
        a.Frames(120);
        EXPECT_NEAR(a.sprite->GetColor().alpha, 0.8f, 1e-5);

        KXTest::SpriteBench p;
        auto path = std::make_shared<KX::PolygonF>();
        path->AddPoint(0.0f, 0.0f);
        path->AddPoint(100.0f, 0.0f);
        // Left open, the path is the one segment from 0 to 100, and a quarter of the second
        // repetition stands at 25.
        path->SetClosed(false);
        p.Run(std::make_shared<KX::ModifierLocationPolygonicPath>(path, 1000, repeats, KX::Easing(), 0));
        p.Frames(1250);
        EXPECT_NEAR(p.sprite->GetX(), 25.0f, 1e-3);

        KXTest::SpriteBench w;
        w.Run(std::make_shared<KX::ModifierLocationWave>(KX::Pointf(50.0f, 50.0f), 10.0f, 10.0f, 0.0f, 6.2831855f, 1000,
                                                         1000, repeats));
        // The wave makes a full turn in 1000 ms, so 1250 ms is a quarter turn past the start: x is
        // back at the centre and y is the full 10 beyond it.
        w.Frames(1250);
        EXPECT_NEAR(w.sprite->GetX(), 50.0f, 1e-3);
        EXPECT_NEAR(w.sprite->GetY(), 60.0f, 1e-3);
    }
}

TEST(ModifierFraction, CancelledClockKeepsItsLastFraction) {
    auto m = std::make_shared<Probe>(1000, 1, KX::Easing());
    m->Tick(600);
    // Marking the clock done stops it where it stands, unlike Finish, which jumps to the end and
    // sets the finished bit.
    m->SetDone(true);
    EXPECT_FLOAT_EQ(m->GetFraction(), 0.6f);
    EXPECT_FALSE(m->IsFinishedBit());
}

}  // namespace
