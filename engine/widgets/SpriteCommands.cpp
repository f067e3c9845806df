/*
 * Turns the animation keys of one description table into modifiers and hands them to an AnimTree.
 * CreateModifier parses the easing once, puts everything into a Builder and passes it through the
 * keyword functions in turn; each reads its own keys and returns without effect when they are
 * missing or of the wrong type. The Builder carries the state they share: the duration, which some
 * of them rewrite for the later ones, and the tree's answer to the latest Add. Values taken from
 * the sprite are read during parsing, while calls made through AddCall reach it later.
 */
#include "engine/widgets/SpriteCommands.h"

#include "engine/framework/AnimTree.h"
#include "engine/framework/NodeAnimation.h"
#include "engine/modifiers/ModifierAlpha.h"
#include "engine/modifiers/ModifierBlink.h"
#include "engine/modifiers/ModifierClipRect.h"
#include "engine/modifiers/ModifierColor.h"
#include "engine/modifiers/ModifierFrame.h"
#include "engine/modifiers/ModifierFunction.h"
#include "engine/modifiers/ModifierRotation.h"
#include "engine/modifiers/ModifierScale.h"
#include "engine/modifiers/ModifierScript.h"
#include "engine/modifiers/ModifierSkew.h"
#include "engine/modifiers/ModifierWobble.h"
#include "engine/widgets/Sprite.h"

namespace KX {
namespace SpriteCommands {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;

// An option's position in the direction and type lists is passed on as the ModifierFrame value
// itself, so their order must agree with that class's constants.
const char* const kDirectionNames[] = {"forward", "backward", nullptr};
const char* const kTypeNames[] = {"loop", "pingpong", nullptr};
// Only a match or no match counts here, so the order of these words is free.
const char* const kEndlessLoopNames[] = {"forever", "infinite", nullptr};

// One description being turned into modifiers.
struct Builder {
    // The sprite, tree and description are borrowed, so a Builder must not outlive the
    // CreateModifier call that made it.
    Sprite& sprite;
    AnimTree& tree;
    const LuaVar& d;
    int duration;
    Easing easing;
    std::shared_ptr<Modifier> result;

    // The duration is read at the moment of the call, so a keyword that computes its own must
    // store it in the Builder before adding. Each Add overwrites result.
    void Add(const std::shared_ptr<Modifier>& m) { result = tree.AddModifier(&sprite, m, duration); }

    // A modifier that performs one call on the sprite when the tree reaches it.
    template <class F>
    void AddCall(F&& call) {
        // The call may run long after parsing, when the sprite could be gone. The weak pointer
        // turns it into a no-op then, and the locked pointer keeps the sprite alive while the call
        // runs.
        WeakPtr<Sprite> weak(&sprite);
        Add(CreateFunctionModifier([weak, call]() {
            if (SmartPtr<Sprite> s = weak.Lock()) call(*s);
        }));
    }

    // Leaves out untouched and returns false when the key holds no number, so callers can load a
    // default first and ignore the return value.
    bool Number(const char* key, float& out) const {
        const LuaVar v = d.Get(key);
        if (!v.IsNumber()) return false;
        out = static_cast<float>(v.ToNumber());
        return true;
    }

    bool Int(const char* key, int& out) const {
        const LuaVar v = d.Get(key);
        if (!v.IsNumber()) return false;
        out = ModifierScript::TruncateToInt(v.ToNumber());
        return true;
    }
};

// A field of a sub-table by name, or else by its array position.
LuaVar Field(const LuaVar& table, const char* key, int index) {
    // The name wins over the position, and index 0 means the field has no position. Only nil falls
    // through to the array.
    LuaVar v = table.Get(key);
    if (v.IsNil() && index > 0) v = table.Get(index);
    return v;
}

// A value of the wrong type under the name gives the fallback even if the array position holds a
// number, because Field has already made its choice.
float FieldNumber(const LuaVar& table, const char* key, int index, float fallback) {
    const LuaVar v = Field(table, key, index);
    return v.IsNumber() ? static_cast<float>(v.ToNumber()) : fallback;
}

int FieldInt(const LuaVar& table, const char* key, int index, int fallback) {
    const LuaVar v = Field(table, key, index);
    return v.IsNumber() ? ModifierScript::TruncateToInt(v.ToNumber()) : fallback;
}

void Alpha(Builder& b) {
    float alpha = 0.0f;
    if (!b.Number("alpha", alpha)) return;
    b.Add(std::make_shared<ModifierAlpha>(alpha, b.duration, false, b.easing));
}

void ColorKeyword(Builder& b) {
    const LuaVar value = b.d.Get("color");
    if (!value.IsTable() && !value.IsNumber() && !value.IsString()) return;
    // Only a number, or a table with element 0 or an "a", carries an alpha;
    // array tables give their alpha at element 1, so theirs is never animated.
    const bool withAlpha =
        value.IsNumber() || (value.IsTable() && (value.Get(0).IsNumber() || value.Get("a").IsNumber()));
    // Starting from the sprite's present colour means that whatever FromLua does not set keeps its
    // current value.
    Color color = b.sprite.GetColor();
    color.FromLua(value);
    color.UpdatePacked();
    // The captured colour holds the alpha from parsing time, which may be out of date when the
    // call runs, so the whole colour is applied only if the value carried an alpha.
    if (b.duration == 0) {
        b.AddCall([color, withAlpha](Sprite& s) {
            if (withAlpha) {
                s.GraphicsSettings::SetColor(color);
            } else {
                s.SetRGB(color);
            }
        });
    } else {
        b.Add(std::make_shared<ModifierColor>(color, b.duration, withAlpha, b.easing));
    }
}

// A number is a target angle in degrees: 90 becomes about 1.5708 radians. A string asks for
// spinning instead, and any string other than "clockwise" passes the clockwise flag as false.
void Rotation(Builder& b) {
    const LuaVar value = b.d.Get("rotation");
    if (value.IsNumber()) {
        const float radians = static_cast<float>(value.ToNumber()) * kDegreesToRadians;
        if (b.duration == 0) {
            b.AddCall([radians](Sprite& s) { s.SetRotation(radians); });
        } else {
            b.Add(CreateModifierRotation(radians, b.duration, false, b.easing));
        }
    } else if (value.IsString()) {
        // Endless spinning, one turn per duration.
        const bool clockwise = value.EqualsString("clockwise");
        float start = 0.0f;
        b.Number("startRotation", start);
        // The default Easing is deliberate in effect: the description's easing does not reach a
        // spinning sprite.
        b.Add(std::make_shared<ModifierRotation>(b.duration, clockwise, start, Easing()));
    }
}

void DeltaRotation(Builder& b) {
    float degrees = 0.0f;
    if (!b.Number("dRotation|drotation", degrees)) return;
    const float radians = degrees * kDegreesToRadians;
    // With no duration the sum is fixed now: a sprite at 0.5 radians with dRotation 90 gets the
    // target 2.0708, whatever its rotation is when the call runs. With a duration only the delta
    // is passed, marked as relative.
    if (b.duration == 0) {
        // From the rotation the sprite has now, when the description is read.
        const float target = b.sprite.GetRotation() + radians;
        b.AddCall([target](Sprite& s) { s.SetRotation(target); });
    } else {
        b.Add(CreateModifierRotation(radians, b.duration, true, b.easing));
    }
}

// Reads one group of axis keys; whether either axis is asked for.
struct AxisKeys {
    const char* both;
    const char* x;
    const char* y;
};

// The common key is read first and the single-axis keys override it: { scale = 2, scaleY = 3 }
// gives x 2 and y 3 with both flags set. { scaleX = 2 } leaves y and its flag alone, so the caller
// must fill x and y beforehand.
bool ReadAxes(const Builder& b, const AxisKeys& keys, float& x, float& y, bool& changeX, bool& changeY) {
    float value = 0.0f;
    const bool both = b.Number(keys.both, value);
    if (both) x = y = value;
    changeX = both;
    changeY = both;
    if (b.Number(keys.x, value)) {
        x = value;
        changeX = true;
    }
    if (b.Number(keys.y, value)) {
        y = value;
        changeY = true;
    }
    return changeX || changeY;
}

void Scale(Builder& b, bool relative) {
    const AxisKeys keys =
        relative ? AxisKeys{"rScale|rscale", "rScaleX|rScalex|rscaleX|rscalex", "rScaleY|rScaley|rscaleY|rscaley"}
                 : AxisKeys{"scale", "scaleX|scalex", "scaleY|scaley"};
    // Preloads an axis that is not named: factor 1 for a relative scale, the present scale for an
    // absolute one.
    float x = relative ? 1.0f : b.sprite.GetScaleX();
    float y = relative ? 1.0f : b.sprite.GetScaleY();
    bool changeX = false, changeY = false;
    if (!ReadAxes(b, keys, x, y, changeX, changeY)) return;
    auto m = std::make_shared<ModifierScale>(x, y, b.duration, relative, b.easing, 1);
    // An unnamed axis holds only its preloaded value, so the flags tell the modifier which axes
    // were really asked for.
    m->applyX = changeX;
    m->applyY = changeY;
    b.Add(m);
}

void Skew(Builder& b) {
    float x = b.sprite.GetSkewX();
    float y = b.sprite.GetSkewY();
    bool changeX = false, changeY = false;
    if (!ReadAxes(b, AxisKeys{"skew", "skewX|skewx", "skewY|skewy"}, x, y, changeX, changeY)) return;
    auto m = std::make_shared<ModifierSkew>(x, y, b.duration, false, b.easing);
    m->applyX = changeX;
    m->applyY = changeY;
    b.Add(m);
}

void Frame(Builder& b) {
    int frame = 0;
    if (!b.Int("frame", frame)) return;
    // The frame is set by a single call whatever the duration, which still goes to the tree with
    // it.
    b.AddCall([frame](Sprite& s) { s.SetFrame(frame); });
}

// Both endless words give -1. A missing value or an unknown word gives the caller's fallback.
int LoopCount(const Builder& b, int fallback) {
    const LuaVar loops = b.d.Get("loops|loop");
    if (loops.IsString()) return loops.ToOption(kEndlessLoopNames) >= 0 ? -1 : fallback;
    return loops.IsNumber() ? ModifierScript::TruncateToInt(loops.ToNumber()) : fallback;
}

// Has two forms. With a start frame it plays a range, by default to the last frame, 40 per frame
// and once; with only a frame time it leaves the range to ModifierFrame and loops endlessly by
// default, without reading "type".
void FrameAnimation(Builder& b) {
    const int directionOption = b.d.GetFieldOption("direction", kDirectionNames);
    const int direction = directionOption >= 0 ? directionOption : ModifierFrame::kForward;
    int start = 0;
    if (b.Int("startFrame|startframe", start)) {
        const Sprite& s = b.sprite;
        // Frames count from 0, so an image with 8 frames ends at 7.
        int end = s.GetImage() ? s.GetFrameCount() - 1 : 0;
        b.Int("endFrame|endframe", end);
        int frameTime = 40;
        b.Int("frameTime|frametime", frameTime);
        const int typeOption = b.d.GetFieldOption("type", kTypeNames);
        const int type = typeOption >= 0 ? typeOption : ModifierFrame::kLoop;
        b.Add(ModifierFrame::Create(&b.sprite, frameTime, start, end, LoopCount(b, 1), direction, type));
        // Without this return the shared "frameTime" key would add a second animation.
        return;
    }
    int frameTime = 0;
    if (!b.Int("frameTime", frameTime)) return;
    b.Add(ModifierFrame::Create(&b.sprite, frameTime, LoopCount(b, -1), direction, ModifierFrame::kLoop));
}

void Wobble(Builder& b) {
    const LuaVar w = b.d.Get("wobble");
    if (!w.IsTable()) return;
    const float start = FieldNumber(w, "startRot", 0, 0.0f);
    const float end = FieldNumber(w, "endRot", 0, kTwoPi);
    const LuaVar loopsValue = w.Get("loops");
    const int loops = loopsValue.IsNumber() ? ModifierScript::TruncateToInt(loopsValue.ToNumber()) : -1;
    // Without a time of its own, one wobble gets an equal share of the duration: 900 with 3 loops
    // gives 300. The test for loops above 0 also keeps the division from meeting zero.
    int one = b.duration;
    if (loopsValue.IsNumber() && loops > 0) one = b.duration / loops;
    const LuaVar oneValue = w.Get("durationOfOneWobble");
    // An explicit time works the other way round: 250 with 3 loops makes the whole duration 750,
    // also for the keywords that follow. Endless loops leave the duration as it was.
    if (oneValue.IsNumber()) {
        one = ModifierScript::TruncateToInt(oneValue.ToNumber());
        if (loops > 0) b.duration = loops * one;
    }
    std::shared_ptr<ModifierWobble> m;
    if (loops == -1) {
        m = std::make_shared<ModifierWobble>(start, start, end, end, one, -1, b.easing);
    } else {
        // The upper bounds default to the plain start and end, which makes each pair equal.
        // Endless wobbles take equal pairs without reading these keys.
        const float startMax = FieldNumber(w, "startRotMax", 0, start);
        const float endMax = FieldNumber(w, "endRotMax", 0, end);
        m = std::make_shared<ModifierWobble>(start, startMax, end, endMax, one, loops, b.easing);
    }
    b.Add(m);
}

// The phase times and loops of "blink" and "blinkColor", at elements 3 to 7.
struct BlinkTimes {
    int fadeIn, fadeOut, fadedIn, fadedOut, loops;
};

// A missing phase takes no time, and missing loops mean -1.
BlinkTimes ReadBlinkTimes(const LuaVar& t) {
    return BlinkTimes{FieldInt(t, "fadeIn|fadein", 3, 0), FieldInt(t, "fadeOut|fadeout", 4, 0),
                      FieldInt(t, "fadedIn|fadedin", 5, 0), FieldInt(t, "fadedOut|fadedout", 6, 0),
                      FieldInt(t, "loops", 7, -1)};
}

// Must run before Add. Phases of 100, 100, 50 and 50 with 3 loops give 900; a loop count of 0 or
// below has no total, so the duration stays.
void ApplyBlinkDuration(Builder& b, const BlinkTimes& t) {
    if (t.loops > 0) b.duration = (t.fadedIn + t.fadedOut + t.fadeOut + t.fadeIn) * t.loops;
}

void Blink(Builder& b) {
    const LuaVar t = b.d.Get("blink");
    if (!t.IsTable()) return;
    const float startAlpha = FieldNumber(t, "startAlpha|startalpha", 1, 1.0f);
    const float endAlpha = FieldNumber(t, "endAlpha|endalpha", 2, 0.0f);
    const BlinkTimes times = ReadBlinkTimes(t);
    ApplyBlinkDuration(b, times);
    // Uses a fixed quadratic easing in place of the description's.
    b.Add(std::make_shared<ModifierBlink>(startAlpha, endAlpha, times.fadeIn, times.fadeOut, times.fadedIn,
                                          times.fadedOut, times.loops, true, Easing(EaseQuad, EaseQuad)));
}

// A missing or false entry gives white, which is also the base that FromLua writes over.
Color BlinkColorValue(const LuaVar& t, const char* key, int index) {
    Color color = Color::White;
    const LuaVar v = Field(t, key, index);
    if (v.ToBoolean()) {
        color.FromLua(v);
        color.UpdatePacked();
    }
    return color;
}

void BlinkColor(Builder& b) {
    const LuaVar t = b.d.Get("blinkColor");
    if (!t.IsTable()) return;
    const Color startColor = BlinkColorValue(t, "startColor|startcolor", 1);
    const Color endColor = BlinkColorValue(t, "endColor|endcolor", 2);
    const BlinkTimes times = ReadBlinkTimes(t);
    ApplyBlinkDuration(b, times);
    auto m = std::make_shared<ModifierBlinkColor>(startColor, endColor, times.fadeIn, times.fadeOut, times.fadedIn,
                                                  times.fadedOut, times.loops, true);
    // Done before Add, so the modifier already knows its sprite when the tree receives it.
    m->AddNode(&b.sprite);
    b.Add(m);
}

void Clip(Builder& b) {
    const LuaVar t = b.d.Get("clip");
    if (!t.IsTable()) return;
    Rectf rect;
    rect.ReadFromLua(t);
    b.Add(std::make_shared<ModifierClipRect>(rect, b.duration, b.easing));
}

}  // namespace

// A result passed in comes back unchanged if the description is no table or no keyword applies.
// Order matters for time: with a duration of 500 and a wobble of 2 loops at 100 each, "alpha" runs
// for 500 but "clip" for 200.
std::shared_ptr<Modifier> CreateModifier(Sprite& sprite, AnimTree& tree, const LuaVar& description, int durationMs,
                                         std::shared_ptr<Modifier> result) {
    if (!description.IsTable()) return result;
    Builder b{sprite, tree, description, durationMs, NodeAnimation::ParseEasing(description), std::move(result)};
    Alpha(b);
    ColorKeyword(b);
    Rotation(b);
    DeltaRotation(b);
    Scale(b, false);
    Scale(b, true);
    Skew(b);
    Frame(b);
    FrameAnimation(b);
    Wobble(b);
    Blink(b);
    BlinkColor(b);
    Clip(b);
    return b.result;
}

}  // namespace SpriteCommands
}  // namespace KX
