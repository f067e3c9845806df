/*
 * Builds animation modifiers from a Lua table that describes one animation step. CreateModifier
 * goes through a fixed series of tests on the table's fields, and each one that matches hands a
 * modifier to the AnimTree together with the node it acts on and a duration to book for it. The
 * tests don't exclude each other, so one table may yield several modifiers, added in the order of
 * the tests. The helpers above it read the fields and start from defaults, so a missing field or
 * one of the wrong type leaves its default in place.
 */
#include "engine/framework/NodeAnimation.h"

#include "engine/framework/AnimTree.h"
#include "engine/framework/Application.h"
#include "engine/framework/GameNode.h"
#include "engine/io/ResourceManager.h"
#include "engine/math/PolygonF.h"
#include "engine/modifiers/Easing.h"
#include "engine/modifiers/ModifierDelay.h"
#include "engine/modifiers/ModifierFollow.h"
#include "engine/modifiers/ModifierLocationLine.h"
#include "engine/modifiers/ModifierLocationPolygonicPath.h"
#include "engine/modifiers/ModifierLocationWave.h"
#include "engine/modifiers/ModifierLuaFunction.h"
#include "engine/modifiers/ModifierLuaFunctionDelay.h"
#include "engine/modifiers/ModifierLuaNewChild.h"
#include "engine/modifiers/ModifierObsolete.h"
#include "engine/modifiers/ModifierParticles.h"
#include "engine/modifiers/ModifierScript.h"
#include "engine/modifiers/ModifierSendCommand.h"
#include "engine/modifiers/ModifierVisible.h"
#include "engine/sound/ModifierSound.h"

namespace KX {
namespace NodeAnimation {

namespace {

bool IsPresent(const LuaVar& value) { return value.HasValue(); }

// Null when the value doesn't convert to a node; callers use that to fall back or to pass on an
// empty pointer.
GameNode* NodeOf(const LuaVar& value) {
    GameNode* node = nullptr;
    if (!value.TryToObject(node)) return nullptr;
    return node;
}

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;

// Leaves out untouched on failure, so callers load it with the default first and may ignore the
// result. They look at the result only where the presence of the field matters as well.
bool ReadNumber(const LuaVar& table, const char* key, float& out) {
    const LuaVar v = table.Get(key);
    if (!v.IsNumber()) return false;
    out = static_cast<float>(v.ToNumber());
    return true;
}

bool ReadInt(const LuaVar& table, const char* key, int& out) {
    const LuaVar v = table.Get(key);
    if (!v.IsNumber()) return false;
    out = ModifierScript::TruncateToInt(v.ToNumber());
    return true;
}

// A field by name, or else the array element at `index`.
LuaVar Field(const LuaVar& table, const char* key, int index) {
    // Only nil falls through to the array element. A named field of the wrong type still wins, so
    // with {x = true, 5} the 5 is not used and the caller finds no number.
    const LuaVar v = table.Get(key);
    return v.IsNil() ? table.Get(index) : v;
}

// x from "x" or [1], y from "y" or [2], each only when a number.
void ReadPointParts(const LuaVar& table, Pointf& point, bool* hasX = nullptr, bool* hasY = nullptr) {
    const LuaVar x = Field(table, "x", 1);
    const LuaVar y = Field(table, "y", 2);
    if (x.IsNumber()) point.x = static_cast<float>(x.ToNumber());
    if (y.IsNumber()) point.y = static_cast<float>(y.ToNumber());
    // The flags let a caller tell a coordinate that was given from one that kept its default,
    // which the point alone can't show.
    if (hasX) *hasX = x.IsNumber();
    if (hasY) *hasY = y.IsNumber();
}

// Step 2: a straight move.
std::shared_ptr<Modifier> StraightMove(GameNode& node, const LuaVar& d, int durationMs, const Easing& easing) {
    // Starts from the node's present position, read while the modifier is being built, so an axis
    // that isn't named has a defined value. Absolute fields are read before relative ones, so dX
    // replaces x and dY replaces y.
    float x = node.GetX();
    float y = node.GetY();
    bool axisX = false, axisY = false, relative = false;
    float value = 0.0f;
    if (ReadNumber(d, "x", value)) {
        x = value;
        axisX = true;
    }
    if (ReadNumber(d, "y", value)) {
        y = value;
        axisY = true;
    }
    if (ReadNumber(d, "dX|dx", value)) {
        x = value;
        axisX = true;
        relative = true;
        // One relative axis makes the whole move relative, so the other value has to become an
        // offset too. With the node at (100, 50), y = 80 and dX = 10 give the offset (10, 30).
        y -= node.GetY();
    }
    if (ReadNumber(d, "dY|dy", value)) {
        y = value;
        // Skipped when dX was given, because x is an offset by then and must not be reduced twice.
        // With the node at (100, 50), x = 300 and dY = 5 give (200, 5).
        if (!relative) x -= node.GetX();
        axisY = true;
        relative = true;
    }
    if (!axisX && !axisY) return nullptr;
    auto line = std::make_shared<ModifierLocationLine>(x, y, durationMs, relative, easing);
    // Tells the line which axes the description named; the value worked out for the other one is
    // only a filler.
    line->setX = axisX;
    line->setY = axisY;
    return line;
}

// Step 3: a path; its duration is that of all its passes.
std::shared_ptr<Modifier> PathMove(const LuaVar& d, int durationMs, const Easing& easing, int& pathDuration) {
    // The caller has checked that "path" is a table. Entries are read from 1 up to the first nil,
    // so a gap ends the path, while an entry that isn't a table or lacks a numeric coordinate is
    // passed over.
    const LuaVar points = d.Get("path");
    auto polygon = std::make_shared<PolygonF>();
    for (int i = 1;; ++i) {
        const LuaVar entry = points.Get(i);
        if (entry.IsNil()) break;
        if (!entry.IsTable()) continue;
        const LuaVar x = Field(entry, "x", 1);
        const LuaVar y = Field(entry, "y", 2);
        if (x.IsNumber() && y.IsNumber())
            polygon->AddPoint(static_cast<float>(x.ToNumber()), static_cast<float>(y.ToNumber()));
    }
    bool closed = false;
    d.TryGetBool("closed", closed);
    polygon->SetClosed(closed);
    int pathStart = 0;
    ReadInt(d, "pathStart|pathstart", pathStart);
    // The default end is asked for only after all points are in and the closed flag is set.
    int pathEnd = polygon->GetSegmentCount();
    ReadInt(d, "pathEnd|pathend", pathEnd);
    int smooth = 10;
    ReadInt(d, "smooth", smooth);
    bool sharp = false;
    d.TryGetBool("sharp", sharp);
    const int count = polygon->GetPointCount();
    if (smooth > 0 && count >= 2) {
        // Indices wrap round the polygon; a stretch of more than one round
        // would only repeat points (and a script's huge end would exhaust
        // memory), so it ends after one.
        const int last = pathStart >= 0 && pathEnd > pathStart + count ? pathStart + count : pathEnd;
        // With 5 points, pathStart = 2 and pathEnd = 100, last becomes 7. The same polygon is
        // passed as both of the first two arguments. A smooth of 0 or less, or fewer than two
        // points, skips this step and keeps the points as given.
        SubdividePath(*polygon, *polygon, pathStart, last, smooth, sharp);
    }
    int loops = 1;
    ReadInt(d, "pathLoops|pathloops", loops);
    // 500 ms with 3 loops gives 1500; a loop count of 0 or less is booked as a single pass of 500.
    pathDuration = loops > 0 ? durationMs * loops : durationMs;
    return std::make_shared<ModifierLocationPolygonicPath>(polygon, pathDuration, loops, easing, 0);
}

// Step 5: mode 2 toggles, 1 shows, 0 hides.
int32_t VisibleMode(const LuaVar& value) {
    // Strings are tested before the conversion to boolean, so any string other than the two toggle
    // words shows the node, even "false".
    if (value.IsString())
        return value.EqualsString("flip") || value.EqualsString("invert") ? ModifierVisible::kToggle
                                                                          : ModifierVisible::kShow;
    return value.ToBoolean() ? ModifierVisible::kShow : ModifierVisible::kHide;
}

// Step 6: a sound played when the chain reaches it; with wait it lasts as
// long as the sound.
std::shared_ptr<Modifier> SoundStep(const LuaVar& d, const utf8string& name) {
    bool loop = false;
    d.TryGetBool("loop", loop);
    float volume = 1.0f, pan = 0.0f, pitch = 1.0f;
    ReadNumber(d, "volume", volume);
    ReadNumber(d, "pan", pan);
    ReadNumber(d, "pitch", pitch);
    const int mode = (loop ? ModifierSound::kModeLoop : 0) | (d.Get("wait").ToBoolean() ? ModifierSound::kModeWait : 0);
    return std::make_shared<ModifierSound>(name, volume, pan, pitch, mode);
}

// The effect library of a particle resource, from the application's
// resources; none without an application.
std::shared_ptr<ParticleLibrary> ParticleLibraryNamed(const utf8string& name) {
    Application* application = Application::GetMain();
    const std::shared_ptr<ResourceManager> resources = application ? application->GetResourceManager() : nullptr;
    return resources ? resources->GetParticleLibrary(name) : nullptr;
}

// Step 8: particle effects started on the target.
std::shared_ptr<Modifier> ParticleStep(const LuaVar& d, utf8string name) {
    utf8string section;
    // Name "fx" with section "smoke" asks for "fx:smoke"; an empty section leaves the name as it
    // is.
    if (d.TryGetString("section", section) && !section.IsEmpty()) name = name + ":" + section;
    float ex = 0.0f, ey = 0.0f, scale = 1.0f;
    ReadNumber(d, "ex", ex);
    ReadNumber(d, "ey", ey);
    ReadNumber(d, "scale", scale);
    utf8string emitter;
    d.TryGetString("emitter", emitter);
    int interval = 0;
    ReadInt(d, "interval", interval);
    int loopCount = 1;
    const LuaVar loops = d.Get("loopCount");
    // A number is truncated, the string "infinite" becomes -1, and anything else keeps the single
    // pass.
    if (loops.IsNumber()) {
        loopCount = ModifierScript::TruncateToInt(loops.ToNumber());
    } else if (loops.IsString() && loops.EqualsString("infinite")) {
        loopCount = -1;
    }
    return std::make_shared<ModifierParticles>(ParticleLibraryNamed(name), emitter, ex, ey, interval, loopCount, scale);
}

// Step 13: flying onto a node.
std::shared_ptr<Modifier> FollowMove(const LuaVar& f, int durationMs, const Easing& easing) {
    // The smart pointer holds the followed node from here on; it is empty when "follow" names no
    // node.
    SmartPtr<GameNode> followed(NodeOf(f.Get("follow")));
    Pointf offset(0.0f, -440.0f);
    const LuaVar offsetValue = f.Get("offset");
    if (offsetValue.IsNumber()) {
        // A plain number replaces only the vertical part. In a table each coordinate is optional,
        // so {x = 5} gives (5, -440).
        offset.y = static_cast<float>(offsetValue.ToNumber());
    } else if (offsetValue.IsTable()) {
        ReadPointParts(offsetValue, offset);
    }
    Pointf target(0.0f, 0.0f);
    const LuaVar targetValue = f.Get("target");
    if (targetValue.IsTable()) ReadPointParts(targetValue, target);
    return std::make_shared<ModifierFollow>(followed, offset, target, offset, durationMs, false, easing);
}

// Step 14: a wave around a point; its duration is that of all its passes.
std::shared_ptr<Modifier> WaveMove(const LuaVar& w, int durationMs, int& waveDuration) {
    Pointf centre(0.0f, 0.0f);
    bool hasX = false, hasY = false;
    ReadPointParts(w, centre, &hasX, &hasY);
    float amplitudeStart = 0.0f;
    ReadNumber(w, "amplitude", amplitudeStart);
    // Copied after "amplitude" is read, so that field alone gives a constant amplitude. The more
    // specific fields then override either end: amplitude = 20 with amplitudeEnd = 0 runs from 20
    // down to 0.
    float amplitudeEnd = amplitudeStart;
    const LuaVar aStart = Field(w, "amplitudeStart", 3);
    const LuaVar aEnd = Field(w, "amplitudeEnd", 4);
    if (aStart.IsNumber()) amplitudeStart = static_cast<float>(aStart.ToNumber());
    if (aEnd.IsNumber()) amplitudeEnd = static_cast<float>(aEnd.ToNumber());
    float angleStart = 0.0f;
    float angleEnd = kTwoPi;
    float angle = 0.0f;
    if (ReadNumber(w, "angle", angle)) angleStart = angleEnd = angle;
    const LuaVar gStart = Field(w, "angleStart", 5);
    const LuaVar gEnd = Field(w, "angleEnd", 6);
    if (gStart.IsNumber()) angleStart = static_cast<float>(gStart.ToNumber()) * kDegreesToRadians;
    if (gEnd.IsNumber()) angleEnd = static_cast<float>(gEnd.ToNumber()) * kDegreesToRadians;
    // Both durations fall back on array element 7, so one entry can set the two together; a named
    // field overrides it for its own part only. Without either, durationMs applies.
    const LuaVar amplitudeTime = Field(w, "amplitudeDuration", 7);
    const LuaVar angleTime = Field(w, "angleDuration", 7);
    const int amplitudeMs =
        amplitudeTime.IsNumber() ? ModifierScript::TruncateToInt(amplitudeTime.ToNumber()) : durationMs;
    const int angleMs = angleTime.IsNumber() ? ModifierScript::TruncateToInt(angleTime.ToNumber()) : durationMs;
    int loops = 1;
    ReadInt(w, "loops", loops);
    auto wave = std::make_shared<ModifierLocationWave>(centre, amplitudeStart, amplitudeEnd, angleStart, angleEnd,
                                                       amplitudeMs, angleMs, loops);
    wave->setX = hasX;
    wave->setY = hasY;
    const int longest = amplitudeMs > angleMs ? amplitudeMs : angleMs;
    // The longer part decides. Parts of 400 and 1000 ms with 3 loops book 3000, and with a loop
    // count below 1 they book 1000.
    waveDuration = loops >= 1 ? longest * loops : longest;
    return wave;
}

}  // namespace

// A description that isn't a table, or has no style that converts to a string, gets the default
// easing.
Easing ParseEasing(const LuaVar& description) {
    utf8string style;
    if (description.IsTable() && description.Get("style").TryToString(style)) {
        return Easing::FromScriptName(style.c_str());
    }
    return Easing();
}

// Returns what the tree gave back for the last modifier added, or null when the description isn't
// a table or no step matched. A table with x and delay adds a move and a delay and returns the
// delay, so a caller can't reach the earlier ones through the result.
std::shared_ptr<Modifier> CreateModifier(GameNode& node, AnimTree& tree, const LuaVar& description, int durationMs) {
    GameNode* self = &node;
    std::shared_ptr<Modifier> result;
    if (!description.IsTable()) return result;
    auto add = [&](GameNode* client, const std::shared_ptr<Modifier>& m, int bookkeeping) {
        result = tree.AddModifier(client, m, bookkeeping);
    };

    // 1. The easing of the moves.
    const Easing easing = ParseEasing(description);

    // 2. Straight move.
    if (std::shared_ptr<Modifier> line = StraightMove(node, description, durationMs, easing)) {
        add(self, line, durationMs);
    }

    // 3. Path.
    if (description.Get("path").IsTable()) {
        int pathDuration = durationMs;
        std::shared_ptr<Modifier> path = PathMove(description, durationMs, easing, pathDuration);
        // Books the length of all passes, which PathMove has written to pathDuration, rather than
        // durationMs.
        add(self, path, pathDuration);
    }

    // 4. Removal: presence counts, so remove = false removes too.
    if (IsPresent(description.Get("remove")) || IsPresent(description.Get("obsolete"))) {
        add(self, std::make_shared<ModifierObsolete>(), durationMs);
    }

    // 5. Visibility.
    const LuaVar visible = description.Get("visible");
    if (IsPresent(visible)) add(self, std::make_shared<ModifierVisible>(VisibleMode(visible)), durationMs);

    // 6. Sound.
    utf8string sound;
    // "play" is tried first; "sound" is read only when "play" gives no string, so a table with
    // both yields one sound.
    if (description.TryGetString("play", sound) || description.TryGetString("sound", sound)) {
        add(self, SoundStep(description, sound), durationMs);
    }

    // 7. Target of the particle and command steps.
    GameNode* target = self;
    // Changes the client of steps 8 and 11 only. The remaining steps still act on the node itself,
    // and a "target" that is no node leaves that node as the target.
    if (GameNode* named = NodeOf(description.Get("target"))) target = named;

    // 8. Particles.
    utf8string particle;
    if (description.TryGetString("particle", particle) && !particle.IsEmpty()) {
        // Particles never lengthen a side-by-side block.
        add(target, ParticleStep(description, particle), 0);
    }

    // 9. New child.
    const LuaVar newChild = description.Get("newChild|newchild");
    if (newChild.IsTable()) add(self, std::make_shared<ModifierLuaNewChild>(newChild), durationMs);

    // 10. Call: the function gets one nil argument.
    const LuaVar call = description.Get("call");
    if (call.IsCallable()) {
        add(self, std::make_shared<ModifierLuaFunction>(call.MakeNil(), call), durationMs);
    }

    // 11. Command, delivered to the target with this node as sender.
    utf8string command;
    // An empty command string is still sent, unlike an empty particle name, which step 8 filters
    // out.
    if (description.TryGetString("command", command)) {
        add(target, std::make_shared<ModifierSendCommand>(command, self), durationMs);
    }

    // 12. Delay: a function keeps the chain waiting while it answers true.
    const LuaVar delay = description.Get("delay");
    // A callable is tested before a number, and a delay that is neither adds nothing.
    if (delay.IsCallable()) {
        add(self, std::make_shared<ModifierLuaFunctionDelay>(delay.MakeNil(), delay), durationMs);
    } else if (delay.IsNumber()) {
        add(self, std::make_shared<ModifierDelay>(ModifierScript::TruncateToInt(delay.ToNumber())), durationMs);
    }

    // 13. Follow.
    const LuaVar follow = description.Get("follow");
    if (follow.IsTable()) add(self, FollowMove(follow, durationMs, easing), durationMs);

    // 14. Wave.
    const LuaVar wave = description.Get("wave");
    if (wave.IsTable()) {
        int waveDuration = durationMs;
        std::shared_ptr<Modifier> m = WaveMove(wave, durationMs, waveDuration);
        // Comes last, so when a wave is described its modifier is the one returned.
        add(self, m, waveDuration);
    }

    return result;
}

}  // namespace NodeAnimation
}  // namespace KX
