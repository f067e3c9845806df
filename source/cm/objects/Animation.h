#pragma once
// Animation: a request to play one named frame animation on a level sprite:
// how many passes, how fast, over which frames, in which direction, what
// happens at the end, whether it steps during story sequences, which frames
// linger, and which script function runs when it ends. Built from a
// description (named keys or the compact array form), from parameters, or by
// copying; the sprite that plays it keeps its own copy.

#include <climits>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/BaseObject.h"
#include "engine/core/SharedFactory.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

class Animation : public KX::BaseObject, public KX::LuaObject {
public:
    enum WhenFinished : int32_t { kRewind = 0, kDefault = 1, kStay = 2 };
    enum PlaybackType : int32_t { kPlayDefault = 0, kPlayReversed = 1, kPingPong = 2, kReversedPingPong = 3 };
    // playDuringStory while the sprite has to ask the level.
    static constexpr int32_t kStoryUnset = 2;

    struct FrozenFrame {
        int32_t holdSteps = 0;
        int32_t heldSteps = 0;
    };
    using FrozenFrames = std::map<int32_t, FrozenFrame>;

    // The names scripts use, in value order; each list ends in a null entry.
    static const char* const kWhenFinishedNames[];
    static const char* const kPlaybackTypeNames[];

    // Every default of the table above.
    Animation();
    // Every default, then the description.
    explicit Animation(const KX::LuaVar& description);
    Animation(const KX::utf8string& name, int32_t cycles, int32_t frameTime, int32_t whenFinished, int32_t playbackType,
              bool flipped, int32_t playDuringStory, int32_t startFrame, int32_t endFrame, FrozenFrames frozenFrames);
    // The copy has neither finished callback.
    Animation(const Animation& other);
    // The target takes the native finished function and keeps its own
    // script callback.
    Animation& operator=(const Animation& other);
    ~Animation() override;

    void Setup(const KX::LuaVar& description) override;
    // Replaces the frozen frames by the description's "frozenFrames" list when
    // that is a table.
    void SetFrozenFrames(const KX::LuaVar& description);
    void AdvanceFrozenFrame(int32_t frame);
    void ResetFrozenFrame(int32_t frame);
    // "Default" 0, "Reversed" 1, "Ping pong" 2, "Reversed ping pong" 3, else 0.
    static int32_t ParsePlaybackType(const KX::utf8string& name);

    class AnimationFactory;
    // "Animation" with base "LuaObject".
    static void RegisterLuaClass(KX::LuaState* state);

    KX::utf8string animation;
    int32_t cycles = 0;
    int32_t frameTime = -1;
    int32_t startFrame = INT_MIN;
    int32_t endFrame = INT_MAX;
    bool reversed = false;
    int32_t whenFinished = kStay;
    int32_t playbackType = kPlayDefault;
    bool flipped = false;
    int32_t playDuringStory = kStoryUnset;
    FrozenFrames frozenFrames;
    KX::LuaVar onFinishedCallback;
    // Native code's wish to hear of the end: called by the sprite that
    // finishes this animation.
    std::function<void()> onFinished;

private:
    // A start or end of 0 means the first or the last frame: stored as -1.
    void ApplyFrameRangeRule();
    void CopyValuesFrom(const Animation& other);
};

class Animation::AnimationFactory : public KX::SharedFactory {
public:
    void RegisterLuaClass(KX::LuaState* state) override { Animation::RegisterLuaClass(state); }
    std::shared_ptr<KX::BaseObject> Create(const KX::LuaVar& description) override;
};
