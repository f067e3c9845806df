/*
 * Holds the settings of one animation and fills them from constructor arguments, a script
 * description or script properties. Setup takes a bare name or a table whose named keys mostly
 * have a numbered element as a short form. Most fields keep their earlier value when the
 * description has nothing usable, so whatever was set before Setup acts as the default. Script
 * setters follow partly different rules, which is why Setup shields its values from them.
 */
#include "source/cm/objects/Animation.h"

#include <cmath>

#include "engine/core/NumberFormat.h"
#include "engine/script/LuaWrapper.h"

// The index of a name is the value stored in whenFinished, so the order has to match constants
// such as kRewind and kStay.
const char* const Animation::kWhenFinishedNames[] = {"rewind", "default", "stay", nullptr};
// Indexed by playbackType in the same way; the closing nullptr ends the loop in ParsePlaybackType.
const char* const Animation::kPlaybackTypeNames[] = {"Default", "Reversed", "Ping pong", "Reversed ping pong", nullptr};

namespace {

// A named key, else the compact form's element, when it holds a number.
bool ReadNumber(const KX::LuaVar& description, const char* key, int element, int32_t& out) {
    // A key of the wrong type falls through to the numbered element; element 0 means the field has
    // no short form. On failure out stays untouched, which keeps the caller's default.
    KX::LuaVar value = description.Get(key);
    if (!value.IsNumber() && element > 0) value = description.Get(element);
    if (!value.IsNumber()) return false;
    out = KX::TruncateToInt(value.ToNumber());
    return true;
}

}  // namespace

Animation::Animation() { BindLuaClass("Animation"); }

Animation::Animation(const KX::LuaVar& description) {
    BindLuaClass("Animation");
    Setup(description);
}

Animation::Animation(const KX::utf8string& name, int32_t cycles_, int32_t frameTime_, int32_t whenFinished_,
                     int32_t playbackType_, bool flipped_, int32_t playDuringStory_, int32_t startFrame_,
                     int32_t endFrame_, FrozenFrames frozenFrames_)
    : animation(name),
      cycles(cycles_),
      frameTime(frameTime_),
      startFrame(startFrame_),
      endFrame(endFrame_),
      whenFinished(whenFinished_),
      playbackType(playbackType_),
      flipped(flipped_),
      playDuringStory(playDuringStory_),
      frozenFrames(std::move(frozenFrames_)) {
    BindLuaClass("Animation");
    ApplyFrameRangeRule();
}

Animation::Animation(const Animation& other) : KX::BaseObject(), KX::LuaObject(other) {
    BindLuaClass("Animation");
    CopyValuesFrom(other);
    ApplyFrameRangeRule();
}

Animation& Animation::operator=(const Animation& other) {
    if (this != &other) {
        CopyValuesFrom(other);
        onFinished = other.onFinished;
    }
    ApplyFrameRangeRule();
    return *this;
}

Animation::~Animation() = default;

// Leaves out onFinished and onFinishedCallback, so assignment copies onFinished itself. Frozen
// frames come along with their held steps, so a copy carries on the count where the source stood.
void Animation::CopyValuesFrom(const Animation& other) {
    animation = other.animation;
    cycles = other.cycles;
    frameTime = other.frameTime;
    startFrame = other.startFrame;
    endFrame = other.endFrame;
    reversed = other.reversed;
    whenFinished = other.whenFinished;
    playbackType = other.playbackType;
    flipped = other.flipped;
    playDuringStory = other.playDuringStory;
    frozenFrames = other.frozenFrames;
}

// Folds 0 into -1, the value the factory passes for both frames, so a frame given as 0 and one
// left out end up the same.
void Animation::ApplyFrameRangeRule() {
    if (startFrame == 0) startFrame = -1;
    if (endFrame == 0) endFrame = -1;
}

void Animation::Setup(const KX::LuaVar& description) {
    // A bare name changes nothing else: the other fields keep their values, playDuringStory
    // included.
    if (description.IsString()) {
        animation = description.ToString();
        return;
    }
    // The base setup copies the keys into the table through the script
    // setters, whose rules differ; the reader below alone decides.
    const Animation before(*this);
    KX::LuaObject::Setup(description);
    // Puts back what the setters changed. The cycles setter, for one, turns text into -1, while
    // ReadNumber below keeps the earlier number.
    CopyValuesFrom(before);

    KX::LuaVar name = description.Get("animation");
    if (!name.IsString()) name = description.Get(1);
    if (name.IsString()) animation = name.ToString();

    // As a short form, {"walk", 3, 40} gives the name "walk", 3 cycles and a frameTime of 40.
    ReadNumber(description, "cycles", 2, cycles);
    ReadNumber(description, "frameTime", 3, frameTime);
    ReadNumber(description, "startFrame", 0, startFrame);
    ReadNumber(description, "endFrame", 0, endFrame);

    KX::LuaVar rule = description.Get("whenFinished");
    // false counts as not given, so element 4 decides then as well.
    if (!rule.HasValue() || (rule.IsBoolean() && !rule.ToBoolean())) rule = description.Get(4);
    const int ruleIndex = rule.ToOption(kWhenFinishedNames);
    if (ruleIndex >= 0) whenFinished = ruleIndex;

    KX::LuaVar flip = description.Get("flipped");
    if (!flip.IsBoolean()) flip = description.Get(5);
    if (flip.IsBoolean()) flipped = flip.ToBoolean();

    KX::LuaVar story = description.Get("playDuringStory");
    if (!story.HasValue()) story = description.Get(6);
    // Three states: true gives 1, false gives 0, and nil goes back to kStoryUnset. Unlike the
    // fields above, an absent value overwrites the earlier one.
    playDuringStory = story.HasValue() ? (story.ToBoolean() ? 1 : 0) : kStoryUnset;

    SetFrozenFrames(description);
    // Also overwritten when the key is absent, which leaves nil.
    onFinishedCallback = description.Get("onFinishedCallback");

    // Unlike the script setter, a name that matches nothing changes nothing.
    KX::LuaVar playback = description.Get("playbackType");
    if (!playback.HasValue()) playback = description.Get(7);
    const int playbackIndex = playback.ToOption(kPlaybackTypeNames);
    if (playbackIndex >= 0) playbackType = playbackIndex;
    ApplyFrameRangeRule();
}

void Animation::SetFrozenFrames(const KX::LuaVar& description) {
    const KX::LuaVar list = description.IsTable() ? description.Get("frozenFrames") : KX::LuaVar();
    // Without a list the earlier frozen frames stay; a list, even an empty one, replaces the whole
    // map.
    if (!list.IsTable()) return;
    FrozenFrames frames;
    const int count = list.GetLength();
    for (int i = 1; i <= count; ++i) {
        const KX::LuaVar entry = list.Get(i);
        if (!entry.IsTable()) continue;
        int32_t frame = -1;
        int32_t hold = 0;
        ReadNumber(entry, "x", 0, frame);
        ReadNumber(entry, "y", 0, hold);
        // Drops entries with a negative frame, and those without a numeric x, which still hold the
        // initial -1.
        if (frame < 0) continue;
        // For a frame listed twice the last entry wins; {x = 3, y = 5} gives frame 3 five hold
        // steps, none of them used yet.
        frames[frame] = FrozenFrame{hold, 0};
    }
    frozenFrames = std::move(frames);
}

void Animation::AdvanceFrozenFrame(int32_t frame) {
    auto it = frozenFrames.find(frame);
    // Unlisted frames and those with no hold steps are ignored. The count has no upper limit here;
    // comparing it with holdSteps is left to the caller.
    if (it != frozenFrames.end() && it->second.holdSteps > 0) ++it->second.heldSteps;
}

void Animation::ResetFrozenFrame(int32_t frame) {
    auto it = frozenFrames.find(frame);
    if (it != frozenFrames.end() && it->second.holdSteps > 0) it->second.heldSteps = 0;
}

int32_t Animation::ParsePlaybackType(const KX::utf8string& name) {
    for (int i = 0; kPlaybackTypeNames[i]; ++i) {
        if (name == KX::utf8string(kPlaybackTypeNames[i])) return i;
    }
    return kPlayDefault;
}

std::shared_ptr<KX::BaseObject> Animation::AnimationFactory::Create(const KX::LuaVar& description) {
    // These values have to be in place before Setup, since they are what a field missing from the
    // description ends up with.
    auto made = std::make_shared<Animation>("", 0, -1, kStay, kPlayDefault, false, kStoryUnset, -1, -1, FrozenFrames());
    made->Setup(KX::LuaVar(description));
    made->Layout();
    return made;
}

void Animation::RegisterLuaClass(KX::LuaState* state) {
    KX::LuaClassBinder<Animation> binder(state, KX::DefineLuaClass<KX::LuaObject>(state, "Animation", "LuaObject"));
    binder.Property(
        "animation", [](Animation* a) { return a->animation; },
        [](Animation* a, const KX::LuaVar& value) {
            if (value.IsString()) a->animation = value.ToString();
        });
    binder.Property(
        "cycles", [](Animation* a) { return a->cycles; },
        [](Animation* a, const KX::LuaVar& value) {
            a->cycles = value.IsNumber() ? KX::TruncateToInt(value.ToNumber()) : -1;
        });
    binder.Property(
        "frameTime", [](Animation* a) { return a->frameTime; },
        [](Animation* a, const KX::LuaVar& value) {
            if (value.IsNumber())
                a->frameTime = KX::TruncateToInt(value.ToNumber());
            else
                a->frameTime = value.IsString() && value.EqualsString("calculate") ? -2 : -1;
        });
    binder.Property(
        "whenFinished",
        [](Animation* a) {
            // The constructor stores whenFinished unchecked, so an index outside the list reads as
            // "stay" instead of running past the array.
            const bool known = a->whenFinished >= kRewind && a->whenFinished <= kStay;
            return KX::utf8string(kWhenFinishedNames[known ? a->whenFinished : kStay]);
        },
        [](Animation* a, const KX::LuaVar& value) {
            const int index = value.ToOption(kWhenFinishedNames);
            if (index >= 0) a->whenFinished = index;
        });
    // Writing sets only the flag: while playbackType is kPlayReversed this still reads true after
    // a script assigns false.
    binder.Property(
        "reversed", [](Animation* a) { return a->reversed || a->playbackType == kPlayReversed; },
        [](Animation* a, bool value) { a->reversed = value; });
    binder.Property(
        "playDuringStory",
        [](Animation* a) -> KX::LuaVar {
            // nil lets a script tell an unset value from an explicit false.
            if (a->playDuringStory == kStoryUnset) return KX::LuaVar();
            return KX::LuaVar::FromBool(a->GetTable().GetState(), a->playDuringStory == 1);
        },
        [](Animation* a, const KX::LuaVar& value) {
            a->playDuringStory = value.HasValue() ? (value.ToBoolean() ? 1 : 0) : kStoryUnset;
        });
    // Stored as given: a 0 set here becomes -1 only when ApplyFrameRangeRule next runs, for
    // example on assignment.
    binder.Property(
        "startFrame", [](Animation* a) { return a->startFrame; },
        [](Animation* a, int32_t frame) { a->startFrame = frame; });
    binder.Property(
        "endFrame", [](Animation* a) { return a->endFrame; }, [](Animation* a, int32_t frame) { a->endFrame = frame; });
    // Unlike the description reader, any other text means Default here.
    binder.Setter("playbackType", [](Animation* a, const KX::LuaVar& value) {
        if (value.IsString()) a->playbackType = ParsePlaybackType(value.ToString());
    });
    binder.Setter("frozenFrames", [](Animation* a, const KX::LuaVar& value) { a->SetFrozenFrames(value); });
    binder.Method("setInfinite", [](Animation* a) { a->cycles = -1; });
}
